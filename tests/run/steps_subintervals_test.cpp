// The solution plan of a simulation: steps and subintervals from the
// Command file, and asked at the terminal, through the whole QGONDF.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/files/run_control_stages.h"
#include "run_control_fixture.h"
#include "services/run_state.h"
#include "terminal_text.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using test::RunControl;

using test::kBlank;

// Each case in the loops below calls SetUp again, so every case starts in simulation mode with
// automatic accuracy off and the several-solutions switch cleared, whatever the case before it
// left behind.
class SolutionPlan : public RunControl {
 protected:
  void SetUp() override {
    RunControl::SetUp();
    v.simulation = true;
    v.autoacc = false;
    v.several = false;
  }
  // The stage alone, after the method question: its error text.
  std::string plan(std::string_view method, bool usecmf) {
    v.method = method;
    QgondfState state;
    state.usecmf = usecmf;
    // The stage takes its recovery mode from the state, so the run's current setting is copied in
    // here; KLSREC(false) before plan() therefore makes a refused terminal answer end the stage
    // with an error instead of asking again.
    KLREC(state.recovery, err_);
    qgondf_steps_and_subintervals(v.args(), state, err_);
    return err_.str();
  }
  // A 70-character error text: all blanks means success, which is why results are compared with
  // kBlank.
  Text<70> err_;
};

TEST_F(SolutionPlan, FromTheCommandFile) {
  // An empty err means the statements are accepted, and only then are nsol, steps and nsubint
  // checked; nsubint defaults to 1, the value expected when no subintervals are set.
  struct Case {
    std::string statements;
    std::string err;       // empty: accepted
    std::string shown;     // a line the run writes
    i4 nsol = 0;
    std::vector<i4> steps{};
    i4 nsubint = 1;
  };
  // Some cases worth tracing: 4 6 9 mixes even and odd, which gragg and midpoint refuse but euler
  // accepts; 4294967301 is beyond the 32-bit range and is refused as not an integer rather than
  // wrapped; automatic accuracy alone gives steps 2 4 6 with 2 subintervals; a single step number
  // makes the subintervals statement ignored, so nsubint stays 1; a zero step number fails as
  // non-recovery input, since Command file statements cannot be asked for again.
  const Case cases[] = {
      {"method = gragg ;\nsteps = 2 4 6 ;", "", "(Extrapolating from 2, 4 and 6-step solutions.)", 3, {2, 4, 6}},
      {"method = gragg ;\nsteps = 4 6 9 ;", "E-Step numbers inconsistent",
       "%% For this method, all step numbers must be even or all must be odd."},
      {"method = midpoint ;\nsteps = 4 6 9 ;", "E-Step numbers inconsistent", "(Method is midpt.)"},
      {"method = euler ;\nsteps = 4 6 9 ;", "", "(Extrapolating from 4, 6 and 9-step solutions.)", 3, {4, 6, 9}},
      {"steps = 6 4 ;", "E-Step numbers not in increasing order", "%% Numbers of steps must be in increasing order."},
      {"steps = 4 4 ;", "E-Step numbers not in increasing order", "%% Numbers of steps must be in increasing order."},
      {"steps = 1 2 3 4 ;", "E-Too many solutions requested", "%% At most 3 separate solutions are allowed."},
      {"steps = 4294967301 ;", "E-integer steps expected", "%% Integer number of steps expected but not found."},
      {"steps = 2 x ;", "E-integer steps expected", "Semantic error in Command file statement number 1"},
      {"steps = ;", "E-No step numbers", "%% No step numbers present."},
      {"", "E-Number of steps not specified", R"("steps = ... ;")"},
      {"steps = 2 ;\nsteps = 4 ;", "E-Two 'STEPS =' statements",
       R"(%% Only one "steps = ... ;" statement is allowed in a Command file.)"},
      {"automatic accuracy = yes ;\nsteps = 2 4 ;", "E-Unexpected number of steps specified",
       "%% Three different step numbers are required if"},
      {"automatic accuracy = yes ;", "", "(Setting 2 subintervals initially, by default.)", 3, {2, 4, 6}, 2},
      {"steps = 4 ;\nsubintervals = 5 ;", "", R"(%% Ignoring "subintervals =" statement since are)", 1, {4}, 1},
      {"steps = 3 5 ;\nsubintervals = 5 ;", "", "(Number of subintervals is 5.)", 2, {3, 5}, 5},
      {"steps = 2 4 ;\nsubintervals = 0 ;", "E-Subinterval number problem",
       "Number of subintervals must be at least 1."},
      {"steps = 0 ;", "E-Unexpected input in non-recovery mode", " Each answer must be at least one."},
      {"steps = 0 2 ;", "E-Unexpected input in non-recovery mode", " Each answer must be at least one."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    SetUp();
    // The statements are given a closing newline; both the returned error text and everything the
    // run wrote are kept for checking.
    const std::string err = settle((c.statements + "\n").c_str());
    const std::string shown = out();
    // The expected line is checked for accepted cases too, since it is the run's own account of
    // the plan it chose.
    EXPECT_THAT(shown, HasSubstr(c.shown));
    if (!c.err.empty()) {
      EXPECT_THAT(err, StartsWith(c.err)) << shown;
      // A refused case must also show QGONDF's error return line; continue skips the value checks,
      // which have no meaning after a failure.
      EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGONDF)"));
      continue;
    }
    // ASSERT stops the case here, so a failed stage never goes on to compare the step values it
    // did not set.
    ASSERT_EQ(err, kBlank) << shown;
    ASSERT_EQ(v.nsol, c.nsol);
    for (std::size_t k = 0; k < c.steps.size(); ++k) EXPECT_EQ(v.steps[k], c.steps[k]);
    // several must be true exactly when more than one solution was accepted: steps 3 5 give nsol 2
    // and several true, while steps 4 give nsol 1 and several false.
    EXPECT_EQ(v.several, c.nsol > 1);
    EXPECT_EQ(v.nsubint, c.nsubint);
  }
}

TEST_F(SolutionPlan, EchoesTheMethodAndThePlan) {
  // Order of the echo: a blank line, the method, then the plan; with several step numbers the plan
  // names each of them.
  ASSERT_EQ(settle("method = gragg ;\nsteps = 2 4 6 ;\n"), kBlank);
  EXPECT_THAT(out(), HasSubstr(test::lines({"", " (Method is gragg.)", " (Extrapolating from 2, 4 and 6-step solutions.)"})));
  SetUp();
  // A single step number is reported as a single solution rather than as an extrapolation.
  ASSERT_EQ(settle("method = euler ;\nsteps = 3 ;\n"), kBlank);
  EXPECT_THAT(out(), HasSubstr(test::lines({" (Method is euler.)", " (Doing a single 3-step solution.)"})));
}

TEST_F(SolutionPlan, ThePathMethodReadsNoStepsAndKeepsItsSubintervals) {
  // The Command file asks for steps 2 4 with 5 subintervals; out() then discards what reading it
  // wrote, so only the stage's own lines are checked.
  read_cmf("steps = 2 4 ;\nsubintervals = 5 ;\n");
  out();
  // With the path method the steps statement is not used: the plan is one 1-step solution, but the
  // subintervals statement still sets 5.
  ASSERT_EQ(plan("path", true), kBlank);
  EXPECT_THAT(out(), HasSubstr(test::lines({" (Method is path.)", " (Doing a single 1-step solution.)", "",
                                            " (Number of subintervals is 5.)"})));
  EXPECT_EQ(v.nsol, 1);
  EXPECT_EQ(v.steps[0], 1);
  EXPECT_FALSE(v.several);
  EXPECT_EQ(v.nsubint, 5);
  EXPECT_FALSE(taken(1));
}

// One answer sequence for both methods: extrapolation with 2 solutions from steps 4 3, which is
// refused, then at the second round a single 5-step solution. Under euler 4 3 fails only the order
// rule; under gragg the even-odd rule (4 even, 3 odd) is reported and the order message is not.
TEST_F(SolutionPlan, AtTheTerminalBadAnswersAreAskedForAgain) {
  struct Case {
    std::string method;  // the answer to the method question
    std::string message, other;
  };
  const Case cases[] = {
      {"euler", test::line("") + test::line(" Numbers of steps must be in increasing order."),
       "all must be even or all must be odd"},
      {"gragg", test::line(" For this method, all must be even or all must be odd."), "must be in increasing order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    SetUp();
    // The count of solutions is asked only in the first round, so its question appears once while
    // the choice question appears twice; no method line is echoed at the terminal.
    input("e\n2\n4 3\ns\n5\n");
    const std::string err = plan(c.method, false);
    const std::string shown = out();
    ASSERT_EQ(err, kBlank) << shown;
    EXPECT_THAT(shown, HasSubstr(c.message + test::line("  Please enter the information again.")));
    EXPECT_THAT(shown, Not(HasSubstr(c.other)));
    EXPECT_THAT(shown, Not(HasSubstr("Each answer must be at least one.")));
    EXPECT_EQ(test::count_of(shown, "How many multi-step solutions (max is 3)."), 1u);
    EXPECT_EQ(test::count_of(shown, "Do you want to do"), 2u);
    EXPECT_THAT(shown, Not(HasSubstr("(Method is")));
    // The single solution asked for at the second round takes the switch back.
    EXPECT_EQ(v.nsol, 1);
    EXPECT_EQ(v.steps[0], 5);
    EXPECT_FALSE(v.several);
  }
}

TEST_F(SolutionPlan, AtTheTerminalExtrapolationIsTheDefault) {
  // A blank first answer takes the default, extrapolation, followed by 3 solutions from steps 2 4
  // 8.
  input("\n3\n2 4 8\n");
  // Preset to 4 and checked afterwards: answering at the terminal leaves the number of
  // subintervals as it was.
  v.nsubint = 4;
  ASSERT_EQ(plan("midpt", false), kBlank);
  EXPECT_EQ(v.nsol, 3);
  EXPECT_EQ((std::vector<i4>{v.steps[0], v.steps[1], v.steps[2]}), (std::vector<i4>{2, 4, 8}));
  EXPECT_THAT(out(), Not(HasSubstr("(Method is")));
  EXPECT_TRUE(v.several);
  EXPECT_EQ(v.nsubint, 4);

  SetUp();
  input("e\n2\n0 3\n");
  // Out of recovery mode the zero in 0 3 ends the stage with an error, and no request to enter the
  // information again is made.
  KLSREC(false);
  EXPECT_THAT(plan("euler", false), StartsWith("E-Unexpected input in non-recovery mode"));
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr(" Each answer must be at least one."));
  EXPECT_THAT(shown, Not(HasSubstr("Please enter the information again.")));
}

}  // namespace
}  // namespace kel
