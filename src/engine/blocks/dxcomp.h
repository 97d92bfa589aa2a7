// The complementarities of the model: their count (from the Auxiliary
// Statement file) and per complementarity 11 integers, 2 reals and a text of
// 63 characters. This program allocates the arrays and reads only the count.
#pragma once

#include <vector>

#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kCpcharLength = 63;

struct DxcompModule {
  i4 MMNCMP = 0;             // complementarities the arrays hold
  i4 NUMCMP = 0;             // complementarities of the model
  std::vector<i4> CPINT;     // 11 x MMNCMP, first index fastest
  std::vector<float> CPREAL; // 2 x MMNCMP
  std::vector<char> CPCHAR;  // MMNCMP texts of 63 characters
  bool allocated = false;
  void reset();
  CharArrayRef cpchar() { return CharArrayRef(CPCHAR.data(), kCpcharLength, CPCHAR.size() / kCpcharLength); }
};
extern DxcompModule DXCOMP;

}  // namespace kel
