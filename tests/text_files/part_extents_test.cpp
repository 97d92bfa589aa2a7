// The extents of an array part as text: positions, ranges, placeholders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "text_files/part_extents.h"
#include "text_files/text_fixture.h"

namespace kel {
namespace {

class PartExtents : public test::TextFileTest {
 protected:
  // The room is filled with '?' so a failing call hands back the whole buffer untouched. NCHAR
  // starts at -1 and ERR blank so nothing from the previous call can pass for a result.
  std::string extents(i4 acdim, std::array<i4, 7> st, std::array<i4, 7> n, std::size_t room = 40) {
    std::string text(room, '?');
    nchar = -1;
    err = " ";
    KLCPSZ(acdim, st, n, Chars(text), nchar, err);
    // A negative NCHAR means KLCPSZ set no length. Otherwise only the first NCHAR characters are
    // the extents, for example 11 for "(1-3, 2, 5)".
    return nchar < 0 ? text : text.substr(0, static_cast<std::size_t>(nchar));
  }
  i4 nchar = 0;
};

TEST_F(PartExtents, PositionsRangesAndPlaceholders) {
  EXPECT_EQ(extents(3, {1, 2, 5}, {3, 1, 1}), "(1-3, 2, 5)");
  EXPECT_EQ(nchar, 11);
  EXPECT_EQ(extents(2, {-1, -1}, {1, 1}), "(%1, %2)");
  // A size of 0 prints as 0, not as the start position 4.
  EXPECT_EQ(extents(1, {4}, {0}), "(0)");
  EXPECT_EQ(extents(4, {-1, 3, -1, 1}, {1, 1, 1, 4}), "(%1, 3, %2, 1-4)");
  EXPECT_EQ(extents(1, {7}, {1}), "(7)");
  // Negative starts become placeholders numbered in order of appearance, whatever their value: -1,
  // -2 and -9 give %1, %2 and %3.
  EXPECT_EQ(extents(4, {-1, 5, -2, -9}, {1, 1, 1, 1}), "(%1, 5, %2, %3)");
  EXPECT_EQ(extents(2, {2, 1}, {1, 4}), "(2, 1-4)");
  EXPECT_TRUE(err.blank());
  // Exactly the room needed, then one character less.
  EXPECT_EQ(extents(3, {1, 2, 5}, {3, 1, 1}, 11), "(1-3, 2, 5)");
  extents(3, {1, 2, 5}, {3, 1, 1}, 10);
  EXPECT_EQ(error(), "E-CHAR not long enough");
  extents(2, {1, 100}, {1, 1}, 5);  // a number that does not fit
  EXPECT_EQ(error(), "E-CHAR not long enough");
  EXPECT_THAT(out(), ::testing::HasSubstr("(ERROR RETURN FROM ROUTINE: KLCPSZ)"));
}

TEST_F(PartExtents, InternalErrors) {
  extents(0, {}, {});
  EXPECT_EQ(error(), "E-Expected ACDIM at least 1");
  extents(2, {1, 1}, {2, -1});
  EXPECT_EQ(error(), "E-Unexpected N value");
  // The range would end at 2147483647 + 2 - 1, past the largest 4-byte integer, so its end cannot
  // be formed.
  extents(1, {2147483647}, {2});  // a range past the largest integer
  EXPECT_EQ(error(), "E-Unexpected N value");
  EXPECT_THAT(out(), ::testing::HasSubstr("A fatal error has occurred while running this program."));
}

}  // namespace
}  // namespace kel
