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

// n values into values[0], values[stride], ...; kWrongAccess when they do not fit.
i4 list_scan(LineSource& source, std::span<float> values, std::size_t n, std::size_t stride);
i4 list_scan(LineSource& source, std::span<i4> values, std::size_t n, std::size_t stride);

}  // namespace kel::rt::detail
