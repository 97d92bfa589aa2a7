// Reports of the memory the run needs: the coefficient and simulation
// arrays (QGMEM1) and the arrays sized by the Auxiliary files (QGMEM2),
// given after the preliminary pass.
//
// This program leaves both reports out: they print nothing and change nothing.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

struct Qgmem1Args {
  std::string_view caller{};        // "qg" or "dx"
  bool mstsim = false;
  bool shstmt = false;
  std::string_view method{};
  bool doeq = false;
  bool eqpart = false;            // DOEQ or CLSTMT or SVIFIL
  i4 rtotal = 0, itotal = 0;      // QGTPRI words 1 and 2
  std::span<const bool> debug{};
  i4& megabytes;                  // out
};
void QGMEM1(const Qgmem1Args& a, Chars err);

struct Qgmem2Args {
  std::string_view caller{};        // "qg" or "dx"
  bool doeq = false;
  bool mstsim = false;
  std::array<i4, 6> sizes{};      // the table sizes grown by the extra statements
  i4 numcs = 0;
  std::span<const bool> debug{};
  i4& bytes;                      // out
};
void QGMEM2(const Qgmem2Args& a, Chars err);

}  // namespace kel
