// Automatic accuracy and range-check warnings: word 1 says whether automatic
// accuracy is wanted; words 2 to 7 are three pairs of a warning limit and the
// count of warnings given.
#pragma once

#include <array>

#include "platform/fixed_text.h"

namespace kel {

struct Qgrcw1Block {
  bool auto_accuracy = false;         // word 1
  std::array<i4, 3> limit{};          // words 2, 4, 6
  std::array<i4, 3> count{};          // words 3, 5, 7
  void reset() { *this = Qgrcw1Block(); }
};
extern Qgrcw1Block QGRCW1;

}  // namespace kel
