// Reports of the memory the run needs, given after the preliminary pass: the
// coefficient and simulation arrays (QGMEM1, in megabytes) and the arrays
// whose sizes the Auxiliary files fix (QGMEM2, in bytes). Both write to the
// terminal and return their estimate in bytes; neither changes a table.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The arguments of QGMEM1 in its order.
struct Qgmem1Args {
  std::string_view caller{};  // 1: "qg" or "dx"
  bool SA = false;            // 2: multi-step simulations possible
  bool SB = false;            // 3: closure or shock statements given
  std::string_view method{};  // 4: solution method
  bool SN = false;            // 5: the note on MMNZ is written
  bool SC = false;            // 6: the equation-related arrays count
  i4 rtotal = 0;              // 7: QGTPRI word 1
  i4 itotal = 0;              // 8: QGTPRI word 2
  std::array<i4, 10> K{};     // 9-18: simulation counts
  i4 NX = 0;                  // 19
  i4 ndebug = 0;              // 20
  std::span<const bool> debug{};  // 21 (not used)
  i4& bytes;                  // 22: out, the estimate in bytes
};
void QGMEM1(const Qgmem1Args& a, Chars err);

// The arguments of QGMEM2 in its order.
struct Qgmem2Args {
  std::string_view caller{};  // 1: "qg" or "dx"
  bool SN = false;            // 2
  bool SA = false;            // 3
  i4 A = 0;                   // 4: "BENF" record 3 field 3
  i4 NIG = 0;                 // 5: statements
  i4 NRIG = 0;                // 6: entries of CSRIG
  i4 NST = 0;                 // 7: sets
  i4 NSS = 0;                 // 8: subsets
  i4 NCS = 0;                 // 9: coefficients
  i4 NCSTN = 0;               // 10: entries of CSSTN
  i4 NWR = 0;                 // 11: writes
  i4 NRD = 0;                 // 12: reads
  i4 NFL = 0;                 // 13: logical files
  i4 B2 = 0, B10 = 0, B3 = 0, B11 = 0;  // 14-17: "BPNF" record 2 fields 2, 10, 3, 11
  i4 E9 = 0, E11 = 0;         // 18-19: "BENF" record 1 fields 9, 11
  std::array<i4, 10> G{};     // 20-29: counts of the interpreting simulator
  i4 ndebug = 0;              // 30
  std::span<const bool> debug{};  // 31 (not used)
  i4& bytes;                  // 32: out, the estimate in bytes
};
void QGMEM2(const Qgmem2Args& a, Chars err);

}  // namespace kel
