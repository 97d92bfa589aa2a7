// The files of all coefficient values: the SLC or CVL file written after
// pass 1 (the model's sets, subsets, reads and coefficient descriptions, then
// every coefficient's values), the temporary UDC file of the values alone
// and the description part alone on a file the caller keeps open.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The arguments of QGWACV in its order; the error text is its own.
struct QgwacvArgs {
  std::string_view caller{};     // 1: "qg" (values copied out of the store) or "dx" (values at CSPOS)
  std::string_view action{};     // 2: "w"
  i4 unit3 = 0;                  // 3: not used
  std::string_view kind{};       // 4: "slc", "udctmp" or "top"
  i4 topun = 0;                  // 5: the unit of kind "top"
  std::string_view udcnam{};     // 6: the UDC file name of kind "udctmp"
  i4 nudc = 0;                   // 7: the temporary file's suffix is ".uc" and the digit of nudc + 4
  i4 KSINT = 0;                  // 8: the current solution; the description part only in solution 1
  i4 unit9 = 0;                  // 9: not used
  i4 NUCS = 0;                   // 10: the model's own coefficients
  i4 MMNCS = 0;                  // 11
  i4 NUMCS = 0;                  // 12: all coefficients, the system-initiated ones included
  CharArrayRef CSNAM;            // 13: names (12)
  std::span<const i4> CSNIND;    // 14: arguments of each coefficient
  i4 DCSSTN = 0;                 // 15: extent of CSSTN
  i4 arg16 = 0;                  // 16: not used
  std::span<const i4> CSSTN;     // 17: argument sets, all coefficients end to end
  std::span<const bool> CSOW;    // 18
  i4 arg19 = 0;                  // 19: not used
  CharArrayRef CSTP;             // 20: "r" real, "i" integer
  std::span<const i4> CSPOS;     // 21: positions in RCMEM or ICMEM
  CharArrayRef CSCALC;           // 22: "n": not written
  CharArrayRef CSLB;             // 23: labels (80)
  std::span<const i4> CSMPDM;    // 24
  std::span<const i4> CSMPCD;    // 25
  i4 MMNST = 0;                  // 26
  i4 NUMST = 0;                  // 27
  std::span<const i4> SSZ;       // 28
  std::span<const i4> SZUB;      // 29
  CharArrayRef STELST;           // 30
  std::span<const i4> STIST;     // 31
  CharArrayRef STNM;             // 32
  CharArrayRef STTP;             // 33: "n" ordinary, "i" intertemporal
  CharArrayRef STLB;             // 34: labels (80)
  std::span<const i4> ELAD;      // 35
  i4 MMEL = 0;                   // 36
  CharArrayRef STEL;             // 37
  i4 MMNSS = 0;                  // 38
  i4 NUMSS = 0;                  // 39
  std::span<const i4> SSIOS;     // 40
  std::span<const i4> SSMPST;    // 41: MMNSS + 1 entries
  std::span<const i4> SSLTSN;    // 42: the smaller set of each subset
  std::span<const i4> SSBGSN;    // 43: the bigger set
  i4 MMNRD = 0;                  // 44
  i4 NUMRD = 0;                  // 45
  CharArrayRef RDTXOR;           // 46
  CharArrayRef RDLNM;            // 47
  i4 DSSMP = 0;                  // 48
  i4 NSSMP = 0;                  // 49: SSMP entries in use
  std::span<const i4> SSMP;      // 50
  i4 MMRECL = 0;                 // 51: the largest record of real data
  i4 arg52 = 0;                  // 52: not used
  i4 arg53 = 0;                  // 53: not used
  bool announce = false;         // 54: announce the file; then KSINT must be 1
  i4 NUMCMP = 0;                 // 55: complementarities; the SLC file stays open while not 0
  bool CVLFIL = false;           // 56: a CVL file is wanted
  std::string_view arg57{};      // 57: not used
  bool SYSCOF = false;           // 58: the system-initiated coefficients too
};

// Writes the file of the kind asked (the SLC or CVL file on the unit of
// QGSLC1, then closed), the temporary UDC file (opened and closed here) or
// the description part on the unit given (left open). Nothing is done for
// kind "slc" when neither an SLC file nor a CVL file is wanted.
void QGWACV(const QgwacvArgs& a, Chars err);

}  // namespace kel
