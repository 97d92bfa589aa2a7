// Elements of a SET statement that are made when the set is carried out from
// an intertemporal element range (p[start] - p[end], each end an integer, an
// integer coefficient or a coefficient plus or minus an integer).
#include <algorithm>

#include "extra/lexer/parser_blocks.h"
#include "extra/parse/name_lookups.h"
#include "extra/parse/set_parser.h"
#include "services/conversions.h"

namespace kel::set_parse {

namespace {

constexpr i4 kStemLength = 6;
constexpr i4 kIndexDigits = 9;

}  // namespace

bool SetParser::intertemporal_follows() {
  QBSSRP(err);
  Token ahead;
  bool bracket = false;
  bool fault = false;
  for (int k = 1; k <= 2 && !err.is_error(); ++k) {
    QBSNT2(false, ahead.cls, ahead.pos, ahead.text, ahead.len, a.src, err);
    if (ahead.c() == 'f' || ahead.c() == 'e') {
      fault = ahead.c() == 'e';
      break;
    }
    bracket = k == 2 && ahead.symbol("[");
  }
  if (!err.is_error()) QBSRRP(err);
  // The lexer has reported a fault it met ahead: the parse ends there.
  if (fault) done = true;
  return bracket;
}

void SetParser::bracket_coefficient() {
  if (!PFLGL.SEMCHK) return;
  bool found = false;
  Text<1> kind;
  i4 k = 0;
  QBSMCV(t.value(), found, kind, k, a.mmncs, a.numcs, a.csnm, a.mmnvr, a.numvr, a.vrnm, err);
  if (err.is_error()) return;
  if (text_eq(kind.view(), "c")) {
    (second_side ? a.iecn : a.iscn) = k;
    (second_side ? a.iein : a.isin) = 0;
    coefficient_checks(k);
  } else if (text_eq(kind.view(), "v")) {
    semantic(t.pos, {.p1 = " Variables are not expected here."});
  } else {
    semantic(t.pos, {.p1 = " Unknown coefficient."});
  }
}

void SetParser::intertemporal() {
  const char c = t.c();
  switch (state) {
    case 31: {
      if (c != 'n') return unexpected();
      const std::string_view stem = t.value();
      if (static_cast<i4>(stem.size()) > kStemLength)
        syntax(t.pos, {.p1 = " Intertemporal element stem names are ",
                       .p2 = "restricted to %i characters.",
                       .n1 = kStemLength});
      const Text<kStemLength> stem6(stem);
      if (!second_side) {
        first_stem = stem6;
      } else {
        bool same = false;
        if (!err.is_error()) ICCHEQ(first_stem.view(), stem6.view(), same, err);
        if (!same) semantic(t.pos, {.p1 = " Intertemporal elements stems are different."});
      }
      state = 32;
      return;
    }
    case 32:
      if (!t.symbol("[")) return unexpected();
      sign = 1;
      coef_given = int_given = minus_given = false;
      state = 33;
      return;
    case 33:
      if (c == 'n' && !coef_given && !minus_given) {
        bracket_coefficient();
        coef_given = true;
        state = 34;
      } else if (c == 'd' && !int_given) {
        // An index of more digits than a 4-byte integer surely holds is
        // reported at its place, as a set size is, not left to end the run.
        i4 value = 0;
        if (static_cast<i4>(t.value().size()) > kIndexDigits) {
          syntax(t.pos, {.p1 = " Intertemporal element numbers are restricted to %i characters.",
                         .n1 = kIndexDigits});
        } else {
          KLCHTI(t.value(), value, err);
        }
        if (err.is_error()) return;
        (second_side ? a.iein : a.isin) = sign * value;
        if (!coef_given) (second_side ? a.iecn : a.iscn) = 0;
        int_given = true;
        state = 34;
      } else if (t.symbol("-") && !minus_given) {
        sign = -1;
        minus_given = true;
      } else {
        unexpected();
      }
      return;
    case 34:
      if (t.symbol("]")) {
        state = 35;
      } else if ((t.symbol("+") || t.symbol("-")) && !int_given) {
        sign = t.symbol("+") ? 1 : -1;
        state = 33;
      } else {
        unexpected();
      }
      return;
    case 35:
      if (t.symbol("-") && !second_side) {
        second_side = true;
        state = 31;
      } else if (t.symbol(")")) {
        end_intertemporal();
        state = 20;
      } else {
        unexpected();
      }
      return;
    default:
      unexpected_state();
  }
}

void SetParser::end_intertemporal() {
  if (!PFLGL.SEMCHK) return;
  if (QBSDL.STMTOK && !second_side) {
    a.iecn = a.iscn;
    a.iein = a.isin;
  }
  i4& szub = a.szub[at(n) - 1];
  // The number of elements of a range of fixed ends (of at most nine digits
  // each, so within 4 bytes); a range whose end lies before its start is
  // empty, as the set executor makes it.
  const std::int64_t count = std::max<std::int64_t>(0, std::int64_t{a.iein} - a.isin + 1);
  // With the same coefficient (or none) at both ends the number of names
  // that carrying the set out makes is fixed here: no more than a list may name.
  if (QBSDL.STMTOK && a.iscn >= 0 && a.iscn == a.iecn && count > kMaxListedElements)
    return too_many(t.pos, kMaxListedElements);
  if (text_eq(a.szst, "f")) {
    if (!QBSDL.STMTOK) return;
    if (a.iscn == a.iecn) {
      if (count != szub)
        semantic(t.pos, {.p1 = " Number of elements %i does not agree with set size %i ",
                         .p2 = "specified.",
                         .n1 = static_cast<i4>(count),
                         .n2 = szub});
    } else {
      semantic(t.pos, {.p1 = " Set size fixed but not a fixed number of elements.",
                       .p2 = "\\n  [ Use 'MAXIMUM SIZE', not 'SIZE'. ]"});
    }
  } else if (a.iscn < 0 || a.iscn != a.iecn) {
    a.szst.assign("i");
  } else {
    a.szst.assign("f");
    if (QBSDL.STMTOK) {
      if (text_eq(a.sttp.get(at(n)), "i") && !maximum) {
        szub = static_cast<i4>(count);
      } else if (count != szub) {
        semantic(t.pos, {.p1 = " The fixed number %i of elements does not agree with the",
                         .p2 = "\\n  MAXIMUM SIZE %i specified. ",
                         .p3 = "[ Use just 'SIZE', not 'MAXIMUM SIZE'. ]",
                         .n1 = static_cast<i4>(count),
                         .n2 = szub});
      }
    }
  }
  if (QBSDL.STMTOK) {
    a.stelst(at(n)) = "i";
    a.stem.assign(first_stem.view());
  }
}

}  // namespace kel::set_parse
