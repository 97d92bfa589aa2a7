/*
 * Defines the work-file coefficient store; reset zeroes DRCOW, releases RCOW and clears its mark.
 */
#include "engine/blocks/dxinc8.h"

#include "platform/memory.h"

namespace kel {

Dxinc8Module DXINC8;

void Dxinc8Module::reset() {
  DRCOW = 0;
  rt::release(RCOW);
  allocated = false;
}

}  // namespace kel
