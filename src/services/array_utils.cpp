/*
 * Searches, sums and section copies over caller-held arrays indexed from 1, plus thin wrappers of
 * the platform's random numbers. Each routine first checks its index range with TSTLEI, which sets
 * err when its first value exceeds its second. On failure it adds its own name to the error trace
 * and returns before touching the array. Counts that may pass the 4-byte range are worked out in
 * 64 bits and only clamped for the check reports.
 */
#include "services/array_utils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "platform/system.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// An i4 view of a count that may exceed the i4 range, for the check reports.
i4 clamp_i4(std::int64_t v) {
  return static_cast<i4>(std::clamp<std::int64_t>(v, std::numeric_limits<i4>::min(), std::numeric_limits<i4>::max()));
}

constexpr std::size_t kMaxNameLength = 200;  // MMLEN: the longest name compared

// A character that to_upper leaves unchanged is lowered; any other is raised.
char swap_case(char c) { return c == to_upper(c) ? to_lower(c) : to_upper(c); }

}  // namespace

void GICFD(std::string_view name, i4 size, CharArrayRef array, i4 first, i4 count, bool& found, i4& pos,
           Chars err) {
  // The usable length is the smaller of the declared size and the elements actually held.
  const i4 room = std::min<i4>(size, clamp_i4(static_cast<std::int64_t>(array.count())));
  // Kept in 64 bits so first + count - 1 cannot overflow; first 3 and count 4 give last 6, which
  // must not pass room.
  const std::int64_t last = std::int64_t{first} + count - 1;
  TSTLEI(1, first, "E 1 110", err);
  if (!err.is_error()) TSTLEI(clamp_i4(last), room, "E 1 120", err);
  if (err.is_error()) {
    PERETM("GICFD ", err);
    return;
  }
  found = false;
  // An empty range finds nothing, and pos keeps the caller's value.
  if (count < 1) return;
  // An empty name searches for the first all-blank element instead of a name.
  const std::size_t l = name.empty() ? 0 : std::max<std::size_t>(len_trim(name), 1);
  const std::size_t elen = array.len();
  // Elements narrower than the name's significant length cannot hold it.
  if (elen < l) return;
  if (l == 0) {
    for (i4 i = first; i <= last; ++i) {
      if (len_trim(array.get(static_cast<std::size_t>(i))) == 0) {
        found = true;
        pos = i;
        return;
      }
    }
    return;
  }
  // The case-swapped copy lives in a fixed buffer of kMaxNameLength characters, so a longer name
  // is refused with a request to raise MMLEN.
  if (l > kMaxNameLength) {
    KLTO2("\\n Must increase parameter MMLEN ", "declared locally in subroutine '%t'.", "GICFD", " ", 0, 0, err);
    if (!err.is_error()) INCPAR(static_cast<i4>(l), static_cast<i4>(kMaxNameLength), "MMLEN", err);
    PERET("GICFD ");
    return;
  }
  std::array<char, kMaxNameLength> swapped;
  for (std::size_t k = 0; k < l; ++k) swapped[k] = swap_case(name[k]);
  for (i4 i = first; i <= last; ++i) {
    const std::string_view e = array.get(static_cast<std::size_t>(i));
    // The name's last significant character is non-blank, so an element blank at that position
    // cannot match.
    if (e[l - 1] == ' ') continue;
    // More non-blank text than the name means a longer name: "AB" skips "ABC" but matches "ab ".
    if (elen > l && len_trim(e) > l) continue;
    // Each character must equal the name's own character or its case-swapped form.
    std::size_t k = 0;
    while (k < l && (e[k] == name[k] || e[k] == swapped[k])) ++k;
    if (k == l) {
      found = true;
      pos = i;
      return;
    }
  }
}

void IARFD(i4 value, i4 size, std::span<const i4> array, i4 first, i4 count, bool& found, i4& pos, Chars err) {
  const std::int64_t last = std::int64_t{first} + count - 1;
  const std::int64_t room = std::min<std::int64_t>(size, static_cast<std::int64_t>(array.size()));
  // The end is checked before the count, so a range ending past the array fails even when count is
  // below 1.
  if (last > room) {
    err = "E-END too large";
    KLPGER(0, err);
    PERETM("IARFD ", err);
    return;
  }
  found = false;
  // Unlike GICFD, pos is reset here when nothing matches.
  pos = 0;
  if (count < 1) return;
  // A range starting before the array is refused as well.
  TSTLEI(1, first, "E 1 110", err);
  if (err.is_error()) {
    PERETM("IARFD ", err);
    return;
  }
  for (std::int64_t i = first; i <= last; ++i) {
    // Positions are 1-based for the caller, hence i - 1.
    if (array[static_cast<std::size_t>(i - 1)] == value) {
      found = true;
      pos = static_cast<i4>(i);
      return;
    }
  }
}

void INTTOT(i4 size, i4 count, std::span<const i4> array, i4& total, Chars err) {
  total = 0;
  TSTLEI(0, count, "E 1 110", err);
  // Elements past the array are refused as well.
  if (!err.is_error())
    TSTLEI(count, std::min<i4>(size, clamp_i4(static_cast<std::int64_t>(array.size()))), "E 1 120", err);
  if (err.is_error()) {
    PERET("INTTOT");
    return;
  }
  // The sum is kept in 64 bits and narrowed to i4 once at the end.
  std::int64_t sum = 0;
  for (i4 i = 0; i < count; ++i) sum += array[static_cast<std::size_t>(i)];
  total = static_cast<i4>(sum);
}

namespace {

constexpr int kDims = 7;

// Whether an array of held elements holds the total elements declared; the
// failed check shows both counts, cut to the 4-byte range.
bool holds(std::int64_t total, std::size_t held, const char* code, Chars err) {
  const auto h = static_cast<std::int64_t>(std::min<std::size_t>(held, std::numeric_limits<std::int64_t>::max()));
  if (total <= h) return true;
  // When both counts clamp to the same i4 value, the right side drops to total - 1, so TSTLEI
  // still sees a failing pair. For example, total 5e9 and held 3e9 become INT_MAX and INT_MAX - 1.
  TSTLEI(clamp_i4(total), std::min(clamp_i4(h), clamp_i4(total) - 1), code, err);
  return false;
}

// Checks one family of bounds (starts, lengths or ends) in dimension order.
bool check_bounds(const std::array<i4, kDims>& lhs, const std::array<i4, kDims>& rhs, int family, Chars err) {
  // One row per family (starts, lengths, ends) and one column per dimension; a bad length in
  // dimension 3 reports "E 1 230".
  static constexpr const char* kCodes[3][kDims] = {
      {"E 1 110", "E 1 120", "E 1 130", "E 1 140", "E 1 150", "E 1 160", "E 1 170"},
      {"E 1 210", "E 1 220", "E 1 230", "E 1 240", "E 1 250", "E 1 260", "E 1 270"},
      {"E 1 310", "E 1 320", "E 1 330", "E 1 340", "E 1 350", "E 1 360", "E 1 370"},
  };
  for (int k = 0; k < kDims; ++k) {
    TSTLEI(lhs[static_cast<std::size_t>(k)], rhs[static_cast<std::size_t>(k)], kCodes[family][k], err);
    if (err.is_error()) return false;
  }
  return true;
}

}  // namespace

void KLEQAR(i4 n1, i4 n2, i4 n3, i4 n4, i4 n5, i4 n6, i4 n7, std::span<const float> source,
            std::span<float> target, i4 s1, i4 s2, i4 s3, i4 s4, i4 s5, i4 s6, i4 s7, i4 l1, i4 l2, i4 l3,
            i4 l4, i4 l5, i4 l6, i4 l7, Chars err) {
  const std::array<i4, kDims> n{n1, n2, n3, n4, n5, n6, n7};
  const std::array<i4, kDims> s{s1, s2, s3, s4, s5, s6, s7};
  const std::array<i4, kDims> l{l1, l2, l3, l4, l5, l6, l7};
  std::array<i4, kDims> ones;
  std::array<i4, kDims> zeros;
  std::array<i4, kDims> ends;
  ones.fill(1);
  zeros.fill(0);
  for (int k = 0; k < kDims; ++k) {
    const auto u = static_cast<std::size_t>(k);
    // The last index of each section, clamped: s 2 and l 3 give 4, which must not pass the extent
    // n.
    ends[u] = clamp_i4(std::int64_t{s[u]} + l[u] - 1);
  }
  // Starts must be at least 1, lengths at least 0 and ends at most the extents, checked in that
  // order; the first failure stops the rest.
  if (!check_bounds(ones, s, 0, err) || !check_bounds(zeros, l, 1, err) || !check_bounds(ends, n, 2, err)) {
    PERETM("KLEQAR", err);
    return;
  }
  // Strides of the declared array, and a guard that both arrays really hold
  // it. The element count saturates: extents whose product passes the 64-bit
  // range describe no array that is held.
  std::array<std::int64_t, kDims> stride;
  std::int64_t total = 1;
  for (int k = 0; k < kDims; ++k) {
    const auto u = static_cast<std::size_t>(k);
    // Column-major strides with dimension 1 fastest: extents 4, 3, 5 give strides 1, 4, 12, 60.
    stride[u] = total;
    total = n[u] != 0 && total > std::numeric_limits<std::int64_t>::max() / n[u] ? std::numeric_limits<std::int64_t>::max()
                                                                                 : total * n[u];
  }
  // The target is checked only when the source passes.
  if (holds(total, source.size(), "E 1 410", err)) holds(total, target.size(), "E 1 420", err);
  if (err.is_error()) {
    PERETM("KLEQAR", err);
    return;
  }
  // Any empty dimension leaves nothing to copy; the checks above still ran.
  for (int k = 0; k < kDims; ++k)
    if (l[static_cast<std::size_t>(k)] == 0) return;
  // Leading dimensions copied whole make one contiguous run with the next one.
  int inner = 0;
  // A run grows while a dimension starts at 1 and is taken whole. With n1 4, s1 1, l1 4 and l2 2,
  // each copy covers 8 elements, and dimensions up to inner never change in idx.
  std::int64_t run = l[0];
  while (inner + 1 < kDims && s[static_cast<std::size_t>(inner)] == 1 &&
         l[static_cast<std::size_t>(inner)] == n[static_cast<std::size_t>(inner)]) {
    ++inner;
    run *= l[static_cast<std::size_t>(inner)];
  }
  // Walk the remaining dimensions, seventh outermost, in storage order.
  std::array<i4, kDims> idx = s;
  // Each pass copies one run at idx's offset, then advances idx like an odometer over the
  // dimensions past inner, resetting each one that passes its section end.
  while (true) {
    std::int64_t off = 0;
    for (int k = 0; k < kDims; ++k)
      off += (std::int64_t{idx[static_cast<std::size_t>(k)]} - 1) * stride[static_cast<std::size_t>(k)];
    std::copy_n(source.begin() + off, run, target.begin() + off);
    int k = inner + 1;
    for (; k < kDims; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (++idx[u] < s[u] + l[u]) break;
      idx[u] = s[u];
    }
    // Every outer dimension wrapped back to its start, so the whole section is copied.
    if (k == kDims) return;
  }
}

void KLEQR7(i4 n1, i4 n2, i4 n3, i4 n4, i4 n5, i4 n6, i4 n7, std::span<const float> source,
            std::span<float> target, Chars err) {
  // The whole declared array: every start 1 and every length equal to its extent.
  KLEQAR(n1, n2, n3, n4, n5, n6, n7, source, target, 1, 1, 1, 1, 1, 1, 1, n1, n2, n3, n4, n5, n6, n7, err);
  if (err.is_error()) PERET("KLEQR7");
}

void KLSRND(i4 /*unused*/, bool reseed, Chars /*err*/) {
  // Without reseed, the generator's state is left as it is.
  if (reseed) rt::random_seed_from_clock();
}

float KLRAND(float low, float high) {
  const float r = rt::random_uniform();
  // A linear blend: r 0 gives high, r 1 gives low, and r 0.25 between 0 and 8 gives 6.
  return high * (1.0f - r) + low * r;
}

}  // namespace kel
