// File suffixes of the system's file kinds, by code word.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The 4-character suffix (".log" for "log") of a code word; length is always 4.
void KLSUF(std::string_view code, Chars suffix, i4& length, Chars err);

}  // namespace kel
