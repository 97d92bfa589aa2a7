// Complementarity: whether state or bound errors are fatal.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Cplog6Block {
  bool word1 = false;  // "complementarity state/bound_error": errors fatal (true) or warnings
  void reset() { *this = Cplog6Block(); }
};
extern Cplog6Block CPLOG6;

}  // namespace kel
