#include "engine/tables/memory_reports.h"

namespace kel {

void QGMEM1(const Qgmem1Args&, Chars) {}

void QGMEM2(const Qgmem2Args&, Chars) {}

}  // namespace kel
