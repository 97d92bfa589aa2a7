/*
 * Writes the trace lines and stock messages shown when a routine fails. PERET and PERETM each add
 * a "(ERROR RETURN FROM ROUTINE: name)" line as an error unwinds, and PERETM also echoes the error
 * text. KLPGER prints the internal-error notice and counts it. The I/O reporters print through a
 * local text, so a failed message cannot alter err, and then set err themselves. The memory
 * reporters and the parameter checks print through err and stop at the first failure.
 */
#include "services/error_trace.h"

#include "platform/input_files.h"
#include "platform/status.h"
#include "services/line_output.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// Every trace line must fit in 79 characters.
constexpr std::size_t kTraceWidth = 79;
constexpr std::string_view kReturnFrom = "(ERROR RETURN FROM ROUTINE: ";

void terminal_line(std::string_view line) { KLTOWE("t", 0, "x", line); }

// The lines of KLTIOS for the text of a status.
void status_lines(std::string_view text) {
  Text<256> message(text);
  if (message.blank()) return;
  terminal_line(" ");
  terminal_line("%% Lahey error message is:");
  terminal_line(trimmed(message.view()));
  terminal_line(" ");
}

// Builds "(ERROR RETURN FROM ROUTINE: " name ")"; false when it does not fit the trace line.
bool return_line(std::string_view name, Text<kTraceWidth>& line) {
  // The 28-character prefix, the name and ")" must fit, so a name of at most 50 characters is
  // accepted.
  if (kReturnFrom.size() + name.size() + 1 > kTraceWidth) return false;
  std::string buf;
  buf.reserve(kTraceWidth);
  buf.append(kReturnFrom).append(name).append(")");
  line = buf;
  return true;
}

}  // namespace

void PERET(std::string_view name) {
  Text<kTraceWidth> line;
  if (!return_line(name, line)) {
    terminal_line(" **ERROR during internal write in PERET.");
    return;
  }
  terminal_line(line);
}

void PERETM(std::string_view name, std::string_view err) {
  Text<kTraceWidth> line;
  if (!return_line(name, line)) {
    terminal_line(" **ERROR during internal write in PERETM.");
    return;
  }
  terminal_line(" ");
  terminal_line(line);
  // The error text up to its last non-blank character (its first, when all blank).
  std::size_t n = len_trim(err);
  // An all-blank text still shows one character, so "   " is written as "( )".
  if (n == 0 && !err.empty()) n = 1;
  // Both parentheses count toward the width, so at most 77 characters of text fit.
  if (n + 2 > kTraceWidth) {
    terminal_line(" **ERROR during internal write in PERETM.");
    return;
  }
  std::string buf;
  buf.reserve(kTraceWidth);
  buf.append("(").append(err.substr(0, n)).append(")");
  terminal_line(buf);
}

namespace {

long notices_given = 0;

}  // namespace

long internal_notices_given() { return notices_given; }

void KLPGER(i4 unit, std::string_view /*err*/) {
  // The count is what internal_notices_given returns.
  ++notices_given;
  static constexpr std::string_view kPercents = "  %%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%";
  static constexpr std::string_view kNotice[] = {
      " ",
      kPercents,
      "  A fatal error has occurred while running this program.",
      " This is probably the result of an internal program error.",
      " Please notify the suppliers of the code",
      " as soon as possible, saying what you were doing when it happened.",
      " To do this, please send email to either address",
      "     keldrovan-support@example.org",
      "     keldrovan-help@example.org",
      " Please keep a copy of all relevant files EXACTLY as they",
      "  are now in case they are needed to reproduce the error.",
      "  (Ideally ZIP them into a single ZIP file now.)",
      kPercents,
      " ",
  };
  // Every line goes to the given unit with destination "u"; err is neither read nor changed.
  for (std::string_view line : kNotice) KLTOWE("u", unit, "x", line);
}

void KLTIOS(i4 iostat) { status_lines(rt::status_text(iostat)); }

void report_open_status(std::string_view name, i4 iostat) { status_lines(rt::open_status_text(iostat, name)); }

void KLRERR(i4 unit, i4 iostat, Chars err) {
  Text<70> own;  // a failure of the message must not change the caller's text
  KLTO2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ",
        unit, iostat, own);
  KLTUN(unit);
  KLTIOS(iostat);
  err = "E-Read error";
}

void KLEOFE(i4 unit, Chars err) {
  Text<70> own;
  KLTO2("\\n  **STOP since end of file reached during", "\\n    a read statement from unit number %i.", " ",
        " ", unit, 0, own);
  err = "E--END OF FILE DURING READ";
}

void KLWERR(i4 unit, i4 iostat, Chars err) {
  // KLSWER(true) is called before any message is written.
  KLSWER(true);
  Text<70> own;
  KLTO2("\\n  ** ERROR during write to unit number %i.", "\\n     (IOSTAT value is %i.) \\n%s\\n",
        " Is the disk full?", " ", unit, iostat, own);
  KLTUN(unit);
  KLTIOS(iostat);
  err = "E-WRITE ERROR";
}

void KLIWER(i4 iostat, Chars err) {
  Text<70> own;
  KLTO2("\\n  ** ERROR during internal write.", "\\n     (IOSTAT value is %i.)", " ", " ", iostat, 0, own);
  KLTIOS(iostat);
  err = "E-Internal write error";
}

namespace {

// The memory reporters write through the caller's own text and give up at
// the first failure of the message, leaving that failure in the text.
void memory_report(std::string_view name, std::string_view first_line, i4 status, std::string_view text,
                   Chars err) {
  KLTO2(first_line, " (IOSTAT value is %i.)", " ", " ", status, 0, err);
  if (err.is_error()) {
    PERET(name);
    return;
  }
  KLTIOS(status);
  err = text;
}

}  // namespace

void KLAERR(i4 status, Chars err) {
  memory_report("KLAERR", "\\n \\%\\% Unable to allocate sufficient memory.", status, "E-Insufficient memory", err);
}

void KLDERR(i4 status, Chars err) {
  memory_report("KLDERR", "\\n \\%\\% Error deallocating memory.", status, "E-Deallocation error", err);
}

void KLEFER(i4 unit, i4 iostat, Chars err) {
  Text<70> own;
  KLTO2("\\n  **STOP since error putting ENDFILE record on %s %i.", "\\n     (IOSTAT value is %i.)", "unit number",
        " ", unit, iostat, own);
  KLTIOS(iostat);
  // Unlike the other I/O reporters, KLEFER keeps an error already in err.
  if (!err.is_error()) err = "E-ENDFILE error";
}

namespace {

void parameter_problem(i4 needed, i4 current, std::string_view name, bool notice, Chars err) {
  // Nothing is done when current already suffices, for example needed 100 and current 120.
  if (needed <= current) return;
  KLTO2("\\n (Parameter problem with '%t'.)", "\\n (Current value is %i but should be at least %i.)\\n", name, " ",
        current, needed, err);
  if (err.is_error()) {
    PERET("INCPAR");
    return;
  }
  err = "E-Parameter value problem";
  // INCPAR passes notice true; room_for_input reports the same shortage without the internal-error
  // notice.
  if (notice) KLPGER(0, err);
  PERETM("INCPAR", err);
}

}  // namespace

void INCPAR(i4 needed, i4 current, std::string_view name, Chars err) {
  parameter_problem(needed, current, name, true, err);
}

void room_for_input(i4 needed, i4 current, std::string_view name, Chars err) {
  parameter_problem(needed, current, name, false, err);
}

void KLNCAL(std::string_view name, Chars err) {
  KLTO1("\\n Subroutine '%t' should not be called in this setting.", name, 0, err);
  if (err.is_error()) {
    PERET("KLNCAL");
    return;
  }
  // Set only after the message is written, then reported and traced.
  err = "E-Routine should not be called";
  KLPGER(0, err);
  PERETM("KLNCAL", err);
}

}  // namespace kel
