// The model's coefficient table as the WRITE and DISPLAY parsers and encoders
// read it: per coefficient its name, its arguments and their sets, its type,
// how much of it has values, the sets of a set mapping, whether it is kept in
// memory and where. The lookups never reach outside the caller's columns.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

struct CoefficientTable {
  i4 mmncs = 0;                  // capacity
  i4 numcs = 0;                  // coefficients in use
  CharArrayRef csnm;             // names, 12 characters
  std::span<const i4> cnin;      // number of arguments
  std::span<const i4> start;     // position in cstn of the first argument's set
  std::span<const i4> cstn;      // the argument sets, coefficient after coefficient
  CharArrayRef cstp;             // "r" real, "i" integer
  CharArrayRef csas;             // values assigned: "n" none, "s" only some, else all
  std::span<const i4> csmd;      // domain and codomain of a set mapping (below 1: none)
  std::span<const i4> csmc;
  std::span<const bool> csow;    // not held in memory
  std::span<const i4> cspos;     // position in the coefficient memory

  // Whether c is a coefficient of the table that every column holds.
  bool known(i4 c) const {
    const std::size_t n = std::min({csnm.count(), cnin.size(), start.size(), cstp.count(), csas.count(),
                                    csmd.size(), csmc.size(), csow.size(), cspos.size()});
    return c >= 1 && c <= std::min(numcs, mmncs) && static_cast<std::size_t>(c) <= n;
  }
  i4 arguments(i4 c) const { return known(c) ? cnin[at0(c)] : 0; }
  // The declared set of argument k of c; 0 beyond its arguments.
  i4 set_of(i4 c, i4 k) const {
    if (k < 1 || k > arguments(c)) return 0;
    const i4 p = start[at0(c)] + k - 1;
    return p >= 1 && static_cast<std::size_t>(p) <= cstn.size() ? cstn[at0(p)] : 0;
  }
  std::string_view name(i4 c) const { return known(c) ? csnm.get(static_cast<std::size_t>(c)) : " "; }
  char type(i4 c) const { return known(c) ? cstp.get(static_cast<std::size_t>(c))[0] : ' '; }
  char assigned(i4 c) const { return known(c) ? csas.get(static_cast<std::size_t>(c))[0] : ' '; }
  i4 domain(i4 c) const { return known(c) ? csmd[at0(c)] : 0; }
  i4 codomain(i4 c) const { return known(c) ? csmc[at0(c)] : 0; }
  bool not_in_memory(i4 c) const { return known(c) && csow[at0(c)]; }
  i4 position(i4 c) const { return known(c) ? cspos[at0(c)] : 0; }

 private:
  static std::size_t at0(i4 i) { return static_cast<std::size_t>(i - 1); }
};

}  // namespace kel
