// Whether the Command file holds the closure and shock statements of a
// simulation. The statement store is left exactly as it was found.
#pragma once

#include <span>

#include "platform/fixed_text.h"

namespace kel {

void QGCLOS(bool& closure, bool& shocks, bool& levels_shocks, i4 mmcmch, std::span<const char> cmch, i4 mmcm,
            std::span<i4> cmst, std::span<const i4> cmen, i4 numcm, Chars err);

}  // namespace kel
