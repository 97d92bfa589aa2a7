// The option statements of the Command file: the log file, the three-letter
// switches, the display settings and the valued options. Each statement found
// is acted on, echoed and marked taken; an absent statement changes nothing.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"
#include "run/command_file/statement_store.h"

namespace kel {

// The run options QGOPCF sets, in its argument order. Switches kept as the
// opposite of their statement's answer are marked "opposite". Words of the
// pass-control block QGPF1 are 4-byte integers holding 1 or 0.
struct QgopcfArgs {
  std::string_view caller;  // 1 "qg"; not read
  i4& OPTRQF;               // 2 required figures ("RQF =")
  bool& NOTIZ1;             // 3 keep zeros in step 1 ("IZ1", opposite)
  bool& OPTKZ2;             // 4 "KZ2"
  i4& cpu;                  // 5 report CPU times ("CPU"; QGPF1 word 11)
  i4& reuse_pivots;         // 6 "NRP", opposite (QGPF1 word 14)
  i4& refinement;           // 7 iterative refinement: "NIR", opposite (QGPF1 word 15)
  i4& DSPWID;               // 8 display page width, 70 to 200
  i4& DSPLEN;               // 9 display page length, at least 20
  i4& DSPDEC;               // 10 display decimals, 0 to 10
  bool& DWSCPY;             // 11 first all-steps switch: a copy of the second
  bool& OPTDWS;             // 12 second all-steps switch ("DWS")
  Chars TWORD;              // 13 terminal write order, "row" or "col" (3)
  i4& warn_equations;       // 14 "NWE", opposite (QGPF1 word 16)
  StatementStore store;     // 15-20
  std::string_view banner;  // 21 program banner (70), for the log file's header
  bool& delete_new_bcv;     // 22 not read
  bool& NOTDPN;             // 23 new page per coefficient: "DPN", opposite
  bool& OPTDOI;             // 24 omit identical rows: "DOI"
  bool& NOTD1C;             // 25 one-dimensional arrays as rows: "D1C", opposite
  bool& OPTNEL;             // 26 no element labels: "NEL"
  bool& LOWMEM;             // 27 not read
  bool& eqfile_named;       // 28 not read
  bool& OPTNEQ;             // 29 "NEQ"
  bool& OPTNDS;             // 30 "NDS"
  bool& OPTNWR;             // 31 "NWR"
  bool& OPTNUD;             // 32 "NUD"
  bool& NOSIM;              // 33 "simulation", opposite
  Chars EAAANS;             // 34 echo all activity: blank, "y" or "n" (1)
  bool& NOTM28;             // 35 use MA48: "M28", opposite
  bool& TMPLOG;             // 36 temporary log in use; cleared when the log file opens
  bool& OPTNAS;             // 37 no assertions: "NAS", "assertions ="
  bool& NEWTON;             // 38 "NWT"
  Chars OPTSSL;             // 39 "n", "a" or "l" (1)
  Chars OPTSUP;             // 40 "n", "a" or "l" (1)
  bool& OPTSUI;             // 41 "SUI"
  bool& shock_ok;           // 42 shocks with none exogenous ok (SH0X word 1)
  bool& LEVRES;             // 43 "levels results"
  bool& CLIFIL;             // 44 closure information file wanted
  Chars CLINAM;             // 45 its name (512)
  bool& SVIFIL;             // 46 WRSVI: an SVI file is to be written
  Chars SVINAM;             // 47 its name (512)
  bool& RNDMIZ;             // 48 "randomize"
  bool& SERSTY;             // 49 set elements read in QUELT style (else flexible)
  bool& CPAPRX;             // 50 complementarity do_approx_run
  bool& CPRSTC;             // 51 complementarity report_state_changes
  i4& CPSTPS;               // 52 complementarity steps_approx_run
  bool& redo_steps;         // 53 complementarity redo_steps (CPLOG5)
  float& CPRMIN;            // 54 complementarity redo_step_min_fraction, 0.0 to 0.9
  bool& bound_errors_fatal;  // 55 complementarity state/bound_error (CPLOG6)
  bool& no_accurate_run;    // 56 complementarity do_acc_run, opposite (CPLOG7)
  bool& AUTSHK;             // 57 "auto_shocks"
  bool& solve_modified;     // 58 structurally singular solve modified equations (ORSNG word 2)
};

// Acts on the option statements of the stored Command file (argument 59 is
// the error text). Writes QGCHEL, QGINCF and QGAS1 directly.
void QGOPCF(const QgopcfArgs& a, Chars err);

}  // namespace kel
