#include "run/blocks/cplog1.h"

namespace kel {

Cplog1Block CPLOG1;

}  // namespace kel
