#include "run/blocks/qgrcw2.h"

namespace kel {

Qgrcw2Block QGRCW2;

}  // namespace kel
