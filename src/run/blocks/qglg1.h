// Flags of the main files, by slot (words 1 to 30): which are open, which
// were produced. The slots follow QGUN1 where both are used: 1 and 2 the
// Auxiliary Statement and Table files, 3 BCV, 4 CWK, 5 Display, 6 DWK,
// 7 Equations, 8 EWK, 9 IWK, 10 Solution, 11 Extrapolation Accuracy, 14 SWK,
// 19 Display file made, 20 Equations file complete, 25 PWK, 26 the extra
// statement file.
#pragma once

#include <array>

#include "platform/fixed_text.h"

namespace kel {

struct Qglg1Block {
  std::array<bool, 30> words{};
  // Word n (1 to 30).
  bool& operator()(int n) { return words[static_cast<std::size_t>(n - 1)]; }
  void reset() { *this = Qglg1Block(); }
};
extern Qglg1Block QGLG1;

}  // namespace kel
