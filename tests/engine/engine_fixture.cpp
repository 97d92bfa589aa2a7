#include "engine_fixture.h"

#include "engine/blocks/dxcomp.h"
#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc4.h"
#include "engine/blocks/dxinc5.h"
#include "engine/blocks/dxinc6.h"
#include "engine/blocks/dxinc7.h"
#include "engine/blocks/dxinc8.h"
#include "engine/blocks/qgsmvl.h"
#include "engine/work_arrays.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "run/blocks/qgext.h"
#include "run/blocks/qgextc.h"
#include "run/blocks/qgexti.h"
#include "run/blocks/qgincf.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpei.h"
#include "run/blocks/qgtpri.h"
#include "run/blocks/qgtpsi.h"
#include "run/blocks/qgun1.h"
#include "services/command_file.h"
#include "services/run_state.h"
#include "services/services_fixture.h"
#include "services/unit_table.h"

namespace kel::test {

void reset_engine_state() {
  DXINC3.reset();
  DXINC4.reset();
  DXINC5.reset();
  DXINC6.reset();
  DXINC7.reset();
  DXINC8.reset();
  DXCOMP.reset();
  QGSMVL.reset();
  KLRWK.reset();
  KLIWK.reset();
  KLCWK.reset();
  KLCM.reset();
  QGPREI.reset();
  QGTPEI.reset();
  QGTPRI.reset();
  QGTPSI.reset();
  QGINCF.reset();
  QGEXT.reset();
  QGEXTC.reset();
  QGEXTI.reset();
  QGUN1.reset();
  QGLG1.reset();
}

void EngineTest::SetUp() {
  rt::reset_units();
  UNIT_TABLE.reset();
  set_run_defaults();
  Text<70> e;
  KLSEHA("off", e);
  reset_engine_state();
}

void EngineTest::TearDown() {
  rt::disarm_faults();
  reset_engine_state();
  KLRUN.reset();
  rt::reset_units();
}

}  // namespace kel::test
