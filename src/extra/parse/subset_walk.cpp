#include "extra/parse/subset_walk.h"

#include <algorithm>

#include "engine/statements/allocation_guard.h"
#include "services/checks.h"
#include "services/error_trace.h"

namespace kel {

namespace {

// The walk's view of the subset table and of the caller's work list.
struct Walk {
  i4 start;
  i4 nss;
  std::span<const i4> ltsn, bgsn;
  i4 offset;
  std::span<i4> work;

  i4 entry(i4 k) const { return work[static_cast<std::size_t>(offset + k - 1)]; }
  i4 small(i4 i) const { return ltsn[static_cast<std::size_t>(i - 1)]; }
  i4 big(i4 i) const { return bgsn[static_cast<std::size_t>(i - 1)]; }
  // Whether set t is the start or the small set of the entry at a level 1..upto.
  bool on_path(i4 t, i4 upto) const {
    if (t == start) return true;
    for (i4 k = 1; k <= upto; ++k)
      if (small(entry(k)) == t) return true;
    return false;
  }
  // The first entry from first on whose small set is c and whose big set is
  // not on the path up to level upto; 0 when none.
  i4 next_from(i4 first, i4 c, i4 upto) const {
    for (i4 i = first; i <= nss; ++i)
      if (small(i) == c && !on_path(big(i), upto)) return i;
    return 0;
  }
};

}  // namespace

void KLNSS(i4 start, i4& level, i4 mmnss, i4 nss, std::span<const i4> ltsn, std::span<const i4> bgsn, i4 wsize,
           std::string_view wname, i4 offset, std::span<i4> work, bool& found, Chars err) {
  constexpr std::string_view kName = "KLNSS";
  found = false;
  if (nss == 0) return;
  if (level < 0) {
    err = "E-CURLEV must not be negative";
    return PERETM(kName, err);
  }
  // The table and the path the walk reads must lie inside the caller's arrays.
  const i4 entries = std::min({mmnss, static_cast<i4>(ltsn.size()), static_cast<i4>(bgsn.size())});
  const i4 room = std::min(wsize, static_cast<i4>(work.size()));
  TSTLEI(nss, entries, "E 7 210", err);
  if (!err.is_error()) TSTLEI(0, offset, "E 7 220", err);
  if (!err.is_error()) TSTLEI(offset + level, room, "E 7 230", err);
  for (i4 k = 1; k <= level && !err.is_error(); ++k) {
    TSTLEI(1, work[static_cast<std::size_t>(offset + k - 1)], "E 7 240", err);
    if (!err.is_error()) TSTLEI(work[static_cast<std::size_t>(offset + k - 1)], nss, "E 7 250", err);
  }
  if (err.is_error()) return PERETM(kName, err);

  const Walk w{start, nss, ltsn, bgsn, offset, work};
  const i4 current = level == 0 ? start : w.big(w.entry(level));
  if (const i4 up = w.next_from(1, current, level); up != 0) {
    ++level;
    INCPAR(offset + level, room, wname, err);
    if (err.is_error()) return PERET(kName);
    work[static_cast<std::size_t>(offset + level - 1)] = up;
    found = true;
    return;
  }
  for (;;) {
    if (level >= 1) {
      const i4 at = w.entry(level);
      if (const i4 side = w.next_from(at + 1, w.small(at), level - 1); side != 0) {
        work[static_cast<std::size_t>(offset + level - 1)] = side;
        found = true;
        return;
      }
    }
    if (level < 1) return;
    --level;
  }
}

void KLISS(i4 small, i4 big, i4 mmnss, i4 nss, std::span<const i4> ltsn, std::span<const i4> bgsn, bool& is,
           i4& level, i4 wsize, std::string_view wname, i4 offset, std::span<i4> work, Chars err) {
  if (small == big) {
    is = true;
    level = 0;
    return;
  }
  i4 current = 0;
  for (;;) {
    bool found = false;
    KLNSS(small, current, mmnss, nss, ltsn, bgsn, wsize, wname, offset, work, found, err);
    if (err.is_error()) return PERET("KLISS");
    if (!found) {
      is = false;
      return;
    }
    if (bgsn[static_cast<std::size_t>(work[static_cast<std::size_t>(offset + current - 1)] - 1)] == big) break;
  }
  is = true;
  level = current;
}

void subset_chain(i4 small, i4 big, i4 mmnss, i4 nss, std::span<const i4> ltsn, std::span<const i4> bgsn, bool& is,
                  i4& level, std::string_view wname, std::vector<i4>& work, Chars err) {
  with_memory_report("KLISS", err, [&] { work.assign(static_cast<std::size_t>(std::max<i4>(nss, 1)), 0); });
  if (err.is_error()) return;
  KLISS(small, big, mmnss, nss, ltsn, bgsn, is, level, static_cast<i4>(work.size()), wname, 0, work, err);
}

}  // namespace kel
