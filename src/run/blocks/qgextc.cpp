/*
 * Defines the QGEXTC instance. Its constructor calls reset, which blanks every character table,
 * the unused filler ranges included.
 */
#include "run/blocks/qgextc.h"

namespace kel {

QgextcBlock QGEXTC;

// Character fields start blank.
void QgextcBlock::reset() {
  CSNAM.fill(' ');
  CSLB.fill(' ');
  CSRT.fill(' ');
  CSTP.fill(' ');
  CSAS.fill(' ');
  letter4486.fill(' ');
  CSNU.fill(' ');
  CSCALC.fill(' ');
  chars4579.fill(' ');
  RDIN.fill(' ');
  RDHD.fill(' ');
  chars6114.fill(' ');
}

}  // namespace kel
