// Words of a line. The scanner never changes the line: it gives where the
// next word from pos starts and ends (1-based), and the caller moves on with
// pos := end + 1. Blanks and tabs separate words. With usesep, each
// character of seplist found between words is a word of its own and ends an
// unquoted word. With useq, a double quote starts a word that runs to the
// next double quote, both included; an unmatched quote is shown with a
// marker and ends the line's words (not an error). start and end are kept
// when found is 0.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

void KLGNW3(std::string_view line, i4 pos, bool usesep, std::string_view seplist, i4 useq, i4& found, i4& start,
            i4& end, Chars err);
// KLGNW3 with quotes not honoured.
void KLGNW2(std::string_view line, i4 pos, bool usesep, std::string_view seplist, i4& found, i4& start, i4& end,
            Chars err);
// Blank-and-tab separated words only.
void KLGNWL(std::string_view line, i4 pos, i4& found, i4& start, i4& end, Chars err);

}  // namespace kel
