// What every formula routine does around its loops: the arithmetic-problem
// checks, the statement flag, the checks that its storages and subset maps
// fit the set tables, the zero-divide rule with its counts and the report.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/blocks/dxinc6.h"
#include "model/formulas.h"
#include "model/quotients.h"

namespace kel {

// A storage that a formula takes, with its number (which gives its sets).
struct StorageUse {
  const Storage& storage;
  i4 csno;
};

// The subset maps of one call: map(s)[i - 1] is Ms(i), the position in the
// bigger set of element i of the smaller set of subset s.
class SubsetMaps {
 public:
  explicit SubsetMaps(std::span<const i4> ssmpst) : ssmpst_(ssmpst) {}
  const i4* map(i4 s) const {
    const i4 start = ssmpst_[static_cast<std::size_t>(s) - 1];
    if (start < 1 || static_cast<std::size_t>(start) > DXINC6.SSMP.size()) return DXINC6.SSMP.data();  // an empty map
    return DXINC6.SSMP.data() + (start - 1);
  }

 private:
  std::span<const i4> ssmpst_;
};

class FormulaFrame {
 public:
  // routine: the routine's own name; coefficient: the name of its target.
  FormulaFrame(std::string_view routine, std::string_view coefficient)
      : routine_(routine), coefficient_(coefficient) {}

  // The "before" check, then the statement flag. False when the routine
  // returns now: on an error, or when the flag is "n".
  bool start(std::string_view flag, Chars err);
  // Every table reaches the sets and subsets used, every storage has the
  // extents of its sets, and every map used lies in SSMP with entries in its
  // bigger set. False (with the error traced) otherwise.
  bool fits(const FormulaTables& t, std::initializer_list<StorageUse> storages, std::initializer_list<i4> subsets,
            Chars err);
  // The zero-divide report (dividing routines, ECHO1 on), then the "while" check.
  void finish(const FormulaTables& t, const ZeroDivide* zd, Chars err);

 private:
  void check(std::string_view when, Chars err);
  std::string_view routine_;
  std::string_view coefficient_;
};

// Size of set s from the tables (fits() has made sure the table reaches it).
inline i4 set_size(const FormulaTables& t, i4 s) { return t.SSZ[static_cast<std::size_t>(s) - 1]; }

}  // namespace kel
