// The basic options: the start-up dialogue, its menu, the option-word test,
// the recording of the choice, and the carrying out of one choice.
//
// A dialogue's option state (batch, brief prompts, Stored-input kind, SIF,
// log, temporary log pending, Report, keep temporary log) belongs to its
// caller and is passed to the menu, the choice and the final record.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The dialogue: options implied by the command line, then, unless clonly,
// the menu and the answers typed. idtext goes into the log header.
void KLCBOP(std::string_view idtext, bool clonly, Chars err);

// Writes the top part ("top") or the bottom part ("bot") of the menu.
void KLDBOP(std::string_view title, std::string_view part, i4 batch, i4 brief, std::string_view stikind, i4 sif,
            i4 log, Chars err);

// isopt := 1 when word is one of the ten option codes (exact, lower case).
void KLBOP(std::string_view word, i4& isopt, Chars err);

// Records the end of a choice: batch turns recovery mode off, brief prompts
// are set, and the Report file gets its release and Stored-input lines.
void KLSBOP(i4 batch, i4 brief, Chars err);

// Turns the option code on (sign "+") or off ("-"), opening or closing its
// file; message tells the caller what happened.
void KLPBOP(std::string_view sign, std::string_view code, i4& batch, i4& brief, Chars stikind, i4& sif, i4& log,
            Chars message, std::string_view idtext, i4& pending, i4& report, i4& keep, Chars err);

// For tests: KLPBOP remembers no unit or name from an earlier choice, as the
// process starts.
void reset_option_choices();

}  // namespace kel
