#include "run/blocks/e2wk.h"

namespace kel {

E2wkBlock E2WK;

}  // namespace kel
