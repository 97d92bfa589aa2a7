// Placing a text at the left, in the centre or at the right of a field of
// fixed width; a text longer than the field is cut to end in "..".
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// POSCH "l", "c" or "r"; the field's length is its width (at least 3). An
// odd spare blank of a centred text goes to the right.
void KLPTCS(std::string_view posch, std::string_view ptext, Chars field, Chars err);

}  // namespace kel
