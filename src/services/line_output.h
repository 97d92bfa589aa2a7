// Writing finished lines to the terminal (and the log file), or to a unit.
//
// Destination letters: "t" the terminal, "f" the unit, "u" the unit or the
// terminal when the unit is 0, "b" (KLTOW only) the terminal and then the
// unit. Line kinds: "x" one blank column then the line, "a" the line alone.
// Terminal lines go to standard output and/or the log unit as the log mode
// says. Trailing blanks are never written; an all-blank line is one blank.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Writes one line; tests no width and reports nothing. A file that fails to
// take the line ends the run, as the run time does with an unchecked write.
void KLTOWE(std::string_view dest, i4 unit, std::string_view kind, std::string_view line);
// Writes one line for the message formatter, refusing a line wider than its target.
void KLTOW(std::string_view dest, i4 unit, std::string_view kind, std::string_view text, Chars err);
// The line width of a unit from the unit table.
void KLWIDE(i4 unit, i4& width, Chars err);

}  // namespace kel
