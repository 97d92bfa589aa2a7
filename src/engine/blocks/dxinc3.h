// The element names of all sets, end to end: name k of set S is
// STEL(ELAD(S) + k - 1).
#pragma once

#include <vector>

#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kElementNameLength = 12;

struct Dxinc3Module {
  i4 MMEL = 0;             // entries of STEL
  std::vector<char> STEL;  // MMEL names of 12 characters
  bool allocated = false;
  void reset();
  CharArrayRef stel() { return CharArrayRef(STEL.data(), kElementNameLength, STEL.size() / kElementNameLength); }
};
extern Dxinc3Module DXINC3;

}  // namespace kel
