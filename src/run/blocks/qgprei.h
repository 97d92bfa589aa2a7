// The preliminary pass: whether one is wanted, whether the current pass is
// it, and whether the coefficient positions have been assigned after it.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct QgpreiBlock {
  bool wanted = false;    // word 1: a preliminary pass is wanted
  bool PRELIM = false;    // word 2: the current pass is the preliminary pass
  bool assigned = false;  // word 3: coefficient positions have been assigned (QGAPR1)
  i4 word4 = 0;           // word 4: not used
  void reset() { *this = QgpreiBlock(); }
};
extern QgpreiBlock QGPREI;

}  // namespace kel
