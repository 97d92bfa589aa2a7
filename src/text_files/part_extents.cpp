/*
 * Writes the extents of a part of an array as text such as (1-3, 2, %1) into a caller's buffer
 * whose positions run from 1. The helpers put and digits share the running position next; each
 * reports a traced error when the buffer is too short, so the loop returns at the first failure
 * and NCHAR is set only on success.
 */
#include "text_files/part_extents.h"

#include <cstdint>
#include <limits>

#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

namespace {

constexpr std::string_view kName = "KLCPSZ";

void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
}

}  // namespace

void KLCPSZ(i4 acdim, std::span<const i4> st, std::span<const i4> n, Chars text, i4& nchar, Chars err) {
  if (acdim < 1) return internal_error("E-Expected ACDIM at least 1", err);
  if (static_cast<std::size_t>(acdim) > st.size() || static_cast<std::size_t>(acdim) > n.size())
    return internal_error("E-Unexpected ACDIM", err);
  const auto size = static_cast<i4>(text.size());
  text = "(";
  // Position 1 holds "(", so writing starts at position 2.
  i4 next = 2;
  i4 placeholders = 0;
  // Puts one character at the next position.
  auto put = [&](char c) {
    if (next > size) {
      err = "E-CHAR not long enough";
      PERETM(kName, err);
      return false;
    }
    text.at(static_cast<std::size_t>(next++)) = c;
    return true;
  };
  // Puts a number's digits at the next position.
  auto digits = [&](i4 value) {
    i4 count = 0;
    KLPITC(value, text.sub(static_cast<std::size_t>(next), text.size()), count, err);
    if (err.is_error()) {
      PERET(kName);
      return false;
    }
    next += count;
    return true;
  };
  for (i4 k = 1; k <= acdim; ++k) {
    const i4 start = st[static_cast<std::size_t>(k - 1)];
    const i4 count = n[static_cast<std::size_t>(k - 1)];
    if (start < 0) {
      // Open dimensions are numbered in their order of appearance: starts {1, -1, 4, -1} give %1
      // and %2.
      if (!put('%') || !digits(++placeholders)) return;
    } else if (count < 0) {
      return internal_error("E-Unexpected N value", err);
    } else if (count == 0) {
      if (!digits(0)) return;
    } else if (count == 1) {
      if (!digits(start)) return;
    } else {
      // The last position is found in 64 bits so a start near the i4 limit cannot overflow; a
      // result beyond that limit is refused.
      const std::int64_t last = std::int64_t{start} + count - 1;
      if (last > std::numeric_limits<i4>::max()) return internal_error("E-Unexpected N value", err);
      if (!digits(start) || !put('-') || !digits(static_cast<i4>(last))) return;
    }
    if (k < acdim) {
      if (!put(',') || !put(' ')) return;
    } else if (!put(')')) {
      return;
    }
  }
  // With starts {1, 2, -1} and counts {3, 1, any} the text is "(1-3, 2, %1)" and NCHAR is 12, the
  // position of ")".
  nchar = next - 1;
}

}  // namespace kel
