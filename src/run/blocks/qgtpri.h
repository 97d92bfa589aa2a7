// Totals of the coefficient positions assigned in RCMEM and ICMEM.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct QgtpriBlock {
  i4 RTOTAL = 0;        // word 1: entries of RCMEM taken by the positions
  i4 ITOTAL = 0;        // word 2: entries of ICMEM taken by the positions
  bool prelim = false;  // word 3: copy of QGPREI word 1 (positions assigned in the preliminary pass)
  i4 word4 = 0;         // word 4: not used
  void reset() { *this = QgtpriBlock(); }
};
extern QgtpriBlock QGTPRI;

}  // namespace kel
