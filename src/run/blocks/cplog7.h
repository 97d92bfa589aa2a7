// Complementarities: no accurate run ("complementarity do_acc_run = no ;").
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Cplog7Block {
  bool no_accurate_run = false;  // word 1
  void reset() { *this = Cplog7Block(); }
};
extern Cplog7Block CPLOG7;

}  // namespace kel
