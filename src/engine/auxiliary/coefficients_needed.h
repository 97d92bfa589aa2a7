// Marking what a pass carries out: the statements done (DOIG) and the
// coefficients that must hold values (CSCALC).
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The arguments of QGRFTD in its order.
struct QgrftdArgs {
  bool doalli = false;           // debug switch 14
  i4 axtun = 0;                  // unit of the Auxiliary Table file
  std::string_view rangetest;    // "y", "n" or "w"
  i4 counter1 = 0, counter2 = 0, counter3 = 0;  // the first pass when all three are 1
  bool dowr = false, dods = false, doas = false;
  bool dws = false;
  bool simsw = false;            // the run simulates
  bool eqsw = false;             // the run does equations
  bool simcap = false;           // simulation capability as read
  bool bcvname = false;          // the BCV file's name is made up
  bool bcvin = false;            // an existing BCV file supplies the sets
  i4 ownig = 0;                  // the model's own statements
  bool owndods = false, owndowr = false, owndoas = false;
  bool valsw = false, valsw2 = false;
  i4 nucs = 0;
  bool allcs = false;            // all coefficients go to the value file
  i4 mmnvl = 0, nvl = 0;         // capacity and count of the variable lists
  CharArrayRef vlletters;
  std::span<const i4> vlcounts;
  i4 dvlcoef = 0;
  std::span<const i4> vlcoefs;
  bool dolevl = false;
  std::span<const i4> levcoefs;
  i4 mmncs = 0, numcs = 0;
  CharArrayRef csnu;
  CharArrayRef cscalc;           // out
  std::span<const i4> csmpdm, csmpcd;
  std::span<const bool> csow;
  i4 mmnig = 0, numig = 0;
  CharArrayRef igtp;
  std::span<const i4> ncsrig;
  i4 dcsrig = 0;
  std::span<const i4> csrig;
  CharArrayRef doig;             // out
};

void QGRFTD(const QgrftdArgs& a, Chars err);

// The first fault of the statement table, or nothing when it is sound: every
// statement's entries lie within CSRIG ("E-Unexpected NCSR total") and every
// entry taken as a coefficient number names one of the numcs coefficients,
// the special first entries of formulas (-1, -100: "E-Unexpected CSNO here"
// for any other below 1) and of writes of sets aside ("E-Unexpected CSNO"),
// and a zero-divide statement has at most one ("E-NCSIV/zd problem").
std::string_view statement_entries_fault(i4 numig, CharArrayRef igtp, std::span<const i4> ncsrig, i4 dcsrig,
                                         std::span<const i4> csrig, i4 numcs);

}  // namespace kel
