/*
 * Decides for one step which statements run (doig "y") and which coefficients must be computed
 * (cscalc "y"). QGRFTD checks the counts and the statement table through statement_entries_fault
 * and clears both flag tables. It then marks coefficients needed from the range-test array, the
 * validity switches, the levels list, the simulation and the variable lists. Next it walks the
 * statements backward, so that a statement carried out marks its inputs needed before the reads
 * and formulas that compute them are reached. A second backward walk turns on reads that share a
 * group with a read already on. The first step is the one with all three counters at 1.
 */
#include "engine/auxiliary/coefficients_needed.h"

#include <algorithm>
#include <cstdint>

#include "header_array/char_arrays.h"
#include "run/blocks/qgprei.h"
#include "services/array_utils.h"
#include "services/checks.h"
#include "services/error_trace.h"
#include "services/run_state.h"

namespace kel {

namespace {

bool kind(const QgrftdArgs& a, i4 s, std::string_view k) { return text_eq(a.igtp.get(s), k); }

void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM("QGRFTD", err);
}

// Whether the counts fit the tables and the statement table's entries are
// sound.
bool entries_valid(const QgrftdArgs& a, Chars err) {
  // n must be non-negative and within the smallest room, so indexes 1..n are inside every table.
  const auto fits = [](i4 n, std::initializer_list<std::size_t> rooms) {
    return n >= 0 && static_cast<std::size_t>(n) <= std::min(rooms);
  };
  if (!fits(a.numcs, {static_cast<std::size_t>(std::max(a.mmncs, 0)), a.cscalc.count(), a.csnu.count(),
                      a.csmpdm.size(), a.csmpcd.size(), a.csow.size()}) ||
      !fits(a.numig, {static_cast<std::size_t>(std::max(a.mmnig, 0)), a.igtp.count(), a.doig.count(),
                      a.ncsrig.size()})) {
    internal_error("E-Unexpected NUMCS or NUMIG", err);
    return false;
  }
  const std::string_view fault = statement_entries_fault(a.numig, a.igtp, a.ncsrig, a.dcsrig, a.csrig, a.numcs);
  if (fault.empty()) return true;
  internal_error(fault, err);
  return false;
}

// Only the first character of the entry is tested.
bool y(CharArrayRef a, i4 k) { return a.get(k)[0] == 'y'; }

}  // namespace

std::string_view statement_entries_fault(i4 numig, CharArrayRef igtp, std::span<const i4> ncsrig, i4 dcsrig,
                                         std::span<const i4> csrig, i4 numcs) {
  // The walk is limited to the smallest of numig, the kinds table and the counts table.
  const i4 statements = std::min<i4>(numig, static_cast<i4>(std::min(igtp.count(), ncsrig.size())));
  i4 t = 0;
  for (i4 s = 1; s <= statements; ++s) {
    const i4 n = ncsrig[s - 1];
    const std::int64_t end = std::int64_t{t} + n;
    // The running end is checked before any entry is read; for example, counts 2 and 3 with dcsrig
    // 4 fail at the second statement (end 5).
    if (n < 0 || end > dcsrig || static_cast<std::uint64_t>(end) > csrig.size()) return "E-Unexpected NCSR total";
    const std::string_view k = igtp.get(s);
    if (text_eq(k, "zd") && n > 1) return "E-NCSIV/zd problem";
    auto coef = [&](i4 e) { return csrig[t + e - 1] >= 1 && csrig[t + e - 1] <= numcs; };
    // "rd" and "fm" need at least one entry; the other kinds may have none.
    bool ok = n > 0 || !(text_eq(k, "rd") || text_eq(k, "fm"));
    if (n > 0) {
      const i4 c = csrig[t];
      // A "wr" may have a first entry of 0 or below, meaning no coefficient; a formula's target
      // may be -1, -100 or a coefficient, and each later entry must be a coefficient.
      if (text_eq(k, "rd") || text_eq(k, "zd") || text_eq(k, "ds")) ok = coef(1);
      else if (text_eq(k, "wr")) ok = c <= 0 || coef(1);
      else if (text_eq(k, "st")) for (i4 e = 1; e <= n; ++e) ok = ok && coef(e);
      else if (text_eq(k, "fm")) {
        if (c < 1 && c != -1 && c != -100) return "E-Unexpected CSNO here";
        ok = c < 1 || coef(1);
        for (i4 e = 2; e <= n; ++e) ok = ok && coef(e);
      }
    }
    if (!ok) return "E-Unexpected CSNO";
    t += n;
  }
  return {};
}

void QGRFTD(const QgrftdArgs& a, Chars err) {
  const bool first = a.counter1 == 1 && a.counter2 == 1 && a.counter3 == 1;
  const bool prelim = QGPREI.PRELIM;
  Text<5> echo;
  // The current echo is kept so that it can be restored at the end.
  KLEHA(echo, err);
  if (err.is_error()) return PERET("QGRFTD");
  KLSEHA("off", err);
  if (err.is_error()) return PERET("QGRFTD");
  if (a.doalli && prelim) return internal_error("E-PRELIM/DOALLI problem", err);
  if (!entries_valid(a, err)) return;

  for (i4 s = 1; s <= a.numig; ++s) a.doig(s) = "n";
  for (i4 c = 1; c <= a.numcs; ++c) a.cscalc(c) = "n";
  auto need = [&](i4 c) { a.cscalc(c) = "y"; };

  // Away from the first step or with range test "n", the flags stay as just cleared; otherwise
  // numcs one-letter entries from "CSRC" replace them.
  if (!text_eq(a.rangetest, "n") && first) {
    Text<70> lname;
    GETCVC(a.axtun, "CSRC", a.cscalc, a.mmncs, 1, a.numcs, 1, lname, err);
    if (err.is_error()) return PERET("QGRFTD");
  }
  if (a.valsw || a.valsw2) {
    // Coefficients with their csow flag set are skipped.
    const i4 last = a.allcs ? a.numcs : std::min(a.nucs, a.numcs);
    for (i4 c = 1; c <= last; ++c)
      if (!a.csow[c - 1]) need(c);
  }
  if (a.dolevl && first)
    for (i4 k = 1; k <= a.nvl && static_cast<std::size_t>(k) <= a.levcoefs.size(); ++k)
      if (a.levcoefs[k - 1] > 0 && a.levcoefs[k - 1] <= a.numcs) need(a.levcoefs[k - 1]);
  if (!prelim && (a.simsw || (a.eqsw && a.simcap && first && !a.bcvname && !a.bcvin)))
    for (i4 c = 1; c <= a.numcs; ++c)
      if (y(a.csnu, c)) need(c);
  // vlcounts gives each list's number of entries in vlcoefs, end to end; p moves past every list,
  // but only lists lettered "y" mark coefficients. For example, counts 2, 1 with letters n, y
  // check only entry 2.
  if (a.eqsw && !prelim) {
    // The lists are walked only as far as they hold entries.
    const auto nvl = std::min<std::size_t>({static_cast<std::size_t>(std::max(a.nvl, 0)), a.vlcounts.size(),
                                            a.vlletters.count()});
    std::size_t p = 0;
    for (std::size_t k = 1; k <= nvl; ++k) {
      const auto cnt = static_cast<std::size_t>(std::max(a.vlcounts[k - 1], 0));
      if (y(a.vlletters, static_cast<i4>(k)))
        for (std::size_t j = 0; j < cnt && p + j < a.vlcoefs.size(); ++j) {
          const i4 c = a.vlcoefs[p + j];
          if (c > 0 && c <= a.numcs) need(c);
        }
      p += cnt;
    }
  }

  // The backward sweep: a statement carried out makes the coefficients it
  // uses needed, and a needed coefficient makes its read or formula run.
  i4 t = 0;
  // t starts at the total of the counts, i.e. just past the last entry, and steps back by each
  // statement's count.
  INTTOT(a.mmnig, a.numig, a.ncsrig, t, err);
  if (err.is_error()) return PERET("QGRFTD");
  const i4 total = t;
  // A coefficient with both entries at 1 or more is computed only on the first step or in the
  // preliminary pass.
  auto timed = [&](i4 c) { return a.csmpdm[c - 1] >= 1 && a.csmpcd[c - 1] >= 1; };
  for (i4 s = a.numig; s >= 1; --s) {
    const i4 n = a.ncsrig[s - 1];
    t -= n;
    const bool own = s <= a.ownig;
    if (kind(a, s, "ds") || kind(a, s, "wr")) {
      // "ds" and "wr" statements must have exactly one entry.
      TSTEQI(n, 1, "E 1 110", err);
      if (err.is_error()) return PERET("QGRFTD");
      const i4 c = a.csrig[t];
      // In the preliminary pass, "ds" and "wr" statements mark nothing.
      if (prelim) continue;
      if (kind(a, s, "ds")) {
        if (a.dods && (a.dws || first) && (!own || a.owndods)) need(c);
      } else if (c > 0 && a.dowr && (a.dws || first) && (!own || a.owndowr)) {
        need(c);
      }
    } else if (kind(a, s, "zd")) {
      if (n > 1) return internal_error("E-NCSIV/zd problem", err);
      if (n == 1) need(a.csrig[t]);
    } else if (kind(a, s, "st")) {
      if (n > 0 && (prelim || first))
        for (i4 k = 1; k <= n; ++k) need(a.csrig[t + k - 1]);
    } else if (kind(a, s, "rd")) {
      const i4 c = a.csrig[t];
      bool done;
      // An untimed read is done when all are wanted, when its coefficient is needed, or in the
      // preliminary pass when it is a two-entry read whose second entry is -1.
      if (!timed(c)) done = a.doalli || y(a.cscalc, c) || (n == 2 && prelim && a.csrig[t + 1] == -1);
      else done = first || prelim;
      if (done) a.doig(s) = "y";
    } else if (kind(a, s, "fm")) {
      const i4 c = a.csrig[t];
      bool done;
      // Target -1 runs on the first step when no preliminary pass is wanted, otherwise only in
      // that pass; -100 runs outside the preliminary pass when doas is set.
      if (c == -1) done = (!QGPREI.wanted && first) || (QGPREI.wanted && prelim);
      else if (c == -100) done = !prelim && a.doas;
      else if (c < 1) return internal_error("E-Unexpected CSNO here", err);
      else if (!timed(c)) done = a.doalli || y(a.cscalc, c);
      else done = first || prelim;
      if (done) {
        a.doig(s) = "y";
        // Only a formula that runs marks its inputs, and because the walk is backward, the reads
        // and formulas that compute them are still to be visited.
        for (i4 k = 2; k <= n; ++k) need(a.csrig[t + k - 1]);
      }
    }
  }

  // Reads that belong together: when one is done, so are the earlier ones of
  // its group (every one of the group in the preliminary pass).
  if (first || prelim) {
    t = total;
    for (i4 s = a.numig; s >= 1; --s) {
      const i4 n = a.ncsrig[s - 1];
      t -= n;
      if (!kind(a, s, "rd") || n != 2 || !y(a.doig, s)) continue;
      // The second entry names the group; a read that is on turns on the earlier reads of its
      // group, or every read of the group in the preliminary pass.
      const i4 m = a.csrig[t + 1];
      const i4 last = prelim ? a.numig : s - 1;
      i4 tr = 0;
      for (i4 r = 1; r <= last; ++r) {
        const i4 nr = a.ncsrig[r - 1];
        if (kind(a, r, "rd") && nr == 2 && a.csrig[tr + 1] == m) a.doig(r) = "y";
        tr += nr;
      }
    }
  }
  // Restores the echo saved at the start, not a fixed setting.
  KLSEHA(echo.view(), err);
  if (err.is_error()) PERET("QGRFTD");
}

}  // namespace kel
