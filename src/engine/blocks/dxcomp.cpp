/*
 * Defines the DXCOMP instance; reset zeroes both counts, releases the three arrays and clears
 * allocated.
 */
#include "engine/blocks/dxcomp.h"

#include "platform/memory.h"

namespace kel {

DxcompModule DXCOMP;

void DxcompModule::reset() {
  MMNCMP = 0;
  NUMCMP = 0;
  rt::release(CPINT);
  rt::release(CPREAL);
  rt::release(CPCHAR);
  allocated = false;
}

}  // namespace kel
