// Whether a shock statement may select from a variable with no exogenous
// components.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Sh0xBlock {
  bool none_exogenous_ok = false;  // word 1
  void reset() { *this = Sh0xBlock(); }
};
extern Sh0xBlock SH0X;

}  // namespace kel
