// Fixture of the model's tests: the run state in its start-up values, the
// terminal captured, the coefficient store empty, the fill of new storages
// on with 0.0 (as the main program sets it) and no arithmetic problem pending.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/blocks/dxinc6.h"
#include "model/coefficient_store.h"
#include "platform/system.h"
#include "run/blocks/qgincf.h"
#include "services/services_fixture.h"

namespace kel::test {

class ModelTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    reset_model_state();
    QGINCF.fill = true;
  }
  void TearDown() override {
    reset_model_state();
    ServicesTest::TearDown();
  }
  static void reset_model_state() {
    keldrovan_c1.reset();
    DXINC6.reset();
    QGINCF.reset();
    rt::fp_clear();
  }
  std::string error() const { return std::string(trimmed(err.view())); }

  Text<70> err;
};

// The trace lines of PERET and PERETM as the terminal shows them.
inline std::string trace(std::string_view name) { return " (ERROR RETURN FROM ROUTINE: " + std::string(name) + ")\n"; }
inline std::string trace(std::string_view name, std::string_view text) {
  return "  \n" + trace(name) + " (" + std::string(text) + ")\n";
}

}  // namespace kel::test
