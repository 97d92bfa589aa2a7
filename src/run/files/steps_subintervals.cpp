// The solution plan of a simulation: how many multi-step solutions, the
// steps of each, whether they are extrapolated, and the number of
// subintervals. From the Command file when one is in use, else asked.
#include <string_view>

#include "run/files/run_control_stages.h"
#include "run/step_trace.h"
#include "services/command_error.h"
#include "services/command_statements.h"
#include "services/conversions.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// Error text used when a bad step number ends the stage: always with a Command file, and at the
// terminal outside recovery mode.
constexpr std::string_view kNonRecovery = "E-Unexpected input in non-recovery mode";

// Fills the solution plan through the reference members of the argument block (nsol, steps,
// several, nsubint), either from the Command file or by asking at the terminal. Each callee
// reports through err_, and t_ is tested after every call so the first failure stops the stage.
class SolutionPlan {
 public:
  SolutionPlan(const QgondfArgs& a, const QgondfState& s, Chars err)
      : a_(a), s_(s), t_("QGONDF", err), err_(err) {}

  bool from_command_file();
  bool from_terminal();

 private:
  const StatementStore& st() const { return a_.store; }
  bool is_path() const { return text_eq(a_.method, "path"); }
  // The methods whose step numbers must all be even or all odd.
  bool same_parity_needed() const { return text_eq(a_.method, "gragg") || text_eq(a_.method, "midpt"); }
  // Step numbers are 1-based here: step(1) is steps[0].
  i4& step(i4 k) const { return a_.steps[static_cast<std::size_t>(k - 1)]; }
  // The most solutions the plan may hold.
  i4 room() const { return std::min<i4>(a_.maxsol, static_cast<i4>(a_.steps.size())); }

  // Prints one message and returns false once err_ holds an error, so callers can chain it with
  // ||.
  bool say(std::string_view tmpl, std::string_view text = " ", i4 n = 0) {
    KLTO1(tmpl, text, n, err_);
    return t_.ok();
  }
  // The steps statement (when there is one) as a semantic error, then the
  // message and the error text.
  bool refuse_statement(std::string_view tmpl, std::string_view text, i4 n, std::string_view err_text) {
    // stno_ is nonzero only after read_steps_statement found the statement, so a refusal on the
    // terminal path prints only the message. The position passed to CMSEP is one past the absolute
    // value of the statement's stored start.
    if (stno_ > 0) {
      const i4 start = st().CMST[static_cast<std::size_t>(stno_ - 1)];
      CMSEP("sm", st().MMCM, stno_, st().CMST, st().CMEN, st().MMCMCH, (start < 0 ? -start : start) + 1, st().CMCH,
            err_);
      if (!t_.ok()) return false;
    }
    if (!say(tmpl, text, n)) return false;
    return t_.refuse(err_text);
  }

  bool read_steps_statement();
  bool check_order_and_parity();
  bool echo_plan();
  bool subintervals();
  // The first message of a bad answer, or an empty text when the answers are good.
  std::string_view bad_answer() const;

  const QgondfArgs& a_;
  const QgondfState& s_;
  StepTrace t_;
  Chars err_;
  i4 stno_ = 0;  // the "steps = ... ;" statement
};

// Steps 1 to 5: the step numbers of the "steps = ... ;" statement.
bool SolutionPlan::read_steps_statement() {
  // stno_ stays 0 when the Command file has no "steps =" statement.
  CMGNCK("steps =", stno_, st().MMCMCH, st().CMCH, st().MMCM, st().CMST, st().CMEN, st().NUMCM, err_);
  if (!t_.ok()) return false;
  if (stno_ == 0) {
    if (!a_.auto_accuracy) {
      KLTOG("t", 0, R"(\n \%\% Number of steps has not been specified.)", R"(\n (Put a statement of the form)",
            R"(\n  "steps = ... ;"\n%s)", " in your Command file.)", " ", " ", 0, 0, 0.0f, 0.0f, err_);
      return t_.refuse("E-Number of steps not specified");
    }
    // With automatic accuracy and no statement, the default is the steps 2, 4, 6… up to three
    // solutions. For example, room 5 gives nsol 3 with steps 2, 4, 6. Room 2 gives 2, 4, which the
    // check below then refuses for not being three.
    a_.nsol = room() < 3 ? room() : 3;
    for (i4 k = 1; k <= a_.nsol; ++k) step(k) = 2 * k;
  } else {
    a_.nsol = 0;
    Text<20> word;
    // The first read skips two words past position p; each later read goes on from where the
    // previous one stopped.
    i4 p = 1, skip = 2;
    for (;;) {
      i4 next = 0;
      CMGNWC(word, stno_, p, next, skip, st().MMCMCH, st().CMCH, st().MMCM, st().CMST, st().CMEN, err_);
      if (!t_.ok()) return false;
      p = next;
      skip = 0;
      if (text_eq(word.view(), ";")) break;
      // The count goes up before the room check, so with maxsol 3 a fourth number is refused
      // before it is stored.
      if (++a_.nsol > room())
        return refuse_statement(R"( \%\% At most %i separate solutions are allowed.)", " ", a_.maxsol,
                                "E-Too many solutions requested");
      bool isnum = false;
      KLCTIP(word.view(), isnum, step(a_.nsol), err_);
      if (!t_.ok()) return false;
      if (!isnum)
        return refuse_statement(R"( \%\% Integer number of steps expected but not found.)", " ", 0,
                                "E-integer steps expected");
    }
    // Reached by "steps = ;".
    if (a_.nsol == 0)
      return refuse_statement(R"( \%\% No step numbers present.)", " ", 0, "E-No step numbers");
  }
  // Automatic accuracy needs exactly three solutions, whether they come from the default or from
  // the statement.
  if (a_.auto_accuracy && a_.nsol != 3)
    return refuse_statement(R"( \%\% Three different step numbers are required if \n%s)",
                            "  you specify step numbers and automatic accuracy.", 0,
                            "E-Unexpected number of steps specified");
  i4 second = 0;
  // Any second "steps =" statement found by a further lookup counts as a duplicate.
  CMGNCK("steps =", second, st().MMCMCH, st().CMCH, st().MMCM, st().CMST, st().CMEN, st().NUMCM, err_);
  if (!t_.ok()) return false;
  if (second != 0) {
    if (!say(R"(\n \%\% Only one "steps = ... ;" statement is allowed %s)", "in a Command file.")) return false;
    return t_.refuse("E-Two 'STEPS =' statements");
  }
  return true;
}

// Step 8: several solutions need increasing step numbers, and for the
// methods that halve their steps numbers of one parity.
bool SolutionPlan::check_order_and_parity() {
  // Zero or one solution has nothing to compare.
  if (a_.nsol <= 1) return true;
  // The order must be strictly increasing: 2, 4, 4 is refused at k = 3.
  for (i4 k = 2; k <= a_.nsol; ++k)
    if (step(k) <= step(k - 1))
      return refuse_statement(R"( \%\% Numbers of steps must be in increasing order.)", " ", 0,
                              "E-Step numbers not in increasing order");
  if (!same_parity_needed()) return true;
  // Every step number must match step(1)'s parity: 2, 4, 6 passes, while 2, 3, 6 fails at k = 2.
  for (i4 k = 2; k <= a_.nsol; ++k)
    if (step(k) % 2 != step(1) % 2)
      return refuse_statement(R"( \%\% For this method, all step numbers %s)", "must be even or all must be odd.", 0,
                              "E-Step numbers inconsistent");
  return true;
}

// Step 9: the plan in one line.
bool SolutionPlan::echo_plan() {
  if (a_.nsol == 1) return say(" (Doing a single %i-step solution.)", " ", step(1));
  if (a_.nsol == 2) {
    KLTO2(" (Extrapolating from %i and %i-step solutions.)", R"(\x)", " ", " ", step(1), step(2), err_);
    return t_.ok();
  }
  // For three or more solutions only the first three step numbers are shown. The first is turned
  // into text, and digits trims it to its length.
  Text<20> first;
  i4 digits = 0;
  KLPITC(step(1), first, digits, err_);
  if (!t_.ok()) return false;
  KLTO2(" (Extrapolating from %s, %i and %i-step solutions.)", R"(\x)", first.view().substr(0, digits), " ",
        step(2), step(3), err_);
  return t_.ok();
}

// Step 10: "subintervals = * ;".
bool SolutionPlan::subintervals() {
  bool found = false;
  i4 n = 0;
  read_integer(st(), "subintervals =", 3, found, n, err_);
  if (!t_.ok()) return false;
  if (!found) {
    // Without the statement and without automatic accuracy, nsubint is left as the caller set it.
    if (!a_.auto_accuracy) return true;
    a_.nsubint = 2;
    KLTO("(Setting 2 subintervals initially, by default.)", err_);
    return t_.ok();
  }
  // Zero or a negative count is refused.
  if (n < 1) {
    KLTO2(R"(\n \%\% Error in "subintervals =" statement in Command file:)",
          R"(\n  Number of subintervals must be at least 1.)", " ", " ", 0, 0, err_);
    return t_.refuse("E-Subinterval number problem");
  }
  a_.nsubint = n;
  // A single solution other than the path method always uses one subinterval, whatever was asked.
  if (a_.nsol == 1 && !is_path()) {
    a_.nsubint = 1;
    return say(R"( \%\% Ignoring "subintervals =" statement since are\n%s)",
               "  only doing a single multi-step calculation.");
  }
  return say(R"(\n (Number of subintervals is %i.))", " ", a_.nsubint);
}

bool SolutionPlan::from_command_file() {
  // The path method takes no "steps =" statement: it is one solution of one step.
  if (is_path()) {
    a_.nsol = 1;
    step(1) = 1;
  } else if (!read_steps_statement()) {
    return false;
  }
  // several is set before the checks, so it already holds when a later check refuses.
  a_.several = a_.nsol != 1;
  // The checks run in this order, and the first failure stops the rest.
  if (!say(R"(\n (Method is %t.))", a_.method) || !check_order_and_parity() || !echo_plan() || !subintervals())
    return false;
  // Every step number, a single one too, must be at least 1; a Command file
  // is never answered again.
  for (i4 k = 1; k <= a_.nsol; ++k)
    if (step(k) < 1) {
      if (!say(" Each answer must be at least one.")) return false;
      return t_.refuse(kNonRecovery);
    }
  return true;
}

// For each k, "at least one" and then parity are tested; only after every k passes is the order
// tested. For example, 0, 2 gives "at least one", and 3, 2 gives the order message.
std::string_view SolutionPlan::bad_answer() const {
  for (i4 k = 1; k <= a_.nsol; ++k) {
    if (step(k) < 1) return " Each answer must be at least one.";
    if (same_parity_needed() && step(k) % 2 != step(1) % 2)
      return " For this method, all must be even or all must be odd.";
  }
  for (i4 k = 2; k <= a_.nsol; ++k)
    if (step(k) <= step(k - 1)) return R"(\n Numbers of steps must be in increasing order.)";
  return {};
}

// Steps 12 and 13: the plan asked at the terminal, nothing echoed.
bool SolutionPlan::from_terminal() {
  // The questions are repeated only in recovery mode, after a bad answer.
  for (;;) {
    if (!say(R"(\n Do you want to do\n%s)", "    a single multi-step solution [s], or") ||
        !say(R"(    two or more followed by an extrapolation [E] ?\n%s)", "  (Extrapolation [E] is the default.)"))
      return false;
    Text<1> ans;
    ANSCK(ans, " se", err_);
    if (!t_.ok()) return false;
    // Any answer other than 's' takes the extrapolation branch, which is the stated default.
    if (ans[0] == 's') {
      if (!say(R"(\n How many steps ?)")) return false;
      KLINIM(step(1), 1, err_);
      if (!t_.ok()) return false;
      a_.nsol = 1;
      a_.several = false;
    } else {
      a_.several = true;
      if (!say(R"(\n  How many multi-step solutions (max is %i).)", " ", room())) return false;
      // The number of solutions asked for lies between 2 and room().
      KLBET(2, room(), a_.nsol, err_);
      if (!t_.ok() || !say(R"(\n Numbers of steps in EACH one? )")) return false;
      // nsol integers are read into steps, starting at steps[0].
      KLINIA(static_cast<i4>(a_.steps.size()), a_.steps, 1, a_.nsol, 1, err_);
      if (!t_.ok()) return false;
    }
    // A single solution skips bad_answer; its one step number comes from KLINIM.
    if (!a_.several) return true;
    const std::string_view bad = bad_answer();
    if (bad.empty()) return true;
    if (!say(bad)) return false;
    // Outside recovery mode a bad answer ends the stage instead of asking again.
    if (!s_.recovery) return t_.refuse(kNonRecovery);
    if (!say("  Please enter the information again.")) return false;
  }
}

}  // namespace

void qgondf_steps_and_subintervals(const QgondfArgs& a, QgondfState& s, Chars err) {
  SolutionPlan plan(a, s, err);
  // The false result is not needed here, because err carries the failure back to QGONDF.
  if (s.usecmf)
    plan.from_command_file();
  else
    plan.from_terminal();
}

}  // namespace kel
