// Coefficients held at their own positions in the coefficient memories.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct CinrilBlock {
  bool word1 = false;  // word 1: every coefficient lives at its own position in the memories
  void reset() { *this = CinrilBlock(); }
};
extern CinrilBlock CINRIL;

}  // namespace kel
