// The counts of range-check warnings (initial, updated and extrapolated
// values, in QGRCW1) and of failed assertions (QGAS2): set to zero before
// the passes and summed up at the end of the run.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

// Counts 0, limits 5, for the three range checks and the assertions.
void QGIRWA(Chars err);

// The end-of-run summary of the range-check and assertion warnings; nothing
// when there were none.
void QGERWA(Chars err);

}  // namespace kel
