// Units of the main files, by slot (words 1 to 30).
#pragma once

#include <array>

#include "platform/fixed_text.h"

namespace kel {

struct Qgun1Block {
  std::array<i4, 30> words{};
  // Word n (1 to 30).
  i4& operator()(int n) { return words[static_cast<std::size_t>(n - 1)]; }
  i4& EQSUN() { return (*this)(1); }   // Equations file
  i4& DSPUN() { return (*this)(3); }   // Display file
  i4& BCVUN() { return (*this)(5); }   // BCV file
  i4& RDUN() { return (*this)(6); }    // the data file read
  i4& WRUN() { return (*this)(7); }    // the data file written
  i4& AXSUN() { return (*this)(8); }   // Auxiliary Statement file
  i4& AXTUN() { return (*this)(9); }   // Auxiliary Table file
  i4& CWKUN() { return (*this)(10); }
  i4& SWKUN() { return (*this)(11); }
  i4& SLNUN() { return (*this)(12); }  // Solution file
  i4& EWKUN() { return (*this)(13); }
  i4& ENVUN() { return (*this)(14); }
  i4& SHUN() { return (*this)(15); }
  i4& UWUN() { return (*this)(16); }
  i4& DWKUN() { return (*this)(17); }
  i4& SLXUN() { return (*this)(18); }  // Extrapolation Accuracy file
  i4& UXUN(int k) { return (*this)(18 + k); }  // UXUN1 to UXUN4: words 19 to 22
  i4& IWKUN() { return (*this)(23); }
  i4& PWKUN() { return (*this)(25); }
  i4& SBTUN() { return (*this)(27); }
  i4& PNSUN() { return (*this)(28); }
  i4& ENSUN() { return (*this)(29); }
  void reset() { *this = Qgun1Block(); }
};
extern Qgun1Block QGUN1;

}  // namespace kel
