// The E2K work file: its unit, whether it is wanted, whether it is open.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct E2wkBlock {
  i4 E2KUN = 0;         // word 1: unit
  bool wanted = false;  // word 2: the file is to be made (true from the main program's start)
  bool open = false;    // word 3: the file is open
  void reset() { *this = E2wkBlock(); }
};
extern E2wkBlock E2WK;

}  // namespace kel
