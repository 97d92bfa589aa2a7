// A fixture for the statement engine's tests: the process's state at its
// start before and after (every engine store and run-state block reset), the
// run state started with no log, the terminal captured, a temporary
// directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fixed_text.h"
#include "support/test_support.h"

namespace kel::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The error text without trailing blanks.
  std::string error() const { return std::string(trimmed(err.view())); }
  // Whether the terminal shows text (and clears what it showed).
  bool shown(std::string_view text) { return term.take().find(text) != std::string::npos; }

  TempDir dir;
  Terminal term;
  Text<70> err;
};

}  // namespace kel::test
