// A fresh run state for tests of the answers, the openers and the Creation
// Information: the process's state at its start (an empty unit table, no
// open files), start-up defaults, and the test's own temporary directory as
// the current directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "file_services_fixture.h"
#include "header_array/ha_fixture.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
#include "services/answers.h"
#include "services/named_file_open.h"
#include "services/run_state.h"
#include "services/sequential_open.h"
#include "services/unit_table.h"
#include "support/test_support.h"

namespace kel::test {

inline void reset_session() {
  reset_all();
  start_run_state();
  KLRUN.runi(49) = 45;  // start day, for temporary names
  KLRUN.runi(50) = 2005;
}

// A unit from the unit table, as the program's own callers take them.
inline i4 take_unit() {
  Text<70> err;
  i4 unit = 0;
  KLUNIT("new", unit, err);
  EXPECT_FALSE(err.is_error()) << err.str();
  return unit;
}

inline i4 warnings() {
  i4 n = 0;
  KLWRN("hm", n);
  return n;
}

inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_session(); }
  void TearDown() override { reset_all(); }
  TempDir dir_;
  Text<70> err_;
};

}  // namespace kel::test
