/*
 * Defines the update-coefficient store; reset zeroes DUCMEM, releases UCMEM and clears its mark.
 */
#include "engine/blocks/dxinc7.h"

#include "platform/memory.h"

namespace kel {

Dxinc7Module DXINC7;

void Dxinc7Module::reset() {
  DUCMEM = 0;
  rt::release(UCMEM);
  allocated = false;
}

}  // namespace kel
