// Size texts of arrays ("3x4"), the comparison of expected and found sizes,
// and the one-line report of an array read or written.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Size text of up to seven sizes joined by "x". lastd < 0 asks for the number
// of sizes to show (up to the last that is 0 or above 1); it returns the
// number used (1 when none).
void KLCXSZ(i4& lastd, i4 d1, i4 d2, i4 d3, i4 d4, i4 d5, i4 d6, i4 d7, Chars text, i4& ltext, Chars err);

// Compares seven expected sizes with the first ndim found sizes: exact when
// they agree dimension by dimension, agree when they agree apart from sizes of
// 1. A disagreement is reported, not an error.
void KLCHMD(std::span<const i4> expdim, i4 ndim, std::span<const i4> fnddim, bool& agree, bool& exact, Chars err);

// Writes "(Read real array, size 3x4, header 'ABCD'.)" and the like unless
// the Header Array echo is off. act "r"/"w", type "r"/"i".
void RPRWHS(std::string_view act, std::string_view type, i4 ndim, std::span<const i4> dims, bool withhd,
            std::string_view header, i4 maxlen, Chars err);

}  // namespace kel
