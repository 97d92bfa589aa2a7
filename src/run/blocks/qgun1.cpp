#include "run/blocks/qgun1.h"

namespace kel {

Qgun1Block QGUN1;

}  // namespace kel
