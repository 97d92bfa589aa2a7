// Copying one array of any type from one Header Array file to another.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Copies the array at HEADER (found without regard to case) from the file on
// UNITRD to the new file on UNITWR, with its long name and, for "RE", its
// sets and element names.
void KLTRHD(std::string_view header, i4 unitrd, i4 unitwr, Chars err);

}  // namespace kel
