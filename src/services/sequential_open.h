// Opening a sequential file and proving that the open took.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Reason of the last failed open: 0 none in particular; 1 an old file opened
// but not usable; 2 the old version of a new file not deleted; 3 a new file
// cannot be written; 21/22 the old file is in the Fujitsu/Lahey record form.
// status: the system's status of the last open that failed with one, else 0.
struct OseqBlock {
  i4 reason = 0;
  i4 status = 0;
  void reset() { *this = OseqBlock(); }
};
extern OseqBlock OSEQ;

// status "old", "new", "wro" or "nwk"; form "formatted" or "unformatted"
// (case ignored, exact length). acrec: the record length in force. quiet:
// no status lines on failure.
void OPSEQ2(i4 lunit, std::string_view name, std::string_view status, std::string_view form, i4 recl,
            i4& acrec, bool& opened, bool quiet, Chars err);
// OPSEQ2 with failures reported.
void OPSEQ(i4 lunit, std::string_view name, std::string_view status, std::string_view form, i4 recl,
           i4& acrec, bool& opened, Chars err);

}  // namespace kel
