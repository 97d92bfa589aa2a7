// The extents of a part of an array as a short text such as (1-3, 2, 5): per
// dimension a position, a range, or a placeholder "%1", "%2" ... for a
// dimension left open (a negative start).
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes the extents of dimensions 1 to ACDIM, from their starts ST and
// counts N, into TEXT; NCHAR is the position of its ")".
void KLCPSZ(i4 acdim, std::span<const i4> st, std::span<const i4> n, Chars text, i4& nchar, Chars err);

}  // namespace kel
