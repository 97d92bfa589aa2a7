// Numbers read from text: the fields of formatted input and the values of
// free-form input.
#pragma once

#include <cstdint>
#include <string_view>

namespace kel::rt::detail {

using i4 = std::int32_t;

// A real: [sign] digits [. digits] [exponent], the exponent being E, D or Q
// (either case) with an optional sign and digits, or a sign and digits alone;
// also Inf, Infinity and NaN. In a formatted field (field true) blanks are
// ignored, an all-blank field is 0, and without a decimal point the last
// `decimals` digits are the fraction; a mantissa without an exponent is
// divided by 10^scale. The value is the nearest 4-byte real, its sign kept
// (a value too small becomes a subnormal or a signed zero). False when the
// text is not such a number or its magnitude is beyond the 4-byte range.
bool parse_real(std::string_view text, bool field, int decimals, int scale, float& value);

// A 4-byte integer: [sign] digits, nothing else; false when not one or out of range.
bool parse_int(std::string_view text, i4& value);

}  // namespace kel::rt::detail

namespace kel::rt {

// A real as free-form input reads it (parse_real of a value, not a field).
inline bool text_to_real(std::string_view text, float& value) {
  return detail::parse_real(text, false, 0, 0, value);
}

}  // namespace kel::rt
