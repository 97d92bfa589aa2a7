#include <array>
#include <string>

#include "platform/format.h"
#include "platform/format_write.h"

namespace kel::rt::detail {

namespace {

// Programs of the last few format texts: the same texts are used for every
// value of a file, so a text is parsed once and then found by comparison.
constexpr std::size_t kCacheSlots = 8;

struct CacheSlot {
  std::string text;
  FormatProgram prog;
  bool valid = false;
};

struct Cache {
  std::array<CacheSlot, kCacheSlots> slots;
  std::size_t next_slot = 0;
  std::size_t last_hit = 0;
};

Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

const FormatProgram* cached_format(std::string_view format) {
  auto& [slots, next_slot, last_hit] = cache();
  // The text after the closing parenthesis does not matter, but is part of the
  // key; texts passed at a declared length carry the same blanks every time.
  if (slots[last_hit].valid && slots[last_hit].text == format) return &slots[last_hit].prog;
  for (std::size_t i = 0; i < kCacheSlots; ++i) {
    if (slots[i].valid && slots[i].text == format) {
      last_hit = i;
      return &slots[i].prog;
    }
  }
  CacheSlot& slot = slots[next_slot];
  slot.text.assign(format);
  slot.valid = parse_format(slot.text, slot.prog);
  if (!slot.valid) return nullptr;
  last_hit = next_slot;
  next_slot = (next_slot + 1) % kCacheSlots;
  return &slot.prog;
}

}  // namespace kel::rt::detail

namespace kel::rt {

void forget_cached_formats() { detail::cache() = detail::Cache(); }

}  // namespace kel::rt
