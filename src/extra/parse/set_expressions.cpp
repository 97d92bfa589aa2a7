// SET statements that define a set from earlier sets: set2 - set3,
// set2 UNION set3, set2 + set3 (a disjoint union), set2 INTERSECT set3,
// set2 x set3 and set2 alone (equality). The new set's size and, when both
// operands have listed names, its names are computed here; the subset
// relations the expression implies are entered in the subset table.
#include <algorithm>
#include <array>
#include <vector>

#include "engine/statements/product_names.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/lexer/quantifiers.h"
#include "extra/parse/name_lookups.h"
#include "extra/parse/set_parser.h"
#include "extra/parse/subset_walk.h"
#include "services/checks.h"
#include "services/error_trace.h"

namespace kel::set_parse {

namespace {

// Substituted for %s in the INTERTEMPORAL qualifier message below, so the message names all three
// operators it forbids.
constexpr std::string_view kOperatorsText = "-/UNION/INTERSECT";
constexpr std::string_view kNamesText = "element names.";

}  // namespace

bool SetParser::condition_follows() {
  QBSSRP(err);
  bool lexfault = false, follows = false;
  if (!err.is_error()) QBSIQ(3, lexfault, follows, a.src, err);
  if (!err.is_error()) QBSRRP(err);
  // Ending the parse here, rather than returning false, keeps expression() from running on a
  // stream the lookahead found faulty.
  if (err.is_error() || lexfault) {
    done = true;
    return true;
  }
  if (!follows) return false;
  done = true;
  a.condition = 1;
  semantic(t.pos, {.p1 = " At present, sets defined by %s",
                   .p2 = "\\n  allowed in \"extra\" statements (that is, those on %s).",
                   .t1 = "a condition are not",
                   .t2 = "a Command file"});
  return true;
}

// Looks the current name token up among the sets known so far and writes the set's number to set.
// The later checks test set2 and set3 against 0 before using them.
void SetParser::operand(i4& set) {
  QBSMST(t.value(), t.pos, a.mmnst, a.numst, a.stnm, false, 0, 0, {}, UNITS1.INFUN, set, a.src, err);
}

// The operand is intertemporal.
bool SetParser::intertemporal_operand(i4 set) const { return set != 0 && text_eq(a.sttp.get(at(set)), "i"); }

// The expression is parsed in states 41 to 43: the first operand, then the operator, then the
// second operand. State 2 is entered once, on the '=' that head() has just accepted. Every form
// ends in state 20, waiting for ';'. The exception is "set1 = set2 ;", which commits at once.
void SetParser::expression() {
  switch (state) {
    case 2:
      // The candidate's type is "i" with an accepted qualifier only when INTERTEMPORAL was written
      // before the set name.
      if (text_eq(a.sttp.get(at(n)), "i") && qualifier_accepted)
        semantic(t.pos, {.p1 = " The set qualifier 'INTERTEMPORAL' is not allowed in SET",
                         .p2 = "\\n  statements of the form \"set1 = set2 %s set3\".",
                         .t1 = kOperatorsText});
      // No token is used here: the next token read is taken as the first operand.
      state = 41;
      return;
    case 41:
      if (t.c() != 'n') return unexpected();
      operand(set2);
      if (!err.is_error() && intertemporal_operand(set2)) intertemporal_refused();
      state = 42;
      return;
    case 42:
      // The construction letter chosen here ("c", "u", "i", "p" or "=") drives operand_checks(),
      // compute() and codes().
      if (t.symbol("-")) {
        a.construction.assign("c");
      } else if (word("UNION") || t.symbol("+")) {
        a.construction.assign("u");
        // UNION and "+" share this branch, so disjoint is true only for "+".
        disjoint = t.symbol("+");
      } else if (word("INTERSECT")) {
        a.construction.assign("i");
      } else if (word("x")) {
        a.construction.assign("p");
      } else if (t.symbol(";")) {
        a.construction.assign("=");
        equality();
        if (!err.is_error()) commit();
        return;
      } else {
        return unexpected();
      }
      state = 43;
      return;
    case 43:
      if (t.c() != 'n') return unexpected();
      operand(set3);
      if (!err.is_error()) operand_checks();
      // When the statement is not being kept (QBSDL.STMTOK false), the checks still report errors,
      // but no size or names are computed.
      if (!err.is_error() && QBSDL.STMTOK) compute();
      // traced is set by own_failure(), so after an internal failure no subset entries are added.
      if (!err.is_error() && !traced) {
        switch (a.construction[0]) {
          case 'c': {
            // A difference is a subset of its first operand. The entry's kind is "C" when that
            // operand's elements are unknown, and "e" otherwise.
            const bool unknown = set2 != 0 && text_eq(a.stelst.get(at(set2)), "u");
            implied_subset(n, set2, unknown ? "C" : "e");
            break;
          }
          case 'u':
            // A union contains both operands, and an intersection lies in both. Two entries are
            // made for each, while a product enters none.
            implied_subset(set2, n, "e");
            implied_subset(set3, n, "e");
            break;
          case 'i':
            implied_subset(n, set2, "e");
            implied_subset(n, set3, "e");
            break;
          default:
            break;
        }
      }
      // State 20 accepts only ';', and head() then commits.
      state = 20;
      return;
    default:
      unexpected_state();
  }
}

void SetParser::intertemporal_refused() {
  semantic(t.pos, {.p1 = " Intertemporal sets are not allowed in SET statements",
                   .p2 = "\\n  of the form \"set1 = set2 -/UNION/INTERSECT set3\"."});
}

// Runs after the second operand, before compute(). A product may take an intertemporal second
// operand, but the other forms may not. The remaining checks run only when both operands were
// found.
void SetParser::operand_checks() {
  const char form = a.construction[0];
  if (form != 'p' && intertemporal_operand(set3)) intertemporal_refused();
  if (set2 == 0 || set3 == 0) return;
  if (form == 'u' || form == 'i') {
    if (text_eq(a.stelst.get(at(set2)), "u"))
      semantic(t.pos, {.p1 = " Sets in set union/intersect statements must have %t",
                       .p2 = "\\n   But the earlier set '%t' has unknown elements.",
                       .t1 = kNamesText,
                       .t2 = a.stnm.get(at(set2))});
    if (text_eq(a.stelst.get(at(set3)), "u"))
      semantic(t.pos, {.p1 = " Sets in set union/intersect statements must have %t",
                       .p2 = "\\n   But this set '%t' has unknown elements.",
                       .t1 = kNamesText,
                       .t2 = a.stnm.get(at(set3))});
  }
  // A difference needs set3 to lie in set2 through declared subset entries, reached within
  // kDifferenceChain steps.
  if (form == 'c' && !err.is_error()) {
    std::vector<i4> work;
    bool is = false;
    i4 level = 0;
    // Searches the subset pairs (ssltsn below ssbgsn) for a chain from set3 up to set2. It sets is
    // and the chain length level, and uses work as scratch.
    subset_chain(set3, set2, a.mmnss, a.numss, a.ssltsn, a.ssbgsn, is, level, "MSSDEC declared locally in QBSST", work,
                 err);
    if (!err.is_error() && !is)
      semantic(t.pos, {.p1 = " Set '%t' is not a subset of set '%t'.",
                       .t1 = a.stnm.get(at(set3)),
                       .t2 = a.stnm.get(at(set2))});
    // The difference's subset is carried out along the chain found, which
    // its group holds up to a length.
    if (!err.is_error() && is && level > kDifferenceChain)
      semantic(t.pos, {.p1 = " Set '%t' lies in set '%t' only through a chain of more than %i",
                       .p2 = "\\n  subset declarations.",
                       .t1 = a.stnm.get(at(set3)),
                       .t2 = a.stnm.get(at(set2)),
                       .n1 = kDifferenceChain});
  }
}

// A product's type is "n". Any other form's type is the operands' type when they share one, and
// "u" otherwise. Names are written only when both operands have status "f". Otherwise only an
// upper size and a status are set. Example: a union of unfixed sets of 3 and 4 gets szub 7, and
// their intersection gets 3.
void SetParser::compute() {
  const char form = a.construction[0];
  const bool fixed = text_eq(a.stelst.get(at(set2)), "f") && text_eq(a.stelst.get(at(set3)), "f");
  const i4 size2 = a.szub[at(set2) - 1], size3 = a.szub[at(set3) - 1];
  i4& szub = a.szub[at(n) - 1];
  Chars status = a.stelst(at(n));
  const std::string_view type2 = a.sttp.get(at(set2));
  a.sttp(at(n)) = text_eq(type2, a.sttp.get(at(set3))) ? type2 : "u";

  NameList first, second;
  if (fixed && form != 'p') {
    // A difference or an intersection writes at most the first operand's
    // names, a union at least them: a first operand of too many is not read.
    if (!room_for(size2, t.pos)) return;
    read_names(set2, first);
    if (!err.is_error()) read_names(set3, second);
    if (err.is_error()) return;
    // At most the first operand's names, and for a union the second's
    // others (all of them when it must be disjoint), before any is written.
    std::int64_t most = first.size();
    for (i4 k = 1; form == 'u' && k <= second.size(); ++k)
      if (disjoint || first.find(second.at(k)) == 0) ++most;
    if (!room_for(most, t.pos)) return;
  }
  i4 written = 0;
  // Numbers the new names 1, 2, … in the order they are written. written counts only the names
  // actually put, since nothing is put once an error is set.
  auto put = [&](std::string_view name) {
    if (!err.is_error()) put_element(++written, name);
  };

  switch (form) {
    case 'c':
      a.szst.assign("C");
      if (!fixed) {
        szub = size2;
        status = text_eq(a.stelst.get(at(set2)), "u") ? "u" : "C";
        break;
      }
      // set3 was checked to lie in set2, so for example sizes 5 and 2 must write exactly 3 names.
      // Any other count is a failure of QBSST itself.
      szub = size2 - size3;
      status = "f";
      for (i4 k = 1; k <= first.size(); ++k)
        if (second.find(first.at(k)) == 0) put(first.at(k));
      if (err.is_error()) return;
      TSTEQI(written, szub, "E 1 640", err);
      if (err.is_error()) return own_failure();
      break;
    case 'u':
      a.szst.assign("U");
      if (!fixed) {
        if (!fits(std::int64_t{size2} + size3, t.pos)) return;
        szub = size2 + size3;
        status = "U";
        break;
      }
      status = "f";
      for (i4 k = 1; k <= first.size(); ++k) put(first.at(k));
      // All of the first operand's names are written, then those of the second that the first
      // lacks. For "+", a shared name is reported and still written.
      for (i4 k = 1; k <= second.size() && !err.is_error(); ++k) {
        const std::string_view element = second.at(k);
        if (first.find(element) == 0) {
          put(element);
        } else if (disjoint) {
          semantic(t.pos, {.p1 = " Union is not disjoint since element \"%t\"",
                           .p2 = "\\n   is in both of the sets whose union is %t.",
                           .t1 = element,
                           .t2 = "being formed"});
          put(element);
        }
      }
      szub = written;
      break;
    case 'i':
      a.szst.assign("I");
      if (!fixed) {
        szub = std::min(size2, size3);
        status = "I";
        break;
      }
      status = "f";
      for (i4 k = 1; k <= first.size(); ++k)
        if (const i4 j = second.find(first.at(k)); j != 0) put(second.at(j));
      szub = written;
      break;
    case 'p': {
      a.szst.assign("p");
      a.sttp(at(n)) = "n";
      // The product is formed in 64 bits, so 50000 x 50000 = 2,500,000,000 is reported by fits()
      // rather than overflowing i4.
      const std::int64_t size = std::int64_t{size2} * size3;
      if (!fits(size, t.pos)) return;
      szub = static_cast<i4>(size);
      if (!fixed) {
        const bool unknown = text_eq(a.stelst.get(at(set2)), "u") || text_eq(a.stelst.get(at(set3)), "u");
        status = unknown ? "u" : "p";
        break;
      }
      status = "f";
      // A fixed product must also stay within kMaxListedElements and the store's numbering before
      // QGELPR makes any name.
      if (!room_for(size, t.pos)) return;
      bool ok = false;
      Text<kElementLength> el1, el2;
      i4 n1 = 0, n2 = 0;
      // The product names are written from store slot neluse + 1 onward. When ok is false, el1 and
      // el2 (numbers n1 and n2) name the pair where the work stopped.
      QGELPR(UNITS1.ELUN, a.mmel, a.stel, a.stnm.get(at(set2)), a.stnm.get(at(set3)), a.stnm.get(at(n)),
             a.elad[at(set2) - 1], a.elad[at(set3) - 1], a.neluse + 1, size2, size3, ok, el1, el2, n1, n2, err);
      if (!err.is_error() && !ok)
        semantic(t.pos, {.p1 = " Unable to allocate names for elements of Set product.",
                         .p2 = "\\n [Problem occurs with element \"%t\" (number %i) of first",
                         .p3 = "\\n   set, and element \"%t\" (number %i) of second set.]",
                         .t1 = el1.view(),
                         .t2 = el2.view(),
                         .n1 = n1,
                         .n2 = n2});
      break;
    }
    default:
      return unexpected_state();
  }
  // Both code fields take the construction's code, and isin/iein take the operand sets.
  a.iscn = a.iecn = codes(form);
  a.isin = set2;
  a.iein = set3;
}

i4 SetParser::codes(char form) const {
  switch (form) {
    case 'c': return kDifferenceCode;
    case 'u': return disjoint ? kDisjointUnionCode : kUnionCode;
    case 'i': return kIntersectionCode;
    case 'p': return kProductCode;
    default: return kEqualityCode;
  }
}

// Handles "set1 = set2 ;". The new set takes set2's size and type, and copies set2's names when
// set2's status is "f". It then enters the subset relation both ways, with kind "e".
void SetParser::equality() {
  if (intertemporal_operand(set2))
    semantic(t.pos, {.p1 = " Intertemporal sets are not allowed in SET statements",
                     .p2 = "\\n  of the form \"set1 = set2 ;\"."});
  if (set2 != 0 && text_eq(a.stelst.get(at(set2)), "u"))
    semantic(t.pos, {.p1 = " Sets in set equality statements must have %t",
                     .p2 = "\\n   But this set '%t' has unknown elements.",
                     .t1 = kNamesText,
                     .t2 = a.stnm.get(at(set2))});
  // Errors are reported even when the statement is not kept, but no table is written then.
  if (err.is_error() || !QBSDL.STMTOK) return;
  const bool fixed = text_eq(a.stelst.get(at(set2)), "f");
  a.szst.assign(fixed ? "f" : "u");
  a.szub[at(n) - 1] = a.szub[at(set2) - 1];
  // Status "=" stays only when set2 is not fixed. A fixed set2 changes it to "f" below.
  a.stelst(at(n)) = "=";
  a.sttp(at(n)) = a.sttp.get(at(set2));
  if (fixed) {
    a.stelst(at(n)) = "f";
    if (!room_for(a.szub[at(set2) - 1], t.pos)) return;
    NameList names;
    read_names(set2, names);
    if (err.is_error()) return;
    for (i4 k = 1; k <= names.size() && !err.is_error(); ++k) put_element(k, names.at(k));
    if (err.is_error()) return;
  }
  a.iscn = a.iecn = kEqualityCode;
  a.isin = a.iein = set2;
  implied_subset(set2, n, "e");
  implied_subset(n, set2, "e");
}

// Appends one "ss" entry to igtype and one pair (small below big) to the subset tables. INCPAR
// checks each new count against the smallest capacity of its tables. lastss, ssfile, ssheader and
// sskind describe the newest entry only, so after a union they hold the second call's values.
void SetParser::implied_subset(i4 small, i4 big, std::string_view kind) {
  // With an error already set, the second of a paired call adds nothing.
  if (err.is_error()) return;
  INCPAR(a.numig + 1, std::min(a.mmnig, static_cast<i4>(a.igtype.count())), "MMNIG", err);
  if (err.is_error()) return;
  a.igtype(at(++a.numig)) = "ss";
  INCPAR(a.numss + 1, std::min({a.mmnss, static_cast<i4>(a.ssltsn.size()), static_cast<i4>(a.ssbgsn.size())}),
         "MMNSS", err);
  if (err.is_error()) return;
  ++a.numss;
  a.ssltsn[at(a.numss) - 1] = small;
  a.ssbgsn[at(a.numss) - 1] = big;
  a.lastss = a.numss;
  a.ssfile = 0;
  a.ssheader.assign(" ");
  a.sskind.assign(kind);
}

}  // namespace kel::set_parse
