// Fixture of the text-file tests: a temporary directory, the terminal
// captured, the run state in its start-up values (recovery mode on, the
// Header Array echo on, no log file) and an empty unit table.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fault.h"
#include "platform/files.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "support/test_support.h"

namespace kel::test {

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::disarm_faults();
    rt::reset_units();
    UNIT_TABLE.reset();
    KLRUN.start();
    KLSLOG(false, 0, "n", err);
    KLSREC(true);
    KLSEHA("on", err);
    KLSSTI("n", 0, err);
    KLSCMF(false);
  }
  void TearDown() override {
    rt::disarm_faults();
    rt::reset_units();
  }
  // Terminal output since the last call.
  std::string out() { return term.take(); }
  std::string error() const { return std::string(trimmed(err.view())); }

  TempDir dir;
  Terminal term;
  Text<70> err;
};

}  // namespace kel::test
