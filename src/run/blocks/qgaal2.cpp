#include "run/blocks/qgaal2.h"

namespace kel {

Qgaal2Block QGAAL2;

}  // namespace kel
