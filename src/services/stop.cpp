#include "services/stop.h"

#include <string>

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

// Where the stop's lines go. Until the blank line before the verdict: the
// terminal, and the log file as the log mode says. From there on the
// terminal and the log file apart, each write to the log checked, so that
// the stop knows whether the log took the verdict and the lines after it.
struct ClosingLines {
  bool apart = false;
  bool terminal = true;
  i4 log_unit = 0;    // 0: no log file takes them
  i4 log_status = 0;  // the log's first failed write; 0 while it takes every line
};

ClosingLines& closing() {
  static ClosingLines c;
  return c;
}

void say(std::string_view line) {
  ClosingLines& c = closing();
  if (!c.apart) return KLTOWE("t", 0, "x", line);
  if (c.terminal) KLTOWE("t", 0, "x", line);  // the log mode is "n" by then
  if (c.log_unit != 0 && c.log_status == 0) c.log_status = write_unit_line(c.log_unit, "x", line);
}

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

void warnings_summary(Chars err) {
  i4 n = 0;
  KLWRN("hm", n);
  if (n <= 0) return;
  if (n <= 999999999) {
    say("(There were " + std::string(9 - std::to_string(n).size(), ' ') + std::to_string(n) + " warnings.)");
  } else {
    say("(There have been warnings.)");
  }
  say("(If you have a LOG file, search for '%%W' to see them.)");
  Text<1> kind;
  KLAPN(kind);
  if (kind[0] == 'T') say("(Alternatively, search the Information file for '%%W'.)");
  if (err.is_warning()) {
    const std::string_view t = err.view();
    const std::size_t last = len_trim(t);
    const std::string_view quoted = last > 2 ? t.substr(2, std::min<std::size_t>(last - 2, 72)) : "";
    say("(The last was:");
    say(" '" + std::string(quoted) + "')");
  }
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

// The final lines and close of the log or Report file, after the verdict: a
// file that does not take them is named on the terminal and the run ends
// with status 1.
void close_after_verdict(i4 unit, std::string_view kind, bool written, bool& failed) {
  if (rt::close(unit) == 0 && written) return;
  say(" %% The " + std::string(kind) + " file could not be completed.");
  failed = true;
}

}  // namespace

[[noreturn]] void KLSTOP(Chars err) {
  KLSSTP(true);
  // A run that stops before its inputs are known: each file made under a
  // hidden name takes its name, or gives way to the input of its name.
  Text<70> staged_err;
  settle_staged_outputs(staged_err);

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

  ClosingLines& c = closing();
  c = ClosingLines{};
  Text<1> now;
  i4 now_unit = 0;
  KLLOG(now, now_unit, err);
  c.terminal = now[0] != 'l';
  if (now[0] == 'l' || now[0] == 'b') c.log_unit = log_unit;
  KLSLOG(false, log_unit, mode, err);
  c.apart = true;
  say(" ");
  if (c.log_status != 0) {
    // The log failed before the verdict: the verdict is an error.
    Text<70> own;
    KLWERR(log_unit, c.log_status, own);
    PERETM("KLSTOP", own);
    if (!err.is_error()) err = own.view();
    c.log_unit = 0;
  }
  const bool log_reported = c.log_status != 0;
  // A write that failed where no caller could be told is a failed run too.
  if (!err.is_error() && write_error_recorded()) err = "E-WRITE ERROR";
  say(err.is_error() ? "(The program terminated with an error.)" : "(The program has completed without error.)");
  warnings_summary(err);
  say(" ");

  bool incomplete = false;
  std::string kept_log;  // the file that holds the report of a log-only run without its log file
  if (logged) {
    rt::unit_name(log_unit, kept_log);
    if (!log_only) KLIEFN(0, log_unit, "Output has also been written to log file", err);
    Text<75> stamp;
    KLTDC(stamp, err);
    const bool written = log_reported || (c.log_status == 0 && write_unit_line(log_unit, "x", " ") == 0 &&
                                          write_unit_line(log_unit, "x", "This run ended " +
                                                                             std::string(stamp.view().substr(0, 59))) == 0);
    close_after_verdict(log_unit, "log", written, incomplete);
  }

  if (report) {
    bool written = false;
    if (err.is_error()) {
      written = write_unit_line(report_unit, "a", "Status = error") == 0 &&
                write_unit_line(report_unit, "a",
                                "Error = " + std::string(err.view().substr(0, std::min<std::size_t>(err.size(), 92)))) == 0;
    } else {
      written = write_unit_line(report_unit, "a", "Status = ok") == 0;
    }
    close_after_verdict(report_unit, "Report", written, incomplete);
  }

  // Standard output that failed the lines after the verdict: with no log
  // file one line on standard error says so; with one, the failure's report
  // went there when it was met.
  if (logged ? standard_output_failed() : !last_terminal_lines_out()) incomplete = true;
  tell_where_the_report_is(kept_log, err.view());

  rt::exit_process(err.is_error() || incomplete ? 1 : 0);
}

}  // namespace kel
