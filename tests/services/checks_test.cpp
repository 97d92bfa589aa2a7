/*
 * Tests the check routines and DCDEV, which turns an error code such as "E 1 110" into an error
 * text padded with blanks. TSTEQI, TSTLEI and TSTEQC compare two values. On failure they fill err
 * from the code and print a report that ends with a line of two blanks. A code that does not begin
 * with "E", or two texts that differ only in length, give a warning instead. out() returns only
 * the terminal output since its last call, so each check of it sees just the calls made after the
 * previous one.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/checks.h"
#include "services_fixture.h"

namespace kel {
namespace {

using test::ServicesTest;

// Reads the running count of warnings back through KLWRN; the tests expect 1 after the first
// warning and 2 after the next.
i4 warnings() {
  i4 n = 0;
  KLWRN("hm", n);
  return n;
}

// DCDEV writes the whole text it is given: the message for the code, then blanks up to the text's
// length, cut where the text ends.
TEST(CheckCodes, ErrorTextOfACode) {
  const struct {
    std::string_view code;
    std::size_t size;
    const char* text;
  } cases[] = {
      {"E 1 110", 70, "E--TYPE: 1  POSITION: 110"},
      {"E 2", 70, "E- TYPE: 2"},
      {"E", 70, "E"},
      {"E 1 110", 12, "E--TYPE: 1  "},  // cut at the length of the text
      {"E 4 1234", 70, "E--TYPE: 4  POSITION: 1234"},
  };
  for (const auto& c : cases) {
    // Filled with '#' first, so any character DCDEV leaves unwritten makes the comparison fail.
    std::string text(c.size, '#');
    DCDEV(c.code, text);
    EXPECT_EQ(text, (std::string(c.text) + std::string(c.size, ' ')).substr(0, c.size)) << c.code;
  }
}

TEST_F(ServicesTest, IntegerChecks) {
  Text<70> err;
  TSTEQI(5, 5, "E 1 110", err);
  TSTLEI(6, 6, "E 1 120", err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out(), "");

  // Only a failing check writes err and prints a report; the passing checks above left both empty.
  TSTEQI(5, 6, "E 1 110", err);
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 110");
  EXPECT_EQ(out(),
            " (ERROR RETURN FROM ROUTINE: TSTEQI)\n"
            "  Two unequal integers should have been equal.\n"
            "   Their values are 5 and 6.\n  \n");

  err = "";
  TSTLEI(7, 6, "E 1 130", err);
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 130");
  EXPECT_EQ(out(),
            " (ERROR RETURN FROM ROUTINE: TSTLEI)\n  \n"
            "  One integer with value 7  should not have been greater than 6.\n  \n");
}

// Without a leading "E" nothing is compared, even though 5 equals 5: err becomes "E" followed by
// 69 blanks and one warning is counted.
TEST_F(ServicesTest, ACodeNotBeginningWithEFailsWithoutTesting) {
  Text<70> err;
  TSTEQI(5, 5, "X 1 110", err);
  EXPECT_EQ(err.str(), "E" + std::string(69, ' '));
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(out(), "  %%WARNING in subroutine 'TSTEQI'\n   ERRVAL is 'X 1 110'.\n");
  err = "";
  // "W" is refused the same way, and the warning count rises to 2.
  TSTLEI(1, 2, "W", err);
  EXPECT_TRUE(err.is_error());
  EXPECT_EQ(warnings(), 2);
}

TEST_F(ServicesTest, TextChecks) {
  Text<70> err;
  TSTEQC("abc", "abc ", "E 1 110", err);  // lengths differ, the texts agree
  // A difference in length alone gives the W- text of TSTEQC in err rather than the text for the
  // code passed in.
  EXPECT_EQ(err, "W-Warning in TSTEQC");
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(out(), "  %%WARNING in subroutine 'TSTEQC'\n   Unequal lengths 3 and 4.\n");

  err = "";
  TSTEQC("XXCR", "XXCD", "E 1 120", err);
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 120");
  EXPECT_EQ(out(),
            " (ERROR RETURN FROM ROUTINE: TSTEQC)\n"
            "  Unequal character variables should have been equal.\n"
            "   Their values are 'XXCR' and 'XXCD'.\n  \n");

  // A value that does not fit goes to the next line from its mark.
  err = "";
  const std::string a(50, 'a'), b(50, 'b');
  // Two 50-character values do not fit on the report's "Their values are" line.
  TSTEQC(a, b, "E 1 130", err);
  EXPECT_EQ(out(),
            " (ERROR RETURN FROM ROUTINE: TSTEQC)\n"
            "  Unequal character variables should have been equal.\n"
            "   Their values are '" + a + "' and\n '" + b + "'.\n  \n");
}

}  // namespace
}  // namespace kel
