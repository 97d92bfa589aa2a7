/*
 * Defines the subset-map block; reset zeroes DSSMP, releases SSMP and clears its mark.
 */
#include "engine/blocks/dxinc6.h"

#include "platform/memory.h"

namespace kel {

Dxinc6Module DXINC6;

void Dxinc6Module::reset() {
  DSSMP = 0;
  rt::release(SSMP);
  allocated = false;
}

}  // namespace kel
