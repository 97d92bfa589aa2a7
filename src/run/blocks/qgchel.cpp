#include "run/blocks/qgchel.h"

namespace kel {

QgchelBlock QGCHEL;

}  // namespace kel
