#include "platform/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/sanitizer.h"

namespace kel::rt {

namespace {

constexpr std::size_t kHugePage = std::size_t{1} << 21;

// The sanitizers check bounds only on blocks of the ordinary allocator.
#if KEL_ADDRESS_CHECKED
constexpr bool kFromSystem = false;
#else
constexpr bool kFromSystem = true;
#endif

bool from_system(std::size_t bytes) { return kFromSystem && bytes >= kHugePage; }

// bytes rounded up to a multiple of step (a power of 2); 0 when that overflows.
std::size_t rounded(std::size_t bytes, std::size_t step = kHugePage) {
  if (bytes > std::numeric_limits<std::size_t>::max() - (step - 1)) return 0;
  return (bytes + step - 1) & ~(step - 1);
}

void ask_for_huge_pages([[maybe_unused]] void* p, [[maybe_unused]] std::size_t size) {
#ifdef MADV_HUGEPAGE
  ::madvise(p, size, MADV_HUGEPAGE);  // a refusal leaves ordinary pages
#endif
}

// size bytes (a multiple of 2 MiB) at a 2 MiB boundary, huge pages asked for.
void* map_aligned(std::size_t size) {
  if (size == 0 || size + kHugePage < size) return nullptr;
  // Map one huge page more than needed and cut the block to a 2 MiB boundary.
  void* map = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(map);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  if (aligned > start) ::munmap(map, aligned - start);
  const std::uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  ask_for_huge_pages(reinterpret_cast<void*>(aligned), size);
  return reinterpret_cast<void*>(aligned);
}

// Maps size bytes exactly at want, or nothing.
bool map_at(std::uintptr_t want, std::size_t size) {
#ifdef MAP_FIXED_NOREPLACE
  void* p = ::mmap(reinterpret_cast<void*>(want), size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (p == MAP_FAILED) return false;
  if (reinterpret_cast<std::uintptr_t>(p) != want) {  // a kernel that took the address as a hint
    ::munmap(p, size);
    return false;
  }
  ask_for_huge_pages(p, size);
  return true;
#else
  (void)want;
  (void)size;
  return false;
#endif
}

// A stretch of memory that lasting blocks are packed into, one below the
// other (the system hands out addresses from the top down, so a stretch can
// grow at its low end while the addresses there are free).
struct Stretch {
  std::uintptr_t low = 0;   // the mapping [low, high), 2 MiB-aligned
  std::uintptr_t high = 0;
  std::uintptr_t given = 0;  // blocks occupy [given, high)
  std::size_t live = 0;      // blocks not yet freed
};

std::vector<Stretch>& stretches() {
  static std::vector<Stretch> all;
  return all;
}

// Blocks start at cache-line boundaries.
constexpr std::size_t kBlockAlign = 64;

// A small block from the ordinary allocator, cleared like the system's.
void* allocate_small(std::size_t bytes) noexcept { return std::calloc(bytes == 0 ? 1 : bytes, 1); }

}  // namespace

void* allocate_large(std::size_t bytes) noexcept {
  if (!from_system(bytes)) return allocate_small(bytes);
  return map_aligned(rounded(bytes));
}

void free_large(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (!from_system(bytes)) {
    std::free(p);
    return;
  }
  ::munmap(p, rounded(bytes));
}

void* allocate_lasting(std::size_t bytes) noexcept {
  if (!from_system(bytes)) return allocate_small(bytes);
  const std::size_t size = rounded(bytes, kBlockAlign);
  if (size == 0) return nullptr;
  std::vector<Stretch>& all = stretches();
  try {
    all.reserve(all.size() + 1);  // so that nothing below can fail after memory is mapped
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!all.empty()) {
    Stretch& last = all.back();
    if (last.given - last.low < size) {
      const std::size_t more = rounded(size - (last.given - last.low));
      if (more != 0 && more < last.low && map_at(last.low - more, more)) last.low -= more;
    }
    if (last.given - last.low >= size) {
      last.given -= size;
      ++last.live;
      return reinterpret_cast<void*>(last.given);
    }
  }
  const std::size_t mapped = rounded(size);
  void* p = mapped == 0 ? nullptr : map_aligned(mapped);
  if (p == nullptr) return nullptr;
  const auto low = reinterpret_cast<std::uintptr_t>(p);
  all.push_back(Stretch{low, low + mapped, low + mapped - size, 1});
  return reinterpret_cast<void*>(all.back().given);
}

void free_lasting(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (!from_system(bytes)) {
    std::free(p);
    return;
  }
  std::vector<Stretch>& all = stretches();
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  for (std::size_t i = 0; i < all.size(); ++i) {
    Stretch& s = all[i];
    if (at < s.given || at >= s.high) continue;
    if (--s.live == 0) {
      ::munmap(reinterpret_cast<void*>(s.low), s.high - s.low);
      all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
}

}  // namespace kel::rt
