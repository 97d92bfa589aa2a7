// The scratch file of terminal reads: the answers typed in the preliminary
// pass, kept as Header Array arrays and read back in pass 1.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct RdtiBlock {
  i4 RDTUN = 0;       // word 1: unit of the scratch file
  bool open = false;  // word 2: the scratch file is open
  void reset() { *this = RdtiBlock(); }
};
extern RdtiBlock RDTI;

}  // namespace kel
