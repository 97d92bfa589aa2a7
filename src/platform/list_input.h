// Free-form (list-directed) input of numbers.
//
// Blanks, tabs, commas and line ends separate values; a comma with blanks
// around it is one separator; a line that ends after a comma has no empty
// value; N*V repeats V N times. An empty value between two commas and "/"
// are refused with kBadNumber, so that no old value is kept silently.
// A read from a unit takes as many lines as it needs and leaves the rest of
// its last line unread (the next read starts on the next line); end of file
// inside a read gives kEndOfFile.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kel::rt {

using i4 = std::int32_t;

i4 list_read(i4 unit, std::span<float> values);
i4 list_read(i4 unit, std::span<i4> values);
// n values into values[0], values[stride], ... (kWrongAccess when the last
// would lie beyond values), as one read.
i4 list_read(i4 unit, std::span<float> values, std::size_t n, std::size_t stride);
i4 list_read(i4 unit, std::span<i4> values, std::size_t n, std::size_t stride);

// From a text in memory; running out of values gives kEndOfFile.
i4 list_read_text(std::string_view text, std::span<float> values);
i4 list_read_text(std::string_view text, std::span<i4> values);

}  // namespace kel::rt
