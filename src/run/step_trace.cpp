/*
 * Writes a routine's trace line when a callee failed or the routine refuses.
 */
#include "run/step_trace.h"

#include "services/error_trace.h"

namespace kel {

bool StepTrace::ok() {
  if (err.is_error()) PERET(name_);
  return !err.is_error();
}

bool StepTrace::refuse(std::string_view text) {
  if (!ok()) return false;
  err = text;
  PERETM(name_, err);
  return false;
}

}  // namespace kel
