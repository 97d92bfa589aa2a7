// Closing files, keeping or deleting them.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Rewinds and closes a sequential file; status "keep" or "delete".
void CLSEQ(i4 lunit, std::string_view status, Chars err);
// Closes the file on lunit; status "keep" or "delete" (lower case).
void CLFILE(i4 lunit, std::string_view status, Chars err);

}  // namespace kel
