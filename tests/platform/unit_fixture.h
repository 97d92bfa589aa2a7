// Fixture for tests of units: a fresh temporary directory, no unit connected
// but the standard ones, and no fault left armed afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace kel::rt {

class UnitTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_units(); }
  void TearDown() override {
    disarm_faults();
    reset_units();
  }
  test::TempDir dir;
};

}  // namespace kel::rt
