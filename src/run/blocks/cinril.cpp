#include "run/blocks/cinril.h"

namespace kel {

CinrilBlock CINRIL;

}  // namespace kel
