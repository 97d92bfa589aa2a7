// Closing the logical data files: after every pass (the files open on the
// reading and the writing unit), and on the error exit of a failed run, when
// every file the run wrote or created is kept and announced as possibly
// incomplete.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The arguments of QGCDF in its order (the error text, argument 26, apart).
// AFN and AFS are MMNFL x 9, first index fastest.
struct QgcdfArgs {
  std::string_view phase;        // 1 (1) "c": closing after a pass
  i4 MMNFL;                      // 2
  i4 NUMFL;                      // 3 not used
  CharArrayRef AFN;              // 4 (512) not read
  CharArrayRef AFS;              // 5 (1) in/out: closed versions become "k"
  std::span<const bool> FLSM;    // 6 not used
  CharArrayRef FLTYP;            // 7 (3) not used
  CharArrayRef FLFM;             // 8 (1) not used
  CharArrayRef FLUDST;           // 9 (1) not read
  CharArrayRef FLUDH1;           // 10 (4) not read
  i4 RDUN;                       // 11
  i4& LFNORD;                    // 12 in/out: 0 on return
  i4 WRUN;                       // 13
  i4& LFNOWR;                    // 14 in/out: 0 on return
  Chars LFFOWR;                  // 15 (1) in/out: "h", "t"; blank once closed
  i4 RDFSNO;                     // 16
  i4 WRFSNO;                     // 17
  bool EXTIF;                    // 18 not used
  bool memopt;                   // 19 memory option; not read
  i4 ndebug;                     // 20 number of debug switches
  std::span<const bool> debug;   // 21 QGDEBG; not read
  bool autoacc;                  // 22 automatic accuracy; not used
  bool arg23;                    // 23 not read
  i4 subinterval;                // 24 QGPF1 word 1; not read
  i4 nsubint;                    // 25 QGPF1 word 2; not read
};

// Closes the data file open for reading and the one open for writing (a
// Header Array file through the duplicate-header check) and marks each
// closed version "k". A close that fails but lets its file go (a failed
// close; a new file the duplicate-header check deletes or keeps) still sets
// the unit's file number to 0. A phase other than "c" is an internal error.
void QGCDF(const QgcdfArgs& a, Chars err);

// The arguments of QGCDFE in its order (the error text, argument 22, apart).
struct QgcdfeArgs {
  i4 MMNFL;                      // 1
  i4 NUMFL;                      // 2
  CharArrayRef AFN;              // 3 (512)
  CharArrayRef FLTYP;            // 4 (3) not read
  CharArrayRef FLFM;             // 5 (1) "h" Header Array, "t" text
  CharArrayRef AFS;              // 6 (1)
  CharArrayRef FLUDST;           // 7 (1) not read
  i4 RDUN;                       // 8
  i4 LFNORD;                     // 9
  i4 WRUN;                       // 10
  i4 LFNOWR;                     // 11
  i4 RDFSNO;                     // 12
  i4 WRFSNO;                     // 13
  bool EXTIF;                    // 14 not read
  bool several;                  // 15 several solutions, extrapolated
  i4 UXUN1, UXUN2, UXUN3, UXUN4; // 16-19 QGUN1 slots 19 to 22
  i4 ndebug;                     // 20 number of debug switches
  std::span<const bool> debug;   // 21 QGDEBG; not read
};

// On the error exit: closes the data files and keeps every file the run
// wrote or created, each with its notice. err comes back as it came in.
void QGCDFE(const QgcdfeArgs& a, Chars err);

}  // namespace kel
