// Arrays of strings on text files: the strings form of the "how much data"
// line and one string a line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "text_files/string_arrays.h"
#include "text_files/text_fixture.h"

namespace kel {
namespace {

class StringArrays : public test::TextFileTest {
 protected:
  void SetUp() override {
    TextFileTest::SetUp();
    // names(4) is set empty, which leaves it all blanks.
    names(1) = "r1";
    names(2) = "a long name";
    names(3) = "twelve chars";
    names(4) = "";
  }
  CharArray names{12, 4};
};

TEST_F(StringArrays, WritesTheCountLineThenOneStringALine) {
  const i4 u = new_file("s.txt");
  // Writes names 2 to 4 under the count line, and the blank fourth is written as a single blank.
  TXWCAR(u, names.ref(), 4, 2, 3, 12, false, " ", " ", err);
  EXPECT_TRUE(err.blank());
  TXWCAR(u, names.ref(), 4, 1, 0, 12, false, " ", " ", err);  // no strings: the line alone
  // At length 5 each name is cut to five characters, so "a long name" gives "a lon", and the
  // header AB is padded to 4 characters. Trailing blanks are not written, as the line r1 shows.
  TXWCAR(u, names.ref(), 4, 1, 2, 5, true, Text<4>("AB").view(), "Set REG regions", err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(closed(u, "s.txt"),
            " 3 strings length 12 ;\na long name\ntwelve chars\n \n"
            " 0 strings length 12 ;\n"
            " 2 strings length 5 header \"AB  \"  longname\n  \"Set REG regions\" ;\nr1\na lon\n");
}

TEST_F(StringArrays, RefusesLengthsAndRangesOutsideTheArray) {
  const i4 u = new_file("s.txt");
  struct Bad {
    i4 first, n, l;
    std::string_view text;
  };
  // Position 110 refuses a length of 0, 120 a length wider than the array's 12 characters, 140 a
  // first of 0 and 150 a negative count. 160 refuses a range past the 4 strings, including one
  // whose last position would pass the largest 4-byte integer.
  const Bad cases[] = {{1, 1, 0, "E--TYPE: 1  POSITION: 110"},     {1, 1, 13, "E--TYPE: 1  POSITION: 120"},
                       {1, 1, 2049, "E--TYPE: 1  POSITION: 120"},  {0, 1, 12, "E--TYPE: 1  POSITION: 140"},
                       {1, -1, 12, "E--TYPE: 1  POSITION: 150"},   {3, 3, 12, "E--TYPE: 1  POSITION: 160"},
                       {2, 2147483647, 12, "E--TYPE: 1  POSITION: 160"}};
  for (const Bad& b : cases) {
    err = " ";
    TXWCAR(u, names.ref(), 4, b.first, b.n, b.l, false, " ", " ", err);
    EXPECT_EQ(error(), b.text) << b.first << " " << b.n << " " << b.l;
    EXPECT_THAT(out(), ::testing::HasSubstr("(ERROR RETURN FROM ROUTINE: TXWCAR)"));
  }
  // The limit of 2048 itself, with strings long enough.
  CharArray wide(3000, 1);
  err = " ";
  // With strings 3000 wide, a length of 2049 is not wider than the array and meets the 2048 limit
  // instead.
  TXWCAR(u, wide.ref(), 1, 1, 1, 2049, false, " ", " ", err);
  EXPECT_EQ(error(), "E--TYPE: 1  POSITION: 130");
  // None of the refused calls wrote a line.
  EXPECT_EQ(closed(u, "s.txt"), "");
}

}  // namespace
}  // namespace kel
