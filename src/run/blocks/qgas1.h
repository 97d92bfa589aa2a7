// The assertion letter of the run: "y" failures are fatal, "w" warn, "n" ignore.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Qgas1Block {
  Text<1> letter;
  void reset() { *this = Qgas1Block(); }
};
extern Qgas1Block QGAS1;

}  // namespace kel
