/*
 * Defines QGDEBG; reset clears every switch, including the two beyond kDebugOptions.
 */
#include "run/blocks/qgdebg.h"

namespace kel {

QgdebgBlock QGDEBG;

void QgdebgBlock::reset() { sw.fill(false); }

}  // namespace kel
