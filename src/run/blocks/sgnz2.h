// The smallest workable values of MMNZ and MMNZ1 met during the run.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Sgnz2Block {
  i4 mmnz = 0;   // word 1: smallest workable MMNZ found
  i4 mmnz1 = 0;  // word 2: smallest workable MMNZ1 found
  void reset() { *this = Sgnz2Block(); }
};
extern Sgnz2Block SGNZ2;

}  // namespace kel
