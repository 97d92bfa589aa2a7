/*
 * Builds subset relations from Auxiliary-file records. QGNISS reads an ordinary subset record and
 * checks the sets and the map's room in SSMP from SSMPST(SSNO). It then passes the map to QGSSEL,
 * which matches element names, or to QGSSEN, which reads and checks integers at a header. QGISS
 * turns an intertemporal subset record into an offset in SSIOS. QGSSC fills a complement set's map
 * with the big-set elements that a chain of other maps does not reach, so the maps in that chain
 * must already be filled. Each statement routine reads its records on every pass but works only in
 * the pass chosen by works, and every report goes through a Failures value bound to the routine's
 * name.
 */
#include "engine/statements/subset_statements.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/auxiliary/auxiliary_damage.h"
#include "engine/auxiliary/statement_records.h"
#include "engine/blocks/dxinc5.h"
#include "engine/statements/allocation_guard.h"
#include "engine/statements/file_versions.h"
#include "engine/work_arrays.h"
#include "header_array/matrix_read.h"
#include "platform/status.h"
#include "run/blocks/qgprei.h"
#include "services/array_utils.h"
#include "services/checks.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

using i8 = std::int64_t;

bool is(std::string_view text, std::string_view letter) { return text_eq(text, letter); }

// Values outside the 32-bit range are pinned to its ends before they go into reports; e.g.
// 3000000000 becomes 2147483647 and -5 stays -5.
i4 clamp_i4(i8 v) {
  return static_cast<i4>(std::clamp<i8>(v, std::numeric_limits<i4>::min(), std::numeric_limits<i4>::max()));
}

// The failures of one routine: faults in what the records say (a damaged
// Auxiliary file, or an internal error), reports of the user's data, and a
// callee's failure (trace only).
struct Failures {
  std::string_view name;
  Chars err;
  // internal is for what the records say; refuse is for the user's data, and its text itself
  // becomes the error.
  void internal(std::string_view text) const { fault_in_statement(name, text, err); }
  void refuse(std::string_view text) const {
    err.assign(text);
    PERETM(name, err);
  }
  // True when the last callee succeeded; else its trace line.
  bool ok() const {
    if (err.is_error()) PERET(name);
    return !err.is_error();
  }
  // n lies in 1 to room: else the parameter report under what.
  bool within(i8 n, i8 room, std::string_view what) const {
    // A value below 1 is passed as the room with 1 needed, so the same report covers it; e.g. n =
    // 0 asks for 1 with room 0.
    if (n < 1) room_in_statement(1, clamp_i4(n), what, name, err);
    else room_in_statement(clamp_i4(n), clamp_i4(room), what, name, err);
    return !err.is_error();
  }
};

// Common start: the kind record for caller "qg".
bool opening(const Failures& f, std::string_view caller, i4 axsun) {
  // Caller "dx" skips the kind record, so the statement's own record is the next one read; any
  // caller other than "dx" or "qg" is refused.
  if (is(caller, "dx")) return true;
  if (!is(caller, "qg")) {
    f.err.assign("E-Unexpected CALLER");
    KLPGER(0, f.err);
    PERETM(f.name, f.err);
    return false;
  }
  KindRecord k;
  const i4 st = read_kind_record(axsun, k);
  if (st != rt::kOk) {
    report_record_read(st, axsun, f.name, f.err);
    return false;
  }
  // A kind other than SS is an internal error.
  if (!is(k.kind.view(), "ss")) {
    f.internal("E-Expected SS");
    return false;
  }
  return true;
}

// Shared by the three statement routines: read is the reader for the statement's kind, and a
// failed status goes to report_record_read.
template <class R, class Read>
bool record(const Failures& f, i4 axsun, R& r, Read read) {
  const i4 st = read(axsun, r);
  if (st == rt::kOk) return true;
  report_record_read(st, axsun, f.name, f.err);
  return false;
}

// The statement works once per run: in the preliminary pass, or in the first
// pass when there is none.
bool works(bool fstpas) { return (QGPREI.wanted && QGPREI.PRELIM) || (fstpas && !QGPREI.wanted); }

// Prints "'small' as a subset of 'big'", and returns false with a trace line when printing failed.
bool announce(const Failures& f, std::string_view small, std::string_view big) {
  KLTO2("'%t' as a subset of '%t'", "\\x", small, big, 0, 0, f.err);
  return f.ok();
}

std::string upper(std::string_view s) {
  // Trimmed and upper-cased so that element names match whatever their case; e.g. "usa" and "USA"
  // give the same key.
  std::string u(trimmed(s));
  for (char& c : u) c = to_upper(c);
  return u;
}

// Tables here count from 1, and at turns such a number into a zero-based index; e.g. 1 becomes 0.
std::size_t at(i4 i1) { return static_cast<std::size_t>(i1 - 1); }

// Whether the model's subset relation ssno, as the subset table holds it,
// has these smaller and bigger sets: a statement of the model whose record
// names others would fill a map of another size than the room kept for it.
bool model_relation(i4 ssno, i4 small, i4 big) {
  // SSNO is checked against both table lengths before indexing, so a number outside them reports a
  // mismatch instead of reading past the end.
  const auto& t = DXINC5;
  return ssno >= 1 && static_cast<std::size_t>(ssno) <= std::min(t.SSLTSN.size(), t.SSBGSN.size()) &&
         t.SSLTSN[at(ssno)] == small && t.SSBGSN[at(ssno)] == big;
}

}  // namespace

void QGNISS(std::string_view caller, i4 axsun, i4 ssno, i4 dssmp, std::span<i4> ssmp, i4 mmnst, CharArrayRef stnm,
            std::span<const i4> ssz, std::span<const i4> szub, std::span<const i4> elad, i4 mmel, CharArrayRef stel,
            i4 mmnfl, CharArrayRef afn, CharArrayRef afs, i4& lfnord, i4 rdfsno, i4 rdun, bool fstpas, i4 mmnss,
            std::span<i4> ssmpst, Chars err) {
  const Failures f{"QGNISS", err};
  const RecordsInHand records(axsun);
  SubsetRecord r;
  // The subset record is read on every pass, before the pass test, so passes that do no work still
  // read it.
  if (!opening(f, caller, axsun) || !record(f, axsun, r, read_subset_record)) return;
  if (!works(fstpas)) return;
  if (!announce(f, r.small_name.view(), r.big_name.view())) return;
  // The record must carry the subset number the caller passed; any other number is an internal
  // error.
  if (r.SSNO != ssno) return f.internal("E-Unexpected N1");
  // Only for caller "qg" is the record's pair of sets compared with the model's subset table.
  if (is(caller, "qg") && !model_relation(ssno, r.small, r.big)) return f.internal("E-Unexpected LITSN/BIGSN");
  const bool by_names = is(r.SSTP.view(), "e"), by_numbers = is(r.SSTP.view(), "n");
  // Type "f" needs no map here, so the routine ends without error once the record has been
  // checked.
  if (is(r.SSTP.view(), "f")) return;
  if (!by_names && !by_numbers) return f.internal("E-Unexpected SSTP");

  // Set numbers are limited by MMNST and by the shortest table indexed by set.
  const i8 sets = std::min<i8>({mmnst, static_cast<i8>(ssz.size()), static_cast<i8>(szub.size())});
  if (!f.within(ssno, std::min<i8>(mmnss, static_cast<i8>(ssmpst.size())), "MMNSS") ||
      !f.within(r.small, sets, "MMNST") || !f.within(r.big, sets, "MMNST"))
    return;
  const i4 start = ssmpst[at(ssno)];
  if (start < 1) return f.internal("E-Expect SSMPST(SSNO) > 0");
  // The preliminary pass sizes the map by the small set's actual size in SSZ, and other passes by
  // its upper bound in SZUB; a negative size becomes 0.
  const i4 dimmap = std::max(0, QGPREI.PRELIM ? ssz[at(r.small)] : szub[at(r.small)]);
  // The map's room lies inside SSMP.
  if (dimmap > 0 && !f.within(i8{start} + dimmap - 1, std::min<i8>(dssmp, static_cast<i8>(ssmp.size())), "DSSMP"))
    return;
  const std::span<i4> map = ssmp.subspan(at(start), static_cast<std::size_t>(dimmap));
  if (by_names) {
    QGSSEL(r.small, r.big, dimmap, map, mmel, stel, mmnst, stnm, ssz, elad, err);
  } else {
    // Both set sizes are passed so that QGSSEN can check the vector's length against the small set
    // and each value against the big set.
    QGSSEN(r.lfno, lfnord, rdfsno, mmnfl, afn, afs, rdun, r.header.view(), ssz[at(r.small)], ssz[at(r.big)],
           dimmap, map, err);
  }
  // Adds this routine's trace line if QGSSEL or QGSSEN failed.
  f.ok();
}

namespace {

void qgssel_work(i4 small, i4 big, i4 dimmap, std::span<i4> map, i4 mmel, CharArrayRef stel, i4 mmnst,
                 CharArrayRef stnm, std::span<const i4> ssz, std::span<const i4> elad, Chars err) {
  const Failures f{"QGSSEL", err};
  // STNM is counted too, because the set names are printed when the check fails.
  const i8 sets = std::min<i8>({mmnst, static_cast<i8>(ssz.size()), static_cast<i8>(elad.size()),
                                static_cast<i8>(stnm.count())});
  if (!f.within(small, sets, "MMNST") || !f.within(big, sets, "MMNST")) return;
  const i4 ns = ssz[at(small)], nb = ssz[at(big)];
  // The whole small set must fit, though DIMMAP may be larger; entries past NS are left as they
  // were.
  if (ns > dimmap || ns > static_cast<i8>(map.size())) return f.refuse("E-DIMMAP is too small");
  const i8 room = std::min<i8>(mmel, static_cast<i8>(stel.count()));
  // Each nonempty set's run of names, ELAD(s) to ELAD(s)+SSZ(s)-1 in STEL, must lie in STEL's
  // room; e.g. ELAD 20 and size 3 need entries 20 to 22.
  for (const i4 s : {small, big}) {
    if (ssz[at(s)] > 0 &&
        (!f.within(elad[at(s)], room, "MMEL") || !f.within(i8{elad[at(s)]} + ssz[at(s)] - 1, room, "MMEL")))
      return;
  }
  // The big set's names, case ignored: the first of equal names counts.
  std::unordered_map<std::string, i4> position;
  position.reserve(static_cast<std::size_t>(std::max(0, nb)));
  // try_emplace keeps the first position, so a big set with "a" at 2 and "A" at 5 maps "A" to 2.
  for (i4 p = 1; p <= nb; ++p)
    position.try_emplace(upper(stel.get(static_cast<std::size_t>(elad[at(big)] + p - 1))), p);
  const std::string_view small_name = stnm.get(static_cast<std::size_t>(small));
  const std::string_view big_name = stnm.get(static_cast<std::size_t>(big));
  for (i4 k = 1; k <= ns; ++k) {
    const std::string_view element = stel.get(static_cast<std::size_t>(elad[at(small)] + k - 1));
    const auto found = position.find(upper(element));
    if (found != position.end()) {
      // MAP(K) is the position, counted from 1, of small element K in the big set.
      map[at(k)] = found->second;
      continue;
    }
    // Only the first unmatched element is reported, and MAP keeps the positions found before it;
    // each later line is printed only while no earlier one has failed.
    KLTO1("\\n Must stop because set '%t' is not", small_name, 0, err);
    if (!err.is_error()) KLTO1("  a subset of the set '%t'. This is because", big_name, 0, err);
    if (!err.is_error()) KLTO2("   element '%t' of set '%t' is not", "\\x", element, small_name, 0, 0, err);
    if (!err.is_error()) KLTO1("    an element of set '%t'.", big_name, 0, err);
    const std::string_view used = trimmed(small_name);
    // A one-element set whose name is longer than two characters and starts with S@ (S in either
    // case) also gets the QUELT hint.
    if (!err.is_error() && ns == 1 && used.size() > 2 && to_upper(used[0]) == 'S' && used[1] == '@') {
      KLTOG("t", 0, " Please note that the set '%t' is probably a set",
            "\\n  introduced by QUELT to handle the quoted element",
            "\\n  \"%t\" in a statement in your QUELT Input file.\\n%t", small_name, element,
            "  [See section 4.2.4 of DOZ-2.]", 0, 0, 0.0f, 0.0f, err);
    }
    // When printing failed, only the trace is added, without the refusal text.
    if (!f.ok()) return;
    return f.refuse("E-Subset declaration not satisfied");
  }
}

}  // namespace

void QGSSEL(i4 small, i4 big, i4 dimmap, std::span<i4> map, i4 mmel, CharArrayRef stel, i4 mmnst,
            CharArrayRef stnm, std::span<const i4> ssz, std::span<const i4> elad, Chars err) {
  // The name map is built inside with_memory_report under "QGSSEL".
  with_memory_report("QGSSEL", err,
                     [&] { qgssel_work(small, big, dimmap, map, mmel, stel, mmnst, stnm, ssz, elad, err); });
}

namespace {

void qgssen_work(i4 lfno, i4& lfnord, i4 rdfsno, i4 mmnfl, CharArrayRef afn, CharArrayRef afs, i4 rdun,
                 std::string_view header, i4 nsmall, i4 nbig, i4 dimmap, std::span<i4> map, Chars err) {
  const Failures f{"QGSSEN", err};
  open_for_reading(lfno, lfnord, rdfsno, mmnfl, afn, afs, rdun, "h", err);
  if (!f.ok()) return;
  i4 nrows = 0, ncols = 0;
  Text<70> lname;
  // GETIVN reads the integers at HEADER straight into MAP, limited to the smaller of DIMMAP and
  // MAP's length, and returns the array's shape.
  GETIVN(rdun, header, map, std::min<i4>(dimmap, static_cast<i4>(map.size())), 1, nrows, ncols, lname, err);
  if (!f.ok()) return;
  // A row or a column vector is accepted; e.g. 1 by 5 and 5 by 1 both pass, while 3 by 4 is
  // refused.
  if (nrows != 1 && ncols != 1) {
    KLTO1("\\n  At header '%s' expected vector of %i integers but", header, nsmall, err);
    if (!err.is_error()) KLTO2("   found a matrix of size %i by %i.", "\\x", " ", " ", nrows, ncols, err);
    if (f.ok()) f.refuse("E-Matrix found when vector expected");
    return;
  }
  // The vector's length is its longer side, e.g. 5 for 1 by 5, and it must equal the small set's
  // size.
  const i4 found = std::max(nrows, ncols);
  if (found != nsmall) {
    KLTO2("\\n  At header '%s' expected %i integers but found %i.", "\\x", header, " ", nsmall, found, err);
    if (f.ok()) f.refuse("E-Size mismatch");
    return;
  }
  const std::span<const i4> values = map.first(static_cast<std::size_t>(std::max(0, nsmall)));
  for (const i4 v : values) {
    // Values are positions in the big set, so each must lie in 1 to NBIG.
    if (v >= 1 && v <= nbig) continue;
    KLTO2("\\n  At header '%s' expected numbers between one and %i", "\\n    but one is equal to %i.", header, " ",
          nbig, v, err);
    if (f.ok()) f.refuse("E-Value out of range");
    return;
  }
  // When no pair has a(i) >= a(i+1), the values strictly rise and are therefore distinct, so the
  // usual case ends here without building a set; e.g. 2, 5, 9.
  if (std::adjacent_find(values.begin(), values.end(), std::greater_equal<i4>()) == values.end()) return;
  // The first value that a later one repeats.
  std::unordered_set<i4> later;
  later.reserve(values.size());
  i4 repeated = 0;
  // Scanning from the end, an insert fails for a value already seen further right, and the last
  // failure is the leftmost value that has a later copy; e.g. 4, 2, 7, 2, 4 gives 4.
  for (auto v = values.rbegin(); v != values.rend(); ++v)
    if (!later.insert(*v).second) repeated = *v;
  // Values that fall somewhere but are all distinct, e.g. 3, 1, 2, leave repeated at 0, which no
  // checked value can be.
  if (repeated == 0) return;
  KLTO2("\\n  At header '%s' expected numbers to be distinct,but", "\\n   found two equal to %i.", header, " ",
        repeated, 0, err);
  if (f.ok()) f.refuse("E-Values not distinct");
}

}  // namespace

void QGSSEN(i4 lfno, i4& lfnord, i4 rdfsno, i4 mmnfl, CharArrayRef afn, CharArrayRef afs, i4 rdun,
            std::string_view header, i4 nsmall, i4 nbig, i4 dimmap, std::span<i4> map, Chars err) {
  with_memory_report("QGSSEN", err, [&] {
    qgssen_work(lfno, lfnord, rdfsno, mmnfl, afn, afs, rdun, header, nsmall, nbig, dimmap, map, err);
  });
}

void QGISS(std::string_view caller, i4 axsun, i4 ssno, i4 mmnss, std::span<i4> ssios, i4 mmnst,
           std::span<const i4> ssz, std::span<const i4> stist, std::span<const i4> elad, i4 mmel,
           CharArrayRef stel, bool fstpas, Chars err) {
  const Failures f{"QGISS", err};
  const RecordsInHand records(axsun);
  IntertemporalSubsetRecord r;
  if (!opening(f, caller, axsun) || !record(f, axsun, r, read_intertemporal_subset_record)) return;
  if (!works(fstpas)) return;
  if (!announce(f, r.small_name.view(), r.big_name.view())) return;
  if (r.SSNO != ssno) return f.internal("E-N1 unexpected value");
  const i8 sets = std::min<i8>({mmnst, static_cast<i8>(ssz.size()), static_cast<i8>(stist.size()),
                                static_cast<i8>(elad.size())});
  if (!f.within(ssno, std::min<i8>(mmnss, static_cast<i8>(ssios.size())), "MMNSS") ||
      !f.within(r.small, sets, "MMNST") || !f.within(r.big, sets, "MMNST"))
    return;
  // The offset is written through this reference into SSIOS(SSNO).
  i4& offset = ssios[at(ssno)];
  // Letter "f": the small set's first element name is searched for among the big set's NB names.
  if (is(r.letter.view(), "f")) {
    const i4 nb = ssz[at(r.big)];
    const i8 room = std::min<i8>(mmel, static_cast<i8>(stel.count()));
    if (!f.within(elad[at(r.small)], room, "MMEL")) return;
    bool found = false;
    i4 p = 0;
    if (nb > 0) {
      GICFD(stel.get(static_cast<std::size_t>(elad[at(r.small)])), mmel, stel, elad[at(r.big)], nb, found, p, err);
      if (!f.ok()) return;
    }
    // An empty big set, or no match, is treated as an internal error and not as a user error.
    if (!found) return f.internal("E-Element not found");
    // With p counted in STEL as ELAD is, the offset is the number of big-set elements before the
    // match; e.g. ELAD(big) 40 and p 43 give 3.
    offset = p - elad[at(r.big)];
  } else {
    // Otherwise the offset is the difference of the two STIST values, e.g. 3 and 1 give 2; it is
    // stored even when negative, before the refusal.
    const i8 d = i8{stist[at(r.small)]} - stist[at(r.big)];
    offset = clamp_i4(d);
    if (d < 0) {
      KLTO2("\\n The first element of '%t' is not in '%t'.", "\\x", r.small_name.view(), r.big_name.view(), 0, 0,
            err);
      if (f.ok()) f.refuse("E-Not a subset");
      return;
    }
  }
  // Both letters: the small set must end inside the big one.
  if (i8{ssz[at(r.small)]} + offset > ssz[at(r.big)]) {
    KLTO2("\\n The last element of '%t' is not in '%t'.", "\\x", r.small_name.view(), r.big_name.view(), 0, 0, err);
    if (f.ok()) f.refuse("E-Not a subset");
  }
}

namespace {

void qgssc_work(std::string_view caller, i4 axsun, bool fstpas, i4 mmnss, i4 ssno, std::span<const i4> ssmpst,
                i4 ncomp, i4 mmnst, std::span<const i4> ssz, i4 dssmp, std::string_view dsname, std::span<i4> ssmp,
                Chars err) {
  const Failures f{"QGSSC", err};
  const RecordsInHand records(axsun);
  ComplementSubsetRecord r;
  if (!opening(f, caller, axsun) || !record(f, axsun, r, read_complement_subset_record)) return;
  // The chain lists subset numbers whose maps lead from set D (r.other) to the big set A, applied
  // in order.
  const i4 k = static_cast<i4>(r.chain.size());
  // KLAIW is asked for k entries, the chain is copied into KLIWK.IWORK, and DIWORK must come back
  // equal to k.
  KLAIW(k, err);
  if (!f.ok()) return;
  std::copy_n(r.chain.begin(), std::min<std::size_t>(r.chain.size(), KLIWK.IWORK.size()), KLIWK.IWORK.begin());
  if (KLIWK.DIWORK != k) return f.internal("E-NSSMAP problem");
  // On passes that do no work, KLDIW is called at once; the working path calls it at its end.
  if (!works(fstpas)) {
    KLDIW(err);
    f.ok();
    return;
  }
  if (!announce(f, r.small_name.view(), r.big_name.view())) return;
  const i8 sets = std::min<i8>(mmnst, static_cast<i8>(ssz.size()));
  const i8 maps = std::min<i8>(mmnss, static_cast<i8>(ssmpst.size()));
  const i8 room = std::min<i8>(dssmp, static_cast<i8>(ssmp.size()));
  room_in_statement(k, KLIWK.DIWORK, "DSSMAP", f.name, err);
  if (err.is_error() || !f.within(ssno, maps, "MMNSS") || !f.within(ncomp, sets, "MMNST") ||
      !f.within(r.big, sets, "MMNST") || !f.within(r.other, sets, "MMNST"))
    return;
  const i4 start = ssmpst[at(ssno)];
  const i4 nc = std::max(0, ssz[at(ncomp)]);
  // The map's last entry, START+NC-1, is checked against DSSMP and reported under DSNAME; e.g.
  // START 30 and NC 4 need 33.
  room_in_statement(clamp_i4(i8{start} + nc - 1), dssmp, dsname, f.name, err);
  if (err.is_error() || (nc > 0 && (!f.within(start, room, "SSMPST") || !f.within(i8{start} + nc - 1, room, dsname))))
    return;

  // Where each element of D ends in A after the chain; a step outside SSMP
  // is refused.
  const i4 na = std::max(0, ssz[at(r.big)]), nd = std::max(0, ssz[at(r.other)]);
  // Indexed from 1 to NA; entry 0 is not used.
  std::vector<char> reached(static_cast<std::size_t>(na) + 1, 0);
  for (i4 j = 1; j <= nd; ++j) {
    // Worked trace: with chain r1, r2, element j goes to p1 = SSMP(SSMPST(r1)+j-1), and then to
    // SSMP(SSMPST(r2)+p1-1), which is its position in A.
    i8 p = j;
    for (i4 c = 1; c <= k; ++c) {
      const i4 rel = KLIWK.IWORK[at(c)];
      if (!f.within(rel, maps, "MMNSS")) return;
      const i8 pos = i8{ssmpst[at(rel)]} + p - 1;
      if (!f.within(ssmpst[at(rel)], room, "SSMPST") || !f.within(pos, room, dsname)) return;
      p = ssmp[static_cast<std::size_t>(pos - 1)];
    }
    // A final position outside 1 to NA marks nothing.
    if (p >= 1 && p <= na) reached[static_cast<std::size_t>(p)] = 1;
  }
  // The elements of A that D does not reach, stored within the room.
  i4 appended = 0;
  for (i4 a = 1; a <= na; ++a) {
    if (reached[static_cast<std::size_t>(a)]) continue;
    // Unreached elements are written in increasing order, at most NC of them, while the count
    // keeps going for TSTEQI; e.g. an A of 5 with D reaching 2 and 4 writes 1, 3, 5, so SSZ(NCOMP)
    // must be 3.
    if (++appended <= nc) ssmp[at(start + appended - 1)] = a;
  }
  TSTEQI(appended, ssz[at(ncomp)], "E 1 100", err);
  if (!f.ok()) return;
  KLDIW(err);
  f.ok();
}

}  // namespace

void QGSSC(std::string_view caller, i4 axsun, bool fstpas, i4 mmnss, i4 ssno, std::span<const i4> ssmpst,
           i4 ncomp, i4 /*dssmap*/, std::span<const i4> /*ssmap*/, i4 mmnst, std::span<const i4> ssz, i4 dssmp,
           std::string_view dsname, std::span<i4> ssmp, Chars err) {
  // The reached flags are allocated inside with_memory_report under "QGSSC".
  with_memory_report("QGSSC", err, [&] {
    qgssc_work(caller, axsun, fstpas, mmnss, ssno, ssmpst, ncomp, mmnst, ssz, dssmp, dsname, ssmp, err);
  });
}

}  // namespace kel
