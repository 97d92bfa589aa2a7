// The store for the values of update coefficients (this model has none).
#pragma once

#include <span>
#include <vector>

#include "platform/fixed_text.h"

namespace kel {

struct Dxinc7Module {
  i4 DUCMEM = 0;  // entries of UCMEM
  std::vector<float> UCMEM;
  bool allocated = false;
  void reset();
  std::span<float> ucmem() { return UCMEM; }
};
extern Dxinc7Module DXINC7;

}  // namespace kel
