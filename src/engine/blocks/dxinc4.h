// The coefficient memories: the values of the coefficients that the current
// statement works on, first index fastest.
#pragma once

#include <span>
#include <vector>

#include "platform/fixed_text.h"
#include "platform/large_blocks.h"

namespace kel {

struct Dxinc4Module {
  i4 DRCMEM = 0;  // entries of RCMEM
  i4 DICMEM = 0;  // entries of ICMEM
  rt::LargeArray<float> RCMEM;
  rt::LargeArray<i4> ICMEM;
  bool rallocated = false;
  bool iallocated = false;
  void reset();
  std::span<float> rcmem() { return RCMEM; }
  std::span<i4> icmem() { return ICMEM; }
};
extern Dxinc4Module DXINC4;

}  // namespace kel
