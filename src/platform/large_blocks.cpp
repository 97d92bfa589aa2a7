#include "platform/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>

namespace kel::rt {

namespace {

constexpr std::size_t kHugePage = std::size_t{1} << 21;

// The sanitizers check bounds only on blocks of the ordinary allocator.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFromSystem = false;
#else
constexpr bool kFromSystem = true;
#endif

bool from_system(std::size_t bytes) { return kFromSystem && bytes >= kHugePage; }

std::size_t rounded(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

}  // namespace

void* allocate_large(std::size_t bytes) noexcept {
  if (!from_system(bytes)) return ::operator new(bytes, std::nothrow);
  const std::size_t size = rounded(bytes);
  if (size < bytes || size + kHugePage < size) return nullptr;
  // Map one huge page more than needed and cut the block to a 2 MiB boundary.
  void* map = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(map);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  if (aligned > start) ::munmap(map, aligned - start);
  const std::uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // a refusal leaves ordinary pages
#endif
  return reinterpret_cast<void*>(aligned);
}

void free_large(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (!from_system(bytes)) {
    ::operator delete(p);
    return;
  }
  ::munmap(p, rounded(bytes));
}

}  // namespace kel::rt
