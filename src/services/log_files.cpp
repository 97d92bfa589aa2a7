#include "services/log_files.h"

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/command_line.h"
#include "services/conversions.h"
#include "services/creation_info.h"
#include "services/date_time.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_names.h"
#include "services/file_positioning.h"
#include "services/file_suffix.h"
#include "services/line_output.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/sequential_open.h"
#include "services/special_files.h"
#include "services/startup_block.h"
#include "services/temporary_names.h"
#include "services/unit_table.h"

namespace kel {

namespace {

constexpr std::string_view kMarker = "$$$XYXYXY$$$";
// The longest line copied from the temporary log into the log file.
constexpr std::size_t kCopyWidth = 1024;

// The log mode must be "b" on the temporary log (or "l" when the command
// line asked for the log only, where allowed); the log unit is returned.
bool temporary_log_unit(bool silent_allowed, i4& unit, std::string_view name, Chars err) {
  bool silent = false;
  if (silent_allowed) {
    KLSIL(silent, err);
    if (err.is_error()) {
      PERET(name);
      return false;
    }
  }
  Text<1> mode;
  KLLOG(mode, unit, err);
  if (err.is_error()) {
    PERET(name);
    return false;
  }
  if (mode[0] != (silent ? 'l' : 'b')) {
    KLPGER(0, err);
    err = "E-Unexpected TLOGCH";
    PERETM(name, err);
    return false;
  }
  return true;
}

}  // namespace

void write_log_header(i4 unit, std::string_view idtext, Chars err) {
  Text<40> stamp;
  Text<70> release;
  KLTDC(stamp, err);
  if (!err.is_error()) RELINF(release, err);
  if (!err.is_error())
    KLTOG("f", unit, R"(\n This KALIDOR log file was created %t by the program)",
          R"(\n  %t\n which accesses some of the routines in)", R"( the KALIDOR software release\n  %t\n)", stamp.view(),
          idtext, release.view(), 0, 0, 0.0f, 0.0f, err);
}

void KLTLOG(std::string_view idtext, Chars err) {
  log_file_not_opened() = false;
  i4 unit = 0;
  KLUNIT("new", unit, err);
  if (err.is_error()) return void(PERET("KLTLOG"));
  Text<4> suffix;
  i4 length = 0;
  KLSUF("log", suffix, length, err);
  if (err.is_error()) return void(PERET("KLTLOG"));

  KLSEFO(false);
  Text<30> avoid;
  Text<30> name;
  bool opened = false;
  for (int attempt = 1; attempt <= 200 && !opened; ++attempt) {
    KLTMN2(suffix.view(), avoid.view(), name, err);
    if (err.is_error()) return void(PERET("KLTLOG"));
    i4 acrec = 0;
    OPSEQ2(unit, trimmed(name.view()), "nwk", "formatted", 0, acrec, opened, true, err);
    if (err.is_error()) return void(PERET("KLTLOG"));
    avoid = name.view();
  }
  KLSEFO(true);
  if (!opened) {
    // A run that asked for its log only has no log at all: its report goes
    // to standard error (the command line is read quietly here, before
    // KLPCML would read it).
    KLSSIL(log_only_asked());
    // The last name tried and the system's reason, as for any failed open.
    KLTO1(R"(\n **UNABLE TO OPEN NEW FILE \b'%t'.)", name.view(), 0, err);
    if (!err.is_error() && OSEQ.status != 0) KLTO1("     (IOSTAT value is %i.)", " ", OSEQ.status, err);
    if (err.is_error()) return void(PERET("KLTLOG"));
    report_open_status(name.view(), OSEQ.status);
    report_not_regular(name.view(), OSEQ.status, err);
    if (err.is_error()) return void(PERET("KLTLOG"));
    Text<70> e2;
    KLUNIT("end", unit, e2);
    err = "E-Unable to open temporary log file";
    PERETM("KLTLOG", err);
    return;
  }
  KLSLOG(true, unit, "b", err);
  if (!err.is_error()) write_log_header(unit, idtext, err);
  if (err.is_error()) PERET("KLTLOG");
}

void KLPLOG(i4 newunit, Chars err) {
  i4 tunit = 0;
  if (!temporary_log_unit(true, tunit, "KLPLOG", err)) return;
  i4 status = rt::write_line(tunit, kMarker);
  if (status != 0) {
    KLWERR(tunit, status, err);
    PERETM("KLPLOG", err);
    return;
  }
  KLREW(tunit, err);
  if (err.is_error()) return void(PERET("KLPLOG"));
  std::string line;
  while (true) {
    status = rt::read_line(tunit, line, kCopyWidth);
    if (status == rt::kEndOfFile) {
      KLTO2(R"(\n  **STOP since end of file reached during)", R"(\n    a read statement from unit number %i.)", " ",
            " ", tunit, 0, err);
      if (err.is_error()) return void(PERET("KLPLOG"));
      err = "E--END OF FILE DURING READ";
      PERETM("KLPLOG", err);
      return;
    }
    if (status != 0) {
      KLTO2(R"(\n  **STOP since error during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))", " ", " ",
            tunit, status, err);
      if (err.is_error()) return void(PERET("KLPLOG"));
      err = "E--READ ERROR";
      PERETM("KLPLOG", err);
      return;
    }
    const std::string_view copy = trimmed(line);
    if (copy == kMarker) break;
    status = rt::write_line(newunit, copy.empty() ? std::string_view(" ") : copy);
    if (status != 0) {
      KLWERR(newunit, status, err);
      PERETM("KLPLOG", err);
      return;
    }
  }
  CLSEQ(tunit, "delete", err);
  if (err.is_error()) return void(PERET("KLPLOG"));
  KLUNIT("end", tunit, err);
  if (err.is_error()) PERET("KLPLOG");
}

void KLTLG(i4& pending, i4 keep, Chars err) {
  if (pending == 1) {
    i4 tunit = 0;
    if (!temporary_log_unit(false, tunit, "KLTLG ", err)) return;
    // Kept, it is the run's log from now on (off the signal handler's notes
    // since the user chose to keep it, KLPBOP).
    if (keep != 1) {
      CLSEQ(tunit, "delete", err);
      if (!err.is_error()) KLSLOG(false, 0, " ", err);
      if (!err.is_error()) KLUNIT("end", tunit, err);
      if (err.is_error()) return void(PERET("KLTLG "));
    }
    pending = 0;
  }
  KLLFRP(err);
  if (err.is_error()) PERET("KLTLG ");
}

namespace {

// Whether a Report file is written, and its unit. A failing query is
// passed up only when no error was set before and no stop is in progress;
// otherwise it is made quietly.
bool report_unit(bool& on, i4& unit, std::string_view name, Chars err) {
  bool stopping = false;
  KLISTP(stopping);
  if (err.is_error() || stopping) {
    Text<70> quiet("E-");
    KLRPT(on, unit, quiet);
    return true;
  }
  KLRPT(on, unit, err);
  if (err.is_error()) {
    PERET(name);
    return false;
  }
  return true;
}

}  // namespace

void KLFNRP(std::string_view key, i4 unit, Chars err) {
  const bool had_error = err.is_error();
  bool on = false;
  i4 runit = 0;
  if (!report_unit(on, runit, "KLFNRP", err) || !on) return;
  std::string name;
  if (rt::unit_name(unit, name)) {
    Text<612> line(std::string(key) + " = " + name);
    KLTOWE("f", runit, "a", line.view());
    return;
  }
  if (had_error) return;
  Text<79> text;
  KLTOWE("t", 0, "x", " ");
  text = "   ** INQUIRE ERROR on unit number " + std::to_string(unit) + ".";
  KLTOWE("t", 0, "x", text.view());
  text = "      (IOSTAT value is " + std::to_string(rt::kNotConnected) + ".)";
  KLTOWE("t", 0, "x", text.view());
  err = "E-INQUIRE ERROR";
  PERETM("KLFNRP", err);
}

void KLLFRP(Chars err) {
  // An error set on entry, or a stop in progress, is not this routine's
  // failure: it then goes on quietly and adds no trace line.
  bool stopping = false;
  KLISTP(stopping);
  const bool quiet = err.is_error() || stopping;
  bool on = false;
  i4 runit = 0;
  if (!report_unit(on, runit, "KLLFRP", err) || !on) return;
  Text<1> mode;
  i4 lunit = 0;
  if (quiet) {
    Text<70> own("E-");
    KLLOG(mode, lunit, own);
  } else {
    KLLOG(mode, lunit, err);
    if (err.is_error()) return void(PERET("KLLFRP"));
  }
  if (mode[0] == 'n') return;
  KLFNRP("Log file", lunit, err);
  if (err.is_error() && !quiet) PERET("KLLFRP");
}

bool& log_file_not_opened() {
  static bool not_opened = false;
  return not_opened;
}

void tell_where_the_report_is(std::string_view kept_log, std::string_view err) {
  bool log_only = false;
  Text<70> own;
  KLSIL(log_only, own);
  if (!log_only || !log_file_not_opened()) return;
  std::string line = " (Log file '" + std::string(trimmed(KLBAS1.log_name.view())) + "' could not be opened";
  if (!trimmed(kept_log).empty()) {
    line += "; the run's report is in '" + std::string(trimmed(kept_log)) + "'.)";
  } else {
    line += ": " + std::string(trimmed(err)) + ")";
  }
  rt::write_line(rt::kStdErr, line);
}

void KLREPS(std::string_view key, i4 repok, std::string_view repl, Chars str, Chars err) {
  KLOMQ(str, err);
  if (err.is_error()) return void(PERET("KLREPS"));
  if (str.view().find('<') == std::string_view::npos) return;
  if (str.size() > 1024) {
    KLPGER(0, err);
    err = "E-NEWSTR not long enough";
    PERETM("KLREPS", err);
    return;
  }
  // Trailing blanks stay blanks; only the significant part is rebuilt.
  const std::string_view text = trimmed(str.view());
  std::string_view with = trimmed(repl);
  if (with.empty()) with = repl.substr(0, 1);
  // The result must fit the text it replaces as well: a name cut short
  // could name another file.
  const i4 room = static_cast<i4>(std::min<std::size_t>(str.size(), 1024));
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool hit = false;
    if (text[i] == '<' && i + key.size() + 1 < text.size() && text[i + key.size() + 1] == '>') {
      ICCHEQ(text.substr(i + 1, key.size()), key, hit, err);
      if (err.is_error()) return void(PERET("KLREPS"));
    }
    if (hit && repok == 0) {
      if (text_eq(key, "cmf")) {
        KLTO2(R"(\n \%\% You are not allowed to use "<cmf>" as a %s)",
              R"(\n  Command file since its name does not end with ".cmf"\n)", "replacement string in your", " ", 0, 0,
              err);
        if (err.is_error()) return void(PERET("KLREPS"));
        err = "E-<cmf> replacement not allowed here";
      } else {
        err = "E-REPOK is false";
      }
      PERETM("KLREPS", err);
      return;
    }
    const std::string_view piece = hit ? with : text.substr(i, 1);
    INCPAR(static_cast<i4>(out.size() + piece.size()), room, "SIZE OF NEWSTR IN KLREPS", err);
    if (err.is_error()) return void(PERET("KLREPS"));
    out += piece;
    i += hit ? key.size() + 2 : 1;
  }
  str = std::string_view(out);
}

}  // namespace kel
