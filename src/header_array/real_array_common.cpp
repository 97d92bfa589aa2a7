/*
 * Holds the out-of-line real-array helpers: fail_internal reports through KLPGER before ha::fail,
 * and seven_numbers edits seven integers into 7-character fields.
 */
#include "header_array/real_array_common.h"

#include "platform/format.h"
#include "services/error_trace.h"
#include "header_array/ha_support.h"

namespace kel::real_array {

void fail_internal(std::string_view name, std::string_view text, Chars err) {
  KLPGER(0, err);
  ha::fail(name, text, err);
}

std::string seven_numbers(const I7& v) {
  std::string s(49, ' ');
  for (int d = 0; d < 7; ++d) rt::edit_int(s.data() + 7 * d, 7, -1, v[d]);
  return s;
}

}  // namespace kel::real_array
