// Large arrays: the coefficient storages, the coefficient memories and the
// work arrays. A block of 2 MiB or more comes straight from the system,
// 2 MiB-aligned, with transparent huge pages asked for before it is first
// touched, so that filling it takes one page fault per 2 MiB instead of one
// per 4 KiB. Where the system offers no huge pages the block is used with
// ordinary pages; nothing is reported. Smaller blocks come from calloc.
//
// Arrays that live as long as the run (the coefficient storages) are packed
// one after the other into shared stretches of memory instead, so that no
// array leaves the rest of its last huge page unused: the memory they hold
// is their own size plus at most one huge page. A stretch goes back to the
// system when every array in it is freed.
//
// Every block is handed out holding zero bytes: a block from the system as
// the system gives it, a smaller one cleared. Elements made without a value
// are left as the block holds them, so that an array taken fresh costs no
// pass over its memory (rt::try_resize fills only what needs filling).
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kel::rt {

// A block of at least bytes bytes of zeros, or nullptr when the system refuses it.
void* allocate_large(std::size_t bytes) noexcept;
// Gives back a block of allocate_large(bytes).
void free_large(void* p, std::size_t bytes) noexcept;

// The same for arrays that live as long as the run, packed.
void* allocate_lasting(std::size_t bytes) noexcept;
void free_lasting(void* p, std::size_t bytes) noexcept;

template <class T, void* (*Allocate)(std::size_t) noexcept, void (*Free)(void*, std::size_t) noexcept>
struct BlockAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = BlockAllocator<U, Allocate, Free>;
  };
  BlockAllocator() noexcept = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U, Allocate, Free>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    void* p = Allocate(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }

  // Default-initialisation: an element made without a value keeps the block's zeros.
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const BlockAllocator<U, Allocate, Free>&) const noexcept {
    return true;
  }
};

// Whether an allocator hands out blocks of zero bytes whose elements made
// without a value keep them.
template <class A>
inline constexpr bool kZeroedBlocks = false;
template <class T, void* (*Allocate)(std::size_t) noexcept, void (*Free)(void*, std::size_t) noexcept>
inline constexpr bool kZeroedBlocks<BlockAllocator<T, Allocate, Free>> = true;

template <class T>
using LargeBlockAllocator = BlockAllocator<T, allocate_large, free_large>;
template <class T>
using LastingBlockAllocator = BlockAllocator<T, allocate_lasting, free_lasting>;

// An array that can be large; sized through try_resize like any other. A
// plain resize leaves the new elements uninitialised (zeros in a fresh block,
// whatever an earlier use left in memory the array reuses): try_resize is
// the way to grow one, with the fill it writes where it is needed.
template <class T>
using LargeArray = std::vector<T, LargeBlockAllocator<T>>;
// A large array that lives as long as the run.
template <class T>
using LastingArray = std::vector<T, LastingBlockAllocator<T>>;

// Arrays of the same values are equal whatever their allocators.
template <class T, class A, class B>
  requires(!std::is_same_v<A, B>)
bool operator==(const std::vector<T, A>& a, const std::vector<T, B>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace kel::rt
