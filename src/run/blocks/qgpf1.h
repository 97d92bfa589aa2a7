// Pass control of the main program: subintervals, passes, the CPU report
// switch and the other run-wide words handed to the pass routines (18 words).
// Every word is a 4-byte integer; the switches (words 11 to 17) hold 1 or 0.
#pragma once

#include <array>

#include "platform/fixed_text.h"

namespace kel {

struct Qgpf1Block {
  std::array<i4, 18> words{};
  // Word n (1 to 18).
  i4& operator()(int n) { return words[static_cast<std::size_t>(n - 1)]; }
  i4& KSINT() { return (*this)(1); }    // current subinterval
  i4& NSUBIN() { return (*this)(2); }   // number of subintervals
  i4& PASSCT() { return (*this)(3); }   // pass counter (0 for the preliminary pass)
  i4& NPASSES() { return (*this)(5); }  // number of passes
  i4& KSOL() { return (*this)(6); }     // current solution
  i4& NSOL() { return (*this)(7); }     // number of solutions
  i4& CPUREP() { return (*this)(11); }  // option CPU: report CPU seconds
  i4& USOEBC() { return (*this)(17); }  // existing Equations and BCV files are used
  void reset() { *this = Qgpf1Block(); }
};
extern Qgpf1Block QGPF1;

}  // namespace kel
