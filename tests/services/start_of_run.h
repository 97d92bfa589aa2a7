// Fixture for tests of the start of a run and the Command file: a fresh
// temporary directory as the current directory, the run state as start-up
// leaves it (terminal only, recovery mode, no Stored-input, SIF, log or
// Report file), an empty unit table, and the terminal captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
#include "services/answers.h"
#include "services/command_file.h"
#include "services/end_of_run.h"
#include "services/run_state.h"
#include "services/startup_block.h"
#include "services/unit_table.h"
#include "services_fixture.h"
#include "support/test_support.h"

namespace kel::test::start_of_run {

inline void reset_run_state() {
  reset_all();
  set_run_defaults();
  KLSSIL(false);
  Text<70> e;
  for (const std::string_view action : {"so", "se"}) {
    bool on = false;
    i4 unit = -100;
    Text<512> name;
    KLDFRO(action, on, unit, name, e);
  }
}

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    input("");
  }
  void TearDown() override {
    term.reset();
    reset_all();
  }
  // Answers the terminal gives from now on, one a line.
  void input(std::string_view text) {
    term.reset();
    term = std::make_unique<Terminal>(text);
  }
  // What the terminal showed since the last call.
  std::string out() { return term->take(); }

  TempDir dir;
  std::unique_ptr<Terminal> term;
};

}  // namespace kel::test::start_of_run
