// Read, write and display statements.
//
// SSSCRS stands on the model's side: for each statement it stages the
// coefficient's current values at position 1 of the coefficient memories
// (RCMEM or ICMEM of the module DXINC4), calls QGSCRS for that one
// statement, and after a read that was carried out copies the values back
// into the coefficient's storage. Where the store lends a real
// coefficient's storage, the statement works on the storage itself instead:
// the same values at the same positions, without the two copies. QGSCRS
// reads the statement's records, decides whether the statement runs in this
// pass (DTHIS), builds the part to transfer, moves the data units to the
// statement's logical file and reads or writes.
//
// The arguments travel in structs, in the routines' own order; tables are
// the caller's, scalars that the routines update are pointers to the
// caller's variables (all of them must be set). LFFOWR is a view: set it by
// construction (or std::construct_at), since assigning to a Chars copies
// characters into the view it already has.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The arguments SSSCRS takes (and passes on to QGSCRS), by QGSCRS's numbers.
struct SsscrsArgs {
  std::string_view caller = "qg";  // 1: "qg" or "dx"
  i4 NST = 1;                      // 2: statements to carry out
  bool FSTSOL = false;             // 3: first pass of the first solution
  bool DODS = false;               // 4: displays are to be done
  bool DOWR = false;               // 5: writes are to be done
  bool LATPAS = false;             // 6: a later pass
  bool ECHO1 = false;              // 7: echo each statement
  i4 AXSUN = 0;                    // 16: unit of the statement file
  i4 RDUN = 0;                     // 17: unit on which data files are read
  i4 WRUN = 0;                     // 18: unit on which data files are written
  i4 DSPUN = 0;                    // 19: unit of the Display file
  i4 CWKUN = 0;                    // 20: unit of the coefficient work file
  i4 MMNST = 0;                    // 21
  std::span<const i4> SSZ;         // 22
  std::span<const i4> SZUB;        // 23
  i4* LFNORD = nullptr;            // 24: logical file open on RDUN
  i4* LFNOWR = nullptr;            // 25: logical file open on WRUN
  Chars LFFOWR;                    // 26: form of the file open on WRUN (a view of the caller's letter)
  i4 MMNFL = 0;                    // 27
  CharArrayRef AFN;                // 28: MMNFL x 9 names
  CharArrayRef AFS;                // 29: MMNFL x 9 statuses
  i4 NUMFL = 0;                    // 30
  i4 RDFSNO = 1;                   // 31: version slot read in this pass
  i4 WRFSNO = 1;                   // 32: version slot written in this pass
  std::span<const i4> FLRLS;       // 33: record length of text files written
  i4* DSPWID = nullptr;            // 36: Display file settings
  i4* DSPLPG = nullptr;            // 37
  i4* DSPDEC = nullptr;            // 38
  i4 MMRECL = 0;                   // 39: handed to the Header Array writers
  i4 WKRECL = 0;                   // 40: handed to WR7RM for the work file
  i4 KPASS = 0;                    // 41: pass counter (0 the preliminary pass)
  i4 LASTPS = 1;                   // 42
  i4 KSOL = 1;                     // 43
  i4 WRGATE = 1;                   // 44
  i4 LASTSL = 1;                   // 45
  bool DSPASS = false;             // 46
  bool WRPASS = false;             // 47
  std::string_view TXOOTM = "row"; // 48: text order of writes to the terminal
  i4 MMNRD = 0;                    // 49
  CharArrayRef RDTXOR;             // 50: per read, text order found
  CharArrayRef RDLNM;              // 51: per read, long name found
  bool ALTUPD = false;             // 52
  i4 NUMST = 0;                    // 53
  CharArrayRef STLB;               // 54: set labels (80)
  CharArrayRef STELHD;             // 55: headers of the sets' elements (4)
  CharArrayRef STNM;               // 56
  CharArrayRef STELST;             // 57
  std::span<const i4> ELAD;        // 58
  i4 MMEL = 0;                     // 59
  CharArrayRef STEL;               // 60
  i4* DSPNEW = nullptr;            // 61: Display file layout
  i4* DSPOMI = nullptr;            // 62
  i4* DSPROW = nullptr;            // 63
  i4* DSPPAG = nullptr;            // 64
  i4* DSPLIN = nullptr;            // 65
  i4 TXTWID = 0;                   // 66
  i4 DSSMP = 0;                    // 67
  std::span<const i4> SSMP;        // 68
  i4 MMNIG = 0;                    // 71
  CharArrayRef DOIG;               // 72
  i4 MMNSS = 0;                    // 73
  std::span<const i4> SSIOS;       // 74
  std::span<const i4> SSMPST;      // 75
  bool UDLAST = false;             // 76
  bool* WRDONE = nullptr;          // 77: out, the statement was a write
  i4* WRIGNO = nullptr;            // 78: out, that write's number
  i4 MMNCS = 0;                    // 79
  std::span<i4> CSPOS;             // 80
  std::span<i4> CSSZAS;            // 81: MMNCS x 7
  std::span<i4> CSUPOS;            // 82
  i4 NUMRD = 0;                    // 83
  std::span<const i4> RDCSNO;      // 84: per read, its coefficient
  CharArrayRef CSLB;               // 85: coefficient labels (80)
  std::span<const i4> RDAG;        // 86: MMNRD x 7 argument codes of the reads
  CharArrayRef IGTP;               // 87
  CharArrayRef FLFM;               // 88
  std::span<const i4> RDFLN;       // 89
  CharArrayRef RDIN;               // 90
};

// QGSCRS's arguments: those of SSSCRS with the update-value store and the
// work-file copy (arguments 12 to 15), which SSSCRS supplies.
struct QgscrsArgs : SsscrsArgs {
  i4 DUCMEM = 0;             // 12
  std::span<float> UCMEM;    // 13
  i4 DRCOW = 0;              // 14
  std::span<float> RCOW;     // 15
  // The real coefficient's own storage, when SSSCRS lends it to stand for
  // RCMEM from position 1: the statement then reads into it and writes from
  // it, with no copy in RCMEM (which keeps its size, DRCMEM).
  bool lent = false;
  std::span<float> LENT;
};

void SSSCRS(const SsscrsArgs& a, Chars err);
void QGSCRS(const QgscrsArgs& a, Chars err);

}  // namespace kel
