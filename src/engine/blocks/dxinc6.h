// The subset maps: for subset k, the positions in its bigger set of the
// elements of its smaller set, from SSMPST(k).
#pragma once

#include <span>
#include <vector>

#include "platform/fixed_text.h"

namespace kel {

struct Dxinc6Module {
  i4 DSSMP = 0;  // entries of SSMP
  std::vector<i4> SSMP;
  bool allocated = false;
  void reset();
  std::span<i4> ssmp() { return SSMP; }
};
extern Dxinc6Module DXINC6;

}  // namespace kel
