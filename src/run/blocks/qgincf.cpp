#include "run/blocks/qgincf.h"

namespace kel {

QgincfBlock QGINCF;

}  // namespace kel
