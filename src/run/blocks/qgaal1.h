// The name of the AAL file that a simulation with automatic accuracy makes.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Qgaal1Block {
  Text<512> name;
  void reset() { *this = Qgaal1Block(); }
};
extern Qgaal1Block QGAAL1;

}  // namespace kel
