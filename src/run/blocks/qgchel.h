// Check-on-read levels: one letter each for sets, elements, coefficients and
// exactness ("y" or "f" fatal, "w" warn, "n" no check; exact "y" or "n").
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct QgchelBlock {
  Text<4> levels;  // 1 sets, 2 elements, 3 coefficients, 4 exact
  void reset() { *this = QgchelBlock(); }
};
extern QgchelBlock QGCHEL;

}  // namespace kel
