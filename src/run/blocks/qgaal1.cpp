#include "run/blocks/qgaal1.h"

namespace kel {

Qgaal1Block QGAAL1;

}  // namespace kel
