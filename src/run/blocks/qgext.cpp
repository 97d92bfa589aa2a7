#include "run/blocks/qgext.h"

namespace kel {

QgextBlock QGEXT;

}  // namespace kel
