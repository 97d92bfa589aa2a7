#include "run/blocks/qgslc1.h"

namespace kel {

Qgslc1Block QGSLC1;

}  // namespace kel
