/*
 * Defines the DXINC3 instance; reset zeroes MMEL, releases STEL and clears allocated.
 */
#include "engine/blocks/dxinc3.h"

#include "platform/memory.h"

namespace kel {

Dxinc3Module DXINC3;

void Dxinc3Module::reset() {
  MMEL = 0;
  rt::release(STEL);
  allocated = false;
}

}  // namespace kel
