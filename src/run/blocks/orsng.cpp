#include "run/blocks/orsng.h"

namespace kel {

OrsngBlock ORSNG;

}  // namespace kel
