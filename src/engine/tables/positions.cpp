/*
 * QGBPRE runs at the head of each pass, QGAPR1 at the end of the preliminary pass, and they share
 * cspos, the totals and SSMPST. QGBPRE clears rtotal, itotal and nssmp, zeroes the map starts and
 * flips each position mark: 0 becomes -1, any other value 0. QGAPR1 first checks counts and
 * argument lists through argument_sets_fault. It then fills CSSZAS with argument set sizes and
 * gives each coefficient not marked -1 a start position from the running real or integer total.
 * Finally it copies SSZ to SZUB and writes the end mark of the subset maps. QGMELS marks set
 * element statuses.
 */
#include "engine/tables/positions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "services/error_trace.h"

namespace kel {

namespace {

// Bound for the clamped products and totals, on both the positive and negative side.
constexpr std::int64_t kMost = std::numeric_limits<i4>::max();

// An internal error of QGAPR1: the notice, then the trace with the message.
void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM("QGAPR1", err);
}

// Whether the counts fit the tables, every coefficient's argument sets lie
// inside CSSTN and name a set of the table, so that nothing is indexed out
// of range.
bool arguments_valid(i4 numcs, std::size_t coefs, std::span<const i4> csnind, std::span<const i4> csstrt,
                     i4 dcsstn, std::span<const i4> csstn, i4 numst, std::size_t sets, Chars err) {
  // The counts may not exceed the rooms computed by QGAPR1 from the spans, so that the loops there
  // stay in range.
  if (numcs < 0 || static_cast<std::size_t>(numcs) > coefs || numst < 0 || static_cast<std::size_t>(numst) > sets) {
    internal_error("E-Unexpected NUMCS or NUMST", err);
    return false;
  }
  const std::string_view fault = argument_sets_fault(numcs, csnind, csstrt, dcsstn, csstn, numst);
  if (fault.empty()) return true;
  internal_error(fault, err);
  return false;
}

}  // namespace

std::string_view argument_sets_fault(i4 numcs, std::span<const i4> csnind, std::span<const i4> csstrt, i4 dcsstn,
                                     std::span<const i4> csstn, i4 numst) {
  // Only the first dcsstn entries of CSSTN count, and none when dcsstn is 0 or less.
  const auto stn = csstn.first(std::min<std::size_t>(csstn.size(), dcsstn > 0 ? dcsstn : 0));
  // Coefficients are checked up to numcs, but never past the ends of csnind or csstrt.
  const i4 coefs = std::min<i4>(numcs, static_cast<i4>(std::min(csnind.size(), csstrt.size())));
  for (i4 c = 1; c <= coefs; ++c) {
    const i4 n = csnind[c - 1];
    const i4 start = csstrt[c - 1];
    // The 1-based arguments start to start + n − 1 must lie within stn. For start 4 and n 3 with 6
    // entries, 3 + 3 = 6 is inside; start 5 gives 7 and fails.
    const bool inside = start >= 1 && static_cast<std::size_t>(start) - 1 + static_cast<std::size_t>(n) <= stn.size();
    // A coefficient with no arguments needs no range check.
    if (n < 0 || n > 7 || (n > 0 && !inside)) return "E-Unexpected CNIN total";
    for (i4 j = 1; j <= n; ++j) {
      // 1-based CSSTN entry start + j − 1.
      const i4 s = stn[start + j - 2];
      if (s < 1 || s > numst) return "E-Unexpected set number";
    }
  }
  return {};
}

void QGAPR1(std::string_view, bool, bool& assigned, bool tpri_prelim, i4& rtotal, i4& itotal, bool tpsi_prelim,
            i4 nssmp, i4, i4 numss, std::span<i4> ssmpst, i4 mmncs, i4 numcs, std::span<i4> cspos,
            std::span<const i4> csnind, std::span<const i4> csstrt, CharArrayRef cstp, std::span<i4> csszas,
            i4 dcsstn, std::span<const i4> csstn, i4, i4 numst, std::span<const i4> ssz, std::span<i4> szub,
            Chars err) {
  // The room of the per-coefficient and per-set tables as the caller gives them.
  const std::size_t room = static_cast<std::size_t>(std::max(mmncs, 0));
  // When csszas cannot hold 7 entries per coefficient of room, the room is 0, so any numcs above 0
  // fails the check.
  const std::size_t coefs =
      csszas.size() < 7 * room ? 0 : std::min({room, cspos.size(), csnind.size(), csstrt.size(), cstp.count()});
  const std::size_t sets = std::min(ssz.size(), szub.size());
  if (tpri_prelim && !arguments_valid(numcs, coefs, csnind, csstrt, dcsstn, csstn, numst, sets, err)) return;
  // Set once the checks pass, even when tpri_prelim is false.
  assigned = true;
  if (tpri_prelim) {
    rtotal = 0;
    itotal = 0;
    for (i4 c = 1; c <= numcs; ++c) {
      // Products and totals beyond the 4-byte integers stay at the largest one.
      std::int64_t prod = 1;
      for (i4 j = 1; j <= csnind[c - 1]; ++j) {
        const i4 s = csstn[csstrt[c - 1] + j - 2];
        // CSSZAS entry (c, j) sits at (c − 1) + (j − 1) × mmncs; for mmncs 100, c 3 and j 2 this
        // is index 102.
        csszas[(c - 1) + (j - 1) * mmncs] = ssz[s - 1];
        // The product of the argument set sizes, which is 1 for a coefficient without arguments;
        // sizes 4 and 5 give 20.
        prod = std::clamp<std::int64_t>(ssz[s - 1] * prod, -kMost, kMost);
      }
      i4& pos = cspos[c - 1];
      auto advance = [&](i4& total) {
        // The position is 1-based: with rtotal 20 and prod 6, pos becomes 21 and rtotal 26. A
        // total already at the largest i4 stays there.
        pos = total == std::numeric_limits<i4>::max() ? total : total + 1;
        total = static_cast<i4>(std::clamp<std::int64_t>(total + prod, -kMost, kMost));
      };
      // A coefficient marked -1 by QGBPRE gets position 0 and advances no total.
      if (pos == -1) {
        pos = 0;
      } else if (text_eq(cstp.get(c), "r")) {
        advance(rtotal);
      } else if (text_eq(cstp.get(c), "i")) {
        advance(itotal);
      } else {
        internal_error("E-Unexpected CSTP", err);
        return;
      }
    }
    for (i4 i = 1; i <= numst; ++i) szub[i - 1] = ssz[i - 1];
  }
  if (!tpsi_prelim) return;
  // SSMPST(NUMSS+1) must exist; it becomes nssmp + 1, one past the last map entry.
  if (numss < 0 || static_cast<std::size_t>(numss) >= ssmpst.size()) return internal_error("E-Unexpected NUMSS", err);
  ssmpst[numss] = nssmp + 1;
}

void QGBPRE(bool prelim, bool bcv_in_use, bool tpri_prelim, i4& rtotal, i4& itotal, i4, i4 numcs,
            std::span<i4> cspos, bool tpsi_prelim, i4& nssmp, i4, i4 numss, std::span<i4> ssmpst, Chars) {
  // Nothing is reset outside the preliminary pass or when a BCV file is in use.
  if (!prelim || bcv_in_use) return;
  // Counts beyond the tables go no further than the tables reach.
  auto within = [](i4 n, std::size_t room) { return static_cast<i4>(std::min<std::size_t>(std::max(n, 0), room)); };
  if (tpri_prelim) {
    rtotal = 0;
    itotal = 0;
    // Flips the marks: a position of 0 becomes -1, so QGAPR1 skips it, and any other value becomes
    // 0, to be assigned afresh.
    for (i4 c = 1; c <= within(numcs, cspos.size()); ++c) cspos[c - 1] = cspos[c - 1] == 0 ? -1 : 0;
  }
  if (tpsi_prelim) {
    nssmp = 0;
    for (i4 k = 1; k <= within(numss, ssmpst.size()); ++k) ssmpst[k - 1] = 0;
  }
}

void QGMELS(i4, i4 numst, CharArrayRef stelst, Chars) {
  // Only the first character is tested, so any status not starting with 'u' becomes "k".
  for (i4 i = 1; i <= numst && static_cast<std::size_t>(i) <= stelst.count(); ++i)
    if (stelst.get(i)[0] != 'u') stelst(i) = "k";
}

}  // namespace kel
