/*
 * QGONDF's run control reads the installation switches and takes every main unit. It then gives
 * each control its default and overrides it from Command-file statements or terminal answers.
 * After that, stages open the Equations/BCV, Solution, result, work and AAL files. RunControl::run
 * fixes that order and stops at the first step that fails. QgondfState carries the recovery and
 * Command-file switches and the suffix table from set_up to the stages. A stage writes its own
 * trace line, so after a stage only err is checked.
 */
#include "run/files/run_control.h"

#include <string>

#include "run/blocks/cplog7.h"
#include "run/blocks/niouf.h"
#include "run/blocks/qglg1.h"
#include "run/command_file/command_file_root.h"
#include "run/files/run_control_stages.h"
#include "run/step_trace.h"
#include "services/answers.h"
#include "services/conversions.h"
#include "services/install_params.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGONDF";

// One QGONDF call: each step returns false once the routine has failed, its
// trace line written.
class RunControl {
 public:
  RunControl(const QgondfArgs& a, Chars err) : a_(a), t_(kName, err), err_(err) {}
  bool run();

 private:
  bool ok() { return t_.ok(); }
  bool refuse(std::string_view text) { return t_.refuse(text); }
  // A stage has written the trace itself.
  bool staged() const { return !err_.is_error(); }
  // Writes one line through KLTO1, with text filling %s or %t and n filling %i. Returns false once
  // the write has failed.
  bool say(std::string_view tmpl, std::string_view text = " ", i4 n = 0) {
    KLTO1(tmpl, text, n, err_);
    return ok();
  }
  // The real r fills the %r of the template; the other fields of KLTOG are left blank.
  bool say_real(std::string_view tmpl, float r) {
    KLTOG("t", 0, tmpl, R"(\x)", R"(\x)", " ", " ", " ", 0, 0, r, 0.0f, err_);
    return ok();
  }
  // The answer word of a statement, in lower case; blank when absent.
  bool lower_word(std::string_view key, i4 w, bool& found, Text<512>& word) {
    // The word is blanked first, so an absent statement never leaves an earlier word behind. Only
    // a found word is lowered, so callers compare against lower-case keys and "DATA" matches
    // "data".
    word = " ";
    read_word(a_.store, key, w, found, word, err_);
    if (found && !err_.is_error()) QBTRCS(word, "LOWER", err_);
    return ok();
  }

  bool set_up();
  void defaults();
  bool simulation_statements();
  bool accuracy();
  bool accuracy_criterion();
  bool minimum_subinterval();
  bool range_test_updated();
  bool method(char& letter);
  bool range_test_initial();
  bool refuse_equations_file();
  bool final_checks();
  bool accurate_run_check();

  const QgondfArgs& a_;
  StepTrace t_;
  Chars err_;
  QgondfState s_;
};

bool RunControl::set_up() {
  // The recovery and Command-file switches come first, then four installation bounds. Each read
  // runs only while no earlier one has failed, so one ok() covers all six.
  KLREC(s_.recovery, err_);
  if (!err_.is_error()) KLCMDF(s_.usecmf, err_);
  if (!err_.is_error()) KLBNF1("mmrli", a_.MMRLI, err_);
  if (!err_.is_error()) KLBNF1("mmrlr", a_.MMRLR, err_);
  if (!err_.is_error()) KLBNF1("mmrlch", a_.MMRLCH, err_);
  if (!err_.is_error()) KLBNF1("mmrdr", a_.MMRDR, err_);
  if (!ok()) return false;
  NIOUF.count = 0;
  // Units and suffixes are taken in every run. This happens before the Command file's root is
  // formed, and only then when a Command file is in use.
  qgondf_units_and_suffixes(a_, s_, err_);
  if (!staged()) return false;
  if (s_.usecmf) form_cmroot(err_);
  return ok();
}

void RunControl::defaults() {
  a_.eqfile.assign(" ");
  a_.dspfile.assign(" ");
  a_.slnfile.assign(" ");
  a_.eqlen = 1;
  a_.dsplen = 1;
  a_.slnlen = 1;
  a_.USOEBC = 0;
  a_.nsol = 1;
  a_.several = false;
  a_.method.assign(" ");
  a_.auto_accuracy = false;
  // Accuracy defaults are 4 figures, 80 percent and criterion 'd' (data). The minimum subinterval
  // defaults to 1.0E-6 with 's' (stop) when it fails. Range tests default to 'b' for updated
  // values and 'y' for initial ones; the range-test readers change these to 'w' without automatic
  // accuracy.
  a_.acc_figures = 4;
  a_.acc_percent = 80.0f;
  a_.acc_criterion.assign("d");
  a_.min_subint = 1.0E-6f;
  a_.min_subint_fails.assign("s");
  a_.range_updated.assign("b");
  a_.range_initial.assign("y");
  a_.scale = false;
}

bool RunControl::accuracy() {
  bool found = false;
  // When the statement is absent, the echo reports the default set in defaults().
  read_integer(a_.store, "accuracy figures =", 4, found, a_.acc_figures, err_);
  if (!ok()) return false;
  if (!found) {
    if (!say("(Using default accuracy figures value of %i.)", " ", a_.acc_figures)) return false;
  } else {
    i4 machf = 0;
    KLBNF1("machf", machf, err_);
    if (!ok()) return false;
    // The bound is the installation's "machf". With machf 6, for example, the values 1 to 6 pass
    // and 0 or 7 is refused.
    if (a_.acc_figures < 1 || a_.acc_figures > machf) {
      say(R"(\n \%\% Accuracy figures must be between 1 and %i)", " ", machf);
      return refuse("E-Unexpected Accuracy figures");
    }
    if (!say("(Accuracy figures set at %i.)", " ", a_.acc_figures)) return false;
  }
  read_real(a_.store, "accuracy percent =", 4, found, a_.acc_percent, err_);
  if (!ok()) return false;
  if (!found) return say_real("(Using default accuracy percent value of %r.)", a_.acc_percent);
  // Both ends pass. For example, 0 and 100 are accepted, while -1 and 100.5 are refused.
  if (a_.acc_percent < 0.0f || a_.acc_percent > 100.0f) {
    say(R"(\n \%\% Accuracy percent must be positive and %s)", "not more than 100.");
    return refuse("E-Unexpected Accuracy percent");
  }
  return say_real("(Accuracy percent set at %r.)", a_.acc_percent);
}

bool RunControl::accuracy_criterion() {
  bool found = false;
  Text<512> word;
  if (!lower_word("accuracy criterion =", 4, found, word)) return false;
  if (!found) return say("(Using default accuracy criterion DATA.)");
  // "data" keeps the default letter 'd', so only the echo is written.
  if (word == "data") return say("(Accuracy criterion is DATA.)");
  if (word == "solution") {
    a_.acc_criterion.assign("s");
    return say("(Accuracy criterion is the SOLUTION.)");
  }
  if (word == "both") {
    a_.acc_criterion.assign("b");
    return say("(Accuracy criterion is both DATA and the SOLUTION.)");
  }
  say(R"( \%\% Unexpected accuracy criterion - expect %s.)", "'data', 'solution' or 'both'");
  return refuse("E-Unexpected accuracy criterion");
}

bool RunControl::minimum_subinterval() {
  bool found = false;
  read_real(a_.store, "minimum subinterval length =", 5, found, a_.min_subint, err_);
  if (!ok()) return false;
  if (!found) {
    if (!say_real("(Using default minimum subinterval length of %r.)", a_.min_subint)) return false;
  } else if (a_.min_subint < 0.0f) {
    say(R"(\n \%\% Minimum subinterval length must be positive.)");
    return refuse("E-Unexpected Min subinterval length");
  } else if (!say_real("(Minimum subinterval length set at %r.)", a_.min_subint)) {
    return false;
  }
  Text<512> word;
  // The fails statement is read whether or not the length statement was present, and found is
  // reused for it.
  if (!lower_word("minimum subinterval fails =", 5, found, word)) return false;
  if (!found) return say("(Will STOP %s if minimum subinterval length fails.)", "- the default -");
  if (word == "stop") return say("(Will STOP if minimum subinterval length fails.)");
  if (word == "continue") {
    a_.min_subint_fails.assign("c");
    return say("(Will CONTINUE if minimum subinterval length fails.)");
  }
  say(R"( \%\% Unexpected "minimum subinterval fails =" value - %s.)", "expect 'stop' or 'continue'");
  return refuse("E-Unexpected min subint fails value");
}

bool RunControl::range_test_updated() {
  // Without automatic accuracy the default changes from 'b' to 'w'. That is why the
  // absent-statement echo reports warnings in that case.
  if (!a_.auto_accuracy) a_.range_updated.assign("w");
  bool found = false;
  Text<512> word;
  if (!lower_word("range test updated values =", 6, found, word)) return false;
  constexpr std::string_view kWarnings = "(Range test of updated or extrapolated values will %s.)";
  constexpr std::string_view kBoth = "(Will range test both updated and extrapolated values.)";
  if (!found) return a_.auto_accuracy ? say(kBoth) : say(kWarnings, "produce warnings");
  struct Answer {
    std::string_view word, letter, echo;
  };
  constexpr Answer kAnswers[] = {
      {"updated", "u", "(Will only range test updated values.)"},
      {"extrapolated", "e", "(Will only range test extrapolated updated values.)"},
      {"both", "b", kBoth},
      {"no", "n", "(Will range test neither updated nor extrapolated values.)"},
  };
  // Each table word sets its letter and writes its echo; "extrapolated", for example, gives 'e'.
  // "warn" is handled apart because its echo fills the kWarnings template.
  for (const Answer& ans : kAnswers) {
    if (word == ans.word) {
      a_.range_updated.assign(ans.letter);
      return say(ans.echo);
    }
  }
  if (word == "warn") {
    a_.range_updated.assign("w");
    return say(kWarnings, "produce warnings");
  }
  KLTO2(R"( \%\% Unexpected "range test updated values =" value.)", R"(\n %s.)",
        "   Expect 'updated', 'extrapolated', 'both', 'no' or 'warn'", " ", 0, 0, err_);
  return refuse("E-Unexpected range test upd values");
}

bool RunControl::method(char& letter) {
  // The answer starts as 'g'. A blank terminal answer is allowed by "jemg " and falls to the
  // default Gragg. 'p' (path) can come only from the Command file.
  Text<1> ans("g");
  if (s_.usecmf) {
    bool found = false;
    read_letter(a_.store, "method =", 3, "jemgp", found, ans, err_);
    if (!ok()) return false;
  } else {
    if (!say(R"(\n Which method?  Johansen [j], Euler [e], midpoint [m] or\n%s)", "  (the default) Gragg [G]"))
      return false;
    ANSCK(ans, "jemg ", err_);
    if (!ok()) return false;
  }
  // The letter is lowered so that 'G' and 'g' both choose Gragg. For 'j' the method is set later,
  // in simulation_statements.
  letter = to_lower(ans[0]);
  switch (letter) {
    case 'e': a_.method.assign("euler"); break;
    case 'm': a_.method.assign("midpt"); break;
    case 'p': a_.method.assign("path"); break;
    case 'j': break;
    default: a_.method.assign("gragg"); break;
  }
  return true;
}

bool RunControl::simulation_statements() {
  if (s_.usecmf) {
    read_yes_no(a_.store, "scale equations", a_.scale, "The equations will be scaled before solving",
                "The equations will not be scaled before solving", err_);
    if (!err_.is_error())
      read_yes_no(a_.store, "automatic accuracy", a_.auto_accuracy, "Automatic accuracy testing will be done",
                  "Automatic accuracy testing will not be done", err_);
    if (!ok()) return false;
    // The three accuracy readers run only with automatic accuracy, and they stop at the first
    // failure. The range test of updated values is read whenever a Command file is in use.
    if (a_.auto_accuracy && !(accuracy() && accuracy_criterion() && minimum_subinterval())) return false;
    if (!range_test_updated()) return false;
  }
  char letter = 'g';
  if (!method(letter)) return false;
  // Every method except Johansen's goes to the stage that reads steps and subintervals.
  if (letter != 'j') {
    qgondf_steps_and_subintervals(a_, s_, err_);
    return staged();
  }
  // Johansen's method: one 1-step Euler solution.
  a_.nsol = 1;
  // The first step count is set only when the list has one.
  if (!a_.steps.empty()) a_.steps[0] = 1;
  a_.method.assign("euler");
  if (s_.usecmf && !say(R"(\n (Using Johansen's method.))")) return false;
  // The method is rewritten before this check, so the refusal comes after the Johansen settings
  // are made.
  if (a_.auto_accuracy) {
    say(R"( \%\% Automatic accuracy cannot be used %s)", "with Johansen's method");
    return refuse("E-Johansen and auto accuracy inconsistent");
  }
  return true;
}

bool RunControl::range_test_initial() {
  if (!a_.auto_accuracy) a_.range_initial.assign("w");
  bool found = false;
  Text<512> word;
  // At the terminal no statement is read, so found stays false and the default echo is written.
  if (s_.usecmf && !lower_word("range test initial values =", 6, found, word)) return false;
  constexpr std::string_view kWarnings = "(Range test of initial values will produce warnings.)";
  constexpr std::string_view kYes = "(Will range test initial values.)";
  if (!found) return say(a_.auto_accuracy ? kYes : kWarnings);
  if (word == "yes") {
    a_.range_initial.assign("y");
    return say(kYes);
  }
  if (word == "no") {
    a_.range_initial.assign("n");
    return say("(Will not range test initial values.)");
  }
  if (word == "warn") {
    a_.range_initial.assign("w");
    return say(kWarnings);
  }
  say(R"( \%\% Unexpected "range test initial values =" value.\n %s.)", "   Expect 'yes' or 'no' or 'warn'");
  return refuse("E-Unexpected range test initial values");
}

bool RunControl::refuse_equations_file() {
  // Unless both flags are set, the use statement and the Equations and BCV stage are skipped
  // altogether.
  if (!(a_.eqflag && a_.eqfile_capable)) return true;
  if (s_.usecmf) {
    read_word(a_.store, "use equations file", 4, s_.use_eqfile, s_.use_eqfile_name, err_);
    if (!ok()) return false;
    if (s_.use_eqfile && !a_.sim_capable) {
      KLTO2(R"(\n \%\% This program is not capable of doing simulations\n%s,)",
            R"(   so cannot use Equations file. \n%s)",
            " (perhaps because there are no UPDATE statements in the model)", "  You must use NURIX for simulations.",
            0, 0, err_);
      return refuse("E-Cannot do sim so cannot use Eq file");
    }
  }
  qgondf_equations_and_bcv_files(a_, s_, err_);
  return staged();
}

bool RunControl::final_checks() {
  // QGLG1 word 20 mirrors USOEBC for the code that reads QGLG1.
  QGLG1(20) = a_.USOEBC != 0;
  // Only the path method or several solutions keep a subinterval count other than 1.
  if (trimmed(a_.method.view()) != "path" && !a_.several) a_.nsubint = 1;
  if (a_.WRSVI && a_.USOEBC != 0) {
    say(R"(\n \%\% Writing SVI file is not allowed when %s.)", "using existing Equations/BCV files");
    return refuse("E-WRSVI,USOEBC incompatible");
  }
  return true;
}

bool RunControl::accurate_run_check() {
  // When CPLOG7 word 1 is set, the run goes on only as a single Euler solution over one
  // subinterval without automatic accuracy. For example, euler with nsol 1 and nsubint 1 passes,
  // while gragg is refused.
  if (!CPLOG7.word1) return true;
  if (trimmed(a_.method.view()) == "euler" && a_.nsol == 1 && a_.nsubint == 1 && !a_.auto_accuracy) return true;
  KLTOG("t", 0, R"(\n "complementarity do_acc_run = no ;" is only allowed\n%t)",
        R"(\n  subinterval without automatic accuracy. Since this\n%t)", R"(\n [See section 16.5.6 of KLD-3.]\n)",
        "  if are doing single multi-step Euler solve over one", "  not the case here, will not continue.", " ", 0, 0,
        0.0f, 0.0f, err_);
  return refuse("E-Problem setting up not to do accurate run");
}

bool RunControl::run() {
  if (!set_up()) return false;
  defaults();
  if (a_.simulation && !simulation_statements()) return false;
  if (!range_test_initial() || !refuse_equations_file()) return false;
  // The Solution stage comes after the range tests and the Equations/BCV stage. final_checks runs
  // after the result and work stage and before the AAL stage.
  qgondf_solution_and_value_files(a_, s_, err_);
  if (!staged()) return false;
  qgondf_result_and_work_files(a_, s_, err_);
  if (!staged() || !final_checks()) return false;
  qgondf_aal_file(a_, s_, err_);
  return staged() && accurate_run_check();
}

}  // namespace

// The result of run is dropped; callers learn of a failure from err.
void QGONDF(const QgondfArgs& a, Chars err) { RunControl(a, err).run(); }

}  // namespace kel
