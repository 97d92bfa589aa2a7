#include "run/blocks/cplog6.h"

namespace kel {

Cplog6Block CPLOG6;

}  // namespace kel
