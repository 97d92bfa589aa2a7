// The run-control statements: how a run is carried out, the refusal of
// simulation requests, and the final checks, through the whole QGONDF.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "run_control_fixture.h"
#include "platform/files.h"
#include "run/blocks/cplog7.h"
#include "run/blocks/e2wk.h"
#include "run/blocks/qgaal1.h"
#include "run/blocks/qgaal2.h"
#include "run/blocks/qgslc1.h"
#include "run/blocks/qgun1.h"
#include "run/blocks/rdti.h"
#include "run/files/run_control.h"
#include "services/time_date_stamp.h"
#include "terminal_text.h"

namespace kel {
namespace {

using test::RunControl;
using test::RunControlVars;

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

using test::kBlank;

// Without simulation, QGONDF ignores the method, steps and accuracy statements and fixes each
// setting itself: nsubint 3 becomes 1 and autoacc ends false, even though the file says yes.
TEST_F(RunControl, ARunWithoutSimulationReadsNoSimulationStatement) {
  v.nsubint = 3;
  EXPECT_EQ(settle("method = euler ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\n"), kBlank);
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("(Range test of initial values will produce warnings.)"));
  // The fragments leave out their first letter so they match both "Method" and "method".
  for (const std::string_view other : {"ethod", "ccuracy", "teps", "updated"})
    EXPECT_THAT(shown, Not(HasSubstr(other)));
  EXPECT_EQ(v.method, " ");
  EXPECT_EQ(v.nsubint, 1);
  EXPECT_EQ(v.nsol, 1);
  EXPECT_FALSE(v.several || v.autoacc || v.scale);
  EXPECT_EQ(v.usoebc, 0);
  EXPECT_EQ(v.rtinit, "w");
  EXPECT_EQ(v.rtupd, "b");
  EXPECT_EQ(v.accfig, 4);
  EXPECT_EQ(v.accpct, 80.0f);
  EXPECT_EQ(v.minsub, 1.0E-6f);
  EXPECT_EQ(v.mmrdr, 200);
  EXPECT_FALSE(QGLG1(20));
  for (i4 n = 1; n <= 3; ++n) EXPECT_FALSE(taken(n));
}

// Each case calls SetUp again and turns simulation on, because without simulation the accuracy
// statements are not read.
TEST_F(RunControl, AutomaticAccuracySettingsAreCheckedAgainstTheirBounds) {
  struct Case {
    std::string_view statement, err, shown;
  };
  // Traced bounds: figures 0 and 7 are refused while 1 and 6 are accepted; percent 0 and 100 are
  // accepted and 100.5 refused; the criterion is accepted in capitals.
  const Case cases[] = {
      {"accuracy figures = 0 ;", "E-Unexpected Accuracy figures", "%% Accuracy figures must be between 1 and 6"},
      {"accuracy figures = 7 ;", "E-Unexpected Accuracy figures", "%% Accuracy figures must be between 1 and 6"},
      {"accuracy figures = 1 ;", "", "(Accuracy figures set at 1.)"},
      {"accuracy figures = 6 ;", "", "(Accuracy figures set at 6.)"},
      {"accuracy percent = 100 ;", "", "(Accuracy percent set at"},
      {"accuracy percent = 0 ;", "", "(Accuracy percent set at"},
      {"accuracy percent = 100.5 ;", "E-Unexpected Accuracy percent",
       "%% Accuracy percent must be positive and not more than 100."},
      {"accuracy criterion = SOLUTION ;", "", "(Accuracy criterion is the SOLUTION.)"},
      {"accuracy criterion = all ;", "E-Unexpected accuracy criterion",
       "%% Unexpected accuracy criterion - expect 'data', 'solution' or 'both'."},
      {"minimum subinterval length = 0 ;", "", "(Minimum subinterval length set at"},
      {"minimum subinterval fails = go ;", "E-Unexpected min subint fails value", "expect 'stop' or 'continue'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SetUp();
    v.simulation = true;
    const std::string err = settle(("automatic accuracy = yes ;\n" + std::string(c.statement) + "\n").c_str());
    const std::string shown = out();
    EXPECT_THAT(shown, HasSubstr(c.shown));
    // An accepted statement leaves the error text blank and autoacc still true.
    if (c.err.empty()) {
      EXPECT_EQ(err, kBlank) << shown;
      EXPECT_TRUE(v.autoacc);
    } else {
      // A refusal also prints the routine's error-return line.
      EXPECT_THAT(err, StartsWith(c.err));
      EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGONDF)"));
    }
  }
}

// With only the one statement, every accuracy setting falls back to its default and echoes it. The
// method also becomes gragg when no method is given.
TEST_F(RunControl, DefaultsOfAutomaticAccuracyAreEchoed) {
  v.simulation = true;
  EXPECT_EQ(settle("automatic accuracy = yes ;\n"), kBlank);
  const std::string shown = out();
  for (const std::string_view echo :
       {"(Automatic accuracy testing will be done.)", "(Using default accuracy figures value of 4.)",
        "(Using default accuracy percent value of", "(Using default accuracy criterion DATA.)",
        "(Using default minimum subinterval length of", "(Will STOP - the default - if minimum subinterval",
        "(Will range test both updated and extrapolated values.)", "(Will range test initial values.)"})
    EXPECT_THAT(shown, HasSubstr(echo));
  // The criterion defaults to "d", a failed minimum subinterval to "s", updated-value testing to
  // "b" and initial-value testing to "y".
  EXPECT_EQ(v.acccrit, "d");
  EXPECT_EQ(v.minsubfail, "s");
  EXPECT_EQ(v.rtupd, "b");
  EXPECT_EQ(v.rtinit, "y");
  EXPECT_EQ(v.method, "gragg");
}

TEST_F(RunControl, RangeTests) {
  struct Case {
    std::string_view statement, updated, initial, err;
  };
  // Each case gives the statement with the expected rtupd and rtinit. For example "extrapolated"
  // gives rtupd "e" and leaves rtinit at "w". In a refused case rtupd keeps "w" and rtinit is not
  // checked.
  const Case cases[] = {
      {"range test updated values = no ;", "n", "w", ""},
      {"range test updated values = extrapolated ;", "e", "w", ""},
      {"range test updated values = warn ;", "w", "w", ""},
      {"range test updated values = yes ;", "w", "", "E-Unexpected range test upd values"},
      {"range test initial values = no ;", "w", "n", ""},
      {"range test initial values = both ;", "w", "", "E-Unexpected range test initial values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SetUp();
    v.simulation = true;
    // Johansen is used so the range-test defaults stay "w"; with automatic accuracy they would
    // start as "b" and "y" instead.
    const std::string err = settle(("method = johansen ;\n" + std::string(c.statement) + "\n").c_str());
    EXPECT_EQ(v.rtupd, c.updated);
    if (c.err.empty()) {
      EXPECT_EQ(err, kBlank);
      EXPECT_EQ(v.rtinit, c.initial);
    } else {
      EXPECT_THAT(err, StartsWith(c.err));
    }
  }
  // out() after the loop holds only the last case's screen, the refusal of "both" for initial
  // values, so the help text for updated values needs the separate run that follows.
  EXPECT_THAT(out(), HasSubstr("Expect 'yes' or 'no' or 'warn'."));
  SetUp();
  v.simulation = true;
  settle("range test updated values = yes ;\n");
  EXPECT_THAT(out(), HasSubstr("Expect 'updated', 'extrapolated', 'both', 'no' or 'warn'."));
}

// Johansen's method becomes a one-solution, one-step Euler run: method "euler", nsol 1, steps[0]
// 1, several false and one subinterval.
TEST_F(RunControl, JohansenIsOneOneStepEulerSolution) {
  v.simulation = true;
  EXPECT_EQ(settle("method = johansen ;\n"), kBlank);
  EXPECT_THAT(out(), HasSubstr("(Using Johansen's method.)"));
  EXPECT_EQ(v.method, "euler");
  EXPECT_EQ(v.nsol, 1);
  EXPECT_EQ(v.steps[0], 1);
  EXPECT_FALSE(v.several);
  EXPECT_EQ(v.nsubint, 1);

  // Starting afresh, Johansen combined with automatic accuracy is refused.
  SetUp();
  v.simulation = true;
  EXPECT_THAT(settle("method = johansen ;\nautomatic accuracy = yes ;\n"),
              StartsWith("E-Johansen and auto accuracy inconsistent"));
  EXPECT_THAT(out(), HasSubstr("%% Automatic accuracy cannot be used with Johansen's method"));
}

// With no Command file, QGONDF prompts for the method at the terminal, and the queued bare newline
// answers that prompt with gragg.
TEST_F(RunControl, AtTheTerminalABareReturnChoosesGragg) {
  v.simulation = true;
  input("\n");
  settle(nullptr);
  EXPECT_THAT(out(), HasSubstr("Which method?  Johansen [j], Euler [e], midpoint [m] or"));
  EXPECT_EQ(v.method, "gragg");
}

// The program offers equations but cannot simulate, so a request to use an Equations file is
// refused with a pointer to NURIX.
TEST_F(RunControl, AProgramThatCannotSimulateRefusesAnEquationsFile) {
  v.eqflag = v.eqcap = true;
  v.sim_capable = false;
  EXPECT_THAT(settle("use equations file abc ;\n"), StartsWith("E-Cannot do sim so cannot use Eq file"));
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("%% This program is not capable of doing simulations"));
  EXPECT_THAT(shown, HasSubstr("You must use NURIX for simulations."));
}

// With CPLOG7.word1 set, only a simulation using Johansen's method passes. The gragg run with four
// steps and a run without simulation are both refused.
TEST_F(RunControl, NoAccurateRunOnlyForOneOneSubintervalEulerSolution) {
  struct Case {
    bool simulation;
    const char* statements;
    bool refused;
  };
  // The middle case passes an empty string, not null, so an empty Command file is still read.
  for (const Case& c : {Case{true, "method = gragg ;\nsteps = 4 ;\n", true}, Case{false, "", true},
                        Case{true, "method = johansen ;\n", false}}) {
    SCOPED_TRACE(c.statements);
    SetUp();
    CPLOG7.word1 = true;
    v.simulation = c.simulation;
    const std::string err = settle(c.statements);
    if (c.refused) {
      EXPECT_THAT(err, StartsWith("E-Problem setting up not to do accurate run"));
      EXPECT_THAT(out(), HasSubstr(R"("complementarity do_acc_run = no ;" is only allowed)"));
    } else {
      EXPECT_EQ(err, kBlank);
    }
  }
}

// The root is the name less a ".cmf" suffix in any case: "run.CMF" gives "run", and "dir/a.b.cmf"
// gives "dir/a.b". A name without the suffix, the bare "cmf" or ".cmf" with nothing before it
// gives root " ", not valid.
TEST(CommandFileRoot, IsTheNameLessItsCmfSuffix) {
  struct Case {
    std::string_view name, root;
    bool valid;
  };
  for (const Case& c : {Case{"run.CMF", "run", true}, Case{"dir/a.b.cmf", "dir/a.b", true},
                        Case{"run.txt", " ", false}, Case{"cmf", " ", false}, Case{".cmf", " ", false}}) {
    KLBAS1.cmf_name = c.name;
    // CMROOT is reset before each case so a root from the previous case cannot carry over.
    CMROOT.reset();
    Text<70> err;
    form_cmroot(err);
    EXPECT_EQ(CMROOT.root, c.root) << c.name;
    EXPECT_EQ(CMROOT.valid, c.valid) << c.name;
    // The length is that of the root when valid, 7 for "dir/a.b", and 0 otherwise.
    EXPECT_EQ(CMROOT.length, c.valid ? static_cast<i4>(c.root.size()) : 0) << c.name;
  }
}

}  // namespace
}  // namespace kel
