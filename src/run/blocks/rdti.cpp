#include "run/blocks/rdti.h"

namespace kel {

RdtiBlock RDTI;

}  // namespace kel
