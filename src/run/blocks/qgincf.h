// Initialisation of coefficients: whether newly allocated coefficient
// storages and both coefficient memories are filled, and with what value.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct QgincfBlock {
  bool fill = false;   // word 1: fill new storage
  float value = 0.0f;  // word 2: the fill value
  void reset() { *this = QgincfBlock(); }
};
extern QgincfBlock QGINCF;

}  // namespace kel
