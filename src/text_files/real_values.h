// Reading the values of a real array from text: from a text data file once
// its "how much data" line is accepted, or typed at the terminal (or read
// from the Stored-input file), with repeat counts, commas and comments, a
// "?" under a faulty word, and the run asked for again at the terminal.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Parses one word: a real, or a repeat count, "*" and a real. OK false with
// MESSAGE and the fault's position POS in the word.
void KLCTMR(std::string_view word, bool& ok, i4& count, float& value, Chars message, i4& pos, Chars err);

// Reads COUNT values into V(FIRST), V(FIRST + STRIDE), ... (V of NV entries)
// from UNIT (0: the terminal) in STYLE "kl" (lines of words; the values must
// end with a line) or "ft" (one free-form read, files only). DONE is false
// when a file gave no usable values (told on the terminal).
void KLINRA(i4 unit, std::string_view style, i4 nv, std::span<float> v, i4 first, i4 count, i4 stride, bool& done,
            Chars err);

// Reads the values of an array of used sizes S (NDIM of them) into V from
// position P on, matrix by matrix, in the order DFTOPT ("row", "col", or
// "sso": each row one free-form read); at the terminal every row or column
// is asked for. DONE is false when the reading was given up.
void R7RVTX(i4 unit, std::string_view dftopt, const std::array<i4, 7>& s, i4 ndim, std::span<float> v, i4 nv, i4 p,
            bool& done, Chars err);

}  // namespace kel
