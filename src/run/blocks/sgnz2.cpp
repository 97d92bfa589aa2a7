#include "run/blocks/sgnz2.h"

namespace kel {

Sgnz2Block SGNZ2;

}  // namespace kel
