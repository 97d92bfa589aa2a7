// The "start with" statements: the starting sizes MMNZ and MMNZ1.
#pragma once

#include <span>

#include "platform/fixed_text.h"

namespace kel {

// MMNZ and MMNZ1 from "start with MMNZ = n ;" and "start with MMNZ1 = n ;"
// (both 1 when absent; MMNZ1 never below MMNZ); any other "start with"
// statement is refused.
void QGSNZ(bool newer, i4& mmnz, i4& mmnz1, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<i4> cmst,
           std::span<const i4> cmen, i4 numcm, Chars err);

}  // namespace kel
