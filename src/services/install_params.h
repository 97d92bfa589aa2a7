// Installation parameters looked up by key ("tab", "ff", "mxrecl", ...).
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Integer parameter; unknown key: "E-Unexpected key".
void KLBNF1(std::string_view key, i4& ival, Chars err);
// Text parameter: value (blank-padded or cut) and its length in the table.
void KLBNFC(std::string_view key, Chars value, i4& nchar, Chars err);

}  // namespace kel
