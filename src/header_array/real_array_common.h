// Helpers shared by the writers and readers of real arrays of up to seven
// dimensions: extents, runs of consecutive values, and the failure endings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/memory.h"

namespace kel::real_array {

using I7 = std::array<i4, 7>;
using i8 = std::int64_t;

// Number of values of an array of these sizes (0 when any size is 0 or less).
inline i8 volume(const I7& s) {
  i8 n = 1;
  for (i4 v : s) {
    if (v <= 0) return 0;
    n = rt::size_product(n, v);
  }
  return n;
}

// For the box lo..hi (1-based, inclusive, per dimension) of an array of
// extents ext stored first index fastest, calls fn(offset, count) for each run
// of consecutive storage positions, offset counted from 0, in the order of
// the box's values. Leading dimensions that the box covers whole merge into
// one run. An empty box gives no run.
template <class Fn>
void for_each_run(const I7& ext, const I7& lo, const I7& hi, Fn&& fn) {
  i8 stride[7];
  i8 s = 1;
  for (int d = 0; d < 7; ++d) {
    if (hi[d] < lo[d]) return;
    stride[d] = s;
    s *= ext[d];
  }
  int j = 0;  // dimensions 0..j form one run
  i8 run = hi[0] - lo[0] + 1;
  while (j < 6 && lo[j] == 1 && hi[j] == ext[j]) {
    ++j;
    run *= hi[j] - lo[j] + 1;
  }
  i8 base = 0;
  for (int d = 0; d <= j; ++d) base += (lo[d] - 1) * stride[d];
  I7 pos = lo;
  for (;;) {
    i8 off = base;
    for (int d = j + 1; d < 7; ++d) off += (pos[d] - 1) * stride[d];
    fn(off, run);
    int d = j + 1;
    while (d < 7) {
      if (pos[d] < hi[d]) {
        ++pos[d];
        break;
      }
      pos[d] = lo[d];
      ++d;
    }
    if (d == 7) return;
  }
}

// The internal-error notice, then err := text and the trace line with it.
void fail_internal(std::string_view name, std::string_view text, Chars err);
// Seven integers, each right-justified in 7 characters.
std::string seven_numbers(const I7& v);

}  // namespace kel::real_array
