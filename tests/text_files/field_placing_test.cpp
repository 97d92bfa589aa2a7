// Texts placed left, centred or right in fields, cut with "..".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "text_files/field_placing.h"
#include "text_files/text_fixture.h"

namespace kel {
namespace {

// Each case gives the place code, the text, the field width and the expected field.
struct Placing {
  std::string_view posch;
  std::string_view text;
  std::size_t width;
  std::string_view field;
};

TEST(FieldPlacing, PlacesOrCutsTheText) {
  const Placing cases[] = {
      {"l", "ABCDEFGHIJKL", 7, "ABCDE.."},  // too long: cut whatever POSCH says
      {"r", "ABCDEFGHIJKL", 7, "ABCDE.."},
      {"c", "food", 7, " food  "},          // the odd spare blank goes to the right
      {"c", "food", 8, "  food  "},
      {"l", "r1          ", 11, "r1         "},
      {"r", "r1          ", 11, "         r1"},
      {"c", "            ", 5, "     "},    // all blank
      {"l", "abc", 3, "abc"},               // exactly the width: whole
      {"c", "abc", 3, "abc"},
      {"r", "abc", 3, "abc"},
      {"r", "abcd", 3, "a.."},
  };
  for (const Placing& c : cases) {
    // The field starts as '?', so every character KLPTCS does not write would show.
    std::string field(c.width, '?');
    Text<70> err;
    // Trailing blanks of the text are ignored when placing: "r1          " placed right in 11 ends
    // in "r1".
    KLPTCS(c.posch, c.text, Chars(field), err);
    EXPECT_TRUE(err.blank()) << c.text;
    EXPECT_EQ(field, c.field) << c.posch << " '" << c.text << "' in " << c.width;
  }
}

using FieldPlacingFaults = test::TextFileTest;

TEST_F(FieldPlacingFaults, RefuseANarrowFieldAndAnUnknownPlace) {
  struct Bad {
    std::string_view posch;
    std::size_t width;
    std::string_view text;
  };
  // A width of 2 is refused even though "ab" would fit, and any place code other than l, c or r is
  // refused.
  for (const Bad& b : {Bad{"l", 2, "E-WIDTH too small"}, Bad{"x", 5, "E-Unexpected POSCH"}}) {
    std::string field(b.width, ' ');
    err = " ";
    KLPTCS(b.posch, "ab", Chars(field), err);
    EXPECT_EQ(std::string(trimmed(err.view())), b.text);
    const std::string out = this->out();
    EXPECT_THAT(out, ::testing::HasSubstr("A fatal error has occurred while running this program."));
    EXPECT_THAT(out, ::testing::HasSubstr("(ERROR RETURN FROM ROUTINE: KLPTCS)"));
  }
}

}  // namespace
}  // namespace kel
