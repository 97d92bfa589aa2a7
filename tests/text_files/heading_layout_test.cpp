// Heading lines laid out across the page: substitutions, layout groups, cuts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/status.h"
#include "support/print_unit.h"
#include "text_files/heading_layout.h"

namespace kel::test {
namespace {

// Lays out one heading line of 200 characters with the texts given, at a
// page width, and returns the line written.
struct Heading {
  explicit Heading(std::vector<std::string> t) : texts(std::move(t)) {}
  std::vector<std::string> texts;
  i4 width = 80;
  Text<70> err;

  std::string operator()(std::string_view line, i4 nsub = -1) {
    PrintUnit out(200);
    CharArray hd(200, 1), sub(200, 5);
    hd(1) = line;
    std::vector<i4> len(5, 0);
    for (std::size_t k = 0; k < texts.size(); ++k) {
      sub(k + 1) = std::string_view(texts[k]);
      len[k] = static_cast<i4>(texts[k].size());
    }
    WRPARL(out.unit(), 1, hd, 1, 1, sub, nsub < 0 ? static_cast<i4>(texts.size()) : nsub, len, width, err);
    const auto lines = out.lines();
    return lines.size() == 1 ? lines[0] : "<" + std::to_string(lines.size()) + " lines>";
  }
};

TEST(HeadingLayout, SubstitutesOnlyNumberedTextsThatExist) {
  Heading h({"7"});
  EXPECT_EQ(h("Page %1 of this Display file"), "Page 7 of this Display file");
  EXPECT_EQ(h("Page %1 of this Display file", 0), "Page %1 of this Display file");
  struct Case {
    const char* line;
    const char* written;
  } cases[] = {
      {"Page %2 of %1", "Page %2 of 7"},  // one text: %2 stays
      {"%0 and %a", "%0 and %a"},
      {"%1a and %-1 and %+1", "%1a and %-1 and 7"},
      {"100 % sure, %", "100 % sure, %"},  // a "%" before a blank, and ending the text
      {"%1%1", "%17"},                     // "1%1" is no number, the second mark is
  };
  for (const Case& c : cases) EXPECT_EQ(h(c.line), c.written) << c.line;
  Heading empty({""});
  EXPECT_EQ(empty("[%1]x %1 y"), "[%1]x  y");  // a text of length 0 removes its mark
  EXPECT_TRUE(h.err.blank());
}

TEST(HeadingLayout, PlacesGroupsLeftCentreAndRight) {
  Heading h({"12"});
  EXPECT_EQ(h("%C(abcde%C)"), repeat(' ', 37) + "abcde");  // column 38 of 80
  EXPECT_EQ(h("ab%L(cd%1%L)ef"), "abcd12ef");
  EXPECT_EQ(h("%C(%C)x"), "x");  // an empty group is dropped
  // Text before the right group stays left, text after it goes to its left;
  // the group ends at column 80 but the line holds 79 characters.
  EXPECT_EQ(h("left %R(right%R) after"), "left  after" + repeat(' ', 64) + "righ");
  // Groups nest three deep; a centre or right group inside another keeps
  // its place on the page (the right one, at column 80, is cut).
  EXPECT_EQ(h("%L(a%C(b%R(c%R)%C)%L)"), "a" + repeat(' ', 38) + "b");
  EXPECT_EQ(h("%L(ab%C(mid%C)%L)x"), "abx" + repeat(' ', 35) + "mid");
  h.width = 40;
  EXPECT_EQ(h("%R(xyz%R)" + repeat('a', 60)), repeat('a', 37) + "xy");
  EXPECT_TRUE(h.err.blank());
}

TEST(HeadingLayout, CopiesMalformedMarksAndCutsLongLines) {
  Heading h({"1"});
  EXPECT_EQ(h("see %L(here"), "see %L(here");         // no closing mark
  EXPECT_EQ(h("x %C(ab"), "x %C(ab");                 // fewer than 6 characters to the end
  EXPECT_EQ(h("%L(%L(%L(x%L)"), "%L(%L(x");           // the first closing mark closes the group
  EXPECT_EQ(h("%L(a%C)b%L)c"), "a%C)bc");
  EXPECT_EQ(h(repeat('x', 150)), repeat('x', 79));     // cut at PWIDTH - 1
  EXPECT_EQ(h(""), " ");                               // a blank line is an empty line
  EXPECT_TRUE(h.err.blank());
}

TEST(HeadingLayout, WritesTheLinesAskedForAndTracesAFailedWrite) {
  PrintUnit out(200);
  CharArray hd(200, 3), sub(200, 1);
  hd(1) = "one";
  hd(2) = "two";
  hd(3) = "three";
  const std::vector<i4> len{0};
  Text<70> err;
  WRPARL(out.unit(), 3, hd, 2, 3, sub, 0, len, 80, err);
  WRPARL(out.unit(), 3, hd, 3, 2, sub, 0, len, 80, err);  // none
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"two", "three"}));
  Terminal term;
  rt::arm_fault(rt::FaultOp::Write, out.unit(), 1, 28);
  WRPARL(out.unit(), 3, hd, 1, 3, sub, 0, len, 80, err);
  EXPECT_TRUE(err.is_error());
  EXPECT_THAT(term.take(), ::testing::HasSubstr("(ERROR RETURN FROM ROUTINE: WRPARL)"));
}

}  // namespace
}  // namespace kel::test
