// The RDT scratch file: its unit and whether it is open.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct RdtiBlock {
  i4 RDTUN = 0;       // word 1: unit
  bool open = false;  // word 2: the file is open
  void reset() { *this = RdtiBlock(); }
};
extern RdtiBlock RDTI;

}  // namespace kel
