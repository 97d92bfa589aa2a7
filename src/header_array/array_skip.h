// Passing over runs of data records (each opening with its records still to
// come) without keeping them.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Skips nruns runs of records that open with their count.
void SKAR(i4 unit, i4 nruns, Chars err);
// Skips nruns runs of records that open with blanks and then their count,
// checking both; work has the length of blanks.
void SKARB(i4 unit, i4 nruns, std::string_view blanks, Chars work, Chars err);
// Reads the first value of the next array's first data record and skips the
// rest of the array.
void RHMD1(i4 unit, bool with_blanks, i4& value, Chars err);
// POSFIL for header, then RHMD1 with leading blanks.
void RHMD1H(i4 unit, std::string_view header, i4& value, Chars err);

}  // namespace kel
