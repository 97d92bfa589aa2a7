// Measuring, comparing and converting blank-padded texts and numbers.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Position of the last non-blank character; 1 for an all-blank text, 0 for length 0.
void QBSLL(std::string_view text, i4& len, Chars err);
// Equal with case ignored; texts of different lengths are never equal.
void ICCHEQ(std::string_view a, std::string_view b, bool& equal, Chars err);
// Equal with case ignored, up to their significant lengths.
void ICCEQ2(std::string_view a, std::string_view b, bool& equal, Chars err);
// Case-swapped copy of a text.
void CHCS(std::string_view text, Chars result, Chars err);
// Case-swapped character.
void CHCS1(std::string_view ch, Chars result, Chars err);
// Case translation, kind "UPPER"/"upper" or "LOWER"/"lower".
void QBTRCS(Chars text, std::string_view kind, Chars err);
void KLISDG(std::string_view ch, bool& answer);
void KLISLT(std::string_view ch, bool& answer);
// Every position of the text := the character.
void INITCH(Chars text, std::string_view ch, Chars err);
// All characters digits: the decimal value.
void KLCHTI(std::string_view text, i4& value, Chars err);
// Significant part all digits: is-number and its value.
void KLCTIP(std::string_view text, bool& isnum, i4& value, Chars err);
// As KLCTIP with an optional leading "-".
void KLCTAI(std::string_view text, bool& isnum, i4& value, Chars err);
// Digits of a non-negative integer, left-justified; count of digits.
void KLPITC(i4 value, Chars text, i4& count, Chars err);
// As KLPITC with "-" before a negative value.
void KLAITC(i4 value, Chars text, i4& count, Chars err);
// Text to real: the nearest 4-byte real, its sign kept (a subnormal, or a
// signed zero for a value too small); a value too large is no number.
void KLCHTR(std::string_view text, bool& isnum, float& value, Chars err);
// Real to text with ndec decimals in a field of the text's length less one.
void RTOCH(float value, i4 ndec, Chars text, Chars err);
// Characters of the text into elements pos+1.. of a 1-character array.
void KLCSCA(std::string_view text, i4 size, std::string_view pname, CharArrayRef array, i4 pos, Chars err);

}  // namespace kel
