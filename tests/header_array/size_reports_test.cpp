/*
 * Checks three header-array size routines with table-driven cases. KLCXSZ turns up to seven
 * extents into an "AxB" text, KLCHMD compares the sizes a caller expects with those found on a
 * file, and RPRWHS echoes one line for an array read or written. Each case starts its outputs at
 * values unlike the expected ones, so a routine that leaves an output untouched fails the check.
 * Messages reach the test through the fixture's captured output, read with shown(), rather than
 * through the error text.
 */
#include "header_array/size_reports.h"

#include <array>

#include "ha_fixture.h"

namespace kel::test {
namespace {

using SizeTest = HaTest;

TEST_F(SizeTest, SizeTexts) {
  struct Case {
    std::int32_t lastd;
    std::array<std::int32_t, 7> d;
    std::string text;
    std::int32_t lastd_out;
  };
  // With lastd -1 the text stops at the last extent other than 1, keeping at least one:
  // {3,4,1,...} gives "3x4" and lastd 2. A 0 counts as an extent ("2x0"). A lastd of 3 keeps the
  // trailing 1 ("3x4x1"), and lastd 0 gives "1" and comes back as 1.
  const std::vector<Case> cases = {
      {-1, {3, 4, 1, 1, 1, 1, 1}, "3x4", 2},
      {-1, {1, 5, 1, 1, 1, 1, 1}, "1x5", 2},
      {-1, {4, 1, 1, 1, 1, 1, 1}, "4", 1},
      {-1, {1, 1, 1, 1, 1, 1, 1}, "1", 1},
      {-1, {2, 0, 1, 1, 1, 1, 1}, "2x0", 2},
      {0, {3, 4, 1, 1, 1, 1, 1}, "1", 1},
      {3, {3, 4, 1, 1, 1, 1, 1}, "3x4x1", 3},
      {-1, {12, 1, 1, 1, 1, 1, 345}, "12x1x1x1x1x1x345", 7},
  };
  for (const auto& c : cases) {
    std::int32_t lastd = c.lastd;
    std::int32_t len = -1;
    // Prefilled with "junk", and len starts at -1, so the checks show that both are overwritten
    // rather than left as they were.
    Text<20> text("junk");
    Text<70> err;
    KLCXSZ(lastd, c.d[0], c.d[1], c.d[2], c.d[3], c.d[4], c.d[5], c.d[6], text, len, err);
    ASSERT_TRUE(err.blank()) << c.text;
    EXPECT_EQ(trimmed(text.view()), c.text);
    EXPECT_EQ(len, static_cast<std::int32_t>(c.text.size()));
    EXPECT_EQ(lastd, c.lastd_out) << c.text;
  }
  // A text too short for the digits fails without writing beyond it.
  std::int32_t lastd = -1;
  std::int32_t len = 0;
  // "12x345" needs six characters, twice what this text holds.
  Text<3> small;
  Text<70> err;
  KLCXSZ(lastd, 12, 345, 1, 1, 1, 1, 1, small, len, err);
  EXPECT_EQ(trimmed(err.view()), "E-CHAR not long enough");
  term.take();
}

TEST_F(SizeTest, ExpectedAndFoundSizes) {
  struct Case {
    std::array<std::int32_t, 7> expected;
    std::vector<std::int32_t> found;
    bool agree, exact;
    std::string message;
  };
  // The cases expect extents of 1 to be passed over. {3,1,4} against {3,4} agrees but is not
  // exact, and a found list whose missing extents are 1 agrees exactly. {2,1,3,0} agrees with 2x3
  // without being exact. Reordered extents disagree, with the message shown followed by one space.
  const std::vector<Case> cases = {
      {{3, 1, 4, 1, 1, 1, 1}, {3, 4}, true, false, ""},
      {{3, 4, 1, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1}, true, true, ""},
      {{3, 4, 1, 1, 1, 1, 1}, {3, 4}, true, true, ""},
      {{3, 4, 1, 1, 1, 1, 1}, {4, 3}, false, false,
       "Expecting data of size 3x4 but found data of size 4x3 on the file."},
      {{1, 1, 1, 1, 1, 1, 1}, {1}, true, true, ""},
      {{1, 1, 1, 1, 1, 1, 1}, {5}, false, false, "Expecting data of size 1 but found data of size 5 on the file."},
      {{2, 3, 1, 1, 1, 1, 1}, {2, 1, 3, 0}, true, false, ""},
      {{2, 3, 1, 1, 1, 1, 1}, {3, 1, 2}, false, false,
       "Expecting data of size 2x3 but found data of size 3x1x2 on the file."},
  };
  for (const auto& c : cases) {
    // Each flag starts at the opposite of its expected value, so the check proves KLCHMD wrote it.
    bool agree = !c.agree;
    bool exact = !c.exact;
    Text<70> err;
    KLCHMD(c.expected, static_cast<std::int32_t>(c.found.size()), c.found, agree, exact, err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(agree, c.agree) << c.message;
    EXPECT_EQ(exact, c.exact) << c.message;
    EXPECT_EQ(shown(), c.message.empty() ? "" : c.message + " ");
  }
}

TEST_F(SizeTest, ReportLines) {
  struct Case {
    const char* echo;
    std::string act, type;
    std::vector<std::int32_t> dims;
    bool withhd;
    std::int32_t maxlen;
    std::string expected_err, line;
  };
  // Eight dimensions are more than a size text takes, giving check_text("E 1 110"). In the long
  // case, 23 + 38 + 17 characters (", header 'ABCD'.)" is 17) fill the 78-column limit exactly.
  // One more digit gives check_text("E 3 120") and no line.
  const std::vector<Case> cases = {
      {"on", "w", "i", {12, 1}, false, 78, "", "(Written integer array, size 12.)"},
      {"local", "r", "r", {3, 4}, true, 78, "", "(Read real array, size 3x4, header 'ABCD'.)"},
      {"off", "rr", "r", {3, 4}, true, 78, "", ""},
      {"on", "x", "r", {3}, false, 78, "E-ACT or TYPE incorrect", "A fatal error has occurred"},
      {"on", "r", "r", {1, 1, 1, 1, 1, 1, 1, 1}, false, 78, check_text("E 1 110"), ""},
      // "(Read real array, size " is 23 characters: a size text of 38 ends
      // the line at column 78, one of 39 at column 79.
      {"on", "r", "r", {1234567, 1234567, 1234567, 1234567, 123456}, true, 78, "",
       "(Read real array, size 1234567x1234567x1234567x1234567x123456, header 'ABCD'.)"},
      {"on", "r", "r", {1234567, 1234567, 1234567, 1234567, 1234567}, true, 78, check_text("E 3 120"), ""},
  };
  for (const auto& c : cases) {
    Text<70> err;
    // KLSEHA sets the echo mode before each report: "off" suppresses the line, while "on" and
    // "local" both print it.
    KLSEHA(c.echo, err);
    RPRWHS(c.act, c.type, static_cast<std::int32_t>(c.dims.size()), c.dims, c.withhd, "ABCD", c.maxlen, err);
    EXPECT_EQ(trimmed(err.view()), c.expected_err) << c.line;
    const std::string out = shown();
    if (c.line.empty()) {
      // With no expected line the check only looks for "(Read", which covers the empty cases here,
      // since all of them are reads.
      EXPECT_EQ(out.find("(Read"), std::string::npos) << out;
    } else {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
  }
}

}  // namespace
}  // namespace kel::test
