// The start of a pass: its announcement, the Newton question, and the
// "$del_Newton" mark.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "run/passes/pass_announcement.h"
#include "services/run_state.h"
#include "services/start_of_run.h"
#include "terminal_text.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

using test::kBlank;
// Part of the Newton question's wording; tests look for it to tell whether QGNEWT asked the
// question.
constexpr std::string_view kQuestion = "add a Newton correction to the usual shocks  [c], or";

// The main program's variables that QGNEWT receives.
struct PassVars {
  // Start values such as answer "?" and ncorr -9 differ from every expected result, so each check
  // shows that QGNEWT wrote the field.
  bool eqflag = true, offer = false, nwt = false;
  Text<1> answer{"?"};
  i4 ncorr = -9, pass = 1, npasses = 1;
  Text<6> method{"euler"};
  bool prelim = false, simulation = false, eqnamed = false;
  i4 count = 0;
  // Three names of up to 15 characters and three one-character marks, indexed from 1 as the tests
  // below do.
  CharArray names{15, 3}, marks{1, 3};

  // Passes the fields themselves, so what QGNEWT writes to answer, ncorr, npasses, offer and marks
  // is read back from v afterwards.
  QgnewtArgs args() {
    return {false, eqflag, offer, nwt, answer, ncorr, pass, npasses, method, 1, 1, 1, 1, prelim, simulation, eqnamed,
            3,     count,  names, marks};
  }
};

class PassAnnouncement : public test::start_of_run::Fixture {
 protected:
  // Feeds the answers as terminal input, runs QGNEWT and returns err's text; kBlank means it ended
  // without error.
  std::string announce(std::string_view answers = "") {
    input(answers);
    Text<70> err;
    QGNEWT(v.args(), err);
    return err.str();
  }
  PassVars v;
};

TEST_F(PassAnnouncement, EachPassIsAnnouncedAndOnlyASimulationPassAsksTheNewtonQuestion) {
  struct Case {
    bool prelim, simulation;
    std::string line;
  };
  const Case cases[] = {
      {true, true, " --->  Beginning the preliminary pass (aimed at sets and subsets)."},
      {true, false, " --->  Beginning the preliminary pass (aimed at sets and subsets)."},
      {false, false, " --->  Beginning the reads, formulas (etc)."},
  };
  // With nwt on, preliminary passes and a non-simulation pass print one announcement and ask
  // nothing, yet still leave answer "u", ncorr 0 and offer true.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + (c.simulation ? " simulation" : ""));
    // v is rebuilt for each case so that nothing QGNEWT wrote earlier carries over.
    v = PassVars();
    v.nwt = true;
    v.prelim = c.prelim;
    v.simulation = c.simulation;
    EXPECT_EQ(announce(), kBlank);
    const std::string shown = out();
    EXPECT_EQ(shown, test::line("") + test::line(c.line));
    EXPECT_EQ(v.answer, "u");
    EXPECT_EQ(v.ncorr, 0);
    EXPECT_TRUE(v.offer);
    EXPECT_EQ(v.npasses, 1);
  }
  // A simulation pass without nwt is announced as pass 1 of a 1-pass calculation and asks nothing
  // either.
  v = PassVars();
  v.simulation = true;
  EXPECT_EQ(announce(), kBlank);
  EXPECT_EQ(out(), test::line("") + test::line(" --->  Beginning pass number 1 of 1-pass calculation."));
  EXPECT_EQ(v.answer, "u");
}

TEST_F(PassAnnouncement, NewtonsMethodNeedsEulersMethod) {
  v.simulation = v.nwt = v.prelim = true;
  v.method = "gragg";
  EXPECT_THAT(announce(), StartsWith("E - Newton solution needs Euler method"));
  const std::string shown = out();
  const std::size_t pass_line = shown.find("Beginning the preliminary pass");
  const std::size_t refusal = shown.find("For Newton solution, you must select Euler's method.");
  ASSERT_NE(pass_line, std::string::npos);
  ASSERT_NE(refusal, std::string::npos);
  EXPECT_LT(pass_line, refusal);
  EXPECT_THAT(shown, HasSubstr("See KLD-3 section 7.5 for details."));
  EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGNEWT)"));

  // "Euler" is refused while "euler " passes, so the check is case-sensitive and ignores trailing
  // blanks.
  for (const std::string_view method : {"Euler", "euler "}) {
    v = PassVars();
    v.simulation = v.nwt = v.prelim = true;
    v.method = method;
    EXPECT_EQ(announce().substr(0, 1), method == "Euler" ? "E" : " ") << method;
  }
  // Without simulation the method is not checked, and gragg passes.
  v = PassVars();
  v.nwt = true;
  v.method = "gragg";
  EXPECT_EQ(announce(), kBlank);
}

TEST_F(PassAnnouncement, NewtonCorrectionsAreAddedToThePasses) {
  struct Case {
    std::string typed;
    std::string answer;
    i4 ncorr, npasses;
  };
  // C is taken as "c", and 3 corrections make 4 passes. "u" leaves ncorr 0 despite the -2 typed.
  // 2147483646 corrections bring npasses to 2147483647, the largest 32-bit signed value.
  for (const Case& c : {Case{"C\n3\n", "c", 3, 4}, Case{"u\n-2\n", "u", 0, 1}, Case{"c\n2147483646\n", "c",
                                                                                    2147483646, 2147483647}}) {
    SCOPED_TRACE(c.typed);
    v = PassVars();
    v.simulation = v.nwt = true;
    EXPECT_EQ(announce(c.typed), kBlank);
    const std::string shown = out();
    EXPECT_THAT(shown, HasSubstr(kQuestion));
    EXPECT_THAT(shown, HasSubstr("How many (if any) subsequent Newton corrections do you want?"));
    EXPECT_EQ(v.answer, c.answer);
    EXPECT_EQ(v.ncorr, c.ncorr);
    EXPECT_EQ(v.npasses, c.npasses);
    EXPECT_TRUE(v.offer);
  }
  v = PassVars();
  v.simulation = v.nwt = true;
  // Without eqflag the question is not asked; answer is set to "n" and offer to false.
  v.eqflag = false;
  EXPECT_EQ(announce(), kBlank);
  EXPECT_THAT(out(), Not(HasSubstr(kQuestion)));
  EXPECT_EQ(v.answer, "n");
  EXPECT_FALSE(v.offer);
  EXPECT_EQ(v.ncorr, 0);
}

TEST_F(PassAnnouncement, CorrectionsThatWouldOverflowThePassCountAreRefused) {
  v.simulation = v.nwt = true;
  // 2147483647 corrections would make 1 + 2147483647 passes, beyond the largest 32-bit signed
  // value, so the answer is refused and asked again; 5 then gives 6 passes.
  EXPECT_EQ(announce("c\n2147483647\n5\n"), kBlank);
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("Your response must be less than or equal to 2147483646."));
  EXPECT_THAT(shown, HasSubstr("Please enter your response again."));
  EXPECT_EQ(v.ncorr, 5);
  EXPECT_EQ(v.npasses, 6);

  v = PassVars();
  v.simulation = v.nwt = true;
  // With recovery off, the same refusal ends the step with an error instead of asking again, and
  // npasses stays 1.
  KLSREC(false);
  EXPECT_THAT(announce("c\n2147483647\n"), StartsWith("E-Unexpected input in non-recovery mode"));
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QGNEWT)"));
  EXPECT_EQ(v.npasses, 1);
}

TEST_F(PassAnnouncement, TheDelNewtonEntryIsMarkedWhenNothingNeedsNewton) {
  struct Case {
    std::string second;
    i4 count;
    bool simulation, eqnamed;
    std::string marks;
  };
  const Case cases[] = {
      {"$del_Newton", 3, false, false, "nyn"}, {"$DEL_NEWTON", 3, false, false, "nyn"},
      {"other", 3, false, false, "???"},       {"$del_Newton", 1, false, false, "???"},
      {"$del_Newton", 3, true, false, "???"},  {"$del_Newton", 3, false, true, "???"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second + " " + std::to_string(c.count));
    v = PassVars();
    v.simulation = c.simulation;
    v.eqnamed = c.eqnamed;
    v.count = c.count;
    v.names(1) = "first";
    v.names(2) = c.second;
    v.names(3) = "third";
    for (std::size_t i = 1; i <= 3; ++i) v.marks(i) = "?";
    EXPECT_EQ(announce(), kBlank);
    std::string marks;
    for (std::size_t i = 1; i <= 3; ++i) marks += v.marks.get(i);
    EXPECT_EQ(marks, c.marks);
  }
}

}  // namespace
}  // namespace kel
