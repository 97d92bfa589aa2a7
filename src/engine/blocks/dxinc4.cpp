/*
 * Defines the coefficient-memory block and its reset, which empties both arrays and clears both
 * marks.
 */
#include "engine/blocks/dxinc4.h"

#include "platform/memory.h"

namespace kel {

Dxinc4Module DXINC4;

void Dxinc4Module::reset() {
  DRCMEM = 0;
  DICMEM = 0;
  rt::release(RCMEM);
  rt::release(ICMEM);
  rallocated = false;
  iallocated = false;
}

}  // namespace kel
