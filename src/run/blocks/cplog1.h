// Two complementarity switches of the pass loop.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Cplog1Block {
  bool word1 = false;  // word 1: must be off for the preliminary pass to come first
  bool word2 = false;  // word 2
  void reset() { *this = Cplog1Block(); }
};
extern Cplog1Block CPLOG1;

}  // namespace kel
