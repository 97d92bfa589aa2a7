// The failure handling of a routine that works through steps: after a callee
// has failed, the routine's trace line; after its own refusal, its error text
// and the trace line with that text. Either way the routine then returns.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

class StepTrace {
 public:
  StepTrace(std::string_view name, Chars err) : name_(name), err(err) {}
  // True while the error text holds no error; otherwise writes the trace line.
  bool ok();
  // Sets the routine's own error text (unless the message before it already
  // failed) and writes the trace with it; always false.
  bool refuse(std::string_view text);

 private:
  std::string_view name_;

 public:
  Chars err;
};

}  // namespace kel
