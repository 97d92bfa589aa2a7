#include "run/blocks/qgprei.h"

namespace kel {

QgpreiBlock QGPREI;

}  // namespace kel
