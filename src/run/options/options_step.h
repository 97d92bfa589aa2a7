// The options step of the generated program: the run options get their
// defaults, the user chooses at the options menu (or the Command file named
// on the command line is taken at once), and the menu's choices are handed
// back into the main program's variables.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The run options QGCOP sets, in the order of its arguments 1 to 44. Words
// of the pass-control block QGPF1 are 4-byte integers holding 1 or 0.
struct QgcopArgs {
  std::string_view caller;  // 1  "qg" or "dx"; "qg" makes NAX an option
  bool& copsw1;             // 2  set on; read by nobody
  bool& copsw2;             // 3  set off; read by nobody
  i4& required_figures;     // 4  RQF
  bool& keep_zeros_step1;   // 5  the opposite of IZ1
  bool& kz2;                // 6  KZ2
  bool& use_cmf;            // 7  a Command file was opened
  i4& cmf_unit;             // 8  its unit
  i4& cpu;                  // 9  QGPF1 word 11: report CPU times
  i4& svx;                  // 10 QGPF1 word 12: SVX
  i4& reuse_pivots;         // 11 QGPF1 word 14: the opposite of NRP
  i4& refinement;           // 12 QGPF1 word 15: the opposite of NIR
  i4& page_width;           // 13 display page width
  i4& page_length;          // 14 display page length
  i4& decimals;             // 15 display decimals
  bool& all_steps1;         // 16 both all-steps switches follow DWS
  bool& all_steps2;         // 17
  Chars write_order;        // 18 3 characters: "col" or "row" (TWC)
  i4& warn_equations;       // 19 QGPF1 word 16: the opposite of NWE
  i4& subintervals;         // 20 QGPF1 word 2: SSI
  std::string_view banner;  // 21 70 characters, for a log file opened here
  i4 ndebug;                // 22 number of debug switches cleared (200)
  std::span<bool> debug;    // 23 QGDEBG
  Chars aux_root1;          // 24 512 characters: root of the Auxiliary files
  Chars aux_root2;          // 25 512 characters
  bool& delete_new_bcv;     // 26 set on
  bool& new_page_each;      // 27 the opposite of DPN
  bool& omit_identical;     // 28 DOI
  bool& one_dim_rows;       // 29 the opposite of D1C
  bool& no_labels;          // 30 NEL
  bool& low_memory;         // 31 not read
  bool& equations_named;    // 32 set off
  bool& neq;                // 33 NEQ
  bool& nds;                // 34 NDS
  bool& nwr;                // 35 NWR
  bool& nud;                // 36 NUD
  bool& nsm;                // 37 NSM
  Chars eaa;                // 38 1 character: "y", "n" or blank (EAA)
  bool& use_ma48;           // 39 the opposite of M28
  bool& temporary_log;      // 40 output still goes to the temporary log
  bool& keep_temporary_log; // 41 basic option klg
  bool& nas;                // 42 NAS
  bool& newton;             // 43 NWT
  bool& sui;                // 44 SUI
};

// The options step (argument 45 is err). QGCHEL and QGDEBG are set here.
void QGCOP(const QgcopArgs& a, Chars err);

}  // namespace kel
