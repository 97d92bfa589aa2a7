// The free-form scanner behind list_read, over any source of lines.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kel::rt::detail {

using i4 = std::int32_t;

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end: kOk, kEndOfFile or a failure status.
  // The view stays valid until the next call.
  virtual i4 next_line(std::string_view& line) = 0;
};

i4 list_scan(LineSource& source, std::span<float> values);
i4 list_scan(LineSource& source, std::span<i4> values);

}  // namespace kel::rt::detail
