// The start of every pass: its announcement, the Newton question of a
// simulation under Newton's method, and the "$del_Newton" mark of a run that
// neither simulates nor writes an Equations file.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The arguments of QGNEWT in its order (the error text, argument 21, apart).
struct QgnewtArgs {
  bool pass_suppress;       // 1 false throughout this program
  bool eqflag;              // 2 the run forms the model's equations
  bool& offer;              // 3 out: Newton corrections can be offered in this pass
  bool NWT;                 // 4 Newton's method is requested
  Chars answer;             // 5 out (1): " ", "u", "n" or the letter typed ("u" or "c")
  i4& ncorr;                // 6 out: number of Newton corrections
  i4 pass;                  // 7 the pass being started
  i4& npasses;              // 8 in/out: number of passes, raised by the corrections
  std::string_view method;  // 9 solution method (6)
  i4 solution;              // 10 QGPF1 word 6
  i4 nsol;                  // 11 QGPF1 word 7
  i4 subinterval;           // 12 QGPF1 word 1; not read
  i4 nsubint;               // 13 QGPF1 word 2
  bool prelim;              // 14 QGPREI word 2: this is the preliminary pass
  bool simulation;          // 15 the run carries out a simulation
  bool eqfile_named;        // 16 the run writes an Equations file
  i4 nlist;                 // 17 declared length of the name and mark lists
  i4 count;                 // 18 names in use
  CharArrayRef names;       // 19 names (15 characters)
  CharArrayRef marks;       // 20 in/out: one letter each, "y" or "n"
};

void QGNEWT(const QgnewtArgs& a, Chars err);

}  // namespace kel
