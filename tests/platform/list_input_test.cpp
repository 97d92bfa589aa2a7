#include "platform/list_input.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/status.h"
#include "support/test_support.h"
#include "unit_fixture.h"

namespace kel::rt {
namespace {

TEST(ListInput, SeparatorsAndRepeats) {
  std::array<float, 5> v{};
  ASSERT_EQ(list_read_text("1, 2  3*4.5,", v), kOk);
  EXPECT_EQ(v, (std::array<float, 5>{1.0f, 2.0f, 4.5f, 4.5f, 4.5f}));

  // Tabs, a comma after a line end, blank lines; a repeat beyond the items asked for.
  ASSERT_EQ(list_read_text("\t-1.5e1 ,\n\n 2d0\t.25 ,\r\n9*7", v), kOk);
  EXPECT_EQ(v, (std::array<float, 5>{-15.0f, 2.0f, 0.25f, 7.0f, 7.0f}));

  std::array<i4, 3> n{};
  ASSERT_EQ(list_read_text("-7 2*2147483647", n), kOk);
  EXPECT_EQ(n, (std::array<i4, 3>{-7, 2147483647, 2147483647}));
}

TEST(ListInput, EmptyValuesSlashesAndBadNumbersAreRefused) {
  std::array<float, 3> v{};
  for (const char* text : {"1,,2", "1 / 2", ",1 2", "1 , , 2", "1,\n,2", "2* 1", "0*1 2 3", "1 x 2", "1.2.3 1 2"})
    EXPECT_EQ(list_read_text(text, v), kBadNumber) << text;
  std::array<i4, 2> n{};
  for (const char* text : {"1 2.5", "1 3000000000", "1 +", "1 *2"}) EXPECT_EQ(list_read_text(text, n), kBadNumber) << text;
  // A slash after the last value wanted is never reached.
  std::array<float, 1> one{};
  EXPECT_EQ(list_read_text("1 / 2", one), kOk);
}

TEST(ListInput, RunningOutOfValuesIsEndOfFile) {
  std::array<float, 3> v{};
  EXPECT_EQ(list_read_text("1 2", v), kEndOfFile);
  EXPECT_EQ(list_read_text("", v), kEndOfFile);
}

class ListInputUnitTest : public UnitTest {};

TEST_F(ListInputUnitTest, ReadsTakeWholeLinesAndStopAtTheEnd) {
  test::write_file(dir.file("in.txt"), "1 2\n3 4\n5,\n6\n");
  OpenOptions o;
  o.status = OpenStatus::Old;
  ASSERT_EQ(open(32, dir.file("in.txt"), o), kOk);
  std::array<float, 3> three{};
  ASSERT_EQ(list_read(32, std::span<float>(three)), kOk);
  EXPECT_EQ(three, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
  // The rest of the last line read ("4") is passed over.
  std::array<i4, 2> two{};
  ASSERT_EQ(list_read(32, std::span<i4>(two)), kOk);
  EXPECT_EQ(two, (std::array<i4, 2>{5, 6}));
  std::array<float, 1> one{};
  EXPECT_EQ(list_read(32, std::span<float>(one)), kEndOfFile);

  ASSERT_EQ(rewind(32), kOk);
  std::vector<float> many(7);
  EXPECT_EQ(list_read(32, std::span<float>(many)), kEndOfFile);  // end of file inside the read
  EXPECT_EQ(list_read(33, std::span<float>(one)), kNotConnected);
}

// A line of any length is read in bounded pieces: values are never split at
// a piece's edge, separators there mean what they mean on the whole line,
// and the rest of the last line is still passed over.
TEST_F(ListInputUnitTest, LongLinesGiveTheirValuesWhole) {
  std::string line;
  std::vector<float> want;
  for (int i = 0; i < 60000; ++i) {
    line += std::to_string(i) + (i % 3 == 0 ? ", " : i % 3 == 1 ? "\t" : "  ,");
    want.push_back(static_cast<float>(i));
  }
  test::write_file(dir.file("long.txt"), line + "\n7\n" + std::string(200000, '1') + " 8\n" + line + ",,\n");
  OpenOptions o;
  o.status = OpenStatus::Old;
  ASSERT_EQ(open(32, dir.file("long.txt"), o), kOk);
  std::vector<float> got(want.size());
  ASSERT_EQ(list_read(32, std::span<float>(got)), kOk);
  EXPECT_EQ(got, want);
  std::array<float, 1> one{};
  ASSERT_EQ(list_read(32, std::span<float>(one)), kOk);
  EXPECT_EQ(one[0], 7.0f);
  // A value longer than a whole piece is no number; the next read starts on
  // the next line, whose empty value at the end is refused.
  EXPECT_EQ(list_read(32, std::span<float>(one)), kBadNumber);
  std::vector<float> all(want.size() + 1);
  EXPECT_EQ(list_read(32, std::span<float>(all)), kBadNumber);
}

TEST_F(ListInputUnitTest, AStridedReadFillsEveryStrideThValueAndNeverPastTheArray) {
  test::write_file(dir.file("in.txt"), "1,2,\n3\n7 8\n");
  OpenOptions o;
  o.status = OpenStatus::Old;
  ASSERT_EQ(open(32, dir.file("in.txt"), o), kOk);
  std::array<float, 7> v{};
  ASSERT_EQ(list_read(32, std::span<float>(v).subspan(1), 3, 2), kOk);
  EXPECT_EQ(v, (std::array<float, 7>{0, 1, 0, 2, 0, 3, 0}));
  std::array<i4, 4> n{};
  EXPECT_EQ(list_read(32, std::span<i4>(n), 3, 2), kWrongAccess);  // the third would be n[4]
  EXPECT_EQ(list_read(32, std::span<i4>(n), 2, 3), kOk);
  EXPECT_EQ(n, (std::array<i4, 4>{7, 0, 0, 8}));
}

}  // namespace
}  // namespace kel::rt
