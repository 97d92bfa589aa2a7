// Flags of the main files, one word per file in the numbering of the units in
// QGUN1 where both are used: whether the file is open or has been produced.
// Words 1 and 2 the Auxiliary Statement and Table files; 3 BCV; 4 CWK;
// 5 Display; 6 DWK; 7 Equations; 8 EWK; 9 IWK; 10 Solution; 11 Extrapolation
// Accuracy; 14 SWK; 19 set with the Display file; 20 the Equations file is
// complete (an existing one is in use); 25 PWK; 26 the extra statement file.
#pragma once

#include <array>

#include "platform/fixed_text.h"

namespace kel {

struct Qglg1Block {
  std::array<bool, 30> flags{};  // words 1..30
  bool& word(int w) { return flags[static_cast<std::size_t>(w - 1)]; }
  void reset() { *this = Qglg1Block(); }
};
extern Qglg1Block QGLG1;

}  // namespace kel
