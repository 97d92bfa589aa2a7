#include "run/blocks/cplog7.h"

namespace kel {

Cplog7Block CPLOG7;

}  // namespace kel
