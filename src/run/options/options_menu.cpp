/*
 * Runs the main options menu of one options step. Each pass draws the screen through QGDOP when
 * needed and reads a selection, or forces "cmf" when the command line names a Command file. "?"
 * requests go to QGHOP. Each code goes to act_on_basic_option when KLBOP reports it as basic, and
 * to act_on_option otherwise. Both write into the caller's QgcopArgs and OptionsMenuState and
 * return a Next, which the loop turns into an echo, a redraw, a new prompt or a return. Failed
 * gets a trace entry here, while Stopped and End return as they are.
 */
#include "run/options/options_menu.h"

#include <array>

#include "platform/files.h"
#include "platform/status.h"
#include "run/blocks/qgchel.h"
#include "run/options/display_options.h"
#include "run/options/options_screen.h"
#include "run/options/program_options_help.h"
#include "run/options/selection.h"
#include "services/answers.h"
#include "services/basic_options.h"
#include "services/debug_options.h"
#include "services/error_trace.h"
#include "services/file_name_dialogue.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"
#include "services/run_file_clash.h"
#include "services/run_state.h"
#include "services/startup_block.h"
#include "services/unit_table.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGCOP ";

// What the menu does after a selection.
enum class Next {
  Echo,     // write the echo line, then prompt again
  Prompt,   // prompt again at once
  Redraw,   // draw the screen, then prompt
  End,      // the menu ends: a Command file was opened
  Invalid,  // the code names no option
  Failed,   // a callee failed: err holds its error
  Stopped,  // the menu stops the run: err and its trace are written
};

// An option that one switch records: selecting sets the switch to
// `selected`, deselecting to its opposite. The switch is a logical of the
// run or of the menu (flag), a pass-control word holding 1 or 0 (word), or
// a letter "y" or "n" (letter); the other two are null.
struct Toggle {
  std::string_view code;
  bool* flag;
  i4* word;
  char* letter;
  // The value written on selection. For example, iz1 has false, so "iz1" clears keep_zeros_step1
  // and "-iz1" sets it. nir and nrp likewise write 0 on selection.
  bool selected;
  std::string_view echo_on;
  std::string_view echo_off;
};

// Built afresh on each call, with pointers into a and m, so every entry refers to the current
// call's variables. act_on_option takes the first entry whose code matches.
std::array<Toggle, 17> toggles(const QgcopArgs& a, OptionsMenuState& m) {
  return {{
      {"iz1", &a.keep_zeros_step1, nullptr, nullptr, false, "Ignoring zero coefficients in step 1",
       "Not ignoring zero coefficients in step 1"},
      {"kz2", &a.kz2, nullptr, nullptr, true, "Keeping zero coefficients in steps 2,3 etc",
       "Not keeping zero coefficients in steps 2,3 etc"},
      {"cpu", nullptr, &a.cpu, nullptr, true, "Reporting CPU times", "Not reporting CPU times"},
      {"svx", nullptr, &a.svx, nullptr, true, "Selecting variables on SLX file (later)",
       "Not selecting variables on SLX file"},
      {"neq", &a.neq, nullptr, nullptr, true, "Not doing equations", "Doing equations"},
      {"nds", &a.nds, nullptr, nullptr, true, "Not doing displays", "Doing displays"},
      {"nwr", &a.nwr, nullptr, nullptr, true, "Not doing writes", "Doing writes"},
      {"nud", &a.nud, nullptr, nullptr, true, "Not doing updates", "Doing updates"},
      {"nsm", &a.nsm, nullptr, nullptr, true, "Not doing simulation", "Doing simulation"},
      {"nir", nullptr, &a.refinement, nullptr, false, "Not doing iterative refinement", "Doing iterative refinement"},
      {"nrp", nullptr, &a.reuse_pivots, nullptr, false, "Not reusing pivots", "Reusing pivots"},
      {"nwe", &m.nwe, nullptr, nullptr, true, "Warnings will not be given re how well equations are solved",
       "Warnings will be given re how well equations are solved"},
      {"m28", &m.m28, nullptr, nullptr, true, "Will use MA28 routines to solve equations",
       "Will use MA48 routines to solve equations"},
      {"nwt", &a.newton, nullptr, nullptr, true, "Will use Newton's method to solve equations",
       "Will not use Newton's method to solve equations"},
      {"nas", &a.nas, nullptr, nullptr, true, "Not checking assertions", "Will check assertions"},
      {"sui", &a.sui, nullptr, nullptr, true, "Saving updated values of data initialised via formula(initial)s",
       "Not saving updated values of data initialised via formula(initial)s"},
      {"eaa", nullptr, nullptr, &a.eaa[0], true, "Echoing all activity", "Not echoing all activity"},
  }};
}

// The i4 switches that QGDOP takes as marks become booleans through != 0. The values follow the
// declared member order of QgdopArgs.
void draw_screen(const QgcopArgs& a, const OptionsMenuState& m, Chars err) {
  QGDOP({a.caller, a.eaa.view(), a.required_figures, a.keep_zeros_step1, a.kz2, a.use_cmf, a.cpu != 0, a.svx != 0,
         a.neq, a.nds, a.nwr, a.nud, a.reuse_pivots != 0, a.refinement != 0, m.batch != 0, m.brief != 0,
         m.sti.view(), m.sif != 0, m.log != 0, a.nsm, m.nwe, m.ssi, m.nax, false, false, m.m28, a.newton, a.nas,
         a.sui, m.check_changed},
        err);
}

// Sets err to text and traces it at once, so the loop returns on Stopped without adding its own
// trace entry.
Next fail(Chars err, std::string_view text) {
  err = text;
  PERETM(kName, err);
  return Next::Stopped;
}

// The check-on-read explanation ("cr", "?cr...").
Next explain_check_on_read(Chars err) {
  static constexpr std::array<std::array<std::string_view, 4>, 4> kMessages = {{
      {R"(\n %t)", R"(\n %t)", "There are several options related to how check-on-read",
       " discrepancies are treated."},
      {R"(\n %t)", R"(\n %t)", "You can select these options directly from the main",
       " options menu (even though they are not shown on it)."},
      {R"(\n %t)", R"(\n %t)", "  Option      Meaning", "   CRN       No check-on-read (ie, turned off)"},
      {" %t", R"(\n %t\n)", "   CRW       Check-on-read discrepancies generate warnings",
       "   CRF       Check-on-read discrepancies are fatal"},
  }};
  // Each row holds two formats and two texts, and the texts are copied into Text<128> for KLTO2.
  // The last row's second format ends with a new line. The function returns Prompt, so no echo
  // follows.
  for (const auto& msg : kMessages) {
    const Text<128> text1(msg[2]);
    const Text<128> text2(msg[3]);
    KLTO2(msg[0], msg[1], text1.view(), text2.view(), 0, 0, err);
    if (err.is_error()) return Next::Failed;
  }
  return Next::Prompt;
}

// CMF: the run's inputs come from a Command file, named on the command line
// or asked for here.
Next take_command_file(const QgcopArgs& a, OptionsMenuState& m, Chars echo, Chars err) {
  const bool from_command_line = KLBAS1.cmf_given != 0;
  // The log question is asked only when there is no stored input, a log is in use, batch and sif
  // are zero, and no Command file was named on the command line.
  const bool ask_log =
      m.sti[0] == 'n' && m.log != 0 && m.batch == 0 && m.sif == 0 && !from_command_line;
  Text<1> log_letter;
  i4 log_unit = 0;
  char log_choice = '?';
  if (ask_log) {
    KLLOG(log_letter, log_unit, err);
    if (!err.is_error())
      KLTO2(" Do you want output to go both to the terminal%s", "  or just to the log file  [L]?  %s",
            " and the log file   [B]", "([B] is the default)", 0, 0, err);
    Text<1> answer;
    if (!err.is_error()) ANSCK(answer, "bl ", err);
    if (err.is_error()) return Next::Failed;
    // Only "l" sends output to the log file alone; any other answer gives "b", both terminal and
    // log.
    log_choice = answer[0] == 'l' ? 'l' : 'b';
  }
  if (!from_command_line) {
    KLTO(R"(\n Command file to use)", err);
    if (err.is_error()) return Next::Failed;
  }
  // A unit is taken before the open. If an interactive open fails, the unit is handed back with
  // "end" so that retries do not use up units.
  KLUNIT("new", a.cmf_unit, err);
  if (err.is_error()) return Next::Failed;
  // KLSECI(false) and KLSECI(true) bracket only the open. The second call runs even when the open
  // set err, and err is tested only after it.
  KLSECI(false);
  bool opened = false;
  {
    // naming exists only for this block, so it lasts for the open and ends before KLSECI(true).
    const ClashNaming naming("Command file");
    if (from_command_line) {
      OPFLPN(a.cmf_unit, KLBAS1.cmf_name.view(), "old", "formatted", opened, err);
    } else {
      OPFILE(a.cmf_unit, "old", "formatted", KLBAS1.cmf_name, opened, err);
    }
  }
  KLSECI(true);
  if (err.is_error()) return Next::Failed;

  if (!opened) {
    // A command-line name that cannot be opened stops the run. An interactive failure only echoes
    // and returns to the prompt with a.cmf_unit at 0.
    if (from_command_line) return fail(err, "E-Unable to open Command file");
    // The unit goes back to the table, so that failed attempts never use up the units.
    KLUNIT("end", a.cmf_unit, err);
    if (err.is_error()) return Next::Failed;
    a.cmf_unit = 0;
    echo = "Unable to open command file";
    return Next::Echo;
  }

  a.use_cmf = true;
  KLTO(" (Taking inputs from a command file.)", err);
  if (err.is_error()) return Next::Failed;
  // A unit below 0 or above rt::kMaxUnit gives status rt::kBadUnit, which is written as an INQUIRE
  // error and is then fatal. Any unit in range gives 0.
  const i4 status = (a.cmf_unit < 0 || a.cmf_unit > rt::kMaxUnit) ? rt::kBadUnit : 0;
  if (status != 0) {
    KLTO1(R"(\n  ** INQUIRE error  (IOSTAT value is %i.))", " ", status, err);
    return fail(err, "E-INQUIRE error");
  }
  // Once the file is open, the run goes to batch (m.batch 1) and End ends the menu. The log choice
  // is applied last, and only when it was asked for.
  KLSCMF(true);
  m.batch = 1;
  KLSREC(false);
  if (ask_log) {
    KLSLOG(true, log_unit, std::string_view(&log_choice, 1), err);
    if (err.is_error()) return Next::Failed;
  }
  return Next::End;
}

// A program option (not a basic one), selected or deselected.
Next act_on_option(const QgcopArgs& a, OptionsMenuState& m, bool deselect, std::string_view code, Chars echo,
                   Chars err) {
  for (const Toggle& t : toggles(a, m)) {
    if (!text_eq(code, t.code)) continue;
    // Deselecting writes the opposite of selected. For example, "-cpu" gives value false, so a.cpu
    // becomes 0 and "Not reporting CPU times" is echoed.
    const bool value = deselect ? !t.selected : t.selected;
    if (t.flag != nullptr) *t.flag = value;
    if (t.word != nullptr) *t.word = value ? 1 : 0;
    if (t.letter != nullptr) *t.letter = value ? 'y' : 'n';
    echo = deselect ? t.echo_off : t.echo_on;
    return Next::Echo;
  }

  if (text_eq(code, "cmf")) {
    if (!deselect) return take_command_file(a, m, echo, err);
    echo = "Not taking inputs from a Command file";
    return Next::Echo;
  }
  if (text_eq(code, "rqf")) {
    if (deselect) {
      a.required_figures = 0;
      echo = "Not changing default figures of accuracy";
      return Next::Echo;
    }
    i4 figures = 0;
    KLTO(R"(\n Input number of figures required)", err);
    if (!err.is_error()) KLINNT(figures, err);
    if (err.is_error()) return Next::Failed;
    // A negative answer is stored as 0, the same as "-rqf". The screen marks RQF only while
    // required_figures is nonzero.
    a.required_figures = figures < 0 ? 0 : figures;
    echo = "Default figures of accuracy changed";
    return Next::Echo;
  }
  if (text_eq(code, "ssi")) {
    if (deselect) {
      m.ssi = false;
      a.subintervals = 1;
      echo = "Only one subinterval";
      return Next::Echo;
    }
    i4 count = 0;
    KLTO(R"(\n How many subintervals?)", err);
    // KLINIM with 2 asks for a count of at least 2; "-ssi" sets the count back to 1.
    if (!err.is_error()) KLINIM(count, 2, err);
    if (err.is_error()) return Next::Failed;
    a.subintervals = count;
    m.ssi = true;
    echo = "More than one subinterval";
    return Next::Echo;
  }
  // nax is known only when the caller is "qg". From any other caller it falls through every later
  // test and ends as Invalid.
  if (text_eq(code, "nax") && text_eq(a.caller, "qg")) {
    if (deselect) {
      m.nax = false;
      m.new_aux_name = " ";
      echo = "Reverting to original names for ZIZ/T files";
      return Next::Echo;
    }
    KLTO1(R"(\n Please input the new name (excluding suffix) for %s)", "the ZIZ/T files", 0, err);
    if (!err.is_error()) KLINCS(m.new_aux_name, err);
    if (err.is_error()) return Next::Failed;
    m.nax = true;
    echo = "Names for ZIZ/T files changed";
    return Next::Echo;
  }
  if (text_eq(code, "nsc") || text_eq(code, "nse")) {
    KLTO2(R"(\n \%\% The options NSC and NSE are no longer available.)", R"(\n See section 14.4 of KLD-3.)", " ", " ",
          0, 0, err);
    if (err.is_error()) return Next::Failed;
    return fail(err, "E-Options NSC/NSE no longer available");
  }
  // "-cr" is not handled here and, like "-deb", ends as Invalid. The loop turns a "?cr" help
  // request into "cr", so it lands here as well.
  if (text_eq(code, "cr") && !deselect) return explain_check_on_read(err);
  if (text_eq(code, "crn") || text_eq(code, "crw") || text_eq(code, "crf")) {
    if (deselect) {
      // Deselecting any of the three restores m.default_check and clears check_changed, which
      // drives the CR mark on the screen.
      QGCHEL.levels = m.default_check.view();
      m.check_changed = false;
      echo = "Check-on-read reverts to the default checks";
      return Next::Echo;
    }
    m.check_changed = true;
    if (text_eq(code, "crn")) {
      QGCHEL.levels = "nnnn";
      echo = "Check-on-read turned off";
    } else if (text_eq(code, "crw")) {
      QGCHEL.levels = "wwwn";
      echo = "Check-on-read discrepancies generate warnings";
    } else {
      QGCHEL.levels = "yyyn";
      echo = "Check-on-read discrepancies are fatal";
    }
    return Next::Echo;
  }
  if (text_eq(code, "deb") && !deselect) {
    KLDBSL(a.ndebug, a.debug, err);
    if (err.is_error()) return Next::Failed;
    echo = "Debug options selected";
    return Next::Echo;
  }
  if (text_eq(code, "dto")) {
    // The sub-menu works on the same switches and values whether dto was selected or deselected.
    // It draws its own screen, so Redraw brings this one back afterwards.
    QGCXO1(m.batch != 0, m.sti.view(), m.dws, m.twc, m.dpl_changed, a.page_length, m.default_length, m.dpw_changed,
           a.page_width, m.default_width, m.ddc_changed, a.decimals, kDefaultDecimals, m.dpn, m.d1c, m.doi, m.nel,
           err);
    if (err.is_error()) return Next::Failed;
    return Next::Redraw;
  }
  return Next::Invalid;
}

// A basic option: the basic-options routines act on it and fill the echo.
Next act_on_basic_option(const QgcopArgs& a, OptionsMenuState& m, bool deselect, std::string_view code, Chars echo,
                         Chars err) {
  // KLPBOP takes and returns the two temporary-log flags as 1/0 words. They are converted before
  // the call and read back after it, even when the call failed.
  i4 pending = a.temporary_log ? 1 : 0;
  i4 keep = a.keep_temporary_log ? 1 : 0;
  KLPBOP(deselect ? "-" : "+", code, m.batch, m.brief, m.sti, m.sif, m.log, echo, a.banner, pending, m.report, keep,
         err);
  a.temporary_log = pending != 0;
  a.keep_temporary_log = keep != 0;
  return err.is_error() ? Next::Failed : Next::Echo;
}

}  // namespace

void run_options_menu(const QgcopArgs& a, OptionsMenuState& m, Chars err) {
  Text<70> selection;
  Text<70> echo;
  bool redraw = true;
  while (true) {
    if (redraw) {
      draw_screen(a, m, err);
      if (err.is_error()) return void(PERET(kName));
      redraw = false;
    }

    // A command-line Command file skips the prompt: the selection is forced to "cmf" with batch
    // set, and each outcome of take_command_file for such a name ends the loop.
    if (KLBAS1.cmf_given != 0) {
      selection = "cmf";
      m.batch = 1;
      KLSREC(false);
    } else {
      read_selection("Your selection >", selection, err);
      if (err.is_error()) return void(PERET(kName));
    }

    // This is done before selection_kind, so "?cr..." is treated as the cr selection and gets the
    // check-on-read explanation instead of QGHOP help.
    if (selection.view().substr(0, 3) == "?cr") selection = "cr";
    const SelectionKind kind = selection_kind(selection.view());
    if (kind == SelectionKind::End) return;
    if (kind == SelectionKind::Redraw) {
      redraw = true;
      continue;
    }
    if (kind == SelectionKind::Help) {
      Text<3> word;
      QGHOP(a.caller, selection.sub(2, 70), 3, word, err);
      if (err.is_error()) return void(PERET(kName));
      continue;
    }
    const bool deselect = kind == SelectionKind::Deselect;
    const Text<3> code = option_code(selection.view());

    i4 basic = 0;
    KLBOP(code.view(), basic, err);
    if (err.is_error()) return void(PERET(kName));
    echo = " ";
    const Next next = basic != 0 ? act_on_basic_option(a, m, deselect, code.view(), echo, err)
                                 : act_on_option(a, m, deselect, code.view(), echo, err);
    switch (next) {
      case Next::Failed:
        PERET(kName);
        return;
      case Next::Stopped:
      case Next::End:
        return;
      case Next::Redraw:
        redraw = true;
        continue;
      case Next::Prompt:
        continue;
      case Next::Invalid:
        KLTO(R"(\n Invalid option code)", err);
        if (err.is_error()) return void(PERET(kName));
        // Same rule as the sub-menu: only an interactive run with no stored input (sti "n", not
        // batch) may retry after a bad code; otherwise fail stops the run.
        if (m.sti[0] != 'n' || m.batch != 0) return void(fail(err, "E-Unexpected input in non-recovery mode"));
        continue;
      case Next::Echo:
        KLTO1("%t", echo.view(), 0, err);
        if (err.is_error()) return void(PERET(kName));
        continue;
    }
  }
}

}  // namespace kel
