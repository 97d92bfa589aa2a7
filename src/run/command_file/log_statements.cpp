/*
 * Reads the two log statements, refuses them if both are given, resolves the file name, opens it
 * on a new unit and makes it the run's log through KLSLOG. With a temporary log in use (TMPLOG),
 * the new unit first goes to KLPLOG. Otherwise an open log makes the statements invalid, and the
 * new file gets a header.
 */
#include "run/command_file/log_statements.h"

#include <string>

#include "run/command_file/command_file_root.h"
#include "run/step_trace.h"
#include "services/conversions.h"
#include "services/file_name_dialogue.h"
#include "services/log_files.h"
#include "services/run_file_clash.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/special_files.h"
#include "services/startup_block.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// The name given, with "<cmf>" replaced and "yes" standing for the root.
bool log_file_name(bool only, Chars name, StepTrace& t) {
  // For a Command file "sim.cmf", "<cmf>.txt" becomes "sim.txt" and "yes" becomes "sim.log"; with
  // no root, "yes" is refused.
  KLREPS("cmf", CMROOT.valid ? 1 : 0, CMROOT.root.view(), name, t.err);
  bool yes = false;
  if (!t.err.is_error()) ICCHEQ(trimmed(name.view()), "yes", yes, t.err);
  if (!t.ok()) return false;
  if (!yes) return true;
  if (!CMROOT.valid) {
    KLTO1(only ? R"(\n \%\% "log only = yes ;" statement not allowed\n%s)"
               : R"(\n \%\% "log file = yes ;" statement not allowed\n%s)",
          R"(    because Command file name does not end with ".CMF".)", 0, t.err);
    return t.refuse(R"(E-"Log=yes" problem)");
  }
  std::string full(trimmed(CMROOT.root.view()));
  full += ".log";
  name.assign(full);
  return true;
}

}  // namespace

void open_log_from_statements(const QgopcfArgs& a, Chars err) {
  StepTrace t("QGOPCF", err);
  bool file_found = false, only_found = false;
  Text<512> only_name;
  KLBAS1.log_name = " ";
  read_word(a.store, "log file =", 4, file_found, KLBAS1.log_name, err);
  if (!err.is_error()) read_word(a.store, "log only =", 4, only_found, only_name, err);
  if (!t.ok()) return;
  if (file_found && only_found) {
    KLTO(R"(\n "LOG FILE =" and "LOG ONLY =" cannot both occur.)", err);
    t.refuse("E-Unexpected input in non-recovery mode");
    return;
  }
  if (!file_found && !only_found) return;
  // The letter passed to KLSLOG: "l" for the log only, "b" for the log and the terminal, matching
  // the message below.
  const std::string_view letter = only_found ? "l" : "b";
  if (only_found) KLBAS1.log_name = only_name.view();
  Text<1> mode;
  i4 logunit = 0;
  KLLOG(mode, logunit, err);
  if (!t.ok()) return;
  // A mode other than "n" is taken to mean a log is already open, which only a temporary log may
  // replace.
  if (!a.TMPLOG && mode.view() != "n") {
    KLTO1(R"(\n \%\% LOG file command invalid since a %s.)", "log file is already open.", 0, err);
    t.refuse("E-Log command invalid");
    return;
  }
  i4 unit = 0;
  KLUNIT("new", unit, err);
  if (!err.is_error())
    KLTO(only_found ? R"(\n (Writing output to log file only.))"
                    : R"(\n (Writing output to log file, and also to the terminal.))",
         err);
  if (!t.ok() || !log_file_name(only_found, KLBAS1.log_name, t)) return;

  bool opened = false;
  {
    // The braces limit the two guard objects to the OPFLPN call.
    const ClashNaming naming("log file");
    const WriteThrough through(rt::Through::DeviceOrFifo);
    OPFLPN(unit, trimmed(KLBAS1.log_name.view()), "nwk", "formatted", opened, err);
  }
  if (!t.ok()) return;
  if (!opened) {
    t.refuse("E-Unable to open log file");
    return;
  }
  if (a.TMPLOG) {
    KLPLOG(unit, err);
    if (!err.is_error()) KLSLOG(true, unit, letter, err);
  } else {
    KLSLOG(true, unit, letter, err);
    if (!err.is_error()) write_log_header(unit, a.banner, err);
  }
  // Cleared only after the log is in place, so a failure on the way leaves TMPLOG as it was.
  if (t.ok()) a.TMPLOG = false;
}

}  // namespace kel
