// Fixture for tests of the file services: a fresh temporary directory as the
// current directory, the terminal captured, the process's state at its start
// before and after (a fresh unit table, no fault armed), and the run state as
// start-up leaves it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/system.h"
#include "services/end_of_run.h"
#include "services/line_output.h"
#include "services/log_files.h"
#include "services/run_state.h"
#include "services/sequential_open.h"
#include "services/unit_table.h"
#include "support/run_state_start.h"
#include "support/test_support.h"

namespace kel::test {

class FileServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    start_run_state();
    i4 none = 0;
    Text<70> err;
    KLUNIT("begin", none, err);
    term = std::make_unique<Terminal>();
  }
  void TearDown() override {
    term.reset();
    reset_all();
  }
  // Everything written to the terminal since the last call.
  std::string out() { return term->take(); }
  // A unit from the table.
  i4 new_unit() {
    i4 u = 0;
    Text<70> err;
    KLUNIT("new", u, err);
    return u;
  }

  TempDir dir;
  std::unique_ptr<Terminal> term;
  Text<70> err;
};

}  // namespace kel::test
