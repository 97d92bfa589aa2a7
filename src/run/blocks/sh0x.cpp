#include "run/blocks/sh0x.h"

namespace kel {

Sh0xBlock SH0X;

}  // namespace kel
