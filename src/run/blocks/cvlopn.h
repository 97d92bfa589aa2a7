// The CVL file as its opening left it: its unit and name. Its writer closes
// it when it has finished it; a file still on that unit when the main files
// are closed was left unfinished, and is kept and announced as possibly
// incomplete.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct CvlopnBlock {
  bool opened = false;  // a CVL file was opened in this run
  i4 unit = 0;          // its unit (QGSLC1 word 1)
  Text<512> name;       // the name it was opened under
  void reset() { *this = CvlopnBlock(); }
};
extern CvlopnBlock CVLOPN;

}  // namespace kel
