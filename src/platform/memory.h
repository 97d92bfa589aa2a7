// Allocation that reports failure instead of ending the process.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <stdexcept>
#include <vector>

#include "platform/fault.h"
#include "platform/large_blocks.h"
#include "platform/status.h"

namespace kel::rt {

// Sizes are products of counts, and counts can come from files: a product
// is formed in 64 bits and saturates at kSizeCap, far beyond any size the
// program can hold, so that it never wraps however large its factors.
inline constexpr std::int64_t kSizeCap = std::int64_t{1} << 62;
// a * b for a, b >= 0, at most kSizeCap.
inline std::int64_t size_product(std::int64_t a, std::int64_t b) {
  if (a == 0 || b == 0) return 0;
  return a > kSizeCap / b ? kSizeCap : std::min(a * b, kSizeCap);
}

// Runs an allocation; 0, or kNoMemory (or an injected status) when it fails.
template <class Work>
i4 try_allocation(Work&& work) {
  i4 injected = 0;
  if (fault_hit(FaultOp::Alloc, -1, injected)) return injected;
  try {
    work();
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  } catch (const std::length_error&) {
    return kNoMemory;
  }
  return kOk;
}

// Whether every byte of value is zero (+0 for a real).
template <class T>
bool zero_bytes(const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  unsigned char b[sizeof(T)];
  std::memcpy(b, &value, sizeof(T));
  return std::all_of(std::begin(b), std::end(b), [](unsigned char c) { return c == 0; });
}

// Resizes v to n elements (new elements value-initialised or set to fill).
// Returns 0, or kNoMemory (or an injected status) when it fails; v is then unchanged.
// An array of zeroed blocks that grows into a new block writes only a fill
// other than zero bytes: the block's zeros are already what the rest needs.
// Elements that reuse the array's memory are always written.
template <class T, class A>
i4 try_resize(std::vector<T, A>& v, std::size_t n, const T& fill = T()) {
  return try_allocation([&] {
    if constexpr (kZeroedBlocks<A>) {
      const std::size_t old = v.size();
      const bool fresh = n > v.capacity();
      v.resize(n);
      if (n > old && (!fresh || !zero_bytes(fill)))
        std::fill(v.begin() + static_cast<std::ptrdiff_t>(old), v.end(), fill);
    } else {
      v.resize(n, fill);
    }
  });
}

// Makes room for n elements of v in one allocation, as try_resize.
template <class T, class A>
i4 try_reserve(std::vector<T, A>& v, std::size_t n) {
  return try_allocation([&] { v.reserve(n); });
}

// Frees the storage of v.
template <class T, class A>
void release(std::vector<T, A>& v) {
  std::vector<T, A>().swap(v);
}

}  // namespace kel::rt
