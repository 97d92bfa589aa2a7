// Subset-map entries in use in SSMP, with a copy of the preliminary-pass switch.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct QgtpsiBlock {
  i4 NSSMP = 0;         // word 1: subset-map entries of SSMP in use
  bool prelim = false;  // word 2: copy of QGPREI word 1 (map starts assigned in the preliminary pass)
  void reset() { *this = QgtpsiBlock(); }
};
extern QgtpsiBlock QGTPSI;

}  // namespace kel
