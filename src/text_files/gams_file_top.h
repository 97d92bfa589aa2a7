// The head lines of a new file of GAMS form, which make "!" begin a comment
// there as in the system's own text files.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Action "top" writes the nine head lines to the unit; any other action is
// the internal error "E-Unexpected ACTION".
void TXTBGF(std::string_view action, i4 unit, Chars err);

}  // namespace kel
