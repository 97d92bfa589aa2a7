// QGCHEL: the check-on-read levels used when a coefficient is read, one
// letter each for sets, elements, coefficients and exact matching.
//
// For the first three letters "f" makes a discrepancy fatal, "w" gives a
// warning and "n" means no check; while the options menu runs "y" stands for
// fatal and is turned into "f" when the options step ends. The exact letter
// is "y" or "n". The options step starts them at "wynn".
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct QgchelBlock {
  Text<4> levels;  // 1 sets, 2 elements, 3 coefficients, 4 exact

  char& sets() { return levels[0]; }
  char& elements() { return levels[1]; }
  char& coefficients() { return levels[2]; }
  char& exact() { return levels[3]; }

  // Load state: all four letters blank.
  void reset();
};
extern QgchelBlock QGCHEL;

}  // namespace kel
