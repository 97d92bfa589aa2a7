// Assertion warnings: the limit of those shown and the count met.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Qgas2Block {
  i4 limit = 0;  // word 1: assertion warnings shown in full
  i4 count = 0;  // word 2: assertion warnings met
  void reset() { *this = Qgas2Block(); }
};
extern Qgas2Block QGAS2;

}  // namespace kel
