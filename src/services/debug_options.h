// Debug options: numbered switches set by the Command-file statement
// "debug options = ... ;" or at the terminal.
#pragma once

#include <span>

#include "platform/fixed_text.h"

namespace kel {

// Carries out the one "debug options = ... ;" statement of the stored
// Command file, setting switch k for each option k from 1 to limit.
void CMDBOP(i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<i4> cmst, std::span<const i4> cmen, i4 numcm,
            i4 limit, std::span<bool> switches, Chars err);

// Asks at the terminal for the debug options, clearing switches 1 to limit first.
void KLDBSL(i4 limit, std::span<bool> switches, Chars err);

}  // namespace kel
