// The store for the copy of a coefficient kept on the direct-access work file;
// allocated with one entry and otherwise untouched in this program.
#pragma once

#include <span>
#include <vector>

#include "platform/fixed_text.h"

namespace kel {

struct Dxinc8Module {
  i4 DRCOW = 0;  // entries of RCOW
  std::vector<float> RCOW;
  bool allocated = false;
  void reset();
  std::span<float> rcow() { return RCOW; }
};
extern Dxinc8Module DXINC8;

}  // namespace kel
