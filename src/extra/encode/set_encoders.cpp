/*
 * Writes the records of one set (QBCDST) and of one subset relation (QBCDSS) to the extra
 * statement file, each group opened by a kind record. Both routines first test the table number
 * against the smallest of the declared table size and the lengths of the columns they read. This
 * keeps every later lookup inside every column. QBCDSS picks one of three bodies from the relation
 * kind and the two sets' types: a difference's chain found by subset_chain, a plain subset record
 * or an intertemporal record. A nonzero write status goes to ha::fail_write, and nothing more of
 * the group is written.
 */
#include "extra/encode/set_encoders.h"

#include <algorithm>
#include <vector>

#include "engine/auxiliary/statement_records.h"
#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/parse/set_statement.h"
#include "extra/parse/subset_walk.h"
#include "header_array/ha_support.h"
#include "services/checks.h"
#include "services/error_trace.h"

namespace kel {

namespace {

// Text columns are read with get and the table number itself, while plain spans are indexed with
// the number minus one.
std::size_t at(i4 i) { return static_cast<std::size_t>(i); }

// The number of entries a set-table routine may touch.
i4 set_room(i4 mmnst, std::initializer_list<std::size_t> sizes) {
  // Starts from the declared maximum and lowers it to the shortest column. For example, mmnst 50
  // with columns of 50, 40, 50 and 45 entries gives 40.
  i4 room = mmnst;
  for (const std::size_t s : sizes) room = std::min(room, static_cast<i4>(s));
  return room;
}

}  // namespace

void QBCDST(const QbcdstArgs& a, Chars err) {
  constexpr std::string_view kName = "QBCDST";
  // The upper test runs only if the lower one passed, so err carries the first failure alone.
  TSTLEI(1, a.setno, "E 7 710", err);
  if (!err.is_error())
    TSTLEI(a.setno, set_room(a.mmnst, {a.stnm.count(), a.szub.size(), a.stelst.count(), a.sttp.count()}), "E 7 720",
           err);
  if (err.is_error()) return PERETM(kName, err);

  // The kind record "st" with a zero second field opens the group; the set record follows only if
  // it was written.
  i4 status = write_kind_record(a.exsun, {"st", 0});
  if (status != 0) return ha::fail_write(kName, a.exsun, status, err);
  SetRecord r;
  r.number = a.setno;
  r.name = a.stnm.get(at(a.setno));
  // szub is a span, so it takes the set number minus one; the other columns take it directly.
  r.maxsize = a.szub[at(a.setno) - 1];
  r.type = a.sttp.get(at(a.setno));
  r.SZST = a.szst;
  r.ELST = a.stelst.get(at(a.setno));
  r.LFNO = a.elfn;
  r.header = a.elhd;
  r.first = a.isin;
  r.last = a.iein;
  r.SZCN = a.szcn;
  r.ISCN = a.iscn;
  r.IECN = a.iecn;
  r.ISTEM = a.stem;
  // The SET parser makes only the codes of a difference, union, disjoint
  // union, intersection, equality and product, or none.
  derive_set_construction(r);
  status = write_set_record(a.exsun, r);
  if (status != 0) ha::fail_write(kName, a.exsun, status, err);
}

void QBCDSS(const QbcdssArgs& a, Chars err) {
  constexpr std::string_view kName = "QBCDSS";
  // The bound is the smallest of mmnss and both span lengths, because the smaller and bigger set
  // numbers are read from those spans.
  TSTLEI(1, a.ssno, "E 7 730", err);
  if (!err.is_error())
    TSTLEI(a.ssno, std::min({a.mmnss, static_cast<i4>(a.ssltsn.size()), static_cast<i4>(a.ssbgsn.size())}),
           "E 7 740", err);
  if (err.is_error()) return PERETM(kName, err);
  const i4 small = a.ssltsn[at(a.ssno) - 1], big = a.ssbgsn[at(a.ssno) - 1];
  const i4 sets = set_room(a.mmnst, {a.stnm.count(), a.sttp.count(), a.stelst.count()});
  // Both set numbers come from the subset table, so each is tested against the set table before
  // its name, type or status is read.
  for (const i4 set : {small, big}) {
    TSTLEI(1, set, "E 7 750", err);
    if (!err.is_error()) TSTLEI(set, sets, "E 7 760", err);
    if (err.is_error()) return PERETM(kName, err);
  }
  const std::string_view small_type = a.sttp.get(at(small)), big_type = a.sttp.get(at(big));
  // The kind alone decides a difference, whatever the set types. Otherwise both sets must be "n"
  // or both "i"; for example, types "n" and "i" with kind "e" are refused.
  const bool difference = text_eq(a.kind, "C");
  const bool plain = text_eq(small_type, "n") && text_eq(big_type, "n");
  const bool intertemporal = text_eq(small_type, "i") && text_eq(big_type, "i");
  // A pair of set types the subset executors have no body for would leave a
  // group they misread: refused before anything of it is written.
  if (!difference && !plain && !intertemporal) return internal_fault(kName, "E-Unexpected STTP", err);

  i4 status = write_kind_record(a.exsun, {"ss", 0});
  // The selection opening is written only when asked for and after the kind record succeeded; it
  // carries the smaller set's type and number.
  if (status == 0 && a.selection) status = write_subset_opening(a.exsun, {a.ssno, small_type, small, a.kind});
  if (status != 0) return ha::fail_write(kName, a.exsun, status, err);

  if (difference) {
    // A difference needs kDifferenceCode in both coefficient slots, and its first operand must be
    // the relation's bigger set.
    if (a.iscn != kDifferenceCode || a.iecn != kDifferenceCode)
      return internal_fault(kName, "E-Unexpected STISECN values", err);
    TSTEQI(a.isin, big, "E 1 765", err);
    if (err.is_error()) return PERETM(kName, err);
    // The walk may pass through longer chains that lead elsewhere before it
    // finds one; only the chain found must fit the group.
    constexpr std::string_view kChainName = "DSSDEC declared locally in QBCDSS";
    std::vector<i4> work;
    bool is = false;
    i4 level = 0;
    // Searches subset relations, up to NSSBFI.NSSBFI of them, from the other operand iein to big;
    // is tells whether a chain was found and level its length, held in the first level entries of
    // work.
    subset_chain(a.iein, big, a.mmnss, NSSBFI.NSSBFI, a.ssltsn, a.ssbgsn, is, level, kChainName, work, err);
    if (err.is_error()) return PERET(kName);
    if (!is) return internal_fault(kName, "E-Not subset", err);
    // The found chain's length is tested against kDifferenceChain before those entries are copied
    // into the record.
    INCPAR(level, kDifferenceChain, kChainName, err);
    if (err.is_error()) return PERET(kName);
    ComplementSubsetRecord r;
    r.big = big;
    r.other = a.iein;
    r.chain.assign(work.begin(), work.begin() + level);
    r.small_name = a.stnm.get(at(small));
    r.big_name = a.stnm.get(at(big));
    status = write_complement_subset_record(a.exsun, r);
  } else if (plain) {
    const bool numbers = text_eq(a.kind, "n");
    SubsetRecord r;
    r.SSNO = a.ssno;
    r.small = small;
    r.big = big;
    r.SSTP = a.kind;
    // Only a relation by numbers carries the file and header of its element numbers; other kinds
    // write file 0 and a blank header.
    r.lfno = numbers ? a.flno : 0;
    r.header = numbers ? a.header : " ";
    r.small_name = a.stnm.get(at(small));
    r.big_name = a.stnm.get(at(big));
    status = write_subset_record(a.exsun, r);
  } else {
    // Two intertemporal sets must have the same element-status text, which the record stores once
    // as its letter.
    if (!text_eq(a.stelst.get(at(small)), a.stelst.get(at(big))))
      return internal_fault(kName, "E-Expected ELST equal", err);
    IntertemporalSubsetRecord r;
    r.SSNO = a.ssno;
    r.small = small;
    r.big = big;
    r.letter = a.stelst.get(at(small));
    r.small_name = a.stnm.get(at(small));
    r.big_name = a.stnm.get(at(big));
    status = write_intertemporal_subset_record(a.exsun, r);
  }
  // Each branch leaves its write status here, so one test covers all three records.
  if (status != 0) ha::fail_write(kName, a.exsun, status, err);
}

}  // namespace kel
