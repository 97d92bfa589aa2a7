#include "services/sequential_open.h"

namespace kel {

OseqBlock OSEQ;

}  // namespace kel
