/*
 * Decides from the stored Command-file statements whether a closure is given, whether shocks are
 * given and whether any shock needs levels values. Statements are found by taking them from the
 * store one at a time, which changes CMST. QGCLOS therefore copies the CMST entries first and
 * copies them back twice: midway through detect and again at the end. Shocks are looked for only
 * once some closure statement exists.
 */
#include "run/command_file/closure_detection.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "run/command_file/statement_store.h"
#include "services/error_trace.h"

namespace kel {

namespace {

// The first of the keywords that finds a statement (which is taken), or 0.
i4 first_found(const StatementStore& st, std::span<const std::string_view> keywords, Chars err) {
  for (const std::string_view kw : keywords) {
    // Stops at the first keyword that has a statement, so later keywords are not tried and at most
    // one statement is taken per call.
    const i4 n = take_statement(st, kw, err);
    if (err.is_error() || n != 0) return n;
  }
  return 0;
}

// Whether statement n holds "rate" (case ignored) right before a "%", looking
// from its fifth character on.
bool has_rate_percent(const StatementStore& st, i4 n) {
  // The start is read without its sign, and last is capped at the character store's length. With
  // first 10, p starts at 14, so positions 10 to 13 are checked for "rate" before a "%" at 14.
  const std::size_t first = static_cast<std::size_t>(std::abs(st.CMST[static_cast<std::size_t>(n - 1)]));
  const std::size_t last = std::min(static_cast<std::size_t>(st.CMEN[static_cast<std::size_t>(n - 1)]), st.CMCH.size());
  for (std::size_t p = first + 4; p <= last; ++p) {
    if (st.CMCH[p - 1] != '%') continue;
    bool rate = true;
    for (std::size_t k = 0; k < 4; ++k) rate = rate && to_lower(st.CMCH[p - 5 + k]) == "rate"[k];
    if (rate) return true;
  }
  return false;
}

// restore gives back every statement taken so far.
template <class Restore>
bool detect(const StatementStore& st, const Restore& restore, bool& closure, bool& shocks, bool& levels_shocks,
            Chars err) {
  levels_shocks = false;
  constexpr std::array<std::string_view, 7> kClosure = {"exogenous", "endogenous", "modify", "rest",
                                                        "swap",      "use",        "take"};
  closure = first_found(st, kClosure, err) != 0;
  if (err.is_error()) return false;
  if (!closure) {
    shocks = false;
    return true;
  }
  constexpr std::array<std::string_view, 3> kLevels = {"final_level", "change", "percent_change"};
  if (first_found(st, kLevels, err) != 0) {
    levels_shocks = true;
    shocks = true;
    return true;
  }
  if (err.is_error()) return false;
  // Each call takes the next shock statement, so the loop walks through them until one holds
  // "rate%" or none is left.
  for (i4 n = take_statement(st, "shock", err); n != 0 && !err.is_error(); n = take_statement(st, "shock", err)) {
    if (has_rate_percent(st, n)) {
      levels_shocks = true;
      break;
    }
  }
  if (err.is_error()) return false;
  // The scan took shock statements; giving them back lets the check below still find one.
  restore();
  constexpr std::array<std::string_view, 2> kShocks = {"shock", "ashock"};
  shocks = first_found(st, kShocks, err) != 0;
  return !err.is_error();
}

}  // namespace

void QGCLOS(bool& closure, bool& shocks, bool& levels_shocks, i4 mmcmch, std::span<const char> cmch, i4 mmcm,
            std::span<i4> cmst, std::span<const i4> cmen, i4 numcm, Chars err) {
  const StatementStore st{mmcmch, cmch, mmcm, cmst, cmen, numcm};
  // Every statement found here is given back: the store keeps the taken marks it had.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(numcm, 0)), cmst.size());
  const std::vector<i4> marks(cmst.begin(), cmst.begin() + static_cast<std::ptrdiff_t>(n));
  const auto restore = [&] { std::copy(marks.begin(), marks.end(), cmst.begin()); };
  const bool ok = detect(st, restore, closure, shocks, levels_shocks, err);
  restore();
  if (!ok) PERET("QGCLOS");
}

}  // namespace kel
