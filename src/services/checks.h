// Consistency checks named by check codes such as "E 1 110".
//
// A failed check prints both values and turns its check code into the error
// text (DCDEV), so the text names the exact test that failed. All are called
// with a blank error text; a check that passes writes nothing.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// a == b
void TSTEQI(i4 a, i4 b, std::string_view code, Chars err);
// a <= b
void TSTLEI(i4 a, i4 b, std::string_view code, Chars err);
// a == b, texts of possibly different lengths (a length mismatch is a warning)
void TSTEQC(std::string_view a, std::string_view b, std::string_view code, Chars err);
// The error text for a check code: "E 1 110" gives "E--TYPE: 1  POSITION: 110".
void DCDEV(std::string_view code, Chars text);

}  // namespace kel
