// Moving within sequential files.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

void KLREW(i4 lunit, Chars err);
// Steps back over n records.
void KLBSP(i4 lunit, i4 n, Chars err);
// Positions a sequential file after its last record, so that the next write
// appends; ftype "header", "formatted" or "unformatted" (case ignored).
void ENDSEQ(i4 lunit, std::string_view ftype, bool& done, Chars err);
// Writes an end-of-file record.
void KLWNDF(i4 lunit, Chars err);

}  // namespace kel
