// Structurally singular equations: word 2 says whether the modified
// equations are solved.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct OrsngBlock {
  i4 word1 = 0;                 // word 1: not used by this program
  bool solve_modified = false;  // word 2
  void reset() { *this = OrsngBlock(); }
};
extern OrsngBlock ORSNG;

}  // namespace kel
