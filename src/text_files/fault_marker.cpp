/*
 * Builds the marker by blanking the buffer, copying each tab of the line left of the column, and
 * putting "?" at the column, clamped to the buffer.
 */
#include "text_files/fault_marker.h"

namespace kel {

std::string_view marker_line(std::string_view line, i4 pos, char tab, Chars marker) {
  const std::size_t at = static_cast<std::size_t>(std::max<i4>(pos, 1));
  const std::size_t room = std::min(at, marker.size());
  marker.fill();
  for (std::size_t i = 1; i < room; ++i)
    if (i <= line.size() && line[i - 1] == tab) marker.at(i) = tab;
  if (room > 0) marker.at(room) = '?';
  return marker.view().substr(0, room);
}

}  // namespace kel
