// Fixture of the program-services tests: a temporary directory, the terminal
// captured to a file, the process's state at its start (an empty unit table)
// and the run state in its start-up values.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fault.h"
#include "platform/files.h"
#include "services/line_output.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "support/test_support.h"

namespace kel::test {

// The run-state defaults that start-up sets, in its order (the end-of-run
// switches of duplicate headers and delete-file requests excepted).
inline void set_run_defaults() {
  Text<70> err;
  KLRUN.start();
  KLSPVI(32000);
  KLSAPN(" ");
  KLSPRN("QGPROG", err);
  KLSSTP(false);
  i4 zero = 0;
  KLWRN("st", zero);
  KLSLOG(false, 0, " ", err);
  KLSREC(true);
  KLSSCC(false);
  KLSFPR(true);
  KLSCMF(false);
  KLSSTI("n", 0, err);
  KLSSIF(false, 0, err);
  KLSEHA("on", err);
  KLSEFO(true);
  KLSECI(true);
  KLSRPT(false, 0);
  KLSWER(false);
  forget_unreported_write_failure();
  KLSTLF(true);
  KLSCLF(true, true);
  KLSCMP();
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    set_run_defaults();
  }
  void TearDown() override { reset_all(); }
  // Terminal output since the last call.
  std::string out() { return term_.take(); }

  TempDir dir_;
  Terminal term_;
};

}  // namespace kel::test
