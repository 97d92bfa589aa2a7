/*
 * Carries out one SET statement: it reads the set's Auxiliary records, works out the set's size in
 * SSZ and, where the names are made here, writes them into the module's STEL table.
 * SetStatement::run keeps a fixed order: records, then sizes (first_size, names_on_file,
 * second_size), then the set's place in STEL (room), intertemporal names, STIST, the other names,
 * and finally the size report. Each step returns false as soon as err_ holds an error, and run
 * stops there. The names of set s sit in STEL from ELAD(s) for SSZ(s) entries and are compared in
 * upper case. SSST first puts the size and index coefficients at ICMEM(1..3), then calls QGST with
 * the modules' tables.
 */
#include "engine/statements/set_statement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/auxiliary/auxiliary_damage.h"
#include "engine/auxiliary/statement_file.h"
#include "engine/auxiliary/statement_records.h"
#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc4.h"
#include "engine/statements/allocation_guard.h"
#include "engine/statements/coefficient_store_access.h"
#include "engine/statements/file_versions.h"
#include "engine/statements/product_names.h"
#include "engine/tables/allocation.h"
#include "engine/tables/growth.h"
#include "header_array/char_arrays.h"
#include "header_array/header_search.h"
#include "platform/status.h"
#include "run/blocks/cinril.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpei.h"
#include "run/blocks/qgtpsi.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

using i8 = std::int64_t;
// Name under which this file's failures and error traces are reported.
constexpr std::string_view kName = "QGST";
// An ISCN of this value on a union marks it as one whose operands may share no name (see
// second_size).
constexpr i4 kDisjointUnion = -112;

bool is(std::string_view text, std::string_view letter) { return text_eq(text, letter); }

// Upper-case copy of a name. Every name lookup here uses it as the key, so letter case is ignored.
std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = to_upper(c);
  return u;
}

// One SET statement in hand.
class SetStatement {
 public:
  // a_ is held by reference, so results are written through the caller's spans and the modules
  // they reach.
  SetStatement(const QgstArgs& a, Chars err) : a_(a), err_(err) {}
  void run();

 private:
  // Failures: a fault in what the records say (a damaged Auxiliary file, or
  // an internal error), a report of the user's data (trace with text), or a
  // callee's (trace only).
  void internal(std::string_view text) { fault_in_statement(kName, text, err_); }
  // The text becomes err_ with this routine added to its trace; each caller returns false right
  // after.
  void refuse(std::string_view text) {
    err_ = text;
    PERETM(kName, err_);
  }
  // Used after any call that may set err_: it adds QGST to the trace when the call failed, and
  // tells whether work can go on.
  bool callee() {
    if (err_.is_error()) PERET(kName);
    return !err_.is_error();
  }

  // Table entries, 1-based; numbers outside a table are refused first.
  bool in_table(i4 n, std::size_t room, std::string_view name) {
    // A number below 1 is passed as position 1 with a room of n, which cannot fit, so it is
    // refused the same way as one past the end. The room is capped at the largest i4 so that a
    // large table cannot wrap negative.
    if (n < 1) room_in_statement(1, n, name, kName, err_);
    else room_in_statement(n, static_cast<i4>(std::min<std::size_t>(room, std::numeric_limits<i4>::max())), name,
                           kName, err_);
    return !err_.is_error();
  }
  bool set_ok(i4 s) {
    // A set number must fit every per-set table at once. The smallest of the spans, the STNM names
    // and MMNST bounds it, and a negative MMNST counts as 0.
    const std::size_t room = std::min({a_.SSZ.size(), a_.SZUB.size(), a_.ELAD.size(), a_.STIST.size(),
                                       a_.STNM.count(), static_cast<std::size_t>(std::max(0, a_.MMNST))});
    return in_table(s, room, "MMNST");
  }
  // These accessors are 1-based and do no checks, so each set number is passed through set_ok
  // first (run does this for setno_).
  i4& ssz(i4 s) { return a_.SSZ[static_cast<std::size_t>(s - 1)]; }
  i4& elad(i4 s) { return a_.ELAD[static_cast<std::size_t>(s - 1)]; }
  i4 szub(i4 s) { return a_.SZUB[static_cast<std::size_t>(s - 1)]; }
  std::string_view stnm(i4 s) { return a_.STNM.get(static_cast<std::size_t>(s)); }

  // STEL is the module's: growth may move it.
  bool grow_stel(i8 need) {
    // A need beyond the i4 range cannot be asked of QGINCP, so it is reported as a lack of memory.
    if (need > std::numeric_limits<i4>::max()) {
      KLAERR(rt::kNoMemory, err_);
      return callee();
    }
    // After this growth the callers here reach STEL afresh through DXINC3; none keeps a reference
    // to it across the call.
    QGINCP(static_cast<i4>(need), DXINC3.MMEL, "MMEL", err_);
    return callee();
  }
  bool stel_ok(i8 pos) {
    // The position is clamped into i4 before the check, so a negative or huge value is refused
    // rather than wrapped. The room is the smaller of STEL's entries and MMEL.
    return in_table(static_cast<i4>(std::clamp<i8>(pos, 0, std::numeric_limits<i4>::max())),
                    std::min<std::size_t>(DXINC3.stel().count(), static_cast<std::size_t>(DXINC3.MMEL)), "MMEL");
  }
  // The set has a place in STEL (its names then start inside it once grown).
  bool placed() { return in_table(elad(setno_), std::numeric_limits<i4>::max(), "ELAD"); }
  // Name k of set s.
  bool element(i4 s, i4 k, std::string_view& name) {
    // Name k of set s is at ELAD(s)+k-1; for example, ELAD 40 and k 3 give STEL position 42. The
    // sum is done in i8 so it cannot overflow before the check.
    const i8 pos = i8{elad(s)} + k - 1;
    if (!stel_ok(pos)) return false;
    name = DXINC3.stel().get(static_cast<std::size_t>(pos));
    return true;
  }
  // The upper-case names of set s, for lookups.
  bool names_of(i4 s, std::unordered_set<std::string>& names) {
    std::string_view name;
    for (i4 k = 1; k <= ssz(s); ++k) {
      if (!element(s, k, name)) return false;
      // names may already hold entries; equal names differing only in case collapse into one key.
      names.insert(upper(name));
    }
    return true;
  }
  // Appends a name to the set's own names; the check code names the test of
  // its position against MMEL. Only names within the set's size are stored,
  // so that a count that runs past it cannot overwrite the next set's names.
  bool append(std::string_view name, std::string_view code) {
    // count_ counts every name offered, stored or not. For C, U and I, constructed later compares
    // it with the size.
    ++count_;
    // A name past the size is counted but not written; for example, with size 3 a fourth name
    // makes count_ 4. The mismatch is left for the count check in constructed.
    if (count_ > size()) return true;
    const i8 pos = i8{elad(setno_)} + count_ - 1;
    // TSTLEI tests the position against MMEL under the caller's code, then stel_ok also checks
    // STEL's own entries. The clamp keeps the cast from wrapping.
    TSTLEI(static_cast<i4>(std::min<i8>(pos, std::numeric_limits<i4>::max())), DXINC3.MMEL, code, err_);
    if (!callee() || !stel_ok(pos)) return false;
    DXINC3.stel()(static_cast<std::size_t>(pos)) = name;
    return true;
  }

  // The size of the set being made. Every step reads and writes it in SSZ.
  i4& size() { return ssz(setno_); }
  bool read_records();
  bool first_size();
  bool condition_map(std::span<i4>& map);
  bool condition_set();
  bool names_on_file();
  bool second_size();
  bool room();
  bool intertemporal_names();
  bool names();
  bool names_read();
  bool check_names_read();
  bool bad_style(i4 k, std::string_view name);
  bool constructed(char kind);
  bool product();
  bool selected();
  bool report();

  // Set from the caller and used by reference: SSZ, ELAD, STIST and SSMP are changed through its
  // spans.
  const QgstArgs& a_;
  Chars err_;
  // The set's record, read once by read_records and consulted by every later step.
  SetRecord r_;
  // Taken from the record; run checks it with set_ok before any accessor uses it.
  i4 setno_ = 0;
  i4 first_ = 0;   // first index of an intertemporal set
  i4 found_ = 0;   // names at the header
  i4 count_ = 0;   // names appended
};

bool SetStatement::read_records() {
  const bool qg = is(a_.caller, "qg");
  // Only callers "qg" and "dx" are known; any other is reported through KLPGER as a program error.
  if (!qg && !is(a_.caller, "dx")) {
    err_ = "E-Unexpected CALLER";
    KLPGER(0, err_);
    PERETM(kName, err_);
    return false;
  }
  // Only the "qg" caller has a kind record ahead of the set record, and it must say ST.
  if (qg) {
    KindRecord k;
    const i4 st = read_kind_record(a_.AXSUN, k);
    if (st != rt::kOk) {
      report_record_read(st, a_.AXSUN, kName, err_);
      return false;
    }
    if (!is(k.kind.view(), "st")) {
      internal("E-Expected ST");
      return false;
    }
  }
  const i4 st = read_set_record(a_.AXSUN, r_);
  if (st != rt::kOk) {
    report_record_read(st, a_.AXSUN, kName, err_);
    return false;
  }
  // A constructed or conditional set must be of type "n"; anything else means the records are
  // damaged.
  if ((!r_.construction.blank() || r_.SETCND) && !is(r_.type.view(), "n")) {
    internal("E-Unexpected ISCOMP/SETCND,TYPE");
    return false;
  }
  if (qg) {
    // For "qg" the record's number must match the caller's SETNO; for "dx" the caller learns the
    // number from the record.
    if (r_.number != *a_.SETNO) {
      internal("E-Unexpected N1");
      return false;
    }
  } else {
    *a_.SETNO = r_.number;
  }
  setno_ = r_.number;
  return true;
}

// A value of ICMEM: at k, or at the coefficient's own position when every
// coefficient lives at its own position.
bool icmem_value(const QgstArgs& a, i4 k, i4 csno, std::string_view bad, i4& value, Chars err) {
  // By default the value is at ICMEM(k), where SSST puts the size, first-index and last-index
  // coefficients at 1, 2 and 3.
  i4 at = k;
  // With CINRIL.word1 set, the coefficient's own CSPOS entry is used instead. An unknown csno
  // gives 0, which the range test refuses.
  if (CINRIL.word1) {
    at = (csno >= 1 && static_cast<std::size_t>(csno) <= a.CSPOS.size()) ? a.CSPOS[static_cast<std::size_t>(csno - 1)]
                                                                         : 0;
    if (at < 1 || at > a.DICMEM) {
      fault_in_statement(kName, bad, err);
      return false;
    }
  }
  // The room is the smaller of ICMEM's length and DICMEM, so neither bound can be passed.
  const i4 room =
      static_cast<i4>(std::min<std::size_t>(a.ICMEM.size(), static_cast<std::size_t>(std::max(0, a.DICMEM))));
  room_in_statement(at, room, "DICMEM", kName, err);
  if (err.is_error()) return false;
  value = a.ICMEM[static_cast<std::size_t>(at - 1)];
  return true;
}

bool SetStatement::first_size() {
  const std::string_view c = r_.construction.view();
  // For complement the size is s1-s2 and for product s1*s2; for example, sizes 5 and 3 give 2 and
  // 15. Union, intersection and copy get their sizes in second_size.
  if (is(c, "c") || is(c, "p") || is(c, "u") || is(c, "i") || is(c, "=")) {
    const bool two = !is(c, "=");
    if (!set_ok(r_.operand1) || (two && !set_ok(r_.operand2))) return false;
    const i8 s1 = ssz(r_.operand1), s2 = two ? ssz(r_.operand2) : 0;
    const i8 n = is(c, "c") ? s1 - s2 : (is(c, "p") ? s1 * s2 : 0);
    // The sizes are multiplied in i8, so an overflowing product is caught here as no memory
    // instead of wrapping. A negative complement is refused later, in report.
    if (n > std::numeric_limits<i4>::max() || n < std::numeric_limits<i4>::min()) {
      KLAERR(rt::kNoMemory, err_);
      return callee();
    }
    if (is(c, "c") || is(c, "p")) size() = static_cast<i4>(n);
    return true;
  }
  // A construction letter not handled above needs no size at this point.
  if (!r_.construction.blank()) return true;
  if (r_.SETCND) return condition_set();
  const bool nt = is(r_.type.view(), "n"), it = is(r_.type.view(), "i");
  const std::string_view szst = r_.SZST.view(), elst = r_.ELST.view();
  // With a fixed size, the record's maximum size is the size.
  if ((nt && is(szst, "f")) || (it && is(elst, "f"))) {
    size() = r_.maxsize;
  } else if (nt && is(szst, "c")) {
    // The size comes from the integer coefficient SZCN, read at ICMEM position 1 or at the
    // coefficient's own position.
    if (r_.SZCN < 1) {
      internal("E-Unexpected SZCN");
      return false;
    }
    return icmem_value(a_, 1, r_.SZCN, "E-Unexpected CSWKST(SZCN)", size(), err_);
  } else if (it && is(elst, "i")) {
    // For an intertemporal set, the record's first and last indices are shifted by the values of
    // ISCN and IECN when these are given. The size is last-first+1, never below 0. For example,
    // first 0, last 10 and an ISCN value of 2 give first 2 and size 9.
    i4 up = 0;
    i8 first = r_.first, last = r_.last;
    if (r_.ISCN > 0) {
      if (!icmem_value(a_, 2, r_.ISCN, "E-Unexpected CSWKST(ISCN)", up, err_)) return false;
      first += up;
    }
    if (r_.IECN > 0) {
      if (!icmem_value(a_, 3, r_.IECN, "E-Unexpected CSWKST(IECN)", up, err_)) return false;
      last += up;
    }
    const i8 n = std::max<i8>(0, last - first + 1);
    // The count and the first index must both fit i4.
    if (n > std::numeric_limits<i4>::max() || first < std::numeric_limits<i4>::min() ||
        first > std::numeric_limits<i4>::max()) {
      KLAERR(rt::kNoMemory, err_);
      return callee();
    }
    first_ = static_cast<i4>(first);
    size() = static_cast<i4>(n);
    // With a fixed SZST, the index range must give exactly the maximum size.
    if (is(szst, "f") && size() != r_.maxsize) {
      internal("E-Size and Max size expected equal");
      return false;
    }
  } else if (!(nt && is(szst, "e"))) {
    // A size read from the header (type "n", SZST "e") is set later by names_on_file; any other
    // combination is unexpected.
    internal("E-Unexpected TYPE, SZST and/or ELST");
    return false;
  }
  return true;
}

// A set selected by a condition: the flags in the map of relation R over the
// first operand become the positions of the selected elements.
// The map of the condition's relation over the first operand, inside SSMP.
bool SetStatement::condition_map(std::span<i4>& map) {
  // Here operand2 is the relation's number in the subset-map tables.
  const i4 s = r_.operand1, rel = r_.operand2;
  if (!set_ok(s)) return false;
  // The relation number may reach the smaller of SSMPST's length and MMNSS+1.
  if (!in_table(rel, std::min(a_.SSMPST.size(), static_cast<std::size_t>(std::max(0, a_.MMNSS) + 1)), "MMNSS"))
    return false;
  const i4 n = std::max(0, ssz(s));
  map = {};
  // An empty first operand gives an empty map.
  if (n == 0) return true;
  // The map starts at SSMP position SSMPST(rel) and has one entry per element of the first
  // operand. Both ends are checked before the subspan is taken.
  const i8 start = a_.SSMPST[static_cast<std::size_t>(rel - 1)];
  const std::size_t room = std::min(a_.SSMP.size(), static_cast<std::size_t>(std::max(0, a_.DSSMP)));
  if (!in_table(static_cast<i4>(std::clamp<i8>(start, 0, std::numeric_limits<i4>::max())), room, "DSSMP") ||
      !in_table(static_cast<i4>(std::min<i8>(start + n - 1, std::numeric_limits<i4>::max())), room, "DSSMP"))
    return false;
  // The map is a view into SSMP, so condition_set's rewrite changes SSMP itself.
  map = a_.SSMP.subspan(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n));
  return true;
}

bool SetStatement::condition_set() {
  std::span<i4> map;
  if (!condition_map(map)) return false;
  const i4 n = static_cast<i4>(map.size());
  // Entries equal to 1 mark the selected elements; for example, flags 0,1,1,0 give size 2.
  size() = static_cast<i4>(std::count(map.begin(), map.end(), 1));
  i4 written = 0;
  // The positions of the selected elements are written over the front of the map. Since written
  // never passes k-1, no flag is overwritten before it is read. For example, 0,1,1,0 becomes
  // 2,3,0,0 after the fill below.
  for (i4 k = 1; k <= n; ++k)
    if (map[static_cast<std::size_t>(k - 1)] == 1) map[static_cast<std::size_t>(written++)] = k;
  // A mismatch between the count of 1s and the positions written is treated as an internal fault.
  if (written != size()) {
    internal("E-ELPOS problem");
    return false;
  }
  // The zeros after the positions end the list; selected skips them.
  std::fill(map.begin() + written, map.end(), 0);
  // With both PRELIM and QGTPSI.prelim, NSSMP counts the actual size; otherwise it counts the
  // maximum size.
  QGTPSI.NSSMP += (QGPREI.PRELIM && QGTPSI.prelim) ? size() : r_.maxsize;
  return true;
}

bool SetStatement::names_on_file() {
  // Only for type "n" sets whose names are read ("r"). The logical file is opened and HAHMD1
  // counts the names at the header into found_.
  if (!(is(r_.type.view(), "n") && is(r_.ELST.view(), "r"))) return true;
  open_for_reading(r_.LFNO, *a_.LFNORD, a_.RDFSNO, a_.MMNFL, a_.AFN, a_.AFS, a_.RDUN, "h", err_);
  if (!callee()) return false;
  HAHMD1(a_.RDUN, r_.header.view(), found_, err_);
  if (!callee()) return false;
  if (is(r_.SZST.view(), "e")) {
    // When the size comes from the header, the count becomes the size. It is refused when it
    // passes maxsize, unless QGTPEI.nolimits is set.
    if (found_ > r_.maxsize && !QGTPEI.nolimits) {
      KLTO2("\\n  At header '%s' expected at most %i", " names but found %i.", r_.header.view(), " ", r_.maxsize,
            found_, err_);
      if (!callee()) return false;
      refuse("E-Too many names");
      return false;
    }
    size() = found_;
  }
  return true;
}

bool SetStatement::second_size() {
  const std::string_view c = r_.construction.view();
  // For a copy, the size is the first operand's.
  if (is(c, "=")) {
    size() = ssz(r_.operand1);
    return true;
  }
  // Only union and intersection still need a size here; complement and product got theirs in
  // first_size.
  if (!is(c, "u") && !is(c, "i")) return true;
  std::unordered_set<std::string> first;
  if (!names_of(r_.operand1, first)) return false;
  std::string_view name;
  // The union's size is the first operand's size plus the second operand's names that are not in
  // the first, ignoring case; for example, {a,b} and {B,c} give 3.
  if (is(c, "u")) {
    i4 n = ssz(r_.operand1);
    for (i4 k = 1; k <= ssz(r_.operand2); ++k) {
      if (!element(r_.operand2, k, name)) return false;
      if (!first.count(upper(name))) {
        ++n;
      } else if (r_.ISCN == kDisjointUnion) {
        KLTOG("t", 0, "\\n \\%\\% Union is not disjoint since element \"%t\"",
              "\\n   is in both of the sets whose union is %t.", "\\x", name, "being formed", " ", 0, 0, 0.0f, 0.0f,
              err_);
        if (!callee()) return false;
        refuse("E-Sets not disjoint");
        return false;
      }
    }
    size() = n;
    return true;
  }
  std::unordered_set<std::string> second;
  if (!names_of(r_.operand2, second)) return false;
  // For intersection, the size is the count of the first operand's names also found in the second;
  // for example, {a,b,c} and {C,d} give 1.
  i4 n = 0;
  for (i4 k = 1; k <= ssz(r_.operand1); ++k) {
    if (!element(r_.operand1, k, name)) return false;
    if (second.count(upper(name))) ++n;
  }
  size() = n;
  return true;
}

// In the preliminary pass a set whose names are made here gets its place in
// STEL, before the names of the later sets that already have theirs, which
// move up by its size.
bool SetStatement::room() {
  // This applies only when both QGPREI.PRELIM and QGTPEI.prelim are set.
  if (!(QGPREI.PRELIM && QGTPEI.prelim)) return true;
  const char e = r_.ELST.view()[0];
  // Only the ELST letters listed here get a place in STEL at this point.
  if (std::string_view("riCUIpF=").find(e) == std::string_view::npos) return true;
  // The new set is first placed just past the used part of STEL.
  elad(setno_) = QGTPEI.NELUSE + 1;
  if (size() < 0) {
    internal("E-SSZ(SETNO) problem");
    return false;
  }
  // The used count grows by the set's size; for example, NELUSE 100 and size 5 give ELAD 101 and
  // NELUSE 105.
  const i8 used = i8{QGTPEI.NELUSE} + size();
  if (!grow_stel(used)) return false;
  QGTPEI.NELUSE = static_cast<i4>(used);
  i4 j = 0;
  // The search finds the first later set that already has a place (ELAD > 0). If there is none,
  // the set stays at the end.
  for (i4 m = setno_ + 1; m <= a_.NUMST && j == 0; ++m) {
    if (!set_ok(m)) return false;
    if (elad(m) > 0) j = m;
  }
  if (j == 0) return true;
  // The new set takes that later set's first position, and every placed set from NUMST down to j
  // moves up by the new size.
  elad(setno_) = elad(j);
  const i4 by = size();
  const CharArrayRef stel = DXINC3.stel();
  // Sets are moved from the last one down, and within a set from its last entry down, so no name
  // is overwritten before it is copied. Each set moves its SZUB entries, not only its SSZ names.
  for (i4 m = a_.NUMST; m >= j; --m) {
    if (elad(m) <= 0) continue;
    const i8 last = i8{elad(m)} + szub(m) - 1;
    // Both the set's first entry and its last entry after the move must lie inside STEL.
    if (szub(m) > 0 && (!stel_ok(elad(m)) || !stel_ok(last + by))) return false;
    for (i8 p = last; p >= elad(m); --p)
      stel(static_cast<std::size_t>(p + by)) = stel.get(static_cast<std::size_t>(p));
    elad(m) += by;
  }
  return true;
}

bool SetStatement::intertemporal_names() {
  if (!(is(r_.type.view(), "i") && is(r_.ELST.view(), "i"))) return true;
  i4 l = 0;
  // QBSLL gives l, the stem's length. It sets the room left for digits below and how much of ISTEM
  // is used.
  QBSLL(r_.ISTEM.view(), l, err_);
  if (!callee()) return false;
  const i4 n = size();
  // limit(d) is the largest number with d digits; for example, limit(3) is 999.
  auto limit = [](i4 digits) {
    i8 p = 1;
    for (i4 d = 0; d < digits; ++d) p *= 10;
    return p - 1;
  };
  bool brackets = true;
  // Names hold 12 characters. A stem of l characters leaves 10-l digits inside brackets, or 12-l
  // without them. For example, with stem length 3, a size of 10000000 passes limit(7) and so drops
  // the brackets, while limit(9) still holds it.
  if (n > limit(10 - l)) {
    brackets = false;
    if (n > limit(12 - l)) {
      internal("E-ISTEM too long");
      return false;
    }
  }
  if (!grow_stel(i8{elad(setno_)} + n - 1)) return false;
  // Without nolimits, at most maxsize names are made, so a size above the maximum writes no
  // further than the set's room; report then refuses the size.
  const i4 made = QGTPEI.nolimits ? n : std::min(n, r_.maxsize);
  const std::string stem(r_.ISTEM.view().substr(0, static_cast<std::size_t>(l)));
  Text<12> digits;
  for (i4 k = 0; k < made; ++k) {
    i4 nd = 0;
    // KLAITC gives the digits of index first_+k and their count nd. For example, first_ 1 and stem
    // "t" give t[1], t[2], and so on.
    KLAITC(first_ + k, digits, nd, err_);
    if (!callee()) return false;
    const std::string_view d = digits.view().substr(0, static_cast<std::size_t>(nd));
    const Text<12> name(brackets ? stem + "[" + std::string(d) + "]" : stem + std::string(d));
    // Name k goes at ELAD+k, counting k from 0.
    const i8 pos = i8{elad(setno_)} + k;
    TSTLEI(static_cast<i4>(std::min<i8>(pos, std::numeric_limits<i4>::max())), DXINC3.MMEL, "E 1 101", err_);
    if (!callee() || !stel_ok(pos)) return false;
    DXINC3.stel()(static_cast<std::size_t>(pos)) = name.view();
  }
  return true;
}

bool SetStatement::names() {
  const std::string_view e = r_.ELST.view();
  // Names read from file are made here only for type "n". Intertemporal names ("i") were already
  // made by intertemporal_names.
  if (is(e, "r")) return !is(r_.type.view(), "n") || names_read();
  if (is(e, "C") || is(e, "U") || is(e, "I") || is(e, "=")) return constructed(e[0]);
  if (is(e, "p")) return product();
  if (is(e, "F")) return selected();
  return true;
}

bool SetStatement::names_read() {
  // When there are names to read, the set must already have a place in STEL.
  if (found_ > 0 && !placed()) return false;
  if (!grow_stel(i8{elad(setno_)} + found_ - 1)) return false;
  i4 nread = 0, lenstr = 0;
  Text<70> lname;
  // GETCVN reads the header's names straight into STEL from ELAD. It returns nread, the count
  // read, and lenstr, which sets how much of each entry is kept below.
  GETCVN(a_.RDUN, r_.header.view(), DXINC3.stel(), DXINC3.MMEL, elad(setno_), nread, lenstr, lname, err_);
  if (!callee()) return false;
  // The count read must equal the count HAHMD1 found in names_on_file.
  TSTEQI(nread, found_, "E 1 642", err_);
  if (!callee()) return false;
  // This is the same limit as in names_on_file, tested again on the names now in hand.
  if (is(r_.SZST.view(), "e") && found_ > r_.maxsize && !QGTPEI.nolimits) {
    KLTO2("\\n  At header '%s' expected at most %i", " names but found %i.", r_.header.view(), " ", r_.maxsize,
          found_, err_);
    if (!callee()) return false;
    refuse("E-Too many names");
    return false;
  }
  // A size fixed before reading must match the count found at the header.
  if (!is(r_.SZST.view(), "e") && found_ != size()) {
    KLTO2("\\n  At header '%s' expected %i", " names but found %i.", r_.header.view(), " ", size(), found_, err_);
    if (!callee()) return false;
    refuse("E-Unexpected number of names");
    return false;
  }
  // When lenstr is below kElementNameLength, characters lenstr+1 to kElementNameLength of each
  // name are filled, so nothing is left past the names read.
  if (size() > 0 && lenstr < kElementNameLength) {
    const CharArrayRef stel = DXINC3.stel();
    for (i4 k = 1; k <= size(); ++k)
      stel(static_cast<std::size_t>(elad(setno_) + k - 1)).sub(static_cast<std::size_t>(std::max(0, lenstr)) + 1,
                                                                 kElementNameLength)
          .fill();
  }
  return check_names_read();
}

// A name read that is not a QUELT-style name: its report; true when refused.
bool SetStatement::bad_style(i4 k, std::string_view name) {
  const std::string_view second = "\\n  Normally characters must be letters, digits, \"_\" or \"@\".";
  bool letter = false;
  // KLISLT decides whether the first character is a letter.
  KLISLT(name.substr(0, 1), letter);
  const std::string_view used = trimmed(name);
  if (!letter) {
    KLTO2("\\n Element number %i \"%t\" does not begin with a letter.", "\\n  This is normally not allowed.", name,
          " ", k, 0, err_);
  } else if (used.find(' ') != std::string_view::npos) {
    KLTO2("\\n Element number %i \"%t\" has a space in its name.", second, name, " ", k, 0, err_);
  } else {
    // Each character of the trimmed name, in lower case, must be in this list; c stops at the
    // first that is not. For example, "a-b" stops at 1 and "-" is reported.
    constexpr std::string_view allowed = "abcdefghijklmnopqrstuvwxyz0123456789_@";
    std::size_t c = 0;
    while (c < used.size() && allowed.find(to_lower(used[c])) != std::string_view::npos) ++c;
    // Every character is allowed, so there is no report and no refusal.
    if (c == used.size()) return false;
    KLTO2("\\n Element number %i \"%t\" contains character \"%t\".", second, name, used.substr(c, 1), k, 0, err_);
  }
  // If writing the report fails, true is still returned so that the caller stops at once; err_
  // already holds the failure.
  if (!callee()) return true;
  KLTO2("\\n If you wish to use this element name, add the statement",
        "\\n   \"set elements read style = flexible ;\" \\n%s", " to your Command file (see section 4.6.9 of DOZ-2).",
        " ", 0, 0, err_);
  if (!callee()) return true;
  refuse("E-Illegal element name (QUELT style)");
  return true;
}

bool SetStatement::check_names_read() {
  const i4 n = size();
  // For each name, the next later name equal to it (case ignored), 0 for none.
  std::vector<i4> next(static_cast<std::size_t>(std::max(0, n)), 0);
  // Holds each upper-case name with the last position where it was stored, scanning from the end.
  std::unordered_map<std::string, i4> later;
  later.reserve(next.size());
  std::string_view name;
  // Scanning from the end, a name's next later equal is the position last stored for its key. For
  // example, names a,B,A,b give next 3,4,0,0.
  for (i4 k = n; k >= 1; --k) {
    if (!element(setno_, k, name)) return false;
    auto [it, fresh] = later.try_emplace(upper(name), k);
    if (!fresh) {
      next[static_cast<std::size_t>(k - 1)] = it->second;
      it->second = k;
    }
  }
  // Names are then tested in order, so the first blank, badly styled or duplicated name is the one
  // reported.
  for (i4 k = 1; k <= n; ++k) {
    if (!element(setno_, k, name)) return false;
    if (len_trim(name) == 0) {
      KLTO2("\\n  Element name number %i is all blanks.", "\\n  This is not allowed.", " ", " ", k, 0, err_);
      if (callee()) refuse("E-One name blank");
      return false;
    }
    // Style is tested only when SERTAB asks for QUELT-style names.
    if (a_.SERTAB && bad_style(k, name)) return false;
    if (const i4 j = next[static_cast<std::size_t>(k - 1)]; j != 0) {
      KLTO2("\\n  Element numbers %i and %i are the same '%t' %s.", "\\n  This is not allowed.", name,
            "(ignoring case)", k, j, err_);
      if (callee()) refuse("E-Duplicate names");
      return false;
    }
  }
  return true;
}

// Complement ("C"), union ("U"), intersection ("I") and copy ("="): names
// appended in the first operand's order and letter case.
bool SetStatement::constructed(char kind) {
  // The complement list ("C") is only valid with the complement construction ("c").
  if (kind == 'C' && !is(r_.construction.view(), "c")) {
    internal("E-Expect ISCOMP true");
    return false;
  }
  if (!set_ok(r_.operand1) || (kind != '=' && !set_ok(r_.operand2))) return false;
  // A set with names needs its place, and room in STEL for all of them, before any is appended.
  if (size() > 0 && (!placed() || !grow_stel(i8{elad(setno_)} + size() - 1))) return false;
  const i4 op1 = r_.operand1, op2 = r_.operand2;
  std::unordered_set<std::string> other;
  // other holds the second operand's names for C and I, and the first operand's names for U.
  if ((kind == 'C' || kind == 'I') && !names_of(op2, other)) return false;
  std::string_view name;
  if (kind == 'U' && !names_of(op1, other)) return false;
  const std::string_view code1 =
      kind == 'C' ? "E 1 101" : kind == 'U' ? "E 1 102" : kind == 'I' ? "E 1 104" : "E 1 106";
  for (i4 k = 1; k <= ssz(op1); ++k) {
    if (!element(op1, k, name)) return false;
    const bool in_other = kind == 'C' || kind == 'I' ? other.count(upper(name)) > 0 : false;
    if ((kind == 'C' && in_other) || (kind == 'I' && !in_other)) continue;
    if (!append(name, code1)) return false;
  }
  // A union then adds the second operand's names that are not already in the first.
  if (kind == 'U') {
    for (i4 k = 1; k <= ssz(op2); ++k) {
      if (!element(op2, k, name)) return false;
      if (other.count(upper(name))) continue;
      if (!append(name, "E 1 103")) return false;
    }
  }
  // A copy has no count check.
  if (kind == '=') return true;
  // The count offered must equal the size from first_size or second_size. For example, {a,b,c}
  // less {b} offers 2, the same as 3-1. Less {d}, it offers 3 against a size of 2 and fails here.
  TSTEQI(count_, size(), kind == 'C' ? "E 1 240" : kind == 'U' ? "E 1 340" : "E 1 440", err_);
  return callee();
}

bool SetStatement::product() {
  const i4 op1 = r_.operand1, op2 = r_.operand2;
  if (!set_ok(op1) || !set_ok(op2)) return false;
  if (size() > 0 && (!placed() || !grow_stel(i8{elad(setno_)} + size() - 1))) return false;
  bool ok = false;
  Text<12> e1, e2;
  i4 n1 = 0, n2 = 0;
  // QGELPR writes the product's names into STEL from the set's ELAD, using the operands' names and
  // sizes. When ok is false, e1, e2, n1 and n2 identify the pair that could not be named.
  QGELPR(0, DXINC3.MMEL, DXINC3.stel(), stnm(op1), stnm(op2), stnm(setno_), elad(op1), elad(op2), elad(setno_),
         ssz(op1), ssz(op2), ok, e1, e2, n1, n2, err_);
  if (!callee()) return false;
  if (ok) return true;
  KLTOG("t", 0, " Unable to allocate names for elements of Set product.",
        "\\n [Problem occurs with element \"%t\" (number %i) of first",
        "\\n   set, and element \"%t\" (number %i) of second set.]", e1.view(), e2.view(), " ", n1, n2, 0.0f, 0.0f,
        err_);
  if (callee()) refuse("E-Product not set up");
  return false;
}

// The elements of the first operand that the condition selected, whose
// positions the set's map now holds.
bool SetStatement::selected() {
  // Only a conditional set is made this way.
  if (!r_.SETCND) {
    internal("E-Expect SETCND");
    return false;
  }
  const i4 op1 = r_.operand1;
  std::span<i4> map;
  // The map now holds element positions of the first operand, ended by zeros (see condition_set).
  if (!condition_map(map)) return false;
  std::string_view name;
  for (i4 k = 1; k <= static_cast<i4>(map.size()); ++k) {
    const i4 p = map[static_cast<std::size_t>(k - 1)];
    if (p <= 0) continue;
    // Room for the next name, at ELAD+count_, is made before each append.
    if (!grow_stel(i8{elad(setno_)} + count_)) return false;
    if (!element(op1, p, name)) return false;
    // The name is copied out so that the value appended does not depend on STEL's storage while
    // STEL is written.
    const std::string copy(name);
    if (!append(copy, "E 1 101")) return false;
  }
  return true;
}

bool SetStatement::report() {
  const std::string_view line1 = "\\n Error in specifying size of set '%t'.";
  // A negative size is refused; for example, a complement of 2 names by 3 names gives -1.
  if (size() < 0) {
    KLTO2(line1, " Specified set size is negative.", r_.name.view(), " ", 0, 0, err_);
    if (callee()) refuse("E-Unexpected set size");
    return false;
  }
  // A size above maxsize is refused unless QGTPEI.nolimits is set.
  if (size() > r_.maxsize && !QGTPEI.nolimits) {
    KLTO2(line1, " Specified size %i exceeds maximum size %i.", r_.name.view(), " ", size(), r_.maxsize, err_);
    if (callee()) refuse("E-Unexpected set size");
    return false;
  }
  // A set without a place in STEL reports nothing more.
  if (elad(setno_) < 1) return true;
  if (!grow_stel(elad(setno_))) return false;
  KLTO1("  [Set has size %i.]", " ", size(), err_);
  return callee();
}

void SetStatement::run() {
  if (!read_records()) return;
  // The statement works in the first pass or in the preliminary run. Within the first pass it does
  // nothing once QGPREI.assigned is set.
  if (!a_.FSTPAS && !QGPREI.PRELIM) return;
  if (a_.FSTPAS && QGPREI.assigned) return;
  if (!set_ok(setno_)) return;
  // The record's maximum size must equal the set's SZUB entry.
  if (r_.maxsize != szub(setno_)) return internal("E-SZUB0 problem");
  KLTO1("Set '%t'", r_.name.view(), 0, err_);
  if (!callee()) return;
  // Sizes come before room(), which moves later sets by the size; intertemporal_names then writes
  // at the place room gave.
  if (!first_size() || !names_on_file() || !second_size() || !room() || !intertemporal_names()) return;
  // STIST holds the first index of an intertemporal set with made names, and 0 for any other set.
  a_.STIST[static_cast<std::size_t>(setno_ - 1)] =
      (is(r_.type.view(), "i") && is(r_.ELST.view(), "i")) ? first_ : 0;
  if (!names()) return;
  report();
}

}  // namespace

void QGST(const QgstArgs& a, Chars err) {
  const RecordsInHand records(a.AXSUN);
  // The statement runs inside with_memory_report under QGST's name.
  with_memory_report(kName, err, [&] { SetStatement(a, err).run(); });
}

void SSST(const SsstArgs& a, Chars err) {
  constexpr std::string_view kOwn = "SSST";
  const RecordsInHand records(a.AXSUN);
  i4 szcn = 0, iscn = 0, iecn = 0;
  // QGRSTI gives the numbers of the size, first-index and last-index coefficients; a number of 0
  // or less means that coefficient is absent.
  QGRSTI(a.caller, a.AXSUN, *a.SETNO, szcn, iscn, iecn, err);
  if (err.is_error()) return PERET(kOwn);
  // ICMEM is sized to 3 entries, one per coefficient.
  ALLICM("?", 3, err);
  if (err.is_error()) return PERET(kOwn);
  const std::array<i4, 3> numbers{szcn, iscn, iecn};
  // The value of coefficient k (counting from 0) goes to ICMEM position k+1, where icmem_value
  // looks for it.
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    if (numbers[k] <= 0) continue;
    coefficient_store().to_memory(a.MMNST, a.SSZ, numbers[k], DXINC4.DRCMEM, DXINC4.rcmem(), 1,
                                  DXINC4.icmem().subspan(k, 1), err);
    if (err.is_error()) return PERET(kOwn);
  }
  QgstArgs q;
  // The SsstArgs part is copied across, and QGST's own fields are taken from DXINC3 and DXINC4.
  static_cast<SsstArgs&>(q) = a;
  q.MMEL = DXINC3.MMEL;
  q.STEL = DXINC3.stel();
  q.DICMEM = DXINC4.DICMEM;
  q.ICMEM = DXINC4.icmem();
  QGST(q, err);
  if (err.is_error()) PERET(kOwn);
}

}  // namespace kel
