// Element lists of a SET statement: names checked and stored in the element
// scratch file, stem ranges expanded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "set_fixture.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture that adds REG with two names, so names of later sets start at element position 3.
class SetElementListTest : public test::SetStatementTest {
 protected:
  void SetUp() override {
    SetStatementTest::SetUp();
    add_set("REG", "f", {"north", "south"});
  }
};

TEST_F(SetElementListTest, ListedNamesAreStoredAfterThoseInUse) {
  Values v = parse("s (a, b, c) ;");
  EXPECT_EQ(out() + info(), "");
  ASSERT_EQ(v.newset, 2);
  EXPECT_EQ(szub_of(2), 3);
  EXPECT_EQ(status_of(2), "f");
  EXPECT_EQ(v.szst.view(), "f");
  // After REG's two names, s starts at position 3 and NELUSE goes from 2 to 5.
  EXPECT_EQ(DXINC5.ELAD[1], 3);
  EXPECT_EQ(QGTPEI.NELUSE, 5);
  EXPECT_THAT(names(2), ElementsAre("a", "b", "c"));

  // An empty list gives a set of size 0 at the next free position, 6, and uses no element
  // positions.
  v = parse("e () ;");
  EXPECT_EQ(out() + info(), "");
  EXPECT_EQ(v.newset, 3);
  EXPECT_EQ(szub_of(3), 0);
  EXPECT_EQ(DXINC5.ELAD[2], 6);
  EXPECT_EQ(QGTPEI.NELUSE, 5);

  // An operator word is a name; ranges with and without leading zeros.
  v = parse("r (SUM, b, c1 - c10, total, d01 - d03) ;");
  EXPECT_EQ(out() + info(), "");
  EXPECT_THAT(names(v.newset), ElementsAre("SUM", "b", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10",
                                           "total", "d01", "d02", "d03"));
  // Leading zeros of the lower end carry through the range, from x08 to x11.
  parse("q (x08 - x11) ;");
  EXPECT_THAT(names(5), ElementsAre("x08", "x09", "x10", "x11"));
}

TEST_F(SetElementListTest, FaultsOfNames) {
  std::string s = "s (a, A) ;";
  // "A" repeats "a" because case is ignored. The set is refused, so NUMST stays 1.
  parse(s);
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, place(s, "A)"))));
  EXPECT_EQ(info(), " This name has been used for an earlier element of this set.\n");
  EXPECT_EQ(DXINC5.NUMST, 1);

  s = "s (9b, abcdefghijklmno) ;";
  parse(s);
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr(report("Syntax", 1, place(s, "9b"))));
  EXPECT_THAT(term, HasSubstr(report("Semantic", 1, place(s, "abc"))));
  EXPECT_EQ(info(),
            " Set element names must begin with a letter.\n Set element names are restricted to 12 characters.\n");
  // Both faulty names are still written, the long one cut to its first 12 characters.
  EXPECT_THAT(records(QGTPEI.NELUSE + 1, 2), ElementsAre("9b", "abcdefghijkl"));

  s = "s (a, ) ;";
  parse(s);
  EXPECT_THAT(out(), HasSubstr(report("Syntax", 1, place(s, ")"))));
  // This line, unlike the others, has no leading space in info().
  EXPECT_EQ(info(), "Expecting a set element name.\n");
}

struct RangeCase {
  std::string list;
  std::string lines;  // after the report at the "-"
};

TEST_F(SetElementListTest, FaultsOfRanges) {
  // When the digit widths of the two ends differ, the report suggests forms whose widths agree,
  // for example 'c1 - c10' or 'c01 - c10' for c1 - c010.
  const std::vector<RangeCase> cases = {
      {"(c1 - c010)",
       " Digits before and after the common stem do not match.\n   Expected 'c1 - c10' or 'c01 - c10'\n"},
      {"(c01 - c100)",
       " Digits before and after the common stem do not match.\n   Expected 'c1 - c100' or 'c001 - c100'\n"},
      {"(c010 - c11)", " Digits before and after the common stem do not match.\n   Expected 'c10 - c11'\n"},
      {"(c5 - c5)", " After the common stem, expected first integer to be less than the second.\n"},
      {"(c9 - c1)", " After the common stem, expected first integer to be less than the second.\n"},
      {"(c1 - d5)", " Element names before and after this have no common stem.\n"},
      {"(c1 - C5)", " Element names before and after this have no common stem.\n"},
      {"(ab1 - ab)", " Expected at least one digit after common stem in names before and after this.\n"},
      {"(a1x - a2x)", " Expected digits only after common stem in names before and after this.\n"},
  };
  for (const RangeCase& c : cases) {
    const std::string s = "s " + c.list + " ;";
    parse(s);
    EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, place(s, "-")))) << s;
    // words() compares the lines without regard to spacing.
    EXPECT_EQ(words(info()), words(c.lines)) << s;
    EXPECT_EQ(DXINC5.NUMST, 1);
    // Nothing of the range is stored: the list holds its lower end.
    EXPECT_EQ(szub_of(2), 1) << s;
  }
  // The position of the "-" counts from the statement's first character.
  parse("s (c1 - d5) ;");
  // The "-" is the 7th character of "s (c1 - d5) ;", so column 12 counts five characters ahead of
  // the text given to parse.
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 12)));
}

TEST_F(SetElementListTest, RangeRepeatingEarlierElements) {
  const std::string s = "s (c3, c1 - c5, c5) ;";
  parse(s);
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr(report("Semantic", 1, place(s, "-"))));
  EXPECT_THAT(term, HasSubstr(report("Semantic", 1, place(s, "c5)"))));
  EXPECT_EQ(info(), " 'c3' has been used for an earlier element of this set.\n"
                    " This name has been used for an earlier element of this set.\n");
  // Repeats are reported but every name is stored: c3, the five names of the range, and c5, making
  // 7.
  EXPECT_EQ(szub_of(2), 7);
  EXPECT_THAT(records(QGTPEI.NELUSE + 1, 7), ElementsAre("c3", "c1", "c2", "c3", "c4", "c5", "c5"));
  // Earlier elements in their order, case ignored, each shown as the range names it.
  parse("s (c03, C2, c01 - c04) ;");
  EXPECT_EQ(info(), " 'c03' has been used for an earlier element of this set.\n"
                    " 'c02' has been used for an earlier element of this set.\n");
}

}  // namespace
}  // namespace kel
