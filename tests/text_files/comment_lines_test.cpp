// The coefficient heading and the matrix comments of text files, and the
// order question at the terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "text_files/comment_lines.h"
#include "text_files/order_prompt.h"
#include "text_files/text_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Sets REG (r1, r2), COM (c1 to c3), FOOD (meat, food) with names held, and
// a set of 12-character names.
class CommentLines : public test::TextFileTest {
 protected:
  void SetUp() override {
    TextFileTest::SetUp();
    // Elements 1 to 7 belong to REG, COM and FOOD; elements 8 to 14 are the twelve-character names
    // of LONGNAMES. setpos holds each set's first element: 1, 3, 6 and 8.
    const char* names[] = {"r1", "r2", "c1", "c2", "c3", "meat", "food"};
    for (std::size_t i = 0; i < 7; ++i) elnams(i + 1) = names[i];
    for (std::size_t i = 8; i <= 14; ++i) elnams(i) = "abcdefghijkl";
    setnam(1) = "REG";
    setnam(2) = "COM";
    setnam(3) = "FOOD";
    setnam(4) = "LONGNAMES";
    for (std::size_t s = 1; s <= 4; ++s) setcod(s) = "k";
  }
  std::string heading(i4 n, std::array<i4, 7> ct, std::array<i4, 7> sets, std::array<i4, 7> elpos,
                      std::string_view name = "ABC") {
    const i4 u = new_file("h.txt");
    err = " ";
    // elpos is 0 for an argument taken over its whole set. Otherwise it is the element's position
    // within the set, so position 2 in FOOD is element 6 + 2 - 1 = 7, "food".
    QGHWCT(u, Text<12>(name).view(), n, ct, sets, elpos, 4, setnam.ref(), setcod.ref(), setpos, 14, elnams.ref(), err);
    const std::string text = closed(u, "h.txt");
    rt::remove_file("h.txt");
    return text;
  }
  std::string matrix(i4 ndim, bool setsgv, std::array<i4, 8> sets, std::array<i4, 8> elpos, i4 rows, i4 cols,
                     std::string_view name = "ABC") {
    const i4 u = new_file("m.txt");
    err = " ";
    // positions goes both ways: TXSMHD marks each argument shown as a placeholder with -1.
    positions = elpos;
    TXSMHD(u, ndim, setsgv, Text<12>(name).view(), ",", sets, positions, 1, 2, rows, cols, 4, setnam.ref(),
           setcod.ref(), setpos, 14, elnams.ref(), err);
    const std::string text = closed(u, "m.txt");
    rt::remove_file("m.txt");
    return text;
  }
  CharArray setnam{12, 4}, setcod{1, 4}, elnams{12, 14};
  std::vector<i4> setpos{1, 3, 6, 8};
  std::array<i4, 8> positions{};
};

TEST_F(CommentLines, CoefficientHeading) {
  EXPECT_EQ(heading(2, {10, 3}, {1, 2}, {0, 0}),
            " \n !\n ! Values of ABC(REG,COM) - an array of size 10x3\n !-----------------------\n !\n");
  EXPECT_EQ(heading(0, {}, {}, {}), " \n !\n ! Values of ABC  (a single number)\n !--------------\n !\n");
  // An element fixed: its quoted name, and its size of 1.
  EXPECT_EQ(heading(2, {2, 1}, {1, 3}, {0, 2}),
            " \n !\n ! Values of ABC(REG,\"food\") - an array of size 2x1\n !--------------------------\n !\n");
}

TEST_F(CommentLines, TheSizeOnALineOfItsOwnAndALongUnderline) {
  // Seven elements of 12 characters: a name line of 131 characters, wholly underlined.
  const std::string text =
      heading(7, {1, 1, 1, 1, 1, 1, 1}, {4, 4, 4, 4, 4, 4, 4}, {1, 2, 3, 4, 5, 6, 7}, "ABCDEFGHIJKL");
  const std::string label = "(\"abcdefghijkl\",\"abcdefghijkl\",\"abcdefghijkl\",\"abcdefghijkl\",\"abcdefghijkl\","
                            "\"abcdefghijkl\",\"abcdefghijkl\")";
  const std::string name = " ! Values of ABCDEFGHIJKL" + label;
  ASSERT_EQ(name.size(), 131u);
  // The underline is the name line less its leading " !", 131 - 2 = 129 dashes, and the size moves
  // to a line of its own.
  EXPECT_EQ(text, " \n !\n" + name + "\n !" + std::string(129, '-') + "\n !\n ! This array is of size 1x1x1x1x1x1x1\n !\n");
  // The limit: U + 20 + the size text at most 78.
  EXPECT_THAT(heading(2, {2, 1}, {4, 4}, {0, 3}), HasSubstr("\"abcdefghijkl\") - an array of size 2x1\n"));
  EXPECT_THAT(heading(3, {2, 1, 1}, {4, 4, 4}, {0, 3, 4}), HasSubstr(" ! This array is of size 2x1x1\n !\n"));
}

TEST_F(CommentLines, MatrixComments) {
  // The two set arguments become %1 and %2, and the fixed one shows its element. The line is
  // padded with "+" to 78 characters: 62 of text and a blank, then 16.
  EXPECT_EQ(matrix(3, true, {0, 1, 2, 3}, {0, 0, 0, 2}, 2, 3),
            " ! The matrix ABC(%1,%2,\"food\") with %1 in REG and %2 in COM. ++++++++++++++++\n");
  EXPECT_EQ(positions, (std::array<i4, 8>{0, -1, -1, 2, 0, 0, 0, 0}));
  EXPECT_EQ(matrix(2, true, {0, 1, 2}, {0, 0, 0}, 2, 3),
            " ! The matrix ABC(%1,%2) with %1 in REG and %2 in COM. +++++++++++++++++++++++\n");
  // Without sets, the submatrix form shows the fixed index as a number and gives the row and
  // column ranges.
  EXPECT_EQ(matrix(3, false, {0, 1, 1, 1}, {0, 0, 0, 3}, 10, 5),
            " ! The (%1, %2, 3) submatrix with %1=1-10, %2=1-5. +++++++++++++++++++++++++++\n");
  // A line that would pass column 72 is split before " with".
  EXPECT_EQ(matrix(4, true, {0, 1, 2, 4, 4}, {0, 0, 0, 3, 4}, 2, 3, "ABCDEFGHIJKL"),
            " ! The matrix ABCDEFGHIJKL(%1,%2,\"abcdefghijkl\",\"abcdefghijkl\")\n"
            " !  with %1 in REG and %2 in COM. ++++++++++++++++++++++++++++++++++++++++++++\n");
  // Huge positions and sizes make the line longer than any room for it, which is a fatal error.
  matrix(7, false, {}, {0, 0, 0, 1000000, 1000000, 1000000, 1000000, 1000000}, 1000000, 1000000);
  EXPECT_EQ(error(), "E-Line too long");
  EXPECT_THAT(out(), HasSubstr("A fatal error has occurred"));
}

TEST_F(CommentLines, OrderQuestion) {
  Text<3> order("xxx");
  // Choice 1 sets "col" without showing anything.
  TXORTR(1, order, err);
  EXPECT_EQ(order, "col");
  EXPECT_EQ(out(), "");
  {
    // The answers are an empty line, which takes the default "row", and then "C".
    test::Terminal answers("\nC\n");
    TXORTR(2, order, err);
    const std::string shown = answers.take();
    EXPECT_EQ(order, "row") << shown;
    EXPECT_THAT(shown, HasSubstr(screen(" \n Are you going to input the data in row order [R]   (the default)\n"
                                        "                       or in column order     [c] ?\n")));
    TXORTR(3, order, err);
    EXPECT_EQ(order, "col");
    EXPECT_TRUE(err.blank());
  }
}

}  // namespace
}  // namespace kel
