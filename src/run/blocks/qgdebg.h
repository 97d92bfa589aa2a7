// QGDEBG: the debug switches, numbered from 1. All are off at load; the
// options step clears switches 1 to 200 and its code DEB may set some; the
// Command-file statement "debug options = ... ;" sets others.
#pragma once

#include <array>
#include <span>

#include "platform/fixed_text.h"

namespace kel {

// Switches the program passes on (the number given to the routines that take them).
inline constexpr i4 kDebugOptions = 200;

struct QgdebgBlock {
  static constexpr int kSwitches = 202;
  std::array<bool, kSwitches> sw{};  // switch n is sw[n - 1]

  bool& at(int n) { return sw[static_cast<std::size_t>(n - 1)]; }
  // The whole array, as the routines that take the switches receive it.
  std::span<bool> all() { return sw; }

  // Load state: every switch off.
  void reset();
};
extern QgdebgBlock QGDEBG;

}  // namespace kel
