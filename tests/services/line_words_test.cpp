// Words of a line.
#include "services/line_words.h"

#include <string>
#include <vector>

#include "session_fixture.h"

namespace kel::test {
namespace {

using LineWordsTest = SessionTest;

// Every word of the line, as the callers take them: pos := end + 1.
std::vector<std::string> words(std::string_view line, bool usesep, std::string_view seps, i4 useq) {
  std::vector<std::string> out;
  Text<70> err;
  i4 pos = 1;
  for (;;) {
    i4 found = 0, start = -7, end = -7;
    KLGNW3(line, pos, usesep, seps, useq, found, start, end, err);
    if (found == 0) {
      EXPECT_EQ(start, -7);  // kept when nothing is found
      break;
    }
    out.emplace_back(line.substr(start - 1, end - start + 1));
    pos = end + 1;
  }
  return out;
}

TEST_F(LineWordsTest, SeparatorsQuotesAndTabs) {
  Terminal term;
  using V = std::vector<std::string>;
  EXPECT_EQ(words("1,2 , 3", true, ",", 0), (V{"1", ",", "2", ",", "3"}));
  EXPECT_EQ(words("1,2 , 3", false, ",", 0), (V{"1,2", ",", "3"}));
  EXPECT_EQ(words("a=\"my file.x\";", true, "=;", 1), (V{"a", "=", "\"my file.x\"", ";"}));
  EXPECT_EQ(words("ab\"c d\"", false, " ", 1), (V{"ab\"c", "d\""}));  // a quote inside a word is plain
  EXPECT_EQ(words("\tx\t\ty  ", false, " ", 0), (V{"x", "y"}));
  EXPECT_EQ(words("\t\t  ", false, " ", 0), V{});
  EXPECT_EQ(term.take(), "");
}

TEST_F(LineWordsTest, UnmatchedQuoteIsShownAndEndsTheWords) {
  Terminal term;
  EXPECT_EQ(words("ab  \"cd", false, " ", 1), std::vector<std::string>{"ab"});
  EXPECT_FALSE(err_.is_error());
  EXPECT_EQ(term.take(), "  \n ab  \"cd\n  \n      ?\n  \n  %% No matching quote for quote in position 5.\n");
}

}  // namespace
}  // namespace kel::test
