// Integer and choice answers.
#include "services/integer_answers.h"

#include <array>
#include <string>
#include <vector>

#include "platform/files.h"
#include "services/run_state.h"
#include "session_fixture.h"

namespace kel::test {
namespace {

using IntegerAnswersTest = SessionTest;

TEST_F(IntegerAnswersTest, RepeatsCommasAndSeveralLinesFillTheWantedElements) {
  struct Case {
    std::string input;
    std::vector<i4> want;
  };
  // Answers may use repeat counts (n*value), commas or blanks, and may run over several lines; a
  // repeat count of zero, as in 0*7, supplies no value, so -1 and the two 3s fill the three
  // elements.
  const Case cases[] = {
      {"3*7\n", {7, 7, 7}},    {"4 , 5 6\n", {4, 5, 6}},     {"4,5,6\n", {4, 5, 6}},
      {"4\n5 6\n", {4, 5, 6}}, {"0*7 -1 2*3\n", {-1, 3, 3}},
  };
  for (const auto& c : cases) {
    reset_session();
    Terminal term(c.input);
    std::array<i4, 3> v{};
    KLINIA(3, v, 1, 3, 1, err_);
    EXPECT_FALSE(err_.is_error()) << c.input << err_.str();
    EXPECT_EQ(std::vector<i4>(v.begin(), v.end()), c.want) << c.input;
  }
}

TEST_F(IntegerAnswersTest, StrideSpreadsTheValuesAndMustStayInsideTheArray) {
  Terminal term("1 2 3\n");
  std::array<i4, 6> v{};
  // The arguments are array length, array, first element, count and stride, so the three values
  // land in elements 2, 4 and 6 counted from one and the others stay zero.
  KLINIA(6, v, 2, 3, 2, err_);
  EXPECT_EQ(v, (std::array<i4, 6>{0, 1, 0, 2, 0, 3}));
  // Elements 2, 4 and 6 would be written, but the array holds only 5.
  KLINIA(5, v, 2, 3, 2, err_);
  EXPECT_EQ(trimmed(err_.view()), "E--TYPE: 1  POSITION: 130");
}

TEST_F(IntegerAnswersTest, BadItemsAreMarkedAndAllIntegersAreAskedForAgain) {
  struct Case {
    std::string bad;
    i4 n;
    std::string message;
    std::string marker;  // the marker line as shown, after the terminal's blank column
  };
  // Each bad line is echoed with a ? under the offending item and the reason, and all n integers
  // are asked for again; for "4,,5" the marker is under the second comma, for "1 2 3" under the
  // third value.
  const Case cases[] = {
      {"*7", 1, "Expecting a (positive) integer.", "?"},
      {"3*x", 1, "Expecting an integer.", "  ?"},
      {"3*", 1, "Expecting an integer.", " ?"},
      {",4", 1, "Expecting an integer.", "?"},
      {"4,,5", 2, "Expecting an integer.", "  ?"},
      {"1 2 3", 2, "Expecting 2 integers but found (at least) 3.", "    ?"},
      {"3*7", 2, "Expecting 2 integers but found (at least) 3.", "  ?"},
  };
  for (const auto& c : cases) {
    reset_session();
    // The retry line supplies as many integers as are wanted, so v[0] ends as 8 in every case.
    Terminal term(c.bad + "\n" + std::string(c.n == 1 ? "8" : "8 9") + "\n");
    std::array<i4, 2> v{};
    KLINIA(2, v, 1, c.n, 1, err_);
    EXPECT_FALSE(err_.is_error()) << c.bad << err_.str();
    EXPECT_EQ(v[0], 8) << c.bad;
    const std::string out = term.take();
    EXPECT_TRUE(contains(out, "\n " + c.bad + "\n " + c.marker + "\n " + c.message + "\n")) << c.bad << out;
    EXPECT_TRUE(contains(out, c.n == 1 ? " Please input the integer again." : " Please input the 2 integers again."))
        << out;
  }
}

TEST_F(IntegerAnswersTest, RepeatCountsAddUpBeyondFourBytes) {
  // Two repeat counts of 2147483647 add up to 4294967294, past the range of an i4, and the message
  // shows that sum; outside recovery mode the answer is not asked for again and only the error
  // text is set.
  Terminal term("2147483647*1 2147483647*1\n");
  KLSREC(false);
  i4 v = 0;
  KLINNT(v, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(contains(term.take(), "Expecting 1 integers but found (at least) 4294967294."));
}

TEST_F(IntegerAnswersTest, TextFileLineWithTextPastColumn500IsTooLong) {
  // The third line has only blanks past column 500 before a comment far to the right.
  write_file("ints.txt", "1" + std::string(515, ' ') + "2\n3 4\n5 6" + std::string(600, ' ') + "! remark\n");
  Terminal term;
  const i4 unit = take_unit();
  ASSERT_EQ(rt::open(unit, "ints.txt", {rt::OpenStatus::Old}), 0);
  std::array<i4, 2> v{};
  i4 got = -1;
  // With style "kl", got is 0 for the refused line and 1 when both values are read; the refused
  // line is passed over, so the next call reads "3 4".
  KLINI2(unit, "kl", 2, v, 1, 2, 1, got, err_);
  EXPECT_EQ(got, 0);
  EXPECT_FALSE(err_.is_error());
  const std::string out = term.take();
  EXPECT_TRUE(contains(out, "(Reading integer data from a text file.)")) << out;
  EXPECT_TRUE(contains(out, "Line is too long. Line length should not exceed 500.")) << out;
  KLINI2(unit, "kl", 2, v, 1, 2, 1, got, err_);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(v, (std::array<i4, 2>{3, 4}));
  KLINI2(unit, "kl", 2, v, 1, 2, 1, got, err_);
  EXPECT_FALSE(err_.is_error()) << err_.str();
  EXPECT_EQ(got, 1);
  EXPECT_EQ(v, (std::array<i4, 2>{5, 6}));
}

TEST_F(IntegerAnswersTest, StylesAreChecked) {
  Terminal term;
  std::array<i4, 1> v{};
  i4 got = 0;
  // Unit 0 is the terminal, for which "ft" is refused; "xx" is not a known style.
  KLINI2(0, "ft", 1, v, 1, 1, 1, got, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Bad terminal STYLE");
  err_ = "";
  KLINI2(0, "xx", 1, v, 1, 1, 1, got, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Unexpected STYLE");
}

TEST_F(IntegerAnswersTest, FreeFormTextReadSetsGotAfterItsMessages) {
  write_file("free.txt", "5, 6\n7\n");
  Terminal term;
  const i4 unit = take_unit();
  ASSERT_EQ(rt::open(unit, "free.txt", {rt::OpenStatus::Old}), 0);
  std::array<i4, 3> v{};
  i4 got = -1;
  // In free form the three values span two lines; at end of file the next call prints its message
  // and sets got to 0 without an error.
  KLINI2(unit, "ft", 3, v, 1, 3, 1, got, err_);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(v, (std::array<i4, 3>{5, 6, 7}));
  KLINI2(unit, "ft", 3, v, 1, 3, 1, got, err_);
  EXPECT_EQ(got, 0);
  EXPECT_FALSE(err_.is_error());
  EXPECT_TRUE(contains(term.take(), "End of file reached unexpectedly while reading data from a text file."));
}

TEST_F(IntegerAnswersTest, BoundedIntegersAreAskedForUntilInsideTheBounds) {
  Terminal term("0\n11\n10\n");
  i4 v = 0;
  // Each answer outside 1 to 10 is answered with the bound it broke, and the question is asked
  // again until 10 is given.
  KLBET(1, 10, v, err_);
  EXPECT_EQ(v, 10);
  const std::string out = term.take();
  EXPECT_TRUE(contains(out, " Your input 0 is lower than expected.\n   It must be at least 1.")) << out;
  EXPECT_TRUE(contains(out, " Your input 11 is larger than expected.\n   It must not be more than 10.")) << out;
  EXPECT_TRUE(contains(out, "(It must be between 1 and 10.)")) << out;

  Terminal batch("1\n");
  KLSREC(false);
  // Outside recovery mode the out-of-range 1 is an error, and KLINIM then finds no input left.
  KLBET(2, 10, v, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-INVALID INPUT IN NON-RECOVERY MODE");
  err_ = "";
  KLINIM(v, 5, err_);
  EXPECT_EQ(trimmed(err_.view()), "E--END OF FILE DURING READ");
}

TEST_F(IntegerAnswersTest, MinimumIsEnforced) {
  Terminal term("3\n7\n");
  i4 v = 0;
  KLINIM(v, 5, err_);
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(contains(term.take(), "Your response must be greater than or equal to 5."));
}

TEST_F(IntegerAnswersTest, ChoicesComeBackInTheirOwnCaseAndBadOnesAreListed) {
  Terminal term("Y\n\nx\nn\n");
  Text<1> ans;
  // The answer comes back in the case of the list, so "Y" gives 'y'; a blank line gives the blank
  // choice that the list begins with.
  ANSCK(ans, " yn", err_);
  EXPECT_EQ(ans[0], 'y');
  ANSCK(ans, " yn", err_);
  EXPECT_EQ(ans[0], ' ');
  // Earlier output is dropped so that only the messages for 'x' are checked.
  term.take();
  ANSCK(ans, " yn", err_);
  EXPECT_EQ(ans[0], 'n');
  const std::string out = term.take();
  EXPECT_TRUE(contains(out,
                       "  Your choice 'x' is not one of those expected.\n"
                       "  Your choice must be one of the following:\n"
                       "      y  n\n"
                       " Please enter your choice again.\n"))
      << out;
}

TEST_F(IntegerAnswersTest, ChoicesOutsideRecoveryModeEndTheRunAndLongListsAreNotShown) {
  Terminal term("x\n");
  KLSREC(false);
  Text<1> ans;
  // Outside recovery mode a bad choice sets the error at once, and this 21-letter list is not
  // shown.
  ANSCK(ans, "abcdefghijklmnopqrstu", err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Unexpected choice in batch");
  EXPECT_FALSE(contains(term.take(), "one of the following"));
}

TEST_F(IntegerAnswersTest, AnotherFileNameIsOfferedOnlyInRecoveryMode) {
  Terminal term("\nn\n");
  i4 again = -1;
  // An empty answer gives 1 and "n" gives 0; outside recovery mode no question is asked and the
  // error is set.
  KLDFNM(again, err_);
  EXPECT_EQ(again, 1);
  KLDFNM(again, err_);
  EXPECT_EQ(again, 0);
  EXPECT_TRUE(contains(term.take(), "(Not attempting again to open the file.)"));
  KLSREC(false);
  KLDFNM(again, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Unexpected input in non-recovery mode");
  EXPECT_FALSE(contains(term.take(), "Do you wish"));
}

}  // namespace
}  // namespace kel::test
