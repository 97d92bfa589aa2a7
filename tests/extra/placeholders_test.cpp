// The translator's services: each fails when called, and the line mode,
// which needs them, fails with them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/lexer/lexer.h"
#include "extra/lexer/parse_errors.h"
#include "extra/lexer/placeholders.h"
#include "parser_fixture.h"
#include "services/stop.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Fixture over ParserTest that adds one helper to check the terminal text, and the message in err,
// that a refused routine leaves.
class PlaceholdersTest : public test::ParserTest {
 protected:
  // The lines of a placeholder called by the routines of callers, outermost last.
  static std::string refused(std::string_view name, std::vector<std::string> callers = {}) {
    std::string trace = "  \n  Subroutine '" + std::string(name) +
                        "' should not be called in this setting.\n";
    std::string after = "(ERROR RETURN FROM ROUTINE: KLNCAL)\n (E-Routine should not be called)\n";
    after += " (ERROR RETURN FROM ROUTINE: " + std::string(name) + ")\n";
    for (const std::string& c : callers) after += " (ERROR RETURN FROM ROUTINE: " + c + ")\n";
    return trace + "|" + after;
  }
  void expect_refused(const std::string& term, std::string_view name, std::vector<std::string> callers = {}) {
    const std::string both = refused(name, std::move(callers));
    // The '|' splits the two halves, so a name or caller containing '|' would split them in the
    // wrong place.
    const std::size_t bar = both.find('|');
    EXPECT_EQ(term.substr(0, bar), both.substr(0, bar)) << name;
    EXPECT_THAT(term, HasSubstr("A fatal error has occurred")) << name;
    // The size test comes first so that substr is never given a start beyond the end of a short
    // term.
    EXPECT_TRUE(term.size() >= both.size() - bar - 1 &&
                term.substr(term.size() - (both.size() - bar - 1)) == both.substr(bar + 1))
        << term;
    EXPECT_EQ(err, "E-Routine should not be called") << name;
  }
};

TEST_F(PlaceholdersTest, EachFailsWithItsName) {
  const std::vector<std::pair<std::string_view, void (*)(Chars)>> routines = {
      {"QBSGNL", QBSGNL}, {"QBSESC", QBSESC}, {"QBSGSC", QBSGSC}, {"QBSSE", QBSSE},   {"QBSME", QBSME},
      {"QBTTK9", QBTTK9}, {"QBCDSC", QBCDSC}, {"QBCDFA", QBCDFA}, {"QBSAOR", QBSAOR}, {"QBSCVI", QBSCVI},
      {"QBTMO", QBTMO},   {"QBSEL", QBSEL},   {"QBSGNT", QBSGNT}, {"QBSSNM", QBSSNM}, {"QBINCP", QBINCP}};
  for (const auto& [name, routine] : routines) {
    // err is emptied before each call, so each check sees only the message of the routine just
    // called.
    err = "";
    routine(err);
    expect_refused(out(), name);
  }
}

TEST_F(PlaceholdersTest, TheLineModeFailsAndCountsNothing) {
  store({"xt a ;"});
  src.extras = false;
  QBSSE2(0, at(1), src, err);
  // The line-mode routine reaches the refusal through QBSSE, so QBSSE2 shows as the outer caller.
  expect_refused(out(), "QBSSE", {"QBSSE2"});
  err = "";
  QBSME2(0, at(1), src, err);
  expect_refused(out(), "QBSME", {"QBSME2"});
  // The refusals add no syntax or semantic errors and leave the statement and run flags set.
  EXPECT_EQ(QBSDI.NSYNER + QBSDI.NSEMER, 0);
  EXPECT_TRUE(QBSDL.STMTOK && PFLGL.NOERRS);
  err = "";
  next();
  // next() reaches QBSGNL through QBSGNC and then QBSNT2, listed innermost first.
  expect_refused(out(), "QBSGNL", {"QBSGNC", "QBSNT2"});
}

TEST_F(PlaceholdersTest, TheEncodersFunctionEndsTheRunWithAnError) {
  // QBCVMS ends the process, so it runs in a child and the test checks the child's exit status of
  // 1.
  const int status = test::run_in_child([] { QBCVMS("c", 1); });
  EXPECT_EQ(status, 1);
  EXPECT_THAT(out(), HasSubstr("Subroutine 'QBCVMS' should not be called in this setting."));
}

}  // namespace
}  // namespace kel
