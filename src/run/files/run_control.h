// The run-control statements and the main files: how the run is carried out
// (simulation settings, method, steps and subintervals, range tests) and the
// opening of the run's main (non-data) files.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"
#include "run/command_file/statement_store.h"

namespace kel {

// The arguments of QGONDF in its order (the error text, argument 81, is
// passed apart). "in" arguments are read only; those marked "not read" keep
// their place.
struct QgondfArgs {
  std::string_view caller;    // 1 "qg"; not read
  bool& eqflag;               // 2 the equations are formed (cleared when nothing needs them)
  bool& displays;             // 3 in: the model's displays are carried out
  bool& arg4;                 // 4 not read
  bool& simulation;           // 5 in: the run carries out a simulation
  bool& sim_capable;          // 6 in: the model can be simulated at all
  bool& eqfile_named;         // 7 a new Equations file is written
  bool& NEWTON;               // 8 in: Newton's method is requested
  bool& update;               // 9 not read
  bool& eqfile_capable;       // 10 in: the program can create an Equations file
  bool& cwk_switch;           // 11 in: the CWK work file is needed
  std::string_view banner;    // 12 program banner (70), for Creation Information
  i4& DSPWID;                 // 13 in: display page width
  Chars eqfile;               // 14 Equations file name (512)
  Chars arg15;                // 15 not read (512)
  Chars dspfile;              // 16 Display file name (512)
  Chars arg17;                // 17 not read (512)
  Chars bcvfile;              // 18 BCV file name (512)
  Chars cwkfile;              // 19 CWK file name (512)
  Chars swkfile;              // 20 SWK file name (512)
  Chars slnfile;              // 21 Solution file name (512)
  Chars dwkfile;              // 22 DWK file name (512)
  Chars ewkfile;              // 23 EWK file name (512)
  Chars uwkfile;              // 24 UWK file name (512)
  Chars arg25;                // 25 not read (6)
  i4& MMRDR;                  // 26 record length of the direct-access work files
  i4& eqlen;                  // 27 Equations file name length
  i4& arg28;                  // 28 not read
  i4& dsplen;                 // 29 Display file name length
  i4& arg30;                  // 30 not read
  i4& bcvlen;                 // 31 BCV file name length
  i4& slnlen;                 // 32 Solution file name length
  Chars method;               // 33 "gragg", "euler", "midpt", "path" or blank (6)
  i4 maxsol;                  // 34 in: maximum number of solutions (3)
  i4& nsol;                   // 35 number of solutions
  std::span<i4> steps;        // 36 step number of each solution
  bool& several;              // 37 several solutions, extrapolated
  i4& USOEBC;                 // 38 existing Equations and BCV files are used (QGPF1 word 17, 1 or 0)
  i4& nsubint;                // 39 number of subintervals
  Chars model;                // 40 model name (8)
  i4& version;                // 41 version number
  Chars identifier;           // 42 model identifier (60)
  StatementStore store;       // 43-48
  i4& MMRLI;                  // 49
  i4& MMRLR;                  // 50
  i4& MMRLCH;                 // 51
  i4 ndebug;                  // 52 number of debug switches (200)
  std::span<const bool> debug;  // 53 debug switches, switch n at index n-1
  bool& auto_accuracy;        // 54 automatic accuracy (QGRCW1 word 1)
  i4& acc_figures;            // 55 accuracy figures
  float& acc_percent;         // 56 accuracy percent
  Chars acc_criterion;        // 57 "d" data, "s" solution, "b" both (1)
  float& min_subint;          // 58 minimum subinterval length
  Chars min_subint_fails;     // 59 "s" stop, "c" continue (1)
  Chars range_updated;        // 60 "u", "e", "b", "n" or "w" (1)
  Chars range_initial;        // 61 "y", "n" or "w" (1)
  bool& scale;                // 62 the equations are scaled
  bool& ewk_switch;           // 63 in: the EWK work file is needed
  Chars arg64;                // 64 not read (512)
  i4& rdt_unit;               // 65 RDTI word 1
  bool& rdt_open;             // 66 RDTI word 2
  bool& WRSVI;                // 67 in: an SVI file is to be written
  bool& delete_new_bcv;       // 68 the new BCV file's name was made up: delete it at the end
  i4 ncomp;                   // 69 in: number of complementarities (0)
  Chars slcfile;              // 70 SLC file name (512)
  bool& WRCVL;                // 71 a CVL file is written
  Chars cvlfile;              // 72 CVL file name (512)
  bool& udc;                  // 73 a UDC file is written
  i4& udc_unit;               // 74
  Chars udcfile;              // 75 (512)
  bool& avc;                  // 76 an AVC file is written
  i4& avc_unit;               // 77
  Chars avcfile;              // 78 (512)
  bool& syscoef;              // 79 system-initiated coefficients go to the SLC or CVL file
  bool& subtotals;            // 80 in: subtotal results are wanted
};

// Settles how the run is carried out and opens the main files, in the order
// set-up, defaults, simulation statements, steps and subintervals, range test
// of initial values, Equations and BCV files, result and work files, final
// checks. Sets NIOUF to 0 and QGLG1 word 20 to USOEBC.
void QGONDF(const QgondfArgs& a, Chars err);

}  // namespace kel
