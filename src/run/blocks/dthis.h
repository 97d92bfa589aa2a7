// Whether the read, write or display statement just handled was carried out
// in the current pass (set by QGSCRS, read by SSSCRS right after the call).
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct DthisBlock {
  bool word1 = false;  // word 1: the last statement was carried out in this pass
  void reset() { *this = DthisBlock(); }
};
extern DthisBlock DTHIS;

}  // namespace kel
