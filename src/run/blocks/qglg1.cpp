#include "run/blocks/qglg1.h"

namespace kel {

Qglg1Block QGLG1;

}  // namespace kel
