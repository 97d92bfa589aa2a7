// The temporary log, the log file and the Report file's file-name lines,
// and the replacement of "<cmf>" in names given in the Command file.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Opens the temporary log (klxx1.log or the next free name) and writes the
// log header into it; the log mode becomes "b" on its unit.
void KLTLOG(std::string_view idtext, Chars err);

// The header that begins every log file, naming the program by idtext.
void write_log_header(i4 unit, std::string_view idtext, Chars err);

// Copies the temporary log up to its end marker into the log file open on
// newunit and deletes the temporary log.
void KLPLOG(i4 newunit, Chars err);

// Ends a pending temporary log: deleted and log off, or kept as the log when
// keep is 1; pending becomes 0. Then writes the Report file's log line.
void KLTLG(i4& pending, i4 keep, Chars err);

// Whether the log file named on the command line could not be opened, or
// was given back: set where that happens, cleared when a run opens its
// temporary log.
bool& log_file_not_opened();

// For a log-only run ("-los") whose log file could not be opened, which has
// no other reader, at the end of the run: one line on standard error that
// names kept_log, the file that holds the run's report (the temporary log
// kept in the log file's place), or, when none was kept (kept_log empty),
// gives the error text. Nothing for any other run.
void tell_where_the_report_is(std::string_view kept_log, std::string_view err);

// When a Report file is written: the line key, " = " and the name of the
// file open on unit.
void KLFNRP(std::string_view key, i4 unit, Chars err);

// When a Report file is written and a log is kept: the "Log file" line.
void KLLFRP(Chars err);

// Replaces every "<key>" (case ignored) in str by repl; enclosing quotes are
// removed from str first. repok 0 refuses a replacement.
void KLREPS(std::string_view key, i4 repok, std::string_view repl, Chars str, Chars err);

}  // namespace kel
