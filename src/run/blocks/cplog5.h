// Complementarities: redo steps if a state changes during the approximate run.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Cplog5Block {
  bool redo_steps = false;  // word 1
  void reset() { *this = Cplog5Block(); }
};
extern Cplog5Block CPLOG5;

}  // namespace kel
