// The run's action switches: what the model offers combined with what the
// options ask for.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

struct QgpopArgs {
  bool& eqflag;             // 1 in: the model has equations; out: equations are done
  bool& displays;           // 2 out: displays are carried out
  bool& DOWR;               // 3 out: writes (or transfers) are carried out
  bool& simulation;         // 4 in: the model can be simulated; out: the run simulates
  bool& update;             // 5 in: the data can be updated; out: updating stays possible
  bool& assertions;         // 6 out: assertions are carried out
  bool OPTNEQ;              // 7
  bool OPTNDS;              // 8
  bool OPTNWR;              // 9
  bool NOSIM;               // 10
  bool OPTNUD;              // 11
  std::string_view EAAANS;  // 12 blank, "y" or "n"
  bool& DOUD;               // 13 out: the final updates are done
  bool& echo_all;           // 14 out: all activity is echoed
  bool& eqfile_named;       // 15 in/out: set when equations are done without a simulation
  bool OPTNAS;              // 16
  i4 display_total;         // 17 displays counted, raised by the extra statements
  i4 display_total_read;    // 18 the count as the Auxiliary Statement file gave it
  i4& NUMDS;                // 19 number of displays
  i4 write_total;           // 20
  i4 write_total_read;      // 21
  i4& NUMWR;                // 22 number of writes
  i4 assertion_total;       // 23
  i4 assertion_total_read;  // 24
  i4& NUMAS;                // 25 number of assertions
  i4 NUMTR;                 // 26 number of transfers
};

// Derives the action switches (argument 27, the error text, is left as it was).
void QGPOP(const QgpopArgs& a, Chars err);

}  // namespace kel
