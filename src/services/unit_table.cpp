/*
 * UNIT_TABLE holds 90 slots, each with a unit number, an in-use mark, a width and a description.
 * KLUNI2 reads an action text to hand out units, free them, set or get their widths and get their
 * descriptions. KLUNIT wraps KLUNI2 and refuses "desc", and KLTUN prints a unit's description. A
 * unit is found by guessing its slot from its number and checking that guess, with IARFD as the
 * fallback search.
 */
#include "services/unit_table.h"

#include "services/array_utils.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/line_output.h"
#include "services/message_formatter.h"

namespace kel {

UnitTableBlock UNIT_TABLE;

void UnitTableBlock::reset() {
  for (int k = 1; k <= kSlots; ++k) {
    const auto s = static_cast<std::size_t>(k - 1);
    // Slot k holds unit k up to k = 4 and unit k + 2 after that: slot 5 holds unit 7, and slot 90
    // holds unit 92.
    unit[s] = k <= 4 ? k : k + 2;  // units 5 and 6 belong to the terminal
    in_use[s] = 0;
    width[s] = 0;
    desc[s] = "";
  }
}

namespace {
constexpr i4 kMaxWidth = 999;
}

void KLUNI2(std::string_view action, i4& lunit, Chars desc, Chars err) {
  auto& t = UNIT_TABLE;
  // "w?" is tested before the general "w" prefix; it writes a message and then fails, and if the
  // message itself fails, that error is passed up instead.
  if (text_eq(action, "w?")) {
    KLTO(" KLUNIT called with invalid action = (w?)", err);
    if (err.is_error()) {
      PERET("KLUNI2");
      return;
    }
    err = "E - bad KLUNIT action (w?)";
    KLPGER(0, err);
    PERETM("KLUNI2", err);
    return;
  }
  if (text_eq(action, "begin")) {
    // "begin" clears only the in-use marks; widths and descriptions keep their values.
    t.in_use.fill(0);
    return;
  }
  if (text_eq(action, "new")) {
    // The search follows slot order, so the lowest free unit comes first: units 1 to 4, then 7
    // upward.
    for (std::size_t s = 0; s < t.unit.size(); ++s) {
      if (t.in_use[s] != 0) continue;
      lunit = t.unit[s];
      t.in_use[s] = 1;
      t.width[s] = 80;
      t.desc[s] = desc.view().substr(0, 6);
      return;
    }
    err = "E - No unit numbers left";
    PERETM("KLUNI2", err);
    return;
  }
  const bool is_end = text_eq(action, "end");
  const bool is_desc = text_eq(action, "desc");
  // "width" also starts with 'w', so it has to be tested before is_w below.
  const bool is_w = !action.empty() && action[0] == 'w';
  if (!is_end && !is_desc && !is_w) {
    std::string text("E - Unexpected Action - ");
    text.append(action);
    err.assign(text);
    PERETM("KLUNI2", err);
    return;
  }
  // Units 1-4 and 7-92 stand in slots 1-4 and 5-90: the search is left for
  // any other number (the formatter asks for a unit's width at every line).
  i4 pos = lunit >= 1 && lunit <= 4 ? lunit : (lunit >= 7 && lunit <= 92 ? lunit - 2 : 0);
  // The guess is checked against the table: unit 10 gives pos 8, and slot 8 holds 10.
  bool found = pos > 0 && t.unit[static_cast<std::size_t>(pos - 1)] == lunit;
  if (!found) IARFD(lunit, UnitTableBlock::kSlots, t.unit, 1, UnitTableBlock::kSlots, found, pos, err);
  if (err.is_error()) {
    PERET("KLUNI2");
    return;
  }
  if (!found) {
    err = "E - LUNIT does not exist";
    PERETM("KLUNI2", err);
    return;
  }
  const auto s = static_cast<std::size_t>(pos - 1);
  if (is_end) {
    t.in_use[s] = 0;
  } else if (text_eq(action, "width")) {
    lunit = t.width[s];
  } else if (is_w) {
    i4 last = 0;
    QBSLL(action, last, err);
    i4 w = 0;
    // The digits are the text after the leading 'w', last - 1 characters long, with last taken
    // from QBSLL; when last is 1 or less the text is empty.
    KLCHTI(action.substr(1, static_cast<std::size_t>(last > 1 ? last - 1 : 0)), w, err);
    if (err.is_error()) {
      PERET("KLUNI2");
      return;
    }
    // Widths above 999 are capped: "w5000" stores 999.
    t.width[s] = w > kMaxWidth ? kMaxWidth : w;
  } else {
    desc = t.desc[s].view();
  }
}

void KLUNIT(std::string_view action, i4& lunit, Chars err) {
  // KLUNIT has no description argument, so it has nowhere to return one.
  if (text_eq(action, "desc")) {
    err = "E-Unexpected ACTION";
    KLPGER(0, err);
    PERETM("KLUNIT", err);
    return;
  }
  Text<6> blank;
  KLUNI2(action, lunit, blank, err);
  if (err.is_error()) PERET("KLUNIT");
}

void KLTUN(i4 lunit) {
  Text<70> own;
  Text<6> desc;
  // A copy is passed because KLUNI2 takes the unit by reference.
  i4 unit = lunit;
  KLUNI2("desc", unit, desc, own);
  // The failure goes into own and not to any caller, so an unknown unit or a blank description
  // just prints nothing.
  if (own[0] != ' ' || desc.blank()) return;
  std::string line("  [Unit is ");
  line.append(desc.view()).append("]");
  KLTOWE("t", 0, "x", line);
}

}  // namespace kel
