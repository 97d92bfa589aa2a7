// Whether an AAL file was made.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Qgaal2Block {
  bool made = false;
  void reset() { *this = Qgaal2Block(); }
};
extern Qgaal2Block QGAAL2;

}  // namespace kel
