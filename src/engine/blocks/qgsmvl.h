// The set-mapping values store: the values of integer coefficients over one
// set each, appended one after another.
#pragma once

#include <span>
#include <vector>

#include "platform/fixed_text.h"

namespace kel {

struct QgsmvlModule {
  i4 MMNSMV = 0;  // entries of STMVAL
  i4 NUMSMV = 0;  // entries in use
  std::vector<i4> STMVAL;
  bool allocated = false;
  void reset();
  std::span<i4> stmval() { return STMVAL; }
};
extern QgsmvlModule QGSMVL;

}  // namespace kel
