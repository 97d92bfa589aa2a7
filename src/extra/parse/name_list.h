// The element names of one set as the SET parser holds them: in their order,
// with a lookup that ignores letter case and trailing blanks. The lookup is
// a table of positions (open addressing) and, per name, the next position
// of an equal name, so that a name costs its 12 characters and at most 20
// bytes more, and the room for a list is taken in one allocation per array.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/fixed_text.h"

namespace kel::set_parse {

inline constexpr i4 kElementLength = 12;
using ElementName = Text<kElementLength>;

class NameList {
 public:
  void clear();
  // Room for n names in all: 0, or the status of the allocation that
  // failed (the list is then as it was).
  i4 reserve(std::size_t n);
  // Appends name (cut to 12 characters).
  void add(std::string_view name);
  // Position (from 1) of the first name equal to name; 0 if none.
  i4 find(std::string_view name) const;
  // Position of the next name after position p equal to name p; 0 if none.
  i4 next(i4 p) const;
  i4 size() const { return static_cast<i4>(names_.size()); }
  std::string_view at(i4 k) const { return names_[static_cast<std::size_t>(k - 1)].view(); }

 private:
  // The slot of name: the one that holds an equal name, else the empty one
  // where it would go.
  std::size_t slot(const std::vector<i4>& slots, std::string_view name) const;
  // Enters the names held into an empty table.
  void fill(std::vector<i4>& slots) const;
  static std::size_t slots_for(std::size_t n);

  std::vector<ElementName> names_;
  // Equal names form a ring of positions in their order, which the table
  // enters by its last: the first follows the last.
  std::vector<i4> ring_;
  std::vector<i4> slots_;  // the last position of each name; 0 an empty slot
};

}  // namespace kel::set_parse
