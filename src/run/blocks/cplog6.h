// Complementarities: state/bound errors are fatal (true) or only warned about.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Cplog6Block {
  bool errors_fatal = false;  // word 1
  void reset() { *this = Cplog6Block(); }
};
extern Cplog6Block CPLOG6;

}  // namespace kel
