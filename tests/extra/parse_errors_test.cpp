// Reporting faults of extra statements: where the statement is shown, what
// is counted, and the reporters' own failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/lexer/parse_errors.h"
#include "parser_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

class ParseErrorsTest : public test::ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    store({"xt abcdefghij klmnopq rstuvw ;"});  // 30 characters
    ASSERT_EQ(KLCM.CMEN[0], 30);
    QBSDL.SYNTOK = true;
  }
};

TEST_F(ParseErrorsTest, TheFaultIsShownUnderItsCharacter) {
  QBSSE2(0, at(1), src, err);
  EXPECT_EQ(out(), "  \n" + marked(1) + report("Syntax", 1, 1));
  QBSME2(0, at(30), src, err);
  EXPECT_EQ(out(), "  \n" + marked(30) + report("Semantic", 1, 30));
  // Up to three beyond the end is shown at the ";".
  QBSSE2(0, at(32), src, err);
  EXPECT_EQ(out(), "  \n" + marked(30) + report("Syntax", 1, 30));
  EXPECT_FALSE(err.is_error());
  EXPECT_EQ(info(), "");  // the reporters write to the terminal only
}

TEST_F(ParseErrorsTest, EachReportCountsAndClearsTheSwitches) {
  for (i4 k : {1, 5, 9}) QBSSE2(0, at(k), src, err);
  EXPECT_TRUE(PFLGL.NOERRS == false && QBSDL.STMTOK == false && QBSDL.SYNTOK == false);
  QBSDL.SYNTOK = true;
  QBSME2(0, at(12), src, err);
  EXPECT_FALSE(err.is_error());
  EXPECT_EQ(QBSDI.NSYNER, 3);
  EXPECT_EQ(QBSDI.NSEMER, 1);
  EXPECT_TRUE(QBSDL.SYNTOK);  // a semantic error leaves it
  EXPECT_FALSE(QBSDL.STMTOK);
  EXPECT_FALSE(PFLGL.NOERRS);
}

TEST_F(ParseErrorsTest, FailuresCountNothing) {
  // Five beyond the end: the Command-file reporter fails.
  QBSSE2(0, at(35), src, err);
  EXPECT_EQ(err, "E-CMCHPS is out of range");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: CMSEP )\n (E-CMCHPS is out of range)\n"
                               " (ERROR RETURN FROM ROUTINE: QBSSE2)\n"));
  err = "";
  PFLGL.SEMCHK = false;
  QBSME2(0, at(1), src, err);
  EXPECT_EQ(err, "E-Cannot be semantic error if SEMCHK is FALSE");
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr("A fatal error has occurred"));
  EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QBSME2)\n (E-Cannot be semantic error if SEMCHK is FALSE)"));
  EXPECT_THAT(info(), HasSubstr("A fatal error has occurred"));
  EXPECT_EQ(QBSDI.NSYNER + QBSDI.NSEMER, 0);
  EXPECT_TRUE(QBSDL.STMTOK && PFLGL.NOERRS && QBSDL.SYNTOK);
}

}  // namespace
}  // namespace kel
