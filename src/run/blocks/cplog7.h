// Complementarity: no accurate run after the approximate one.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Cplog7Block {
  bool word1 = false;  // the negation of "complementarity do_acc_run"
  void reset() { *this = Cplog7Block(); }
};
extern Cplog7Block CPLOG7;

}  // namespace kel
