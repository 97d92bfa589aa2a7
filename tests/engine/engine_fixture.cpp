/*
 * Puts the process state back to its start around each test, and starts the run without a log.
 */
#include "engine_fixture.h"

#include "services/run_state.h"
#include "services/services_fixture.h"

namespace kel::test {

void EngineTest::SetUp() {
  reset_all();
  set_run_defaults();
  Text<70> e;
  KLSEHA("off", e);
}

void EngineTest::TearDown() { reset_all(); }

}  // namespace kel::test
