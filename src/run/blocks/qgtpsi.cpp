#include "run/blocks/qgtpsi.h"

namespace kel {

QgtpsiBlock QGTPSI;

}  // namespace kel
