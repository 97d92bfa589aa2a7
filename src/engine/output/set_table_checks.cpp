/*
 * Bounds checks behind SetTablesView, and the writers' report of a bad request.
 */
#include "engine/output/set_table_checks.h"

#include <algorithm>
#include <cstdint>

#include "engine/auxiliary/auxiliary_damage.h"
#include "services/error_trace.h"

namespace kel {

bool SetTablesView::has_set(i4 set) const {
  // A set number must index every table, so the shortest of the four bounds it, besides MMNST.
  const std::size_t held = std::min({SSZ.size(), ELAD.size(), STNM.count(), STELST.count()});
  return set >= 1 && set <= MMNST && static_cast<std::size_t>(set) <= held;
}

bool SetTablesView::names_in_bounds(i4 set) const {
  // 64-bit arithmetic keeps first + n - 1 from overflowing; e.g. first 5 and n 3 need room 7.
  const std::int64_t n = size(set);
  if (n <= 0) return true;
  const std::int64_t first = this->first(set);
  const std::int64_t room = std::min<std::int64_t>(MMEL, static_cast<std::int64_t>(STEL.count()));
  return first >= 1 && first + n - 1 <= room;
}

void output_internal_error(std::string_view routine, std::string_view text, Chars err) {
  fault_in_statement(routine, text, err);
}

}  // namespace kel
