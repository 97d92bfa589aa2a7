// One choice of the basic options: KLPBOP turns an option on or off.
#include <string>

#include "platform/files.h"
#include "services/basic_options.h"
#include "services/creation_info.h"
#include "services/end_of_run.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_name_dialogue.h"
#include "services/integer_answers.h"
#include "services/log_files.h"
#include "services/run_file_clash.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/special_files.h"
#include "services/startup_block.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// What the choices remember from call to call, for both dialogues that make
// them: the units of the files opened and the names typed for them.
struct ChoiceFiles {
  // Each unit is the one KLUNIT("new") gave the file most recently opened by that choice. turn_off
  // for "log" closes files.log_unit, so the unit must still name the open log.
  i4 sti_unit = 0;
  i4 sif_unit = 0;
  i4 log_unit = 0;
  i4 report_unit = 0;
  i4 delete_unit = 0;
  // The names are passed to OPFILE each time the same choice is made, and being at namespace scope
  // they outlive each KLPBOP call.
  Text<512> sif_name;
  Text<512> report_name;
  Text<512> delete_name;
};
// There is one instance for the process; reset_option_choices brings back zero units and fresh
// names.
ChoiceFiles files;

// One call of KLPBOP: its arguments and the two outcomes that recur.
class Choice {
 public:
  // The constructor keeps references to the caller's variables, so every change a choice makes
  // reaches KLPBOP's caller directly.
  Choice(std::string_view code, i4& batch, Chars stikind, i4& sif, i4& log, Chars message, std::string_view idtext,
         i4& pending, i4& report, i4& keep, Chars err)
      : code_(code),
        batch_(batch),
        stikind_(stikind),
        sif_(sif),
        log_(log),
        message_(message),
        idtext_(idtext),
        pending_(pending),
        report_(report),
        keep_(keep),
        err_(err) {}

  void turn_off();
  void turn_on();

 private:
  // The user can only be told again and asked afresh when no Stored-input file supplies the
  // answers (kind 'n') and the run is not in batch.
  bool interactive() const { return stikind_[0] == 'n' && batch_ == 0; }
  // It returns false so that a caller can add KLPBOP to the error trace and stop with a single
  // "return trace()".
  bool trace() {
    PERET("KLPBOP");
    return false;
  }
  bool fail_non_recovery() {
    err_ = "E-Unexpected input in non-recovery mode";
    PERETM("KLPBOP", err_);
    return false;
  }
  // A choice that cannot be taken: told again when the user can correct it, else fatal.
  void not_accepted() {
    // In an interactive run the bad choice only sets the message and leaves err_ blank, so the
    // dialogue goes on.
    if (interactive()) {
      message_ = "Invalid option";
      return;
    }
    KLTO(R"(\n Invalid option)", err_);
    if (err_.is_error()) return void(trace());
    fail_non_recovery();
  }
  // A file not opened: the unit goes back to the table; fatal when fatal is set.
  void not_opened(i4 unit, std::string_view message, bool fatal) {
    // The message is set in every case. The unit is handed back with its own error text e2, so a
    // failure there does not overwrite err_.
    message_ = message;
    Text<70> e2;
    KLUNIT("end", unit, e2);
    if (fatal) fail_non_recovery();
  }
  // A width such as "w512" sets the record width of the new unit; an empty width leaves it as
  // KLUNIT gives it.
  bool new_unit(i4& unit, std::string_view width) {
    KLUNIT("new", unit, err_);
    if (!err_.is_error() && !width.empty()) KLUNIT(width, unit, err_);
    return err_.is_error() ? trace() : true;
  }
  // The unit is freed only after the close succeeds; a failed close leaves it taken and is traced.
  bool close_and_free(i4 unit) {
    CLSEQ(unit, "delete", err_);
    if (!err_.is_error()) KLUNIT("end", unit, err_);
    return err_.is_error() ? trace() : true;
  }
  bool log_question(char& letter);
  void keep_temporary_log(i4 keep);
  void stored_input();
  void sif_file();
  void log_file();
  void report_file();
  void delete_request();

  std::string_view code_;
  i4& batch_;
  Chars stikind_;
  i4& sif_;
  i4& log_;
  Chars message_;
  std::string_view idtext_;
  i4& pending_;
  i4& report_;
  i4& keep_;
  Chars err_;
};

void Choice::turn_off() {
  if (code_ == "bat") {
    batch_ = 0;
    message_ = "Not running in batch";
  } else if (code_ == "sti" || code_ == "asi") {
    const bool sti = code_ == "sti";
    // An active Stored-input kind ('u' or 'a') is never turned off here. The request is written
    // out and then fails as non-recovery input.
    if (stikind_[0] != 'n') {
      KLTO(sti ? R"(\n Cannot turn off Stored-input file input.)" : R"(\n Cannot turn off adding to Stored-input file.)",
           err_);
      if (err_.is_error()) return void(trace());
      return void(fail_non_recovery());
    }
    message_ = sti ? "Not taking inputs from a Stored-input file" : "Not adding to an incomplete Stored-input file";
  } else if (code_ == "sif") {
    // sif_ is cleared before KLSIF is asked, so the caller's flag is off even when closing the
    // file then fails.
    sif_ = 0;
    bool on = false;
    i4 unit = 0;
    // The file is closed and KLSSIF told only when KLSIF says storing is on; otherwise just the
    // message changes.
    KLSIF(on, unit, err_);
    if (err_.is_error()) return void(trace());
    if (on) {
      if (!close_and_free(unit)) return;
      KLSSIF(false, unit, err_);
      if (err_.is_error()) return void(trace());
    }
    message_ = "Not storing inputs on a file";
  } else if (code_ == "log") {
    // The log is closed through the unit that log_file remembered, not by asking for it.
    if (log_ == 1) {
      if (!close_and_free(files.log_unit)) return;
      KLSLOG(false, files.log_unit, " ", err_);
      if (err_.is_error()) return void(trace());
    }
    log_ = 0;
    message_ = "Not sending output to a log file";
  } else if (code_ == "rpt") {
    bool on = false;
    i4 unit = 0;
    KLRPT(on, unit, err_);
    if (err_.is_error()) return void(trace());
    if (on) {
      if (!close_and_free(unit)) return;
      // The Report state is reset with unit 0 after its file is closed and freed.
      KLSRPT(false, 0);
    }
    report_ = 0;
    message_ = "Not writing a Report file";
  } else if (code_ == "klg") {
    keep_temporary_log(0);
    message_ = "Not keeping temporary log file";
  } else {
    not_accepted();
  }
}

void Choice::turn_on() {
  if (code_ == "bat") {
    batch_ = 1;
    message_ = "Running in batch";
  } else if (code_ == "klg") {
    keep_temporary_log(1);
    message_ = "Keeping temporary log file";
  } else if (code_ == "sti" || code_ == "asi") {
    stored_input();
  } else if (code_ == "sif") {
    sif_file();
  } else if (code_ == "log") {
    log_file();
  } else if (code_ == "rpt") {
    report_file();
  } else if (code_ == "dro" || code_ == "dre") {
    delete_request();
  } else {
    not_accepted();
  }
}

// The temporary log, while it is pending (the log unit's file), survives a
// signal that ends the run from the moment the user keeps it; not kept, it
// goes with the run's other temporary files. A note that cannot be made
// again leaves it after a signal, as a kept one.
void Choice::keep_temporary_log(i4 keep) {
  // keep_ is recorded even when no temporary log is pending, for KLTLG at the end of the dialogue.
  keep_ = keep;
  // The interrupt handling of the temporary log is changed only while it is pending. Once log_file
  // makes a real log, pending_ is 0.
  if (pending_ != 1) return;
  Text<1> mode;
  i4 unit = 0;
  KLLOG(mode, unit, err_);
  if (err_.is_error()) return void(trace());
  // A log mode beginning with 'n' leaves the interrupt handling alone.
  if (mode[0] == 'n') return;
  if (keep == 1) rt::keep_on_interrupt(unit);
  else rt::remove_on_interrupt(unit);
}

// Whether output goes to the terminal and the log file ("b") or to the log
// file only ("l").
bool Choice::log_question(char& letter) {
  KLTO2(" Do you want output to go both to the terminal%s", "  or just to the log file  [L]?  %s",
        " and the log file   [B]", "([B] is the default)", 0, 0, err_);
  Text<1> answer;
  // ANSCK takes 'b', 'l' or a blank answer.
  if (!err_.is_error()) ANSCK(answer, "bl ", err_);
  if (err_.is_error()) return trace();
  // Any answer but 'l', the blank default included, gives 'b'.
  letter = answer[0] == 'l' ? 'l' : 'b';
  return true;
}

void Choice::stored_input() {
  const bool sti = code_ == "sti";
  if (stikind_[0] != 'n') {
    KLTO(" Input is already being taken from a Stored-input file.", err_);
    if (err_.is_error()) return void(trace());
    return void(fail_non_recovery());
  }
  char letter = 'b';
  // Only a new "sti" with a log already open needs the letter. When the file was named on the
  // command line, the letter follows lon_given and no question is asked.
  if (sti && log_ == 1) {
    if (KLBAS1.sti_given != 0) {
      letter = KLBAS1.lon_given != 0 ? 'l' : 'b';
    } else if (!log_question(letter)) {
      return;
    }
  }
  i4 unit = 0;
  if (!new_unit(unit, "")) return;
  // The heading is written only when the file name is not given on the command line.
  if (KLBAS1.sti_given == 0) {
    KLTO(R"(\n STORED-INPUT FILE TO USE)", err_);
    if (err_.is_error()) return void(trace());
  }
  // KLSECI(true) is called again before the error test, so it is set back even when the open
  // fails.
  KLSECI(false);
  bool opened = false;
  const ClashNaming naming("Stored-input file");
  // A name from the command line is opened with OPFLPN as an old file. An "sti" typed at the
  // dialogue is opened "old" through OPFILE, and "asi" is opened "wro" with a 512-wide record.
  if (sti && KLBAS1.sti_given != 0) {
    KLTO1(R"(\n (Opening Stored-input file '%t'))", KLBAS1.sti_name.view(), 0, err_);
    if (!err_.is_error()) OPFLPN(unit, trimmed(KLBAS1.sti_name.view()), "old", "formatted", opened, err_);
  } else if (sti) {
    OPFILE(unit, "old", "formatted", KLBAS1.sti_name, opened, err_);
  } else {
    KLUNIT("w512", unit, err_);
    if (!err_.is_error()) OPFILE(unit, "wro", "formatted", KLBAS1.sti_name, opened, err_);
  }
  KLSECI(true);
  if (err_.is_error()) return void(trace());
  // A file that could not be opened is fatal only in batch.
  if (!opened) return not_opened(unit, "(Not taking inputs from a Stored-input file)", batch_ == 1);

  files.sti_unit = unit;
  if (sti) {
    message_ = "Taking inputs from a Stored-input file";
    // The kinds 'u' and 'a' are the ones KLDBOP marks as STI and ASI.
    stikind_ = "u";
    if (log_ == 1) {
      // With a log open, KLSLOG sets the log again with the letter chosen above, on the same log
      // unit.
      KLSLOG(true, files.log_unit, std::string_view(&letter, 1), err_);
      if (err_.is_error()) return void(trace());
    }
  } else {
    message_ = "Adding to incomplete Stored-input file";
    stikind_ = "a";
    // Adding to a Stored-input file closes and frees any open SIF file and clears sif_.
    if (sif_ == 1) {
      if (!close_and_free(files.sif_unit)) return;
      KLSSIF(false, files.sif_unit, err_);
      if (err_.is_error()) return void(trace());
      sif_ = 0;
    }
  }
  // Both kinds end the same way: KLSSTI records the kind and unit, then batch goes on and recovery
  // mode off.
  KLSSTI(stikind_.view(), unit, err_);
  if (err_.is_error()) return void(trace());
  batch_ = 1;
  KLSREC(false);
}

void Choice::sif_file() {
  i4 unit = 0;
  if (!new_unit(unit, "w512")) return;
  bool opened = false;
  const ClashNaming naming("SIF file");
  // The three guards live to the end of the method, so they cover the open and the writes to the
  // new file.
  const WriteThrough through(rt::Through::DeviceOrFifo);
  const StagedOutput staged;
  KLTO(R"(\n FILE TO STORE INPUTS ON)", err_);
  if (!err_.is_error()) OPFILE(unit, "nwk", "formatted", files.sif_name, opened, err_);
  if (err_.is_error()) return void(trace());
  // Failing to open is fatal when answers come from a Stored-input file or the run is in batch.
  if (!opened) return not_opened(unit, "(Not storing inputs on a file)", stikind_[0] != 'n' || batch_ == 1);
  message_ = "Storing inputs on a file";
  sif_ = 1;
  files.sif_unit = unit;
  KLSSIF(true, unit, err_);
  if (err_.is_error()) return void(trace());
  batch_ = 1;
  KLSREC(false);
  // The first line written to the new file is the "bat" option with its remark.
  KLTOG("f", unit, "%t", R"(\x)", R"(\x)", R"(bat  !  This runs the program in "batch" mode)", " ", " ", 0, 0, 0.0f,
        0.0f, err_);
  if (err_.is_error()) trace();
}

void Choice::log_file() {
  // A second log is refused: interactively the message is blank and the dialogue goes on;
  // otherwise it is a non-recovery failure.
  if (log_ == 1) {
    KLTO(" There is already a log file in use.", err_);
    if (err_.is_error()) return void(trace());
    if (!interactive()) return void(fail_non_recovery());
    message_ = " ";
    return;
  }
  char letter = 'b';
  // In a plain interactive dialogue (no Stored-input file, no SIF, no batch) the letter is 'b'
  // without a question. A log or lon option from the command line gives 'b' or 'l'. Otherwise the
  // question is asked with recovery mode off.
  if (stikind_[0] == 'n' && sif_ == 0 && batch_ == 0) {
    letter = 'b';
  } else if (KLBAS1.log_given != 0) {
    letter = 'b';
  } else if (KLBAS1.lon_given != 0) {
    letter = 'l';
  } else {
    bool recovery = false;
    KLREC(recovery, err_);
    if (err_.is_error()) return void(trace());
    KLSREC(false);
    const bool asked = log_question(letter);
    // Recovery mode is restored before the outcome of the question is tested, so it comes back
    // even when the question failed.
    KLSREC(recovery);
    if (!asked) return;
  }
  i4 unit = 0;
  if (!new_unit(unit, "")) return;
  bool opened = false;
  const ClashNaming naming("log file");
  const WriteThrough through(rt::Through::DeviceOrFifo);
  const StagedOutput staged;
  if (KLBAS1.log_given != 0 || KLBAS1.lon_given != 0) {
    KLTO1(R"(\n (Opening log file '%t'))", KLBAS1.log_name.view(), 0, err_);
    if (!err_.is_error()) OPFLPN(unit, trimmed(KLBAS1.log_name.view()), "nwk", "formatted", opened, err_);
    // The flag records for others whether the log named on the command line failed to open.
    log_file_not_opened() = !opened;
  } else {
    KLTO(R"(\n FILE TO WRITE OUTPUT TO)", err_);
    if (!err_.is_error()) OPFILE(unit, "nwk", "formatted", KLBAS1.log_name, opened, err_);
  }
  if (err_.is_error()) return void(trace());
  // Failing to open is fatal whenever the user cannot be asked again.
  if (!opened) return not_opened(unit, "(Not sending output to a log file)", !interactive());

  message_ = letter == 'b' ? "Sending output to a log file (and the terminal)" : "Sending output just to a log file";
  log_ = 1;
  files.log_unit = unit;
  const std::string_view mode(&letter, 1);
  // With a temporary log pending, KLPLOG receives the new unit before pending_ is cleared, and no
  // header is written. Only without a pending log does write_log_header add idtext.
  if (pending_ == 1) {
    KLPLOG(unit, err_);
    if (err_.is_error()) return void(trace());
    pending_ = 0;
    KLSLOG(true, unit, mode, err_);
    if (err_.is_error()) trace();
    return;
  }
  KLSLOG(true, unit, mode, err_);
  if (!err_.is_error()) write_log_header(unit, idtext_, err_);
  if (err_.is_error()) trace();
}

void Choice::report_file() {
  bool on = false;
  i4 unit = 0;
  KLRPT(on, unit, err_);
  if (err_.is_error()) return void(trace());
  if (on) {
    message_ = "Is already a report file open";
    return;
  }
  // Report lines get a 612-wide record.
  if (!new_unit(unit, "w612")) return;
  bool opened = false;
  const ClashNaming naming("Report file");
  const WriteThrough through(rt::Through::DeviceOrFifo);
  const StagedOutput staged;
  KLTO(R"(\n FILE TO WRITE REPORTS TO)", err_);
  if (!err_.is_error()) OPFILE(unit, "nwk", "formatted", files.report_name, opened, err_);
  if (err_.is_error()) return void(trace());
  if (!opened) return not_opened(unit, "(Not writing a report file)", false);

  message_ = "Writing a report file";
  report_ = 1;
  files.report_unit = unit;
  // Each line is skipped once err_ is set, so the series stops at the first failure and the single
  // test at the end traces it.
  auto line = [&](std::string_view tmpl, std::string_view text, i4 value) {
    if (!err_.is_error()) KLTOG("f", unit, tmpl, R"(\x)", R"(\x)", text, " ", " ", value, 0, 0.0f, 0.0f, err_);
  };
  line("[Result]", " ", 0);
  // The Report state is recorded only after the "[Result]" line has been written.
  if (!err_.is_error()) KLSRPT(true, unit);
  Text<70> release;
  if (!err_.is_error()) RELINF(release, err_);
  // Each optional line is written only when its value is positive or known to the run.
  if (!err_.is_error() && KLRUN.runi(14) > 0) line("KLVer Large = %i", " ", KLRUN.runi(14));
  i4 version = 0;
  KLPVI(version);
  if (version > 0) line("PRVer Integer = %i", " ", version);
  Text<6> compiler;
  KLCCMP(compiler);
  line("Compiler Name = %t", compiler.view(), 0);
  line("Full path name of EXE known = %t", KLBAS1.exe_path_found != 0 ? "yes" : "no", 0);
  if (KLBAS1.exe_path_found != 0) line("Full path name of EXE = %t", KLBAS1.exe_path.view(), 0);
  line("Current directory known = %t", KLBAS1.cur_dir_found != 0 ? "yes" : "no", 0);
  if (KLBAS1.cur_dir_found != 0) line("CurrentDirectory = %t", KLBAS1.cur_dir.view(), 0);
  if (err_.is_error()) trace();
}

void Choice::delete_request() {
  // "dro" asks for the file to be deleted if the run ends well, "dre" if it ends with errors.
  // KLDFRO is queried with "?o" or "?e" and set with "so" or "se".
  const bool if_ok = code_ == "dro";
  bool on = false;
  i4 unit = 0;
  Text<512> name;
  KLDFRO(if_ok ? "?o" : "?e", on, unit, name, err_);
  if (err_.is_error()) return void(trace());
  if (on) {
    message_ = if_ok ? "DRO already chosen" : "DRE already chosen";
    return;
  }
  if (!new_unit(unit, "")) return;
  bool opened = false;
  KLTO(R"(\n FILE TO DELETE IF RUN OK)", err_);
  if (!err_.is_error()) OPFILE(unit, "wro", "formatted", files.delete_name, opened, err_);
  if (err_.is_error()) return void(trace());
  // Failing to open this file is never fatal; only the message reports it.
  if (!opened) return not_opened(unit, "(Could not open file to delete)", false);
  message_ = if_ok ? "Deleting specified file if run ok" : "Deleting specified file if run with errors";
  files.delete_unit = unit;
  // on is passed as true with the unit and name, so KLDFRO records the request.
  on = true;
  KLDFRO(if_ok ? "so" : "se", on, unit, files.delete_name, err_);
  if (err_.is_error()) trace();
}

}  // namespace

void KLPBOP(std::string_view sign, std::string_view code, i4& batch, i4& brief, Chars stikind, i4& sif, i4& log,
            Chars message, std::string_view idtext, i4& pending, i4& report, i4& keep, Chars err) {
  // The message starts blank, so a branch that sets none leaves a blank message.
  message = " ";
  const std::string_view trimmed_code = trimmed(code);
  Choice choice(trimmed_code, batch, stikind, sif, log, message, idtext, pending, report, keep, err);
  // "bpr" is handled here because brief is the one option variable that Choice does not hold.
  if (text_eq(sign, "+")) {
    if (trimmed_code == "bpr") {
      brief = 1;
      message = "Brief prompts";
      return;
    }
    choice.turn_on();
  } else if (text_eq(sign, "-")) {
    if (trimmed_code == "bpr") {
      brief = 0;
      message = "Full prompts";
      return;
    }
    choice.turn_off();
  } else {
    err = "E-Unexpcted ONOFF";
    KLPGER(0, err);
    PERETM("KLPBOP", err);
  }
}

// A reset gives zero units and fresh names, as at the start of the process.
void reset_option_choices() { files = ChoiceFiles(); }

}  // namespace kel
