// A Command file read as the main program reads it.
#include <string>

#include "engine/tables/allocation.h"
#include "entries.h"
#include "entries/session.h"
#include "extra/extra_statements.h"
#include "platform/files.h"
#include "platform/status.h"
#include "run/blocks/qgdebg.h"
#include "services/command_file.h"

namespace kel::fuzz {

void command_file(const std::uint8_t* data, std::size_t size) {
  const NoNotice watch;
  begin_input();
  constexpr i4 kUnit = 31;
  if (!open_input(kUnit, "input.cmf", data, size)) return;
  // The debug options and the command store are cleared first, so nothing from an earlier input
  // carries into this one; KLCM is cleared again at the end.
  QGDEBG.reset();
  KLCM.reset();
  Text<70> err;
  auto& m = KLCM;
  read_command_file(kUnit, err);
  if (!err.is_error()) {
    i4 nexfl = 0, nexst = 0, nexss = 0, nexwr = 0, nexds = 0, nexig = 0, nextr = 0;
    // This runs only after a read without error; the extra-statement counts go into locals that
    // are then dropped.
    QGCEXS(true, m.MMCMCH, m.CMCH, m.MMCM, m.CMST, m.CMEN, m.NUMCM, nexfl, nexst, nexss, nexwr, nexds, nexig, nextr,
           kDebugOptions, QGDEBG.all(), err);
  }
  KLCM.reset();
  rt::reset_units();
}

}  // namespace kel::fuzz
