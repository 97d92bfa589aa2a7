#include "services/stop.h"

#include <span>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/system.h"
#include "services/arithmetic_problems.h"
#include "services/date_time.h"
#include "services/error_trace.h"
#include "services/end_of_run.h"
#include "services/file_closing.h"
#include "services/file_names.h"
#include "services/line_output.h"
#include "services/log_files.h"
#include "services/run_state.h"
#include "services/staged_outputs.h"

namespace kel {

namespace {

constexpr std::string_view kCompleted = "(The program has completed without error.)";
constexpr std::string_view kTerminated = "(The program terminated with an error.)";

// A line of the stop to the terminal, and to the log file as the log mode says.
void say(std::string_view line) { KLTOWE("t", 0, "x", line); }

// Carries out the delete-file request of a good ("o") or failed ("e") run.
void delete_request(std::string_view query, bool wanted_error, std::string_view why, Chars err) {
  bool on = false;
  i4 unit = 0;
  Text<512> name;
  KLDFRO(query, on, unit, name, err);
  if (!on) return;
  if (err.is_error() != wanted_error) {
    CLSEQ(unit, "keep", err);
    return;
  }
  say(" ");
  say(why);
  say("(Specified file is " + name.str());
  CLSEQ(unit, "delete", err);
}

// The summary of the warnings, after the verdict.
void warnings_summary(Chars err, std::vector<std::string>& lines) {
  i4 n = 0;
  KLWRN("hm", n);
  if (n <= 0) return;
  if (n <= 999999999) {
    lines.push_back("(There were " + std::string(9 - std::to_string(n).size(), ' ') + std::to_string(n) + " warnings.)");
  } else {
    lines.emplace_back("(There have been warnings.)");
  }
  lines.emplace_back("(If you have a LOG file, search for '%%W' to see them.)");
  Text<1> kind;
  KLAPN(kind);
  if (kind[0] == 'T') lines.emplace_back("(Alternatively, search the Information file for '%%W'.)");
  if (err.is_warning()) {
    const std::string_view t = err.view();
    const std::size_t last = len_trim(t);
    const std::string_view quoted = last > 2 ? t.substr(2, std::min<std::size_t>(last - 2, 72)) : "";
    lines.emplace_back("(The last was:");
    lines.push_back(" '" + std::string(quoted) + "')");
  }
}

// The closing lines: a blank line, the verdict (the second line), the
// summary of the warnings and a blank line.
std::vector<std::string> closing_lines(Chars err) {
  std::vector<std::string> lines{" ", std::string(err.is_error() ? kTerminated : kCompleted)};
  warnings_summary(err, lines);
  lines.emplace_back(" ");
  return lines;
}

// Writes out what the file on unit still holds before the verdict, so that
// a full disk there makes the run a failed one: the write-error report, and
// err := its text unless an error is already set. False on a failure.
bool flushed_before_verdict(i4 unit, Chars err) {
  const i4 st = rt::flush(unit);
  if (st == 0) return true;
  Text<70> own;
  KLWERR(unit, st, own);
  PERETM("KLSTOP", own);
  if (!err.is_error()) err = own.view();
  return false;
}

// A failure met among the closing lines: the run ends with status 1, and
// the Report file gives the reason unless an error came first.
void failed_late(std::string_view reason, Chars err) {
  if (!err.is_error()) err = reason;
}

// The log file's last lines: the closing lines (those it is given), a blank
// line and the line of the end time; then its close. False when it does
// not take them all.
bool log_completed(i4 unit, std::span<const std::string> lines, Chars err) {
  Text<75> stamp;
  KLTDC(stamp, err);
  bool whole = true;
  for (const std::string& line : lines) whole = whole && write_unit_line(unit, "x", line) == 0;
  whole = whole && write_unit_line(unit, "x", " ") == 0 &&
          write_unit_line(unit, "x", "This run ended " + std::string(stamp.view().substr(0, 59))) == 0;
  return rt::close(unit) == 0 && whole;
}

// The Report file's status lines, the last it is given, and its close:
// false when the file does not take them all, which then leave no trace in it.
bool status_lines_taken(i4 unit, Chars err) {
  const std::int64_t end = rt::unit_file_size(unit);
  bool written = false;
  if (err.is_error()) {
    const std::string_view text = err.view().substr(0, std::min<std::size_t>(err.size(), 92));
    written = write_unit_line(unit, "a", "Status = error") == 0 &&
              write_unit_line(unit, "a", "Error = " + std::string(text)) == 0;
  } else {
    written = write_unit_line(unit, "a", "Status = ok") == 0;
  }
  return rt::close_whole_or_cut(unit, end, written) == 0 && written;
}

}  // namespace

[[noreturn]] void KLSTOP(Chars err) {
  KLSSTP(true);
  // A run that stops before its inputs are known: each file made under a
  // hidden name takes its name, or gives way to the input of its name; one
  // that cannot take its name fails the run.
  Text<70> staged_err;
  if (!settle_staged_outputs(staged_err) && !err.is_error()) err = staged_err.view();

  Text<1> policy, occurred;
  KLDPHS("m", policy, occurred, 0, err);

  bool pending = false;
  Text<128> problem;
  KLAPRB(1, pending, problem, err);
  if (pending) {
    say("%% Have encountered the arithmetic problem:");
    say(problem.view());
    if (!err.is_error()) err = "E-Arithmetic problem";
  }

  Text<1> sti;
  i4 sti_unit = 0;
  KLSTI(sti, sti_unit, err);
  if (sti[0] != 'n') CLSEQ(sti_unit, "keep", err);

  bool sif = false;
  i4 sif_unit = 0;
  KLSIF(sif, sif_unit, err);
  if (sif) {
    KLIEFN(0, sif_unit, "Inputs are stored on file", err);
    flushed_before_verdict(sif_unit, err);
    CLSEQ(sif_unit, "keep", err);
  }

  delete_request("?o", false, "(Ran ok so deleting specified file)", err);
  delete_request("?e", true, "(Ran with error so deleting specified file)", err);

  Text<1> mode;
  i4 log_unit = 0;
  KLLOG(mode, log_unit, err);
  bool log_only = false;
  KLSIL(log_only, err);
  if (mode[0] == 'l' && !log_only) KLSLOG(true, log_unit, "b", err);

  bool report = false;
  i4 report_unit = 0;
  KLRPT(report, report_unit, err);
  const bool logged = mode[0] == 'l' || mode[0] == 'b';
  if (logged) {
    const Text<1> now(KLRUN.rcon(19) == 'l' ? "l" : "b");
    // A log that cannot take its lines is left out of the report of it.
    KLSLOG(false, log_unit, now.view(), err);
    if (flushed_before_verdict(log_unit, err)) KLSLOG(true, log_unit, now.view(), err);
  }
  if (report) flushed_before_verdict(report_unit, err);
  if (!logged) {
    // Standard output holds the run's only record: a failure to take it
    // makes the run a failed one.
    Text<70> own;
    terminal_lines_out(own);
    if (own.is_error()) {
      PERET("KLSTOP");
      if (!err.is_error()) err = own.view();
    }
  }

  Text<1> now;
  i4 now_unit = 0;
  KLLOG(now, now_unit, err);
  // The log took the run's lines so far, unless it failed before the verdict.
  const bool log_took_lines = now[0] == 'l' || now[0] == 'b';
  const bool shown = now[0] != 'l';
  // From here on the terminal and the log file take the closing lines apart.
  KLSLOG(false, log_unit, mode, err);
  // A write that failed where no caller could be told is a failed run too.
  if (!err.is_error() && write_error_recorded()) err = "E-WRITE ERROR";
  std::vector<std::string> lines = closing_lines(err);
  std::string kept_log;  // the file that holds the report of a log-only run without its log file

  if (!logged) {
    // Standard output holds the run's only record. It goes out before the
    // Report's status: when it does not take its last lines, one line on
    // standard error says so and the run fails.
    for (const std::string& line : lines) say(line);
    if (!last_terminal_lines_out()) failed_late("E-Terminal output could not be completed", err);
    tell_where_the_report_is(kept_log, err.view());
    const bool report_taken = !report || status_lines_taken(report_unit, err);
    if (!report_taken) {
      // The Report comes after the verdict here: when the verdict shown was
      // a good run's, the terminal's last line tells the exit status.
      say(" %% The Report file could not be completed.");
      if (lines[1] == kCompleted) say(kTerminated);
    }
    rt::exit_process(err.is_error() || !report_taken ? 1 : 0);
  }

  // The log file, then the Report, take their last lines before the
  // terminal shows its own, so that the terminal's verdict tells the exit
  // status: a file that did not take them is named just before the verdict,
  // which is then a failed run's (shown also where the terminal shows
  // nothing else, a log-only run's).
  rt::unit_name(log_unit, kept_log);
  std::vector<std::string> failures;
  if (!log_completed(log_unit, log_took_lines ? lines : std::span<const std::string>(), err)) {
    failures.emplace_back(" %% The log file could not be completed.");
    failed_late("E-Log file could not be completed", err);
  }
  // With a log file the record is whole there: standard output's last
  // write-out fails nothing, as at the process end, and only a failure
  // reported earlier fails the run.
  if (standard_output_failed()) failed_late("E-Terminal output could not be completed", err);
  const bool report_taken = !report || status_lines_taken(report_unit, err);
  if (!report_taken) failures.emplace_back(" %% The Report file could not be completed.");
  if (!failures.empty()) {
    lines[1] = kTerminated;
    lines.insert(lines.begin() + 1, failures.begin(), failures.end());
  }
  if (shown || !failures.empty()) {
    for (const std::string& line : lines) say(line);
    if (!log_only && !kept_log.empty()) tell_file_name(0, kept_log, "Output has also been written to log file", err);
  }
  rt::flush(rt::kStdOut);
  tell_where_the_report_is(kept_log, err.view());
  rt::exit_process(err.is_error() || !report_taken ? 1 : 0);
}

}  // namespace kel
