/*
 * Defines the set-mapping store; reset zeroes capacity and use, releases STMVAL and clears its
 * mark.
 */
#include "engine/blocks/qgsmvl.h"

#include "platform/memory.h"

namespace kel {

QgsmvlModule QGSMVL;

void QgsmvlModule::reset() {
  MMNSMV = 0;
  NUMSMV = 0;
  rt::release(STMVAL);
  allocated = false;
}

}  // namespace kel
