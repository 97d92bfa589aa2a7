// Complementarity: redo the steps.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Cplog5Block {
  bool word1 = false;  // "complementarity redo_steps"
  void reset() { *this = Cplog5Block(); }
};
extern Cplog5Block CPLOG5;

}  // namespace kel
