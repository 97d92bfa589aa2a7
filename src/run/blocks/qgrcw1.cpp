#include "run/blocks/qgrcw1.h"

namespace kel {

Qgrcw1Block QGRCW1;

}  // namespace kel
