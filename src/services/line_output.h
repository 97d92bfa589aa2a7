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

// Writes one line; tests no width and has no error text. When standard
// output fails to take the line while no log file takes the terminal's
// lines, the report of a failed terminal write is written at once (on
// standard error too) and the next formatted line (KLTOW) fails with
// "E-WRITE ERROR in KLTOW", so that the run takes its error exit; while a
// log file takes them, the run ends, as the run time does with an unchecked
// write. A failure of standard output reported already ends nothing. When
// another file fails, the write-error report is written at once and the
// next formatted line fails with "E-WRITE ERROR". A failing log file is
// given up: terminal lines then reach the terminal only.
void KLTOWE(std::string_view dest, i4 unit, std::string_view kind, std::string_view line);
// KLTOWE to a unit with the status of the write, for a caller that handles
// a failure itself.
i4 write_unit_line(i4 unit, std::string_view kind, std::string_view line);
// Writes one line for the message formatter, refusing a line wider than its target.
// Once standard output has failed while no log file takes the terminal's
// lines, every terminal line of KLTOWE and KLTOW goes to standard error too,
// so that the failure report and the lines after it have a reader.
void KLTOW(std::string_view dest, i4 unit, std::string_view kind, std::string_view text, Chars err);
// Writes out to standard output the terminal lines it holds, for lines that
// must not be lost unseen (the values a write statement sends to the
// terminal). A failure gets KLTOW's report of a failed terminal write and
// "E-WRITE ERROR in KLTOW"; nothing is tested while terminal lines go to the
// log file only, nor once standard output's failure has been reported.
void terminal_lines_out(Chars err);
// Writes out the stop's last terminal lines, after its verdict, when no log
// file took the terminal's lines. False when standard output does not take
// them (one line on standard error then says so) or has failed before (its
// report given then).
bool last_terminal_lines_out();
// Writes out what standard output and the log file hold, before a step that
// can go on for long without a line (a pass, a data file read or written),
// so that a reader of either sees the lines of the steps done. Between such
// steps a terminal line writes them out when a second has passed since they
// last were; standard output on a terminal shows each line at once. A
// failure met there waits for the file's next flush, and is reported there
// as it would have been without the earlier write-out.
void show_progress();
// Whether standard output has failed and its failure has been reported.
bool standard_output_failed();
// Forgets a failed write of KLTOWE not yet passed up and a failed standard
// output (a new run starts).
void forget_unreported_write_failure();
// The line width of a unit from the unit table.
void KLWIDE(i4 unit, i4& width, Chars err);

}  // namespace kel
