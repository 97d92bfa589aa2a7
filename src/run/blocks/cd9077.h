// Code generation of the program.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Cd9077Block {
  bool older = false;  // word 1: the program comes from the older code generation
  bool newer = false;  // word 2: its negation
  void reset() { *this = Cd9077Block(); }
};
extern Cd9077Block CD9077;

}  // namespace kel
