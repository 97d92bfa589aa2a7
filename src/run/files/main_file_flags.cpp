#include "run/blocks/qglg1.h"
#include "run/files/main_files.h"

namespace kel {

void QGIPFL() {
  // Words 1 to 15, 25 to 29, then 16 to 24; word 30 keeps its value.
  for (int w = 1; w <= 15; ++w) QGLG1(w) = false;
  for (int w = 25; w <= 29; ++w) QGLG1(w) = false;
  for (int w = 16; w <= 24; ++w) QGLG1(w) = false;
}

}  // namespace kel
