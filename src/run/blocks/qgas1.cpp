#include "run/blocks/qgas1.h"

namespace kel {

Qgas1Block QGAS1;

}  // namespace kel
