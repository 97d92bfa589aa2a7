/*
 * Runs the start of each run in a fixed order. KLSTRT resets the run state, records the program's
 * identity and start date, begins the unit table, sets the run-control defaults, starts the
 * temporary log and reads the command line into KLBAS1. It then notes the start-up inputs and ends
 * with the optional basic options, the banner, the notice and the path report. Each step runs only
 * when err holds no error, and the first failure adds KLSTRT to the trace through PERET and
 * returns. note_startup_inputs must follow KLPCML, because it reads the Command file fields that
 * KLPCML was given.
 */
#include "services/startup.h"

#include <string>

#include "platform/input_files.h"
#include "platform/system.h"
#include "services/answers.h"
#include "services/basic_options.h"
#include "services/command_file_inputs.h"
#include "services/command_line.h"
#include "services/conversions.h"
#include "services/creation_info.h"
#include "services/date_time.h"
#include "services/end_of_run.h"
#include "services/error_trace.h"
#include "services/file_names.h"
#include "services/file_suffix.h"
#include "services/install_params.h"
#include "services/line_output.h"
#include "services/log_files.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/startup_block.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// Run-state integers 49 and 50: the day number and the year of today's date;
// left at -1 when the date cannot be read.
void record_start_date(Chars err) {
  Text<11> date;
  KLDATE(date, err);
  if (err.is_error()) return;
  bool day_ok = false, month_ok = false, year_ok = false;
  i4 day = 0, month = 0, year = 0;
  // Fixed positions are used: characters 0-1 give the day, 3-5 the month name and 7-10 the year of
  // the 11-character text.
  KLCTIP(date.view().substr(0, 2), day_ok, day, err);
  if (!err.is_error()) KLCMN(date.view().substr(3, 3), month, month_ok, err);
  if (!err.is_error()) KLCTIP(date.view().substr(7, 4), year_ok, year, err);
  // Nothing is stored unless all three parts parse, so integers 49 and 50 are always set together
  // or not at all.
  if (err.is_error() || !day_ok || !month_ok || !year_ok) return;
  KLRUN.runi(49) = KLDNO(month, day, year);
  KLRUN.runi(50) = year;
}

}  // namespace

void run_control_defaults(Chars err) {
  KLSLOG(false, 0, " ", err);
  // A failure here returns before any other switch is set.
  if (err.is_error()) return;
  KLSREC(true);
  KLSSCC(false);
  KLSFPR(true);
  KLSCMF(false);
  KLSSTI("n", 0, err);
  if (!err.is_error()) KLSSIF(false, 0, err);
  if (!err.is_error()) KLSEHA("on", err);
  if (err.is_error()) return;
  KLSEFO(true);
  KLSECI(true);
  KLSRPT(false, 0);
  KLSWER(false);
  forget_unreported_write_failure();
  KLSTLF(true);
  KLSCLF(true, true);
  // Both actions go to KLDFRO; what it returns is not kept, and only its error stops the defaults.
  for (const std::string_view action : {"so", "se"}) {
    bool on = false;
    i4 unit = -100;
    Text<512> name;
    KLDFRO(action, on, unit, name, err);
    if (err.is_error()) return;
  }
  KLSCMP();
  Text<1> policy("d");
  Text<1> occurred("n");
  KLDPHS("s", policy, occurred, 0, err);
}

namespace {

// The run's inputs known at start-up: the program and its Auxiliary files
// beside it and the data files of a Command file named on the command line,
// so that no file made before they are opened (a log file named on the
// command line) replaces them. Names are compared by the installation's
// case rule.
void note_startup_inputs(Chars err) {
  i4 case_sensitive = 0;
  KLBNF1("case-sensitive file names", case_sensitive, err);
  if (err.is_error()) return;
  // The case rule is set before any name is noted, so that every later comparison uses it.
  rt::set_file_name_case(case_sensitive != 0);
  if (KLBAS1.cmf_given != 0) {
    note_command_file_inputs(KLBAS1.cmf_name.view(), err);
    if (err.is_error()) return;
  }
  std::string path;
  // A program path that cannot be found, or is empty, is no error; the Auxiliary files beside it
  // are then not noted either.
  if (!rt::program_path(path) || path.empty()) return;
  rt::note_input_file(path);
  const std::string root(auxiliary_root(path));
  for (const std::string_view code : {"ziz", "vuv"}) {
    Text<20> suffix;
    i4 length = 0;
    KLSUF(code, suffix, length, err);
    if (err.is_error()) return;
    // Only the first length characters of the suffix are appended to the root.
    rt::note_input_file(root + std::string(suffix.view().substr(0, static_cast<std::size_t>(length))));
  }
}

}  // namespace

void KLSTRT(std::string_view idtext, std::string_view years, bool notice, bool options, std::string_view pname,
            i4 pversion, Chars err) {
  // err is blanked first, so the checks that follow see only this run's errors.
  err = " ";
  KLRUN.start();
  KLSPVI(pversion);
  KLSAPN(" ");
  Text<1> ch;
  i4 lineno = 0, pos = 0, count = 0;
  KLSTIL("b", "n", ch, lineno, pos, count, err);
  if (err.is_error()) return void(PERET("KLSTRT"));

  // An unreadable date is no error: the two date integers stay -1.
  Text<70> date_err;
  record_start_date(date_err);

  KLSPRN(pname, err);
  if (err.is_error()) return void(PERET("KLSTRT"));
  KLSSTP(false);
  i4 zero = 0;
  KLWRN("st", zero);
  i4 unit = 0;
  KLUNIT("begin", unit, err);
  if (!err.is_error()) run_control_defaults(err);
  if (!err.is_error()) KLTLOG(idtext, err);
  if (!err.is_error())
    KLPCML(pname, KLBAS1.log_given, KLBAS1.lon_given, KLBAS1.log_name, KLBAS1.sti_given, KLBAS1.sti_name,
           KLBAS1.cmf_given, KLBAS1.cmf_name, err);
  if (!err.is_error()) note_startup_inputs(err);
  if (err.is_error()) return void(PERET("KLSTRT"));

  // The basic options are also read when the command line gave -sti, -log or -lon; the second
  // argument says whether they were asked for explicitly.
  if (options || KLBAS1.sti_given != 0 || KLBAS1.log_given != 0 || KLBAS1.lon_given != 0) {
    KLCBOP(idtext, !options, err);
    if (err.is_error()) return void(PERET("KLSTRT"));
  }
  ECHPRV(idtext, err);
  if (err.is_error()) return void(PERET("KLSTRT"));
  if (notice) {
    KLTO1(R"(\n (C) Copyright %t, the authors of the KALIDOR software.)", years, 0, err);
    if (err.is_error()) return void(PERET("KLSTRT"));
  }
  KLPNCD(err);
  if (err.is_error()) PERET("KLSTRT");
}

void KLPNCD(Chars err) {
  // The fields are blanked and zeroed before the search, so a search that stops early leaves them
  // empty and 0.
  KLBAS1.exe_path = " ";
  KLBAS1.cur_dir = " ";
  KLBAS1.exe_path_found = 0;
  KLBAS1.cur_dir_found = 0;
  KLLAPNCD(err);
  if (err.is_error()) PERET("KLPNCD");
}

void KLLAPNCD(Chars err) {
  KLBAS1.exe_path = " ";
  KLBAS1.cur_dir = " ";
  KLBAS1.exe_path_found = 0;
  std::string found;
  // An empty path counts as not found.
  if (rt::program_path(found) && !found.empty()) {
    KLBAS1.exe_path_found = 1;
    KLBAS1.exe_path = found;
    KLTO1(R"(\n Full path name of running EXE is: %s)", found, 0, err);
  } else {
    KLTO(R"(\n Cannot find full pathname of running EXE.)", err);
  }
  // A failure to write the first line stops the search before the directory is looked up.
  if (err.is_error()) return void(PERET("KLLAPNCD"));

  KLBAS1.cur_dir_found = 0;
  // found is cleared so that no path text remains in it if the directory call fills nothing.
  found.clear();
  if (rt::current_directory(found) && !found.empty()) {
    KLBAS1.cur_dir_found = 1;
    KLBAS1.cur_dir = found;
    KLTO1(R"(\n Current directory is: %s\n)", found, 0, err);
  } else {
    KLTO(R"(\n Cannot find current directory.\n)", err);
  }
  if (err.is_error()) PERET("KLLAPNCD");
}

}  // namespace kel
