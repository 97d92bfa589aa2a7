// The message formatter: templates with placeholders and escapes, wrapped to
// the width of their destination.
//
// Placeholders: "%t" next text without trailing blanks, "%s" next text at its
// full length, "%i" next integer, "%r" next real (1PG15.8E2, blanks removed).
// Escapes: "\n" end of line, "\f" form feed, "\t" tab, "\b" break column,
// "\\", "\%", and "\x" (nothing; an unused template piece).
// Destinations: "t" terminal, "u" unit (terminal for unit 0), "f" unit,
// "b" terminal and then the unit, each wrapped at its own width.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

void KLTOG(std::string_view dest, i4 unit, std::string_view piece1, std::string_view piece2,
           std::string_view piece3, std::string_view text1, std::string_view text2, std::string_view text3,
           i4 int1, i4 int2, float real1, float real2, Chars err);

// To the terminal, no values.
void KLTO(std::string_view tmpl, Chars err);
// To the terminal, one text and one integer.
void KLTO1(std::string_view tmpl, std::string_view text, i4 n, Chars err);
// To the terminal, two pieces, two texts and two integers.
void KLTO2(std::string_view piece1, std::string_view piece2, std::string_view text1, std::string_view text2,
           i4 int1, i4 int2, Chars err);
// Elements first..first+count-1 of a character array (of n elements), one message each.
void KLTOAC(std::string_view dest, i4 unit, i4 n, CharArrayRef array, i4 first, i4 count, Chars err);

}  // namespace kel
