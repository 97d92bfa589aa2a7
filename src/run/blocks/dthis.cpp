#include "run/blocks/dthis.h"

namespace kel {

DthisBlock DTHIS;

}  // namespace kel
