// Fixture for tests of units: a fresh temporary directory and the process's
// state at its start before and after (no unit connected but the standard
// ones, no fault armed).
#pragma once

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace kel::rt {

class UnitTest : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_all(); }
  void TearDown() override { test::reset_all(); }
  test::TempDir dir;
};

}  // namespace kel::rt
