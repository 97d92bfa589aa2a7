// Entry labels of arrays: sets, quoted element names, positions, placeholders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "services/run_state.h"
#include "support/test_support.h"
#include "text_files/entry_labels.h"

namespace kel::test {
namespace {

class EntryLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    KLRUN.start();
    setnam(1) = "S1";
    // REGIONSOFTHE uses all 12 characters of a set name.
    setnam(2) = "REGIONSOFTHE";  // 12 characters
    setcod(1) = "u";
    setcod(2) = "k";
    elnams(1) = "usa";
    elnams(2) = "eu";
    elnams(3) = "asia";
    // A blank element name is still quoted: "(\" \",...".
    elnams(4) = " ";
  }
  std::string label(std::vector<i4> sets, std::vector<i4> pos, std::size_t room = 70, std::string_view sep = ",") {
    // Dimensions not given are filled with set 1 and position 0.
    sets.resize(7, 1);
    pos.resize(7, 0);
    // sech is filled with '?' so that anything written past len would show; the label returned is
    // cut at len.
    std::string sech(room, '?');
    i4 len = -1;
    KLSES2(ndim, sep, sets[0], sets[1], sets[2], sets[3], sets[4], sets[5], sets[6], pos[0], pos[1], pos[2], pos[3],
           pos[4], pos[5], pos[6], 2, setnam, setcod, setpos, 4, elnams, Chars(sech), len, err);
    lsech = len;
    return sech.substr(0, static_cast<std::size_t>(std::max(len, 0)));
  }

  TempDir dir;
  Terminal term;
  CharArray setnam{12, 2}, setcod{1, 2}, elnams{12, 4};
  std::vector<i4> setpos{0, 1};
  i4 ndim = 2;
  i4 lsech = 0;
  Text<70> err;
};

TEST_F(EntryLabelsTest, ItemsByPosition) {
  EXPECT_EQ(label({1, 2}, {0, 3}), "(S1,\"asia\")");
  // S1 has code "u", so its position is shown as the number 2. A negative position becomes a
  // placeholder numbered in order of appearance, so -5 shows as %1.
  EXPECT_EQ(label({1, 2}, {2, -5}), "(2,%1)");
  EXPECT_EQ(label({1, 2}, {0, 0}, 70, ":"), "(S1:REGIONSOFTHE)");
  EXPECT_EQ(label({2, 2}, {4, 1}), "(\" \",\"usa\")");
  ndim = 3;
  EXPECT_EQ(label({2, 1, 1}, {2, -1, -7}), "(\"eu\",%1,%2)");
  ndim = 0;
  // With no dimensions only "(" is written, with a length of 1.
  EXPECT_EQ(label({}, {}), "(");
  EXPECT_EQ(lsech, 1);
  EXPECT_TRUE(err.blank());
}

TEST_F(EntryLabelsTest, ALabelFitsExactlyOrFails) {
  // "(S1,REGIONSOFTHE)" is exactly 17 characters, so a room of 16 fails.
  EXPECT_EQ(label({1, 2}, {0, 0}, 17), "(S1,REGIONSOFTHE)");  // ")" on the last character
  EXPECT_EQ(lsech, 17);
  label({1, 2}, {0, 0}, 16);
  EXPECT_EQ(std::string(trimmed(err.view())), "E-SECH too small");
}

TEST_F(EntryLabelsTest, TheLongestLabelFitsTheRoomForIt) {
  CharArray names(12, 7);
  std::vector<i4> pos(7, 1);
  for (int i = 1; i <= 7; ++i) names(static_cast<std::size_t>(i)) = "abcdefghijkl";
  CharArray nm(12, 1), cod(1, 1);
  cod(1) = "k";
  std::vector<i4> sp{1};
  std::string sech(kEntryLabelRoom, ' ');
  i4 len = 0;
  // Seven quoted twelve-character names of 14 characters each, 6 commas and 2 parentheses, 107 in
  // all, fit kEntryLabelRoom.
  KLSESZ(7, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 1, nm, cod, sp, 7, names, Chars(sech), len, err);
  EXPECT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(len, 1 + 7 * 14 + 6 + 1);
}

}  // namespace
}  // namespace kel::test
