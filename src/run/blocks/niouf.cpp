#include "run/blocks/niouf.h"

namespace kel {

NioufBlock NIOUF;

}  // namespace kel
