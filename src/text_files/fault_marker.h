// The marker line shown under a faulty line of input: "?" at the fault's
// column, blanks before it, or a tab where the line has one, so that the
// "?" stands under the fault however the terminal expands tabs.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Longest marker line: a "?" just behind a line of 512 characters.
inline constexpr i4 kMarkerRoom = 513;

// The marker for column pos (1 to kMarkerRoom) of line, in marker (at least
// pos characters); returns the marker line up to its "?".
std::string_view marker_line(std::string_view line, i4 pos, char tab, Chars marker);

}  // namespace kel
