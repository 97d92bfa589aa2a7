/*
 * Parses the SUBSET statement token by token with a numbered-state loop. It fills the candidate
 * subset entry NUMSS + 1 as the two set names are read, and counts that entry only at a ";"
 * reached while STMTOK still holds. Each set name is checked against the kind (by elements or by
 * numbers). Once the big set is known, Relation compares the two sets' types and element status
 * and, where both are listed or both are stem ranges, their elements or range bounds. The
 * BY_NUMBERS form must go on through READ ELEMENT NUMBERS and the location clause, which sets FLNO
 * and HEADER.
 */
#include "extra/parse/subset_statement.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/statements/allocation_guard.h"
#include "extra/lexer/lexer.h"
#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/parse/element_store.h"
#include "extra/parse/location_clause.h"
#include "extra/parse/name_lookups.h"
#include "extra/parse/subset_walk.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QBSSS";
constexpr std::size_t kElementLength = 12;

// at keeps a set number as it is for the character tables' get, while at0 subtracts one to index
// the spans.
std::size_t at(i4 i) { return static_cast<std::size_t>(i); }
std::size_t at0(i4 i) { return static_cast<std::size_t>(i - 1); }

// The message of each state for what it expects; none for the keywords.
ParseMessage expecting(i4 state) {
  // States 2-4 and 11-13 expect keywords, whose absence QBSXW reports itself, so they fall to the
  // empty default.
  switch (state) {
    case 1: return {.p1 = " Expecting name of the small set."};
    case 5: return {.p1 = " Expecting name of the big set."};
    case 6: return {.p1 = " Expecting '%s'.", .t1 = ";"};
    case 21: return {.p1 = " Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS)."};
    case 22: return {.p1 = " Expecting '%s'.", .t1 = ")"};
    default: return {};
  }
}

// Element names are compared upper-cased, so "Wheat" in the small set matches "WHEAT" in the big
// set.
std::string upper(std::string_view name) {
  std::string u(name);
  for (char& c : u) c = to_upper(c);
  return u;
}

// The checks of a declaration "s in b" against what the set table knows of
// both sets, each fault a semantic error at pos.
struct Relation {
  const QbsssArgs& a;
  i4 s, b, pos;
  Chars err;

  std::string_view name(i4 set) const { return a.stnm.get(at(set)); }
  std::string_view status(i4 set) const { return a.stelst.get(at(set)); }
  std::string_view type(i4 set) const { return a.sttp.get(at(set)); }
  void fault(const ParseMessage& m) {
    // Once err holds an internal or input/output failure, no further user fault is reported.
    if (!err.is_error()) semantic_fault(pos, m, a.src, err);
  }
  // A fault whose line goes to the terminal only.
  void terminal_fault(std::string_view line) {
    if (err.is_error()) return;
    QBSME2(QBSDI.LINNUM, pos, a.src, err);
    if (!err.is_error()) KLTO2(line, "\\x", name(s), name(b), 0, 0, err);
  }

  // Every element of s must be one of b; an intertemporal s must sit in b without gaps.
  void elements() {
    // Maps each big-set element name to its position 1..SZUB(b), so each small-set element is
    // found without rescanning the big set.
    std::unordered_map<std::string, i4> places;
    Text<kElementLength> element;
    const i4 first_b = a.elad[at0(b)];
    for (i4 p = 1; p <= a.szub[at0(b)] && !err.is_error(); ++p) {
      element_at(UNITS1.ELUN, a.mmstel, a.stel, first_b + p - 1, element.chars(), err);
      if (!err.is_error()) places.emplace(upper(element.view()), p);
    }
    const bool intertemporal = text_eq(type(s), "i");
    i4 previous = 0;
    const i4 first_s = a.elad[at0(s)];
    for (i4 k = 1; k <= a.szub[at0(s)] && !err.is_error(); ++k) {
      element_at(UNITS1.ELUN, a.mmstel, a.stel, first_s + k - 1, element.chars(), err);
      if (err.is_error()) return;
      const auto found = places.find(upper(element.view()));
      if (found == places.end()) {
        fault({.p1 = " Element '%t' of the first set is not in this set.", .t1 = element.view()});
        continue;
      }
      // For an intertemporal small set, each element after the first must sit right after the
      // previous one in b: positions 3, 4, 5 pass, but 3, 5 is a gap.
      if (intertemporal && k > 1 && found->second != previous + 1)
        fault({.p1 = " This intertemporal set has a gap in its elements."});
      previous = found->second;
    }
  }

  void check(bool by_numbers) {
    const bool intertemporal_s = text_eq(type(s), "i"), intertemporal_b = text_eq(type(b), "i");
    // Only the pairing of "n" with "i" is a type fault; other type letters are not compared here.
    if ((text_eq(type(s), "n") && intertemporal_b) || (intertemporal_s && text_eq(type(b), "n")))
      fault({.p1 = " Sets '%t' and '%t' are of different types; one is",
             .p2 = "\\n  intertemporal, the other is not.",
             .t1 = name(s),
             .t2 = name(b)});
    // BY_NUMBERS is refused only when neither set has status "u".
    if (by_numbers && !text_eq(status(s), "u") && !text_eq(status(b), "u"))
      fault({.p1 = " Cannot be 'BY_NUMBERS' as both sets have elements ", .p2 = "specified."});
    // The subset executors compare intertemporal sets of one kind only:
    // listed names with listed names, a stem range with a stem range.
    if (intertemporal_s && intertemporal_b && !text_eq(status(s), status(b)))
      fault({.p1 = " Sets '%t' and '%t' are intertemporal sets of different",
             .p2 = "\\n  kinds; one is listed, the other a range.",
             .t1 = name(s),
             .t2 = name(b)});
    // Element and range comparisons run only when the type and status checks passed.
    if (err.is_error()) return;
    // Both sets have status "f", so their elements are compared name by name inside a memory
    // report that catches allocation failure.
    if (text_eq(status(s), "f") && text_eq(status(b), "f")) {
      with_memory_report(kName, err, [&] { elements(); });
      return;
    }
    // The bound checks below apply only when both sets have status "i".
    if (!text_eq(status(s), "i") || !text_eq(status(b), "i")) return;
    bool same_stem = false;
    ICCHEQ(a.stistm.get(at(s)), a.stistm.get(at(b)), same_stem, err);
    if (!same_stem) fault({.p1 = " The sets have different intertemporal elements stems."});
    const i4 si = at0(s), bi = at0(b);
    // When both starts use the same non-negative coefficient, a smaller start integer in s puts
    // its first element before b's: for example, s from p[2] and b from p[3].
    if (a.stiscn[si] >= 0 && a.stiscn[si] == a.stiscn[bi] && a.stisin[si] < a.stisin[bi])
      terminal_fault(" The first element of '%t' is not in '%t'.");
    // Likewise, a larger end integer in s under the same end coefficient leaves the last element
    // of s outside b.
    if (a.stiecn[si] >= 0 && a.stiecn[si] == a.stiecn[bi] && a.stiein[bi] < a.stiein[si])
      terminal_fault(" The last element of '%t' is not in '%t'.");
  }
};

}  // namespace

void QBSSS(const QbsssArgs& a, Chars err) {
  auto failed = [] { PERET(kName); };
  // Outputs get their defaults first: by elements, no file, a blank header. An early return leaves
  // these defaults in place.
  a.eoi = false;
  a.kind.assign("e");
  a.flno = 0;
  a.header.assign(" ");
  const i4 k = a.numss + 1;
  // The candidate entry k = NUMSS + 1 must fit the subset table and both of its arrays, and NUMST
  // must fit every set-table array that is read below.
  INCPAR(k, std::min({a.mmnss, static_cast<i4>(a.ssltsn.size()), static_cast<i4>(a.ssbgsn.size())}), "MMNSS", err);
  if (!err.is_error()) {
    TSTLEI(a.numst, std::min({a.mmnst, static_cast<i4>(a.stnm.count()), static_cast<i4>(a.sttp.count()),
                              static_cast<i4>(a.elad.size()), static_cast<i4>(a.stelst.count()),
                              static_cast<i4>(a.szub.size()), static_cast<i4>(a.stistm.count()),
                              static_cast<i4>(a.stiscn.size()), static_cast<i4>(a.stiecn.size()),
                              static_cast<i4>(a.stisin.size()), static_cast<i4>(a.stiein.size())}),
           "E 7 510", err);
    if (err.is_error()) return PERETM(kName, err);
  }
  // Reached when INCPAR failed; TSTLEI failures were already traced with their message.
  if (err.is_error()) return failed();
  // The candidate entry is written as the names are parsed. Only the commit at ";" makes it count,
  // so a faulty statement leaves NUMSS unchanged.
  i4& small = a.ssltsn[at0(k)];
  i4& big = a.ssbgsn[at0(k)];
  small = 0;
  big = 0;
  bool qualified = false;
  // QBSLOC clears readnext when the current token must be looked at again, so the next pass skips
  // reading.
  bool readnext = true;
  i4 substate = 0;
  Text<70> longname;

  Text<1> cls;
  Text<kTokenLength> text;
  i4 pos = 0, len = 0;
  for (i4 state = 1;;) {
    if (readnext) {
      QBSNT2(false, cls, pos, text, len, a.src, err);
      if (err.is_error()) return failed();
    }
    readnext = true;
    const std::string_view value = text.view().substr(0, static_cast<std::size_t>(len));
    const char c = cls[0];
    auto word = [&](std::string_view w) { return is_word_token(c, value, w, err); };
    auto semantic = [&](const ParseMessage& m) {
      if (!err.is_error()) semantic_fault(pos, m, a.src, err);
    };
    auto syntax_end = [&](i4 st) {
      syntax_fault(pos, expecting(st), a.src, err);
      if (err.is_error()) failed();
    };
    // A set named by the token, with the checks of its own kind; 0 when unknown.
    auto set_named = [&]() {
      i4 set = 0;
      QBSMST(value, pos, a.mmnst, a.numst, a.stnm, false, 0, 0, {}, UNITS1.INFUN, set, a.src, err);
      if (err.is_error() || set == 0) return 0;
      // The kind is already final here, because the qualifier can only come before the small set's
      // name.
      if (text_eq(a.kind, "e") && text_eq(a.stelst.get(at(set)), "u"))
        semantic({.p1 = " Cannot be a subset (BY_ELEMENTS) as no elements ", .p2 = "of it have been specified."});
      if (text_eq(a.kind, "n") && text_eq(a.sttp.get(at(set)), "i"))
        semantic({.p1 = " Intertemporal sets are not allowed in SUBSET (BY_NUMBERS)."});
      return set;
    };
    auto keyword = [&](std::string_view w, i4 next) {
      bool missing = true;
      QBSXW(value, cls, QBSDI.LINNUM, pos, w, UNITS1.INFUN, missing, a.src, err);
      if (!missing) state = next;
      return !missing;
    };

    // The text ended mid-statement: set EOI, report, and add what the current state expected.
    if (c == 'f') {
      a.eoi = true;
      const ParseMessage m = expecting(state);
      QBSSE2(QBSDI.LINNUM, pos, a.src, err);
      if (!err.is_error() && !m.p1.empty()) explain(m, err);
      if (err.is_error()) failed();
      return;
    }
    if (c == 'e') {
      // The lexer has reported the fault; a state that expects a name or a
      // symbol says what it expected.
      const ParseMessage m = expecting(state);
      if (!m.p1.empty()) explain(m, err);
      if (err.is_error()) failed();
      return;
    }
    switch (state) {
      case 1:
        // qualified allows the parenthesised qualifier only once, before the small set.
        if (c == 'o' && value == "(" && !qualified) {
          state = 21;
        } else if (c == 'n') {
          small = set_named();
          state = 2;
        } else {
          return syntax_end(1);
        }
        break;
      case 21:
        if (word("BY_ELEMENTS") || word("BY_NUMBERS")) {
          a.kind.assign(word("BY_ELEMENTS") ? "e" : "n");
          state = 22;
        } else {
          return syntax_end(21);
        }
        break;
      case 22:
        if (c != 'o' || value != ")") return syntax_end(22);
        qualified = true;
        state = 1;
        break;
      case 2:
      case 3:
      case 4:
      case 11:
      case 12:
      case 13: {
        static constexpr std::array<std::string_view, 6> kWords = {"IS", "SUBSET", "OF", "READ", "ELEMENT", "NUMBERS"};
        // States 2-4 map to IS, SUBSET, OF and states 11-13 to READ, ELEMENT, NUMBERS. For
        // example, state 12 gives index 12 - 7 - 1 = 4, which is ELEMENT.
        const std::size_t w = state <= 4 ? at0(state - 1) : at0(state - 7);
        // State 4 leads to 5, the big set's name. State 13 jumps to the location clause, state 14.
        const i4 next = state == 13 ? 14 : state + 1;
        if (!keyword(kWords[w], next)) {
          if (err.is_error()) failed();
          return;
        }
        // The location clause starts in its first substate on entering state 14.
        if (next == 14) substate = 1;
        break;
      }
      case 5:
        if (c != 'n') return syntax_end(5);
        big = set_named();
        // The relation is checked only while the statement is still without faults.
        if (!err.is_error() && QBSDL.STMTOK) Relation{a, small, big, pos, err}.check(text_eq(a.kind, "n"));
        // BY_NUMBERS must continue with READ ELEMENT NUMBERS; BY_ELEMENTS goes straight to ";".
        state = text_eq(a.kind, "n") ? 11 : 6;
        break;
      case 14: {
        bool complete = false, stop = false;
        // The location clause is parsed in mode "r" with a file required. stop ends the statement
        // inside QBSLOC, and complete hands over to the ";".
        QBSLOC({.mode = Text<1>("r").chars(), .substate = substate, .text = value, .cls = cls, .pos = pos,
                .hafile = true, .flno = a.flno, .header = a.header, .longname = longname, .complete = complete,
                .stop = stop, .readnext = readnext, .mmnfl = a.mmnfl, .numfl = a.numfl, .fllnam = a.fllnam,
                .fltyp = a.fltyp, .flfm = a.flfm, .src = a.src},
               err);
        if (err.is_error()) return failed();
        if (stop) return;
        if (complete) state = 6;
        break;
      }
      case 6:
        if (c != 'o' || value != ";") return syntax_end(6);
        // An identical small/big pair among the entries already counted is a fault.
        for (i4 i = 1; i <= a.numss && QBSDL.STMTOK; ++i) {
          if (a.ssltsn[at0(i)] == small && a.ssbgsn[at0(i)] == big)
            semantic({.p1 = " This subset declaration has been made before."});
          if (err.is_error()) return failed();
        }
        if (QBSDL.STMTOK) {
          std::vector<i4> work;
          bool is = false;
          i4 level = 0;
          // Walks earlier declarations upwards from small. Finding big means the relation is
          // already implied, which is reported as information only and not as a fault.
          subset_chain(small, big, a.mmnss, a.numss, a.ssltsn, a.ssbgsn, is, level, "MSSDEC declared locally in QBSSS",
                       work, err);
          if (!err.is_error() && is)
            explain({.p1 = "Declaration of '%t' as a SUBSET of '%t'.",
                     .p2 = "\\n%s Information only. \\n    This subset relation is a",
                     .p3 = " consequence of earlier subset declarations.",
                     .t1 = a.stnm.get(at(small)),
                     .t2 = a.stnm.get(at(big)),
                     .t3 = "%%"},
                    err);
          if (err.is_error()) return failed();
        }
        // Committing sets both NUMSS and the caller's NEWSS to k.
        if (QBSDL.STMTOK) {
          a.numss = k;
          a.newss = k;
        }
        return;
      default:
        return internal_fault(kName, "E-Unexpected state", err);
    }
    if (err.is_error()) return failed();
  }
}

}  // namespace kel
