// One allocation request for all arrays of a module, and its freeing, as the
// engine's allocation routines make them: a refused request is reported
// through KLAERR and the trace, a freeing of arrays that are not allocated
// through KLDERR and the trace.
#pragma once

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/memory.h"
#include "platform/status.h"
#include "services/error_trace.h"

namespace kel {

// One array of a request: its vector, its number of elements and the value
// new elements take.
template <class T, class A = std::allocator<T>>
struct ArrayRequest {
  std::vector<T, A>& v;
  std::size_t n;
  T fill{};
};
// A request for a large array (rt::LargeArray).
template <class T>
using LargeArrayRequest = ArrayRequest<T, rt::LargeBlockAllocator<T>>;

// Entries for a size argument: none when it is 0 or less.
inline std::size_t entries(i4 size, std::size_t width = 1) {
  return size > 0 ? static_cast<std::size_t>(size) * width : 0;
}

// Allocates every array of the request at once. Arrays still allocated make
// the request fail (they are kept); a refused request leaves none allocated.
template <class... T, class... A>
bool allocate_arrays(std::string_view name, bool& allocated, Chars err, ArrayRequest<T, A>... want) {
  i4 st = allocated ? rt::kNoMemory : rt::kOk;
  ((st = st != rt::kOk ? st : rt::try_resize(want.v, want.n, want.fill)), ...);
  if (st != rt::kOk) {
    if (!allocated) (rt::release(want.v), ...);
    KLAERR(st, err);
    PERETM(name, err);
    return false;
  }
  allocated = true;
  return true;
}

// Marks the module's arrays freed; arrays that are not allocated cannot be freed.
inline bool mark_freed(std::string_view name, bool& allocated, Chars err) {
  if (!allocated) {
    KLDERR(EINVAL, err);
    PERETM(name, err);
    return false;
  }
  allocated = false;
  return true;
}

// Frees every array of the module.
template <class... V>
bool free_arrays(std::string_view name, bool& allocated, Chars err, V&... v) {
  if (!mark_freed(name, allocated, err)) return false;
  (rt::release(v), ...);
  return true;
}

// As free_arrays, but the arrays keep their memory (they are only emptied):
// the next allocation of the same size or less touches no fresh memory.
template <class... V>
bool free_arrays_keeping_memory(std::string_view name, bool& allocated, Chars err, V&... v) {
  if (!mark_freed(name, allocated, err)) return false;
  (v.clear(), ...);
  return true;
}

}  // namespace kel
