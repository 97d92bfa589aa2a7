#include "run/blocks/qgtpei.h"

namespace kel {

QgtpeiBlock QGTPEI;

}  // namespace kel
