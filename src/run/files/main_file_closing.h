// Closing the main files of a run on both its ends: work and scratch files
// deleted, the Auxiliary files kept, incomplete new Equations and BCV files
// deleted, the Display file announced and kept, and the line that says the
// inputs came from the Command file.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The arguments of QGCMF in its order (the error text, argument 30, apart).
// QGLG1, QGUN1, QGSLC1, E2WK and the CVL opening are read directly.
struct QgcmfArgs {
  bool cwk_switch;               // 1 not read
  bool eqflag;                   // 2 not read
  bool eqfile_capable;           // 3 not read
  bool USOEBC;                   // 4 existing Equations and BCV files are used (QGPF1 word 17)
  bool simulation;               // 5
  bool sim_capable;              // 6 not read
  bool update;                   // 7
  bool displays;                 // 8 not read
  bool shocks_done;              // 9 QGPF1 word 13; not used
  bool usecmf;                   // 10 a Command file is in use
  std::string_view cmfname;      // 11 (512) the Command file's name
  std::string_view eqfile;       // 12 not read
  std::string_view dspfile;      // 13 not read
  std::string_view slnfile;      // 14 not read
  std::string_view method;       // 15 (6) not read
  bool arg16;                    // 16 not read
  bool eqfile_named;             // 17 not read
  bool delete_new_bcv;           // 18 not read
  i4 RDTUN;                      // 19 RDTI word 1
  bool& rdt_open;                // 20 RDTI word 2: false once the file is closed
  bool DOLEVL;                   // 21 not read
  bool arg22;                    // 22 the constant false; not read
  i4 nsubint;                    // 23 not read
  i4 nsol;                       // 24 not read
  std::span<const i4> steps;     // 25 not read
  i4 ncomp;                      // 26 DXCOMP word 2; not read
  bool autoacc;                  // 27 not read
  i4 ndebug;                     // 28 number of debug switches
  std::span<const bool> debug;   // 29 QGDEBG; not read
};

void QGCMF(const QgcmfArgs& a, Chars err);

}  // namespace kel
