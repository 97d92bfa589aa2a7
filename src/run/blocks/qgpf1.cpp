#include "run/blocks/qgpf1.h"

namespace kel {

Qgpf1Block QGPF1;

}  // namespace kel
