#include "run/blocks/qgexti.h"

namespace kel {

QgextiBlock QGEXTI;

}  // namespace kel
