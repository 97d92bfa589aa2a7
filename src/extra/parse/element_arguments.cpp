/*
 * Resolves a quoted element argument against the expected set exsetn and sets elno and elset,
 * which both stay 0 when the element is refused. QBSCEN first checks the set table, then branches
 * on the set's status character. A fixed set is searched over its szub names starting at store
 * position elad. The run-time statuses go to Element::run_time, which either reuses a one-element
 * set that already lies under the expected set, or adds a subset entry, creating the set only if
 * no one-element set holds that name. Names are always read through element_at, so the scratch
 * file and the in-memory store behave alike.
 */
#include "extra/parse/element_arguments.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/parse/element_store.h"
#include "extra/parse/subset_walk.h"
#include "services/array_utils.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/direct_access.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QBSCEN";
constexpr i4 kElementLength = 12;
constexpr i4 kMaxNumbered = 99999;

i4 count(CharArrayRef a) { return static_cast<i4>(a.count()); }
i4 count(std::span<i4> a) { return static_cast<i4>(a.size()); }
std::size_t at(i4 i) { return static_cast<std::size_t>(i); }
std::size_t at0(i4 i) { return static_cast<std::size_t>(i - 1); }

// Carries the arguments together with the caller's error text, so the helpers share one failure
// path: a helper that fails returns false with err set.
struct Element {
  const QbscenArgs& a;
  Chars err;
  bool traced = false;  // the failure has its trace line already

  // Adds this routine's trace line to an error the helper raised itself and sets traced, so
  // QBSCEN's fail_once does not add a second line.
  bool own_failure() {
    PERETM(kName, err);
    traced = true;
    return false;
  }

  // The name at store position p.
  bool name_at(i4 p, Text<kElementLength>& name) {
    element_at(a.elun, a.mmstel, a.stel, p, name.chars(), err);
    return !err.is_error();
  }

  bool same(std::string_view x, std::string_view y) {
    bool equal = false;
    ICCHEQ(x, y, equal, err);
    return equal;
  }

  // Position of the name among the n names from first on; 0 when absent.
  bool find(const Text<kElementLength>& name, i4 first, i4 n, i4& p) {
    p = 0;
    // With no scratch file the in-memory store is searched by GICFD; otherwise each of the n
    // records from first is read and compared, stopping at the first match.
    if (a.elun == 0) {
      bool found = false;
      GICFD(name.view(), a.mmstel, a.stel, first, n, found, p, err);
      if (!found) p = 0;
      return !err.is_error();
    }
    Text<kElementLength> other;
    for (i4 q = first; q < first + n; ++q) {
      if (!name_at(q, other)) return false;
      if (same(name.view(), other.view())) {
        p = q;
        return true;
      }
    }
    // An absent name still counts as success, with p left at 0; only a failed read or comparison
    // returns false.
    return true;
  }

  bool set_name_taken(std::string_view name, bool& taken) {
    i4 p = 0;
    GICFD(name, a.mmnst, a.stnm, 1, a.numst, taken, p, err);
    return !err.is_error();
  }

  // A free name for a new one-element set: "S@" and the element's first 10
  // characters, else "S@xxxxx" with a number written over its end.
  bool new_set_name(std::string_view element, Text<kElementLength>& name) {
    // For the element "GRAIN" the first try is "S@GRAIN"; cutting the element to 10 characters
    // keeps the set name within 12.
    name = "S@";
    name.sub(3, kElementLength) = element.substr(0, std::min<std::size_t>(10, element.size()));
    bool taken = false;
    if (!set_name_taken(name.view(), taken)) return false;
    // While the name is taken, k is written right-aligned into positions 3 to 7: k=42 gives
    // "S@xxx42", and 99999 is the largest number that fits in those five places.
    for (i4 k = 1; taken && k <= kMaxNumbered; ++k) {
      std::array<char, 8> digits{};
      const auto res = std::to_chars(digits.data(), digits.data() + digits.size(), k);
      const auto n = static_cast<std::size_t>(res.ptr - digits.data());
      name = "S@xxxxx";
      name.sub(8 - n, 7) = std::string_view(digits.data(), n);
      if (!set_name_taken(name.view(), taken)) return false;
    }
    if (!taken) return true;
    KLTO(" Too many elements of run-time sets used in QUELT Input file", err);
    if (err.is_error()) return false;
    err = "E - Element set names exhausted";
    return own_failure();
  }

  // The usable size of a table is the smallest of its declared maximum and the length of each
  // column a new entry writes, so no column is written past its end.
  i4 set_room() const {
    return std::min({a.mmnst, count(a.stnm), count(a.stelst), count(a.elad), count(a.szub), count(a.stistm),
                     count(a.stlb), count(a.stelfn), count(a.stelhd), count(a.sttp), count(a.stiscn),
                     count(a.stiecn), count(a.stisin), count(a.stiein)});
  }
  i4 subset_room() const {
    return std::min({a.mmnss, count(a.ssltsn), count(a.ssbgsn), count(a.ssenfn), count(a.ssenhd)});
  }
  i4 statement_room() const { return std::min(a.mmnig, count(a.igtype)); }

  // A new one-element set holding the element; its number in s.
  bool new_set(const Text<kElementLength>& element, i4& s) {
    // All capacities are checked before anything is written, so a refusal leaves the tables
    // unchanged; the element store is counted only when it is held in memory.
    INCPAR(a.numst + 1, set_room(), "MMNST", err);
    if (!err.is_error()) INCPAR(a.numig + 1, statement_room(), "MMNIG", err);
    if (!err.is_error() && a.elun == 0) INCPAR(a.nelem + 1, std::min(a.mmstel, count(a.stel)), "MMSTEL", err);
    if (err.is_error()) return false;
    Text<kElementLength> name;
    if (!new_set_name(element.view(), name)) return false;
    // The element goes to the next free store position, as record p of the scratch file or into
    // stel, and nelem is raised only after that write succeeds.
    const i4 p = a.nelem + 1;
    if (a.elun != 0) {
      QBPTRC(a.elun, p, element.view(), err);
      if (err.is_error()) return false;
    } else {
      a.stel(at(p)) = element.view();
    }
    s = ++a.numst;
    ++a.nelem;
    ++a.numig;
    a.stnm(at(s)) = name.view();
    a.stelst(at(s)) = "f";
    a.szub[at0(s)] = 1;
    a.elad[at0(s)] = p;
    // The new set takes the type of the expected set that it will be declared a subset of.
    a.sttp(at(s)) = a.sttp.get(at(a.exsetn));
    a.stelfn[at0(s)] = 0;
    a.stelhd(at(s)) = " ";
    a.stiscn[at0(s)] = -1;
    a.stiecn[at0(s)] = -1;
    a.stisin[at0(s)] = 0;
    a.stiein[at0(s)] = 0;
    a.stistm(at(s)) = " ";
    // The label uses fixed columns: "Set " in 1-4, the 12-character set name in 5-16, "for element
    // " in 17-28 and the element name from 29 on.
    Chars label = a.stlb(at(s));
    label = "Set ";
    label.sub(5, 16) = name.view();
    label.sub(17, 28) = "for element ";
    label.sub(29, label.size()) = a.name;
    // Each added set or subset is also recorded as a statement, of type "st" or "ss", which is why
    // statement room is checked as well.
    a.igtype(at(a.numig)) = "st";
    return true;
  }

  // The subset entry "s in the expected set".
  bool new_subset(i4 s) {
    INCPAR(a.numss + 1, subset_room(), "MMNSS", err);
    if (!err.is_error()) INCPAR(a.numig + 1, statement_room(), "MMNIG", err);
    if (err.is_error()) return false;
    const i4 k = ++a.numss;
    ++a.numig;
    a.ssltsn[at0(k)] = s;
    a.ssbgsn[at0(k)] = a.exsetn;
    a.ssenfn[at0(k)] = 0;
    a.ssenhd(at(k)) = " ";
    a.igtype(at(a.numig)) = "ss";
    return true;
  }

  // An element of a set whose elements are known when the program runs.
  bool run_time(const Text<kElementLength>& element) {
    std::vector<i4> work;
    i4 equal_named = 0;
    Text<kElementLength> other;
    // Only fixed sets with one element can match. The first one holding this name is kept in
    // equal_named for reuse, even when it does not lie under the expected set.
    for (i4 i = 1; i <= a.numst; ++i) {
      if (!text_eq(a.stelst.get(at(i)), "f") || a.szub[at0(i)] != 1) continue;
      if (!name_at(a.elad[at0(i)], other)) return false;
      if (!same(element.view(), other.view())) continue;
      if (equal_named == 0) equal_named = i;
      bool is = false;
      i4 level = 0;
      // When subset_chain reports that set i lies under exsetn, the existing set is used as it
      // stands and nothing is added.
      subset_chain(i, a.exsetn, a.mmnss, a.numss, a.ssltsn, a.ssbgsn, is, level, "MSSDEC declared locally in QBSCEN",
                   work, err);
      if (err.is_error()) return false;
      if (is) {
        a.elno = 1;
        a.elset = i;
        return true;
      }
    }
    i4 s = equal_named;
    // The tables keep a margin for the sets and subsets of such elements,
    // which the counted statements still to come do not need: once it is
    // used up (or a table is full), the element is the statement's fault.
    const bool set_needed = s == 0;
    // A reused set needs only its subset entry, which is one statement; a new set needs the set
    // and the subset, which are two.
    const i4 statements = set_needed ? 2 : 1;
    const bool margin = (!set_needed || ONEEL.sets < kOneElementSets) && ONEEL.subsets < kOneElementSubsets &&
                        ONEEL.statements + statements <= kOneElementStatements;
    // When the margin or a table is used up, the element is reported at its position and the
    // routine returns success with elno and elset still 0, so the caller sees a refused element
    // rather than an error.
    if (!margin || (set_needed && a.numst + 1 > set_room()) || a.numss + 1 > subset_room() ||
        a.numig + statements > statement_room()) {
      QBSME2(QBSDI.LINNUM, a.pos, a.src, err);
      if (!err.is_error())
        explain_to(a.unit, {.p1 = " Too many elements of run-time sets are used in the extra statements."}, err);
      return !err.is_error();
    }
    if (set_needed && !new_set(element, s)) return false;
    if (!new_subset(s)) return false;
    ONEEL.sets += set_needed ? 1 : 0;
    ++ONEEL.subsets;
    ONEEL.statements += statements;
    a.elno = 1;
    a.elset = s;
    return true;
  }
};

}  // namespace

void QBSCEN(const QbscenArgs& a, Chars err) {
  auto failed = [] { PERET(kName); };
  // Both results start at 0, so every refusal path below leaves the element refused.
  a.elno = 0;
  a.elset = 0;
  // exsetn must lie within the sets in use and within each set column it indexes, and numst must
  // lie within the columns that run_time scans across all sets.
  TSTLEI(1, a.exsetn, "E 7 330", err);
  if (!err.is_error()) TSTLEI(a.exsetn, std::min(a.numst, std::min(count(a.stelst), count(a.stnm))), "E 7 340", err);
  if (!err.is_error()) TSTLEI(a.numst, std::min({count(a.stelst), count(a.elad), count(a.szub)}), "E 7 350", err);
  if (err.is_error()) return PERETM(kName, err);
  i4 len = 0;
  QBSLL(a.name, len, err);
  if (err.is_error()) return failed();

  const std::string_view stnm = a.stnm.get(at(a.exsetn));
  auto refuse = [&](const ParseMessage& m) {
    QBSME2(QBSDI.LINNUM, a.pos, a.src, err);
    if (!err.is_error()) explain_to(a.unit, m, err);
    if (err.is_error()) failed();
  };
  const ParseMessage not_an_element{.p1 = " Expected an element of the set '%t'.", .t1 = stnm};
  const char status = a.stelst.get(at(a.exsetn))[0];
  Element e{a, err};

  // 'f' marks a set whose elements are fixed; each other status listed in the string is handled by
  // run_time.
  if (status == 'f' || std::string_view("r=CUIpF").find(status) != std::string_view::npos) {
    // A name longer than an element name is no element: compared at 12
    // characters it could pass for another.
    if (len > kElementLength) return refuse(not_an_element);
    const Text<kElementLength> element(a.name);
    auto fail_once = [&] {
      if (!e.traced) failed();
    };
    if (status != 'f') {
      if (!e.run_time(element)) fail_once();
      return;
    }
    // A store position becomes a number within the set: if the set starts at first=40 and the name
    // is found at p=42, elno is 3.
    const i4 first = a.elad[at0(a.exsetn)];
    i4 p = 0;
    if (!e.find(element, first, a.szub[at0(a.exsetn)], p)) return fail_once();
    if (p == 0) return refuse(not_an_element);
    a.elno = p - first + 1;
    a.elset = a.exsetn;
    return;
  }
  if (status == 'i')
    return refuse({.p1 = " Intertemporal elements of intertemporal sets are not",
                   .p2 = "\\n  allowed as arguments. See section 4.2.4 of DOZ-2."});
  if (status == 'u') return refuse({.p1 = " No elements of the set '%t' have been declared.", .t1 = stnm});
  // Any other status is an internal fault; the status character is written out first for
  // diagnosis.
  KLTO1("\\n \\%\\% STELST(EXSETN)=%t", std::string_view(&status, 1), 0, err);
  if (err.is_error()) return failed();
  internal_fault(kName, "E-Unexpected STELST", err);
}

}  // namespace kel
