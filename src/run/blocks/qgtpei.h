// Element names in use in STEL, with the copies of the preliminary-pass switch.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct QgtpeiBlock {
  i4 NELUSE = 0;           // word 1: element-name entries of STEL in use
  bool prelim = false;     // word 2: copy of QGPREI word 1 (room arranged in the preliminary pass)
  bool nolimits = false;   // word 3: QGTPEI word 2 and QGTPRI word 3 and QGTPSI word 2
  i4 word4 = 0;            // word 4: not used
  void reset() { *this = QgtpeiBlock(); }
};
extern QgtpeiBlock QGTPEI;

}  // namespace kel
