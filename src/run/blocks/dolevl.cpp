#include "run/blocks/dolevl.h"

namespace kel {

DolevlBlock DOLEVL;

}  // namespace kel
