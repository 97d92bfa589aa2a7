// Arrays of strings on text data files: the strings form of the "how much
// data" line, then one string a line.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Longest string TXWCAR writes.
inline constexpr i4 kLongestString = 2048;

// Writes strings FIRST to FIRST + N - 1 of STRINGS (NENT entries) at length
// L to UNIT (0: the terminal), behind " N strings length L ;" or, with
// HEADFL, the header form with HEADER and LNAME.
void TXWCAR(i4 unit, CharArrayRef strings, i4 nent, i4 first, i4 n, i4 l, bool headfl, std::string_view header,
            std::string_view lname, Chars err);

}  // namespace kel
