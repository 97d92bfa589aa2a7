/*
 * Frames the calculation of one coefficient's formula. start runs the KLAPRW check phrased "before
 * calculating" and tells whether the formula's flag lets it run. fits confirms that the tables
 * reach every set and subset used and that the storages and subset maps match them. finish reports
 * zero divisions when the echo is on and then checks again; QBEDZ writes those notes.
 */
#include "model/formula_frame.h"

#include <algorithm>

#include "model/model_subsets.h"
#include "services/arithmetic_problems.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// Entries of a table as far as both its declared length and the array reach.
i4 reach(i4 declared, std::size_t held) {
  // Clamps the declared length to 0..held: declared 50 with 46 held gives 46, and declared -3
  // gives 0.
  return static_cast<i4>(std::min<std::int64_t>(std::max(declared, 0), static_cast<std::int64_t>(held)));
}

// The map of subset s lies in SSMP and each entry in the bigger set.
bool map_fits(const FormulaTables& t, i4 s) {
  const ModelSubsetSets& sets = model_subset(s);
  const i4 n = set_size(t, sets.small);
  // A subset whose small set is empty needs no map entries, so it fits wherever SSMPST points.
  if (n <= 0) return true;
  const std::int64_t start = t.SSMPST[static_cast<std::size_t>(s) - 1];
  const std::int64_t room = std::min<std::int64_t>(DXINC6.DSSMP, static_cast<std::int64_t>(DXINC6.SSMP.size()));
  // The map occupies SSMP positions start to start+n-1, which must stay within both DSSMP and the
  // array: start 5 and n 3 need room 7.
  if (start < 1 || start - 1 + n > room) return false;
  const i4 big = set_size(t, sets.big);
  const auto first = DXINC6.SSMP.begin() + (start - 1);
  // Every entry is an element number of the bigger set, so it must lie between 1 and that set's
  // size.
  return std::all_of(first, first + n, [big](i4 e) { return e >= 1 && e <= big; });
}

}  // namespace

void FormulaFrame::check(std::string_view when, Chars err) {
  // when + "formula for coefficient \"" + name + "\"", without trailing blanks.
  Text<80> text;
  std::size_t n = 0;
  for (std::string_view part : {when, std::string_view("formula for coefficient \""), coefficient_,
                                std::string_view("\"")}) {
    text.sub(n + 1, n + part.size()).assign(part);
    n += part.size();
  }
  KLAPRW(text.view().substr(0, n), " ", err);
}

bool FormulaFrame::start(std::string_view flag, Chars err) {
  check(" before calculating ", err);
  if (err.is_error()) {
    PERET(routine_);
    return false;
  }
  // After a clean check, the flag "n" skips this formula; any other flag lets it run.
  return !text_eq(flag, "n");
}

bool FormulaFrame::fits(const FormulaTables& t, std::initializer_list<StorageUse> storages,
                        std::initializer_list<i4> subsets, Chars err) {
  i4 top_set = 0;
  i4 top_subset = 0;
  for (const StorageUse& u : storages) {
    const StorageSets& sets = storage_sets(u.csno);
    for (i4 k = 0; k < sets.rank; ++k) top_set = std::max(top_set, sets.set[static_cast<std::size_t>(k)]);
  }
  for (i4 s : subsets) {
    top_subset = std::max(top_subset, s);
    top_set = std::max({top_set, model_subset(s).small, model_subset(s).big});
  }
  // The tables' reach is checked before any set or subset number is used below to index SSZ or
  // SSMPST; map_fits reads SSMPST without its own bounds check.
  INCPAR(top_set, reach(t.MMNST, t.SSZ.size()), "MMNST", err);
  if (!err.is_error()) INCPAR(top_subset, reach(t.MMNSS, t.SSMPST.size()), "MMNSS", err);
  if (err.is_error()) {
    PERET(routine_);
    return false;
  }
  bool ok = true;
  for (const StorageUse& u : storages) {
    const StorageSets& sets = storage_sets(u.csno);
    ok = ok && u.storage.allocated;
    for (i4 k = 0; k < sets.rank && ok; ++k)
      ok = u.storage.extent[static_cast<std::size_t>(k)] == set_size(t, sets.set[static_cast<std::size_t>(k)]);
  }
  for (i4 s : subsets) ok = ok && map_fits(t, s);
  if (!ok) {
    err = "E-Unexpected SSZ";
    KLPGER(0, err);
    PERETM(routine_, err);
  }
  return ok;
}

void FormulaFrame::finish(const FormulaTables& t, const ZeroDivide* zd, Chars err) {
  // No zero-division notes are written without a ZeroDivide record or with the echo off; the check
  // below still runs.
  if (zd != nullptr && t.ECHO1) {
    QBEDZ(zd->nzz, zd->dzz, zd->nnz, zd->dnz, err);
    if (err.is_error()) {
      PERET(routine_);
      return;
    }
  }
  check(" while calculating ", err);
  if (err.is_error()) PERET(routine_);
}

void QBEDZ(i4 nzz, float dzz, i4 nnz, float dnz, Chars err) {
  if (nzz > 0) {
    KLTOG("t", 0, "  ( Number of ZERO DIVIDED BY ZERO operations was %i. )", "   ( Default value used was %r. )",
          "\\x", " ", " ", " ", nzz, 0, dzz, 0.0f, err);
    if (err.is_error()) {
      PERET("QBEDZ");
      return;
    }
  }
  if (nnz > 0) {
    KLTOG("t", 0, "  < Number of NONZERO DIVIDED BY ZERO operations was %i. >", "   < Default value used was %r. >",
          "\\x", " ", " ", " ", nnz, 0, dnz, 0.0f, err);
    if (err.is_error()) PERET("QBEDZ");
  }
}

}  // namespace kel
