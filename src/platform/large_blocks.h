// Large arrays: the coefficient storages, the coefficient memories and the
// work arrays. A block of 2 MiB or more comes straight from the system,
// 2 MiB-aligned, with transparent huge pages asked for before it is first
// touched, so that filling it takes one page fault per 2 MiB instead of one
// per 4 KiB. Where the system offers no huge pages the block is used with
// ordinary pages; nothing is reported. Smaller blocks come from operator new.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

namespace kel::rt {

// A block of at least bytes bytes, or nullptr when the system refuses it.
void* allocate_large(std::size_t bytes) noexcept;
// Gives back a block of allocate_large(bytes).
void free_large(void* p, std::size_t bytes) noexcept;

template <class T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() noexcept = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    void* p = allocate_large(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept { free_large(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const LargeBlockAllocator<U>&) const noexcept {
    return true;
  }
};

// An array that can be large; sized through try_resize like any other.
template <class T>
using LargeArray = std::vector<T, LargeBlockAllocator<T>>;

// A large array equals a vector of another allocator with the same values.
template <class T, class A>
  requires(!std::is_same_v<A, LargeBlockAllocator<T>>)
bool operator==(const LargeArray<T>& a, const std::vector<T, A>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace kel::rt
