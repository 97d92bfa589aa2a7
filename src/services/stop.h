// The end of every run.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

// Ends the run: reports pending arithmetic problems, closes the Stored-input,
// SIF, log and Report files, carries out the delete-file requests, tells the
// user how the run ended, and ends the process with exit status 1 when the
// error text begins with "E", else 0. Never returns.
[[noreturn]] void KLSTOP(Chars err);

}  // namespace kel
