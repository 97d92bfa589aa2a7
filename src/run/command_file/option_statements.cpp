/*
 * Reads the option statements of the Command file into the settings reached through QgopcfArgs and
 * a few global blocks, echoing each choice as it is taken. QGOPCF builds one Options object whose
 * run forms the Command file root and acts on the log statements. It then reads groups of
 * statements in a fixed order, stopping at the first group that fails. Each helper wraps one read
 * from the statement store and returns the trace's verdict, so a false from any step means err is
 * already set. Later groups rely on earlier ones: assertions reads the OPTNAS that switches set.
 */
#include "run/command_file/option_statements.h"

#include <limits>
#include <string>

#include "run/blocks/qgas1.h"
#include "run/blocks/qgchel.h"
#include "run/blocks/qgincf.h"
#include "run/command_file/command_file_root.h"
#include "run/command_file/log_statements.h"
#include "run/step_trace.h"
#include "services/conversions.h"
#include "services/end_of_run.h"
#include "services/log_files.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// Routine name written to the trace on failure.
constexpr std::string_view kName = "QGOPCF";

// The reading of one QGOPCF call: each step returns false once the routine
// has failed, its trace line written.
class Options {
 public:
  // ok() asks the trace, which is built on the same err the reads write to, so every helper below
  // reports a failed read as false.
  Options(const QgopcfArgs& a, Chars err) : a_(a), t_(kName, err), err_(err) {}

  bool ok() { return t_.ok(); }
  bool refuse(std::string_view text) { return t_.refuse(text); }
  bool yes_no(std::string_view key, bool& flag, std::string_view yes, std::string_view no) {
    read_yes_no(a_.store, key, flag, yes, no, err_);
    return ok();
  }
  // The flag receives the reverse of the answer, as NOSIM does for "simulation = yes".
  bool no_yes(std::string_view key, bool& opposite, std::string_view yes, std::string_view no) {
    read_no_yes(a_.store, key, opposite, yes, no, err_);
    return ok();
  }
  // A pass-control word holding 1 or 0; changed only by its statement.
  bool yes_no(std::string_view key, i4& word, std::string_view yes, std::string_view no) {
    bool flag = word != 0;
    if (!yes_no(key, flag, yes, no)) return false;
    if (flag != (word != 0)) word = flag ? 1 : 0;
    return true;
  }
  // As above with the sense reversed: a word of 0 becomes 1 when the statement answers "no".
  bool no_yes(std::string_view key, i4& word, std::string_view yes, std::string_view no) {
    bool opposite = word != 0;
    if (!no_yes(key, opposite, yes, no)) return false;
    if (opposite != (word != 0)) word = opposite ? 1 : 0;
    return true;
  }
  bool letter(std::string_view key, i4 w, std::string_view allowed, bool& found, Chars letter) {
    read_letter(a_.store, key, w, allowed, found, letter, err_);
    return ok();
  }
  bool word(std::string_view key, i4 w, bool& found, Chars word) {
    read_word(a_.store, key, w, found, word, err_);
    return ok();
  }
  bool integer(std::string_view key, i4 w, bool& found, i4& value) {
    read_integer(a_.store, key, w, found, value, err_);
    return ok();
  }
  bool real(std::string_view key, i4 w, bool& found, float& value) {
    read_real(a_.store, key, w, found, value, err_);
    return ok();
  }
  bool say(std::string_view tmpl) {
    KLTO(tmpl, err_);
    return ok();
  }
  bool say(std::string_view tmpl, std::string_view text, i4 n = 0) {
    KLTO1(tmpl, text, n, err_);
    return ok();
  }
  bool say(std::string_view piece1, std::string_view piece2, std::string_view text1, std::string_view text2) {
    KLTO2(piece1, piece2, text1, text2, 0, 0, err_);
    return ok();
  }

  bool run();

 private:
  bool switches();
  bool assertions();
  bool display_settings();
  bool display_switches();
  bool result_files();
  bool check_on_read();
  bool duplicate_headers();
  bool style_and_complementarities();
  bool initial_values();
  // A display setting: a value from lo to hi is taken and echoed; any other
  // is refused with its message.
  bool display_setting(std::string_view key, i4 lo, i4 hi, i4& setting, std::string_view echo,
                       std::string_view refusal);

  const QgopcfArgs& a_;
  StepTrace t_;
  Chars err_;
};

bool Options::switches() {
  if (!no_yes("simulation", a_.NOSIM, "Doing a simulation", "Not doing a simulation") ||
      !no_yes("NIR", a_.refinement, "Not doing iterative refinement of solutions",
              "Doing iterative refinement of solutions") ||
      !yes_no("CPU", a_.cpu, "Reporting CPU times", "Not reporting CPU times"))
    return false;
  // Only whether NSC or NSE statements exist matters, so both read into the same answer.
  bool nsc = false, nse = false;
  Text<3> answer;
  if (!word("nsc =", 3, nsc, answer) || !word("nse =", 3, nse, answer)) return false;
  if (nsc || nse) {
    // These statements are refused whatever their answer.
    say(R"(\n \%\% The statements "NSC = yes|no ;" and %t)", R"(\n  are no longer available. %t.)",
        R"("NSE = yes|no ;")", "See section 14.4 of KLD-3");
    return refuse("E-NSC/NSE statements no longer available");
  }
  bool found = false;
  Text<1> eaa;
  if (!letter("EAA", 3, "yn", found, eaa)) return false;
  if (found) {
    // EAAANS changes only when the statement is present.
    a_.EAAANS.assign(eaa.view());
    if (!say(eaa.view() == "y" ? R"(\n (Echoing all activity.))" : R"(\n (Not echoing all activity.))"))
      return false;
  }
  if (!no_yes("NRP", a_.reuse_pivots, "Not reusing pivots", "Reusing pivots") ||
      !no_yes("NWE", a_.warn_equations, "Not warning how well equations are solved",
              "Warning how well equations are solved") ||
      !no_yes("IZ1", a_.NOTIZ1, "Ignoring zero coefficients on step 1", "Not ignoring zero coefficients on step 1") ||
      !yes_no("KZ2", a_.OPTKZ2, "Keeping zero coefficients on steps 2,3 etc",
              "Not keeping zero coefficients on steps 2,3 etc") ||
      !yes_no("DWS", a_.OPTDWS, "Doing displays and writes to terminal at all steps",
              "Not doing displays and writes to terminal at all steps"))
    return false;
  // The copy is taken after DWS is read, so it holds the Command file's choice.
  a_.DWSCPY = a_.OPTDWS;
  // TWORD is rewritten in every case: with no TWC statement, a prior value other than "col"
  // becomes "row".
  bool columns = a_.TWORD.view() == "col";
  if (!yes_no("TWC", columns, "Writes to the terminal will be in column order",
              "Writes to the terminal will be in row order"))
    return false;
  a_.TWORD.assign(columns ? "col" : "row");
  return yes_no("NEQ", a_.OPTNEQ, "Doing no equations", "Doing equations") &&
         yes_no("NDS", a_.OPTNDS, "Doing no displays", "Doing displays") &&
         yes_no("NWR", a_.OPTNWR, "Doing no writes", "Doing writes") &&
         yes_no("NUD", a_.OPTNUD, "Not doing the final updates", "Doing the final updates") &&
         yes_no("NAS", a_.OPTNAS, "Doing no assertions", "Doing assertions");
}

bool Options::assertions() {
  bool found = false;
  Text<1> answer;
  if (!letter("assertions =", 3, "ywn", found, answer)) return false;
  // Without the statement the letter follows NAS, read earlier by switches: OPTNAS true gives "n".
  if (!found) {
    QGAS1.letter = a_.OPTNAS ? "n" : "y";
    return true;
  }
  QGAS1.letter = answer.view();
  // "w" leaves OPTNAS false, so assertions are still done but only warn.
  a_.OPTNAS = answer.view() == "n";
  if (answer.view() == "y") return say("(Assertion failures will be treated as fatal.)");
  if (answer.view() == "w") return say("(Will only warn about assertion failures.)");
  return say("(Will ignore any assertion failures.)");
}

bool Options::display_setting(std::string_view key, i4 lo, i4 hi, i4& setting, std::string_view echo,
                              std::string_view refusal) {
  bool found = false;
  i4 v = 0;
  read_signed_integer(a_.store, key, 4, found, v, err_);
  if (!ok()) return false;
  if (!found) return true;
  // A value outside lo to hi is refused, e.g. display width 65; a width of 80 is stored in DSPWID
  // and echoed.
  if (v < lo || v > hi) {
    say(refusal);
    return refuse("E-Unexpected input in non-recovery mode");
  }
  setting = v;
  return say(echo, " ", v);
}

bool Options::display_settings() {
  bool found = false;
  // RQF is read straight into OPTRQF with no range check.
  if (!integer("RQF =", 3, found, a_.OPTRQF)) return false;
  if (found && !say(R"(\n (Requiring %i figures accuracy.))", " ", a_.OPTRQF)) return false;
  return display_setting("display width =", 70, 200, a_.DSPWID, R"(\n (Display file width set to %i.))",
                         R"(\n \%\% Display width must be between 70 and 200.)") &&
         display_setting("display length =", 20, std::numeric_limits<i4>::max(), a_.DSPLEN,
                         R"(\n (Display file length set to %i.))", R"(\n \%\% Display length must be at least 20.)") &&
         display_setting("display decimals =", 0, 10, a_.DSPDEC,
                         R"(\n (%i figures after decimal place in display files.))",
                         R"(\n \%\% Display decimals must be between 0 and 10.)");
}

bool Options::display_switches() {
  if (!no_yes("DPN", a_.NOTDPN, "New page will be started on display file only when needed",
              "New page will be started on display file for each coefficient") ||
      !no_yes("D1C", a_.NOTD1C, "Will display 1-dimensional arrays as columns",
              "Will display 1-dimensional arrays as rows") ||
      !yes_no("DOI", a_.OPTDOI, R"("Identical" row messages will be suppressed in displays)",
              R"("Identical" row messages will be shown in displays)") ||
      !yes_no("NEL", a_.OPTNEL, "No element labels will be written on text files",
              "Element labels will be written on text files") ||
      !no_yes("M28", a_.NOTM28, "Using MA28 routines (rather than MA48)", "Using MA48 routines (rather than MA28)") ||
      !yes_no("NWT", a_.NEWTON, "Using Newtons method", "Not using Newtons method") ||
      !yes_no("SUI", a_.OPTSUI, "Saving updated formula(initial) data", "Not saving updated formula(initial) data"))
    return false;
  bool found = false;
  // SSL and SUP share found; each letter is written straight into its option, and only a, l or n
  // are allowed.
  return letter("SSL", 3, "aln", found, a_.OPTSSL) && letter("SUP", 3, "aln", found, a_.OPTSUP) &&
         yes_no("Statements to shock variable with none exogenous are ok", a_.shock_ok,
                R"("Shock <x> = select from .." ok even if <x> has none exogenous)",
                R"("Shock <x> = select from .." not ok if <x> has none exogenous)") &&
         yes_no("levels results", a_.LEVRES, "Will put levels results on Solution file",
                "Will not put levels results on Solution file");
}

bool Options::result_files() {
  const auto named_file = [this](std::string_view key, i4 w, bool& wanted, Chars name) {
    // The name is blanked first, so a missing statement leaves it blank; a given name has "<cmf>"
    // replaced by the root.
    name = " ";
    if (!word(key, w, wanted, name)) return false;
    if (wanted) KLREPS("cmf", CMROOT.valid ? 1 : 0, CMROOT.root.view(), name, err_);
    return ok();
  };
  return named_file("closure information file =", 5, a_.CLIFIL, a_.CLINAM) &&
         named_file("SVI file =", 4, a_.SVIFIL, a_.SVINAM);
}

bool Options::check_on_read() {
  // levels holds one letter per kind: sets, elements and coefficients at 0 to 2 (the order of
  // kKeys) and exact at 3.
  Chars levels = QGCHEL.levels.chars();
  bool found = false;
  Text<1> answer;
  if (!letter("check-on-read exact =", 4, "ywn", found, answer)) return false;
  if (found) {
    if (answer.view() == "w") {
      say(R"(\n \%\% The statement "check-on-read exact = warn ;" %s.)", "is not allowed");
      return refuse("E-Unexpected check-on-read statement");
    }
    // exact accepts only y or n; warn is refused above.
    levels[3] = answer[0];
  }
  if (!letter("check-on-read all =", 4, "ywn", found, answer)) return false;
  if (found) {
    // "all" sets the three per-kind letters together; the exact letter is left to its own
    // statement.
    levels.sub(1, 3).fill(answer[0]);
    // Any further check-on-read statement found alongside "all" is refused.
    const i4 other = take_statement(a_.store, "check-on-read", err_);
    if (!ok()) return false;
    if (other != 0) {
      say(R"(\n \%\% Since is a "check-on-read all" statement,\n%s)",
          R"(  cannot have any "check-on-read coeff|sets|elem" ones.)");
      return refuse("E:Check-on-read problem");
    }
  } else {
    constexpr std::string_view kKeys[] = {"check-on-read sets =", "check-on-read elements =",
                                          "check-on-read coefficients ="};
    for (std::size_t k = 0; k < 3; ++k) {
      if (!letter(kKeys[k], 4, "ywn", found, answer)) return false;
      if (found) levels[k] = answer[0];
    }
  }
  // "y" becomes "f" for the three kinds only, while exact keeps "y"; e.g. "check-on-read sets =
  // yes ;" leaves "f" at 0.
  for (std::size_t k = 0; k < 3; ++k)
    if (levels[k] == 'y') levels[k] = 'f';
  return true;
}

bool Options::duplicate_headers() {
  bool found = false;
  Text<1> policy;
  if (!letter("duplicate headers =", 4, "dkwi", found, policy)) return false;
  if (!found) return true;
  Text<1> occurred;
  // The echo below follows only once KLDPHS has taken the policy without error.
  KLDPHS("s", policy, occurred, 0, err_);
  if (!ok()) return false;
  constexpr std::string_view kFatal = R"((Duplicate headers on any file are a fatal error.\n%s)";
  constexpr std::string_view kNotFatal = R"((Duplicate headers on any file are not a fatal error.\n%s)";
  switch (policy[0]) {
    case 'd': return say(kFatal, " A new file with them will be DELETED.)");
    case 'k': return say(kFatal, " A new file with them will be KEPT.)");
    case 'w': return say(kNotFatal, " A warning only will be issued.)");
    // Only "i" reaches the default, since the letters allowed are d, k, w and i.
    default: return say(kNotFatal, " They will be ignored - not even a warning  will be issued.)");
  }
}

bool Options::style_and_complementarities() {
  if (!yes_no("randomize", a_.RNDMIZ, "Randomizing at the start", "Not randomizing at the start")) return false;
  bool found = false;
  Text<1> answer;
  if (!letter("set elements read style =", 6, "Qf", found, answer)) return false;
  if (found) {
    // Comparing in lower case lets either case of q choose QUELT style.
    a_.SERSTY = to_lower(answer[0]) == 'q';
    if (!say(a_.SERSTY ? "(Will check set elements read using QUELT style syntax.)"
                       : "(Will check set elements read using flexible style syntax.)"))
      return false;
  }
  if (!yes_no("complementarity do_approx_run", a_.CPAPRX, "Will do approx run for complementarities",
              "Will not do approx run for complementarities") ||
      !yes_no("complementarity report_state_changes", a_.CPRSTC, "Will report state changes for complementarities",
              "Not reporting state changes for complementarities"))
    return false;
  i4 steps = 0;
  if (!integer("complementarity steps_approx_run =", 4, found, steps)) return false;
  if (found) {
    // A count below 1, e.g. 0 steps, is refused; 4 is stored in CPSTPS and echoed.
    if (steps < 1) return refuse("E-Must be at least 1 Euler step in approx run");
    a_.CPSTPS = steps;
    if (!say(R"(\n (Approximate run will use %i Euler steps.))", " ", steps)) return false;
  }
  if (!yes_no("complementarity redo_steps", a_.redo_steps, "Will redo steps if state changes during approx run",
              "Will not redo steps if state changes during approx run") ||
      !real("complementarity redo_step_min_fraction =", 4, found, a_.CPRMIN))
    return false;
  if (found) {
    // The fraction is read straight into CPRMIN and must lie from 0 to 0.9 inclusive, so 0.95 is
    // refused.
    if (a_.CPRMIN < 0.0f || a_.CPRMIN > 0.9f) {
      say(R"(\n \%\% redo_step_min_fraction value must be %t)", "between zero and 0.9.");
      return refuse("E-Unexpected redo_step_min_fraction");
    }
    // KLTOG fills %r in the echo with the fraction.
    KLTOG("t", 0, "(Complmentarities: redo_step_min_fraction set at %r.)", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
          a_.CPRMIN, 0.0f, err_);
    if (!ok()) return false;
  }
  if (!letter("complementarity state/bound_error =", 4, "fw", found, answer)) return false;
  if (found) {
    // "f" makes state/bound errors fatal; "w" does not.
    a_.bound_errors_fatal = answer.view() == "f";
    if (!say(a_.bound_errors_fatal ? "(State/bound errors for complementarities will be fatal.)"
                                   : "(State/bound errors for complementarities will not be fatal.)"))
      return false;
  }
  // no_accurate_run takes the reverse of the do_acc_run answer.
  return no_yes("complementarity do_acc_run", a_.no_accurate_run, "Will do accurate run for complementarities",
                "Will not do accurate run for complementarities") &&
         yes_no("auto_shocks", a_.AUTSHK, "Will appply any automatic shocks", "Will not appply any automatic shocks") &&
         yes_no("structurally singular solve modified equations", a_.solve_modified,
                "Will solve modified equations if structurally singular",
                "Will not solve modified equations if structurally singular");
}

bool Options::initial_values() {
  bool british = false, american = false;
  Text<80> value, other;
  if (!word("initialise coefficients =", 4, british, value) || !word("initialize coefficients =", 4, american, other))
    return false;
  // Both spellings are read so that giving both can be refused.
  if (british && american) {
    say(R"(\n "INITIALISE COEFFICIENTS =" and)", R"(\n "INITIALIZE COEFFICIENTS =" cannot both occur.)", " ",
        " ");
    return refuse("E-Unexpected input in non-recovery mode");
  }
  if (!british && !american) return true;
  // With only the American spelling, its text is used.
  if (american) value = other;
  const std::string_view answer = trimmed(value.view());
  bool yes = false, no = false;
  ICCHEQ(answer, "yes", yes, err_);
  if (!err_.is_error()) ICCHEQ(answer, "no", no, err_);
  if (!ok()) return false;
  // "yes" fills with zero and "no" turns filling off; the value is 0 either way.
  if (yes || no) {
    QGINCF.fill = yes;
    QGINCF.value = 0.0f;
    return say(yes ? R"(\n (Will initialise all coefficients to zero.))" : R"(\n (Will not initialise coefficients.))");
  }
  bool number = false;
  float fill = 0.0f;
  // Any other text must be a real number: "1.5" turns filling on with value 1.5 and is echoed as
  // written.
  KLCHTR(answer, number, fill, err_);
  if (!ok()) return false;
  if (!number) {
    say(R"(\n Problem interpreting "INITIALISE COEFFICIENTS =" statement)",
        R"(\n  since "%t" does not represent a real number.)", answer, " ");
    return refuse("E-Unexpected input in non-recovery mode");
  }
  QGINCF.fill = true;
  QGINCF.value = fill;
  return say(R"(\n (Will initialise all coefficients to %t.))", answer);
}

bool Options::run() {
  // The root comes first because the log name and the result file names use it for "<cmf>". The
  // log opens before the other groups so that their echoes reach it.
  form_cmroot(err_);
  if (!ok()) return false;
  open_log_from_statements(a_, err_);
  // The log step keeps its own trace, so only err is checked here; each later group runs only if
  // every group before it succeeded.
  return !err_.is_error() && switches() && assertions() && display_settings() && display_switches() &&
         result_files() && check_on_read() && duplicate_headers() && style_and_complementarities() &&
         initial_values();
}

}  // namespace

// The result of run is dropped; the caller learns of a failure through err.
void QGOPCF(const QgopcfArgs& a, Chars err) { Options(a, err).run(); }

}  // namespace kel
