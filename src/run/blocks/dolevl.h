// Levels switch of the run.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct DolevlBlock {
  bool word1 = false;  // word 1: levels are computed
  void reset() { *this = DolevlBlock(); }
};
extern DolevlBlock DOLEVL;

}  // namespace kel
