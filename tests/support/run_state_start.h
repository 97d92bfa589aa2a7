// The run state as start-up leaves it, for tests that call the services
// outside a whole run.
#pragma once

#include "services/end_of_run.h"
#include "services/line_output.h"
#include "services/run_state.h"

namespace kel::test {

// The run-control switches and integers after start-up.
inline void start_run_state() {
  KLRUN.start();
  Text<70> err;
  KLSREC(true);
  KLSAPN(" ");
  KLSSCC(false);
  KLSFPR(true);
  KLSCMF(false);
  KLSSIL(false);
  KLSSTI("n", 0, err);
  KLSTLF(true);
  KLSSIF(false, 0, err);
  KLSCLF(true, true);
  KLSEHA("on", err);
  KLSEFO(true);
  KLSECI(true);
  KLSLOG(false, 0, "n", err);
  KLSSTP(false);
  KLSRPT(false, 0);
  KLSWER(false);
  forget_unreported_write_failure();
  KLSCMP();
  Text<1> d("d"), n("n");
  KLDPHS("s", d, n, 0, err);
  bool off = false;
  i4 unit = 0;
  Text<512> blank;
  KLDFRO("so", off, unit, blank, err);
  KLDFRO("se", off, unit, blank, err);
  i4 zero = 0;
  KLWRN("st", zero);
}

}  // namespace kel::test
