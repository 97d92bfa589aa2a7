#include "run/blocks/cplog5.h"

namespace kel {

Cplog5Block CPLOG5;

}  // namespace kel
