#include "run/blocks/qgtpri.h"

namespace kel {

QgtpriBlock QGTPRI;

}  // namespace kel
