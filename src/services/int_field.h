// An integer right-justified in a field of fixed width, as the report lines
// of the file routines show unit numbers and statuses ("*" when too wide).
#pragma once

#include <string>

#include "platform/format.h"

namespace kel {

inline std::string int_field(i4 v, int width) {
  std::string s(static_cast<std::size_t>(width), ' ');
  rt::edit_int(s.data(), width, -1, v);
  return s;
}

}  // namespace kel
