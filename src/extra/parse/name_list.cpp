/*
 * Keeps the element names in a vector, with an open-addressing table of positions whose size is a
 * power of two and a ring linking the positions of equal names. add updates the table and the ring
 * together; find reads the last position from the table and steps once round the ring to the
 * first; next walks the ring until it wraps.
 */
#include "extra/parse/name_list.h"

#include <algorithm>
#include <cstdint>

#include "platform/memory.h"

namespace kel::set_parse {

namespace {

// FNV-1a of the name's upper-case form up to its last non-blank.
std::uint64_t hash_of(std::string_view name) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : trimmed(name)) {
    h ^= static_cast<unsigned char>(to_upper(c));
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

void NameList::clear() {
  names_.clear();
  ring_.clear();
  std::fill(slots_.begin(), slots_.end(), 0);
}

// At least twice the names, so that a search meets an empty slot soon.
std::size_t NameList::slots_for(std::size_t n) {
  // A power of two, so that slot can wrap with a mask; for example, n 20 gives 16, then 32, then
  // 64.
  std::size_t s = 16;
  while (s < 2 * n) s *= 2;
  return s;
}

std::size_t NameList::slot(const std::vector<i4>& slots, std::string_view name) const {
  const std::size_t mask = slots.size() - 1;
  // Linear probing ends because the table always holds at least twice as many slots as names, so
  // an empty slot exists.
  for (std::size_t s = hash_of(name) & mask;; s = (s + 1) & mask) {
    const i4 p = slots[s];
    if (p == 0 || text_eq_any_case(at(p), name)) return s;
  }
}

void NameList::fill(std::vector<i4>& slots) const {
  for (i4 p = 1; p <= size(); ++p) slots[slot(slots, at(p))] = p;
}

i4 NameList::reserve(std::size_t n) {
  if (n <= names_.capacity() && n <= ring_.capacity() && slots_for(n) <= slots_.size()) return 0;
  // The new table is built aside and swapped in only after all three allocations succeed, so a
  // failure leaves the table and the names as they were.
  std::vector<i4> slots;
  i4 st = rt::try_resize(slots, std::max(slots_for(n), slots_.size()), 0);
  if (st == 0) st = rt::try_reserve(names_, n);
  if (st == 0) st = rt::try_reserve(ring_, n);
  if (st != 0) return st;
  fill(slots);
  slots_.swap(slots);
  return 0;
}

void NameList::add(std::string_view name) {
  if (slots_for(names_.size() + 1) > slots_.size()) {
    // Grows to room for about twice the names, so rebuilding with fill is rare.
    std::vector<i4> slots(slots_for(2 * names_.size() + 1), 0);
    fill(slots);
    slots_.swap(slots);
  }
  names_.emplace_back(name);
  const i4 p = size();
  // last refers into slots_, which is not resized below; it holds the last equal name's position,
  // or 0 for a new name.
  i4& last = slots_[slot(slots_, at(p))];
  if (last == 0) {
    // A new name forms a ring of itself; otherwise p takes the old last's successor (the first),
    // and the old last now points at p. For example, after A at 1 and a at 3, ring(1) is 3 and
    // ring(3) is 1.
    ring_.push_back(p);
  } else {
    ring_.push_back(ring_[static_cast<std::size_t>(last - 1)]);
    ring_[static_cast<std::size_t>(last - 1)] = p;
  }
  last = p;
}

i4 NameList::find(std::string_view name) const {
  if (slots_.empty()) return 0;
  const i4 last = slots_[slot(slots_, name)];
  // The ring step after the last position leads to the first.
  return last == 0 ? 0 : ring_[static_cast<std::size_t>(last - 1)];
}

i4 NameList::next(i4 p) const {
  const i4 q = ring_[static_cast<std::size_t>(p - 1)];
  // The step from the last position wraps back to a smaller one, which ends the walk with 0.
  return q > p ? q : 0;
}

}  // namespace kel::set_parse
