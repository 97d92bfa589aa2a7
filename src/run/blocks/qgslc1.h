// The SLC or CVL file of all coefficient values: its unit, whether the SLC
// file is open and whether its writer has finished it.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Qgslc1Block {
  i4 unit = 0;            // word 1: unit of the SLC or CVL file
  bool open = false;      // word 2: the SLC file is open
  bool complete = false;  // word 3: the SLC file is complete
  i4 word4 = 0;           // word 4: not used
  void reset() { *this = Qgslc1Block(); }
};
extern Qgslc1Block QGSLC1;

}  // namespace kel
