#include "run/blocks/cd9077.h"

namespace kel {

Cd9077Block CD9077;

}  // namespace kel
