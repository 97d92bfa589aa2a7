/*
 * Defines the QGCHEL instance; reset assigns a blank to its levels.
 */
#include "run/blocks/qgchel.h"

namespace kel {

QgchelBlock QGCHEL;

void QgchelBlock::reset() { levels = " "; }

}  // namespace kel
