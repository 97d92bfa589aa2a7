#include "services/line_output.h"

#include <string>

#include "platform/files.h"
#include "platform/format.h"
#include "platform/records.h"
#include "platform/status.h"
#include "platform/system.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/run_state.h"
#include "services/unit_table.h"

namespace kel {

namespace {

char letter(std::string_view s) { return s.empty() ? ' ' : s[0]; }

// The record of one line in the layout of its kind: "x" one blank column
// first, "a" the line alone. The buffer is reused, so writing allocates
// nothing once it has grown.
std::string_view layout(char kind, std::string_view text, std::string& buf) {
  buf.clear();
  if (kind == 'x') buf.push_back(' ');
  buf.append(text);
  return buf;
}

// A failed write that no caller could be told of waits here, as the error
// text to pass up, until the next formatted line (KLTOW) passes it up, so
// that the run ends through its error exit: "E-WRITE ERROR" for a file,
// "E-WRITE ERROR in KLTOW" for standard output. Empty when none waits.
std::string_view& unreported_write_failure() {
  static std::string_view pending;
  return pending;
}

// Standard output once a checked write to it has failed and been reported:
// the run is on its way to its error exit, so a later unchecked line that
// fails there ends nothing. When no log file takes the terminal's lines,
// each of them goes to standard error too, so that the report, the error
// trace and the run's last lines still reach the user.
struct FailedOutput {
  bool failed = false;
  bool copy_to_error = false;
};

FailedOutput& standard_output() {
  static FailedOutput state;
  return state;
}

// Where the terminal's lines go: standard output, or standard error in a
// run that asked for its log only ("-los") while no log takes them, since
// its standard output shows nothing.
i4 terminal_unit(char mode) { return mode == 'n' && KLRUN.rcon(8) == 's' ? rt::kStdErr : rt::kStdOut; }

bool log_takes_terminal_lines() {
  const char mode = KLRUN.rcon(19);
  const i4 unit = KLRUN.runi(3);
  return (mode == 'b' || mode == 'l') && unit != rt::kStdOut && rt::is_connected(unit);
}

void note_failed_standard_output() {
  FailedOutput& out = standard_output();
  out.failed = true;
  if (!log_takes_terminal_lines()) out.copy_to_error = true;
}

// The copy on standard error of a terminal line, when standard output has
// failed with no log file to read the report. Its own failure is let be: it
// is a copy, and standard output's failure has been reported already.
void copy_to_error(std::string_view record) {
  if (standard_output().copy_to_error) rt::write_line(rt::kStdErr, record);
}

// When the log unit fails, terminal lines stop being copied to it, so that
// the report of the failure, and every line after it, reaches the terminal
// (standard error too, when standard output has failed).
void give_up_log(i4 unit) {
  const char mode = KLRUN.rcon(19);
  if ((mode == 'b' || mode == 'l') && KLRUN.runi(3) == unit) {
    KLRUN.rcon(19) = 'n';
    if (standard_output().failed) standard_output().copy_to_error = true;
  }
}

// "     (IOSTAT value is " status ".)", the status right-aligned in 12 columns.
std::string iostat_line(i4 status) {
  char digits[12];
  rt::edit_int(digits, 12, -1, status);
  std::string line("     (IOSTAT value is ");
  line.append(digits, 12).append(".)");
  return line;
}

// The lines that report standard output's failure; from here on its
// failures end nothing and, with no log file, terminal lines go to standard
// error too.
void terminal_failure_lines(i4 status) {
  note_failed_standard_output();
  KLTOWE("t", 0, "x", "  **ERROR during write to unit *");
  KLTOWE("t", 0, "x", iostat_line(status));
  KLTIOS(status);
}

constexpr std::string_view kWriteErrorInKltow = "E-WRITE ERROR in KLTOW";

void report_terminal_failure(i4 status, Chars err) {
  terminal_failure_lines(status);
  err = kWriteErrorInKltow;
  PERETM("KLTOW ", err);
}

void report_unchecked_terminal_failure(i4 status) {
  terminal_failure_lines(status);
  KLSWER(true);
  unreported_write_failure() = kWriteErrorInKltow;
}

// A write whose status no caller asks for. Standard output that fails while
// no log file takes the terminal's lines gets the report of a failed
// terminal write at once, on standard error too; while a log file takes
// them (the record is whole there), or when standard error fails, there is
// nowhere to report it and the run ends, as the run time does. A failure of
// standard output reported already ends nothing. Any other file that fails
// to take the line gets the write-error report at once. Either failure is
// recorded in the run state and made to end the run with an error.
// A unit with no file connected takes nothing. False when a report was
// written: its lines have taken the line buffer that record may view.
bool write_unchecked(i4 unit, std::string_view record) {
  const i4 status = rt::write_line(unit, record);
  if (status == 0 || status == rt::kNotConnected || status == rt::kBadUnit) return true;
  if (unit == rt::kStdOut && standard_output().failed) return true;
  if (unit == rt::kStdErr || (unit == rt::kStdOut && log_takes_terminal_lines()))
    rt::end_after_failed_write(unit, status);
  if (unit == rt::kStdOut) {
    report_unchecked_terminal_failure(status);
    return false;
  }
  give_up_log(unit);
  static bool reporting = false;
  if (!reporting) {
    reporting = true;
    unreported_write_failure() = {};  // the report's own lines go out first
    Text<70> own;
    KLWERR(unit, status, own);
    reporting = false;
  }
  KLSWER(true);
  unreported_write_failure() = "E-WRITE ERROR";
  return false;
}

// After a terminal line: standard output and the log file, each as it took
// the line, written out when a second has passed since it last was, so that
// a reader follows a long run.
void written_out_when_due(char mode, i4 log_unit) {
  if (mode == 'n' || mode == 'b') rt::write_out_when_due(rt::kStdOut);
  if (mode == 'l' || mode == 'b') rt::write_out_when_due(log_unit);
}

// Text up to its last non-blank character; one blank when all blank.
std::string_view significant(std::string_view line) {
  const std::size_t n = len_trim(line);
  return n == 0 ? std::string_view(" ") : line.substr(0, n);
}

}  // namespace

void KLTOWE(std::string_view dest, i4 unit, std::string_view kind, std::string_view line) {
  const char d = letter(dest);
  const char k = letter(kind);
  bool terminal = false;
  if (d == 't' || (d == 'u' && unit == 0)) {
    terminal = true;
  } else if (d != 'f' && d != 'u') {
    return;
  }
  if (k != 'x' && k != 'a') return;
  static std::string buf;
  const std::string_view record = layout(k, significant(line), buf);
  if (terminal) {
    const char mode = KLRUN.rcon(19);
    if (mode == 'n' || mode == 'b') {
      // A line that standard output failed comes before its report: it has
      // no copy after it.
      if (!write_unchecked(terminal_unit(mode), record)) return;
      copy_to_error(record);
    }
    if ((mode == 'l' || mode == 'b') && !write_unchecked(KLRUN.runi(3), record)) return;
    written_out_when_due(mode, KLRUN.runi(3));
  } else {
    write_unchecked(unit, record);
  }
}

namespace {

void report_unit_failure(i4 unit, i4 status, Chars err) {
  char digits[12];
  rt::edit_int(digits, 12, -1, unit);
  std::string line("  ** ERROR during write to unit number ");
  line.append(digits, 12);
  KLTOWE("f", 0, "x", line);
  KLTOWE("t", 0, "x", " ");
  KLTOWE("t", 0, "x", " ?? Is the disk full?");
  KLTOWE("f", 0, "x", iostat_line(status));
  KLTIOS(status);
  err = kWriteErrorInKltow;
  PERETM("KLTOW ", err);
}

void internal_fault(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM("KLTOW ", err);
}

// The log mode's letter and the log unit; false when they cannot be had
// (err set and the trace written).
bool terminal_targets(char& mode, i4& log_unit, Chars err) {
  Text<1> letter;
  KLLOG(letter, log_unit, err);
  if (err.is_error()) {
    PERET("KLTOW ");
    return false;
  }
  mode = letter[0];
  return true;
}

// Writes the record to a unit after testing the text against the unit's width.
// False when it failed (err set and the trace written).
bool write_to_unit(i4 unit, char kind, std::string_view text, Chars err) {
  i4 width = 0;
  KLWIDE(unit, width, err);
  if (err.is_error()) {
    PERET("KLTOW ");
    return false;
  }
  if (width < 2) {
    internal_fault("E - Output line length too short", err);
    return false;
  }
  const std::size_t usable = static_cast<std::size_t>(kind == 'x' ? width - 1 : width);
  if (text.size() > usable) {
    internal_fault("E - Character string too long", err);
    return false;
  }
  static std::string buf;
  const i4 status = rt::write_line(unit, layout(kind, text, buf));
  if (status != 0) {
    give_up_log(unit);
    report_unit_failure(unit, status, err);
    return false;
  }
  return true;
}

}  // namespace

void KLTOW(std::string_view dest, i4 unit, std::string_view kind, std::string_view text, Chars err) {
  if (!unreported_write_failure().empty()) {
    err = unreported_write_failure();
    unreported_write_failure() = {};
    PERETM("KLTOW ", err);
    return;
  }
  const char d = letter(dest);
  bool terminal = false;
  bool to_unit = false;
  switch (d) {
    case 't':
      terminal = true;
      break;
    case 'f':
      to_unit = true;
      break;
    case 'b':
      terminal = to_unit = true;
      break;
    case 'u':
      (unit == 0 ? terminal : to_unit) = true;
      break;
    default:
      internal_fault("E-Unexpected ACT", err);
      return;
  }
  const char k = letter(kind);
  if (k != 'x' && k != 'a') {
    internal_fault("E-Unexpected SPACE", err);
    return;
  }
  i4 n = 0;
  QBSLL(text, n, err);
  if (err.is_error()) {
    PERET("KLTOW ");
    return;
  }
  const std::string_view line = text.substr(0, static_cast<std::size_t>(n));

  if (terminal) {
    char mode = ' ';
    i4 log_unit = 0;
    if (!terminal_targets(mode, log_unit, err)) return;
    if (mode == 'n' || mode == 'b') {
      static std::string buf;
      const std::string_view record = layout(k, line, buf);
      // Standard output's failure is reported once: the run is then on its
      // way to its error exit.
      const i4 status = rt::write_line(terminal_unit(mode), record);
      if (status != 0 && !standard_output().failed) {
        report_terminal_failure(status, err);
        return;
      }
      copy_to_error(record);
    }
    if ((mode == 'l' || mode == 'b') && !write_to_unit(log_unit, k, line, err)) return;
    written_out_when_due(mode, log_unit);
  }
  if (to_unit) write_to_unit(unit, k, line, err);
}

void terminal_lines_out(Chars err) {
  char mode = ' ';
  i4 log_unit = 0;
  if (!terminal_targets(mode, log_unit, err) || (mode != 'n' && mode != 'b')) return;
  if (standard_output().failed) return;
  const i4 status = rt::flush(rt::kStdOut);
  if (status != 0) report_terminal_failure(status, err);
}

bool last_terminal_lines_out() {
  if (standard_output().failed) return false;
  if (rt::flush(rt::kStdOut) == 0) return true;
  static std::string buf;
  rt::write_line(rt::kStdErr, layout('x', " %% The terminal output could not be completed.", buf));
  return false;
}

void show_progress() {
  rt::write_out(rt::kStdOut);
  const char mode = KLRUN.rcon(19);
  if (mode == 'l' || mode == 'b') rt::write_out(KLRUN.runi(3));
}

bool standard_output_failed() { return standard_output().failed; }

void forget_unreported_write_failure() {
  unreported_write_failure() = {};
  standard_output() = FailedOutput{};
}

i4 write_unit_line(i4 unit, std::string_view kind, std::string_view line) {
  static std::string buf;
  return rt::write_line(unit, layout(letter(kind), significant(line), buf));
}

void KLWIDE(i4 unit, i4& width, Chars err) {
  i4 w = unit;
  KLUNIT("width", w, err);
  if (err.is_error()) {
    PERET("KLWIDE");
    return;
  }
  width = w;
}

}  // namespace kel
