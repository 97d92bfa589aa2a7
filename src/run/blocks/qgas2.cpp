#include "run/blocks/qgas2.h"

namespace kel {

Qgas2Block QGAS2;

}  // namespace kel
