// The number of files listed in the Report file so far; each entry's key
// carries its number.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct NioufBlock {
  i4 count = 0;
  void reset() { *this = NioufBlock(); }
};
extern NioufBlock NIOUF;

}  // namespace kel
