// The unit-number table: 90 logical units (1 to 4 and 7 to 92), each with an
// in-use mark, a line width and a 6-character description.
//
// Actions: "begin" frees every unit; "new" hands out the first free unit
// (width 80); "end" frees a unit; "width" replaces the unit argument by the
// unit's width; "w" and digits sets the width (at most 999); "desc" gives the
// description (KLUNI2 only). Closing a file does not free its unit.
#pragma once

#include <array>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

struct UnitTableBlock {
  static constexpr int kSlots = 90;
  std::array<i4, kSlots> unit{};   // the unit number of each slot
  std::array<i4, kSlots> in_use{};
  std::array<i4, kSlots> width{};
  std::array<Text<6>, kSlots> desc{};
  UnitTableBlock() { reset(); }
  // Load state: units 1-4 and 7-92, all free, widths 0, descriptions blank.
  void reset();
};
extern UnitTableBlock UNIT_TABLE;

void KLUNI2(std::string_view action, i4& lunit, Chars desc, Chars err);
// KLUNI2 with a blank description; "desc" is refused.
void KLUNIT(std::string_view action, i4& lunit, Chars err);
// Writes "  [Unit is <desc>]" for a unit with a description; never fails.
void KLTUN(i4 lunit);

}  // namespace kel
