// Places of the subset maps in the subset-map store while extra statements
// are translated: a new subset's map follows the one before it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/fixed_text.h"

namespace kel {

// SSMPST(ss + 1) = SSMPST(ss) + SZUB(SSLTSN(ss)): the map of subset ss takes
// as many places as its smaller set can have elements. The caller has
// checked that ss + 1 is within SSMPST and that the smaller set is known.
inline void next_map_start(std::span<i4> ssmpst, std::span<const i4> ssltsn, std::span<const i4> szub, i4 ss) {
  const auto at = [](i4 i) { return static_cast<std::size_t>(i - 1); };
  const std::int64_t end = std::int64_t{ssmpst[at(ss)]} + szub[at(ssltsn[at(ss)])];
  ssmpst[at(ss + 1)] = static_cast<i4>(std::min<std::int64_t>(end, std::numeric_limits<i4>::max()));
}

}  // namespace kel
