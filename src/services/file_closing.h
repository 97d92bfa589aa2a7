// Closing files, keeping or deleting them.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes out what the unit still holds before it is rewound, read back or
// closed. A failure, when err holds no error yet, gets the write-error
// report (KLWERR: "Is the disk full?", "E-WRITE ERROR") and the trace line
// of caller; false then. Entered with an error, it keeps quiet.
bool flush_written(i4 lunit, std::string_view caller, Chars err);
// Rewinds and closes a sequential file; status "keep" or "delete".
void CLSEQ(i4 lunit, std::string_view status, Chars err);
// Closes the file on lunit; status "keep" or "delete" (lower case).
void CLFILE(i4 lunit, std::string_view status, Chars err);

}  // namespace kel
