#include "platform/format.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/status.h"
#include "support/test_support.h"
#include "unit_fixture.h"

namespace kel::rt {
namespace {

std::string rec(const CharArray& a, std::size_t i) { return std::string(trimmed(a.get(i))); }

TEST(FormatWrite, HeadingStopsAtFirstNumberWithoutValue) {
  CharArray recs(200, 2);
  recs(2).assign("untouched");
  const i4 st = write_internal(recs.ref(), "(2X,'COLUMN',9X,3(2X,I4,2X),/,2X,'ROW')", {i4{1}, i4{22}});
  EXPECT_EQ(st, kOk);
  const std::string cell_gap(2 + 2, ' ');  // 2X after a number, 2X before the next
  EXPECT_EQ(rec(recs, 1), "  COLUMN" + std::string(9, ' ') + "  " + "   1" + cell_gap + "  22");
  EXPECT_EQ(recs.get(1).size(), 200u);
  EXPECT_EQ(rec(recs, 2), "untouched");

  // With all three numbers the write goes on to the second record.
  ASSERT_EQ(write_internal(recs.ref(), "(2X,'COLUMN',9X,3(2X,I4,2X),/,2X,'ROW')", {i4{1}, i4{2}, i4{3}}), kOk);
  EXPECT_EQ(rec(recs, 2), "  ROW");
}

TEST(FormatWrite, OutputLongerThanTheRecordIsRefusedUncut) {
  Text<10> one("old text");
  EXPECT_EQ(write_internal(one.chars(), "(A,I8)", {"abc", i4{5}}), kInternalRecordTooLong);
  EXPECT_EQ(one.view(), "old text  ");

  // Records before the failing one keep their new content; "/" past the last
  // record is refused as well.
  CharArray recs(6, 2);
  recs(2).assign("second");
  EXPECT_EQ(write_internal(recs.ref(), "(I3,/,I7)", {i4{1}, i4{2}}), kInternalRecordTooLong);
  EXPECT_EQ(recs.get(1), "  1   ");
  EXPECT_EQ(recs.get(2), "second");
  EXPECT_EQ(write_internal(recs.ref(), "(I3,/,I3,/,I3)", {i4{1}, i4{2}, i4{3}}), kInternalRecordTooLong);

  // Positioning past the end writes nothing and is no error by itself.
  EXPECT_EQ(write_internal(one.chars(), "(A,20X)", {"ab"}), kOk);
  EXPECT_EQ(one.view(), "ab        ");
}

TEST(FormatWrite, ReversionGoesBackToTheLastGroupOnANewRecord) {
  CharArray recs(20, 3);
  ASSERT_EQ(write_internal(recs.ref(), "('X',I2,2(I3))", {i4{1}, i4{2}, i4{3}, i4{4}, i4{5}, i4{6}}), kOk);
  EXPECT_EQ(rec(recs, 1), "X 1  2  3");
  EXPECT_EQ(rec(recs, 2), "  4  5");
  EXPECT_EQ(rec(recs, 3), "  6");

  // Without a group the whole format is used again; the scale factor stays.
  ASSERT_EQ(write_internal(recs.ref(), "(1PE10.2,F6.1)", {1.5f, 1.5f, 2.5f}), kOk);
  EXPECT_EQ(rec(recs, 1), "  1.50E+00  15.0");
  EXPECT_EQ(rec(recs, 2), "  2.50E+00");
}

TEST(FormatWrite, LiteralsTextsAndRepeats) {
  Text<40> line;
  ASSERT_EQ(write_internal(line.chars(), "('it''s',1X,\"a \"\"q\"\"\",A,A2,A6,3I2)",
                           {"<", "abc", "xyz", i4{1}, i4{2}, i4{3}}),
            kOk);
  EXPECT_EQ(trimmed(line.view()), "it's a \"q\"<ab   xyz 1 2 3");

  // Texts of every kind are items: Text<N> at its full length, std::string, Chars.
  const Text<3> name("ab");
  const std::string word = "cd";
  ASSERT_EQ(write_internal(line.chars(), "(3A,'|')", {name, word, line.chars().sub(1, 2)}), kOk);
  EXPECT_EQ(trimmed(line.view()), "ab cdit|");  // the old record is read before it is replaced

  // Data-free formats write their text with no items at all.
  ASSERT_EQ(write_internal(line.chars(), "(2X,'only text')", {}), kOk);
  EXPECT_EQ(trimmed(line.view()), "  only text");

  // A format passed at its declared length, blanks after the parenthesis.
  const Text<30> fmt("(1X,4(1PG15.8E2,A))");
  Text<80> values;
  ASSERT_EQ(write_internal(values.chars(), fmt, {12.5f, ",", -2.0f, ","}), kOk);
  EXPECT_EQ(trimmed(values.view()), "   12.500000    , -2.0000000    ,");
}

TEST(FormatWrite, BadFormatsAndMismatchedItemsAreErrors) {
  Text<20> line("keep");
  const char* bad[] = {"I4", "(I4", "(Q4)", "(F8)", "(I0)", "(0I4)", "('open)", "(-2X)", "((((((((((I1))))))))))"};
  for (const char* f : bad) EXPECT_EQ(write_internal(line.chars(), f, {i4{1}}), kFormatError) << f;
  EXPECT_EQ(write_internal(line.chars(), "(F8.2)", {i4{1}}), kFormatError);
  EXPECT_EQ(write_internal(line.chars(), "(I4)", {1.0f}), kFormatError);
  EXPECT_EQ(write_internal(line.chars(), "(A)", {i4{1}}), kFormatError);
  EXPECT_EQ(trimmed(line.view()), "keep");
}

TEST(FormatWrite, FormatWithoutDataDescriptorsLeavesItemsUnused) {
  CharArray recs(40, 2);
  ASSERT_EQ(write_internal(recs.ref(), "(17X,2X,'ROW',/,2X,'ROW',12X,2X,'TOTALS')", {i4{1}, i4{1}}), kOk);
  EXPECT_EQ(rec(recs, 1), std::string(19, ' ') + "ROW");
  EXPECT_EQ(rec(recs, 2), "  ROW" + std::string(14, ' ') + "TOTALS");
  // The same after a reversion into a group without them.
  ASSERT_EQ(write_internal(recs.ref(), "(I2,('x'))", {i4{1}, i4{2}}), kOk);
  EXPECT_EQ(rec(recs, 1), " 1x");
  EXPECT_EQ(rec(recs, 2), "x");
}

TEST(FormatRead, TextAndFixedFields) {
  float a = -1, b = -1, c = -1;
  Text<5> t;
  std::array<FmtTarget, 4> targets{FmtTarget(t.chars()), FmtTarget(a), FmtTarget(b), FmtTarget(c)};
  ASSERT_EQ(read_internal("abc  12.5  125     ", "(A3,2X,F5.1,F5.2,F5.0)", targets), kOk);
  EXPECT_EQ(t.view(), "abc  ");
  EXPECT_FLOAT_EQ(a, 12.5f);
  EXPECT_FLOAT_EQ(b, 1.25f);  // no point: the last two digits are the decimals
  EXPECT_EQ(c, 0.0f);         // a blank field
  std::array<FmtTarget, 1> one{FmtTarget(a)};
  const struct {
    const char* text;
    const char* format;
    float want;
  } cases[] = {{"-1.5E+03", "(F8.1)", -1500.0f}, {"2d0", "(F3.0)", 2.0f}, {".5", "(F2.0)", 0.5f},
               {" 1 . 5 ", "(F7.3)", 1.5f}, {"7", "(F1.0)", 7.0f}, {"1.0-2", "(F5.1)", 0.01f}};
  for (const auto& k : cases) {
    ASSERT_EQ(read_internal(k.text, k.format, one), kOk) << k.text;
    EXPECT_FLOAT_EQ(a, k.want) << k.text;
  }
  // Aw wider than the text takes the field's last characters.
  std::array<FmtTarget, 1> text{FmtTarget(t.chars())};
  ASSERT_EQ(read_internal("xyabcdefg", "(A7)", text), kOk);
  EXPECT_EQ(t.view(), "abcde");
}

TEST(FormatRead, BadFieldsAndMissingRecordsFail) {
  float a = 3.0f;
  std::array<FmtTarget, 1> one{FmtTarget(a)};
  for (const char* text : {"1.2.3", "1E5E2", "1E", "+", "1 x", "1e99"})
    EXPECT_EQ(read_internal(text, "(F8.0)", one), kBadNumber) << text;
  EXPECT_EQ(a, 3.0f);
  std::array<FmtTarget, 2> two{FmtTarget(a), FmtTarget(a)};
  EXPECT_EQ(read_internal("1.0", "(F3.0)", two), kEndOfFile);  // the format asks for a second record
  EXPECT_EQ(read_internal("1.0", "('x',F3.0)", one), kFormatError);
}

class FormatUnitTest : public UnitTest {};

TEST_F(FormatUnitTest, UnitWriteGivesOneLinePerRecord) {
  OpenOptions o;
  o.status = OpenStatus::New;
  ASSERT_EQ(open(31, dir.file("out.txt"), o), kOk);
  ASSERT_EQ(write_formatted(31, "(1X,A,5X)", {"abc"}), kOk);
  ASSERT_EQ(write_formatted(31, "(I2,2/,I2)", {i4{1}, i4{2}}), kOk);
  ASSERT_EQ(write_formatted(31, "(3(1X,I1))", {i4{1}, i4{2}, i4{3}, i4{4}}), kOk);
  ASSERT_EQ(close(31), kOk);
  EXPECT_EQ(test::read_file(dir.file("out.txt")), " abc\n 1\n\n 2\n 1 2 3\n 4\n");
  EXPECT_EQ(write_formatted(31, "(I2)", {i4{1}}), kNotConnected);
}

}  // namespace
}  // namespace kel::rt
