// Range test of values: byte 1 whether initial values are tested ("y", "n",
// "w" warnings only), byte 2 which updated values ("u", "e", "b", "n", "w").
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Qgrcw2Block {
  Text<1> initial;  // byte 1
  Text<1> updated;  // byte 2
  void reset() { *this = Qgrcw2Block(); }
};
extern Qgrcw2Block QGRCW2;

}  // namespace kel
