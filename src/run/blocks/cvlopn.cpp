#include "run/blocks/cvlopn.h"

namespace kel {

CvlopnBlock CVLOPN;

}  // namespace kel
