// The error trace of the printing routines: a callee's failure passed up
// under the routine's name, and a failure that no caller's data can cause.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"
#include "services/error_trace.h"

namespace kel {

// When err holds an error: the trace line of NAME, and true.
inline bool passed_up_as(std::string_view name, Chars err) {
  if (!err.is_error()) return false;
  PERET(name);
  return true;
}

// The internal-error notice, then the trace of NAME with TEXT.
inline void internal_failure(std::string_view name, std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
}

}  // namespace kel
