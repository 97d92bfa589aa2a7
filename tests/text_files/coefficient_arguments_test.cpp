// The argument list of a coefficient: sets, quoted elements, the colon form,
// and every fault shown with its "?" marker.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "text_files/coefficient_arguments.h"
#include "text_files/text_fixture.h"

namespace kel {
namespace {

class CoefficientArguments : public test::TextFileTest {
 protected:
  void SetUp() override {
    TextFileTest::SetUp();
    setnam(1) = "REG";
    setnam(2) = "COM";
  }
  // Only the two set names from SetUp are known, REG and COM, and names match without regard to
  // case ("reg" finds REG).
  void parse(std::string_view action, std::string_view text, bool elallw = true, bool colon = false, i4 maxarg = 7) {
    err = " ";
    CLAS(action, text, 5, 2, setnam.ref(), elallw, maxarg, nargs, kinds, elnams.ref(), synok, namok, compl_, close,
         colon, err);
  }
  CharArray setnam{12, 5}, elnams{12, 7};
  std::array<i4, 7> kinds{};
  // nargs and close start at -1, and compl_ starts true, so values written by CLAS can be seen.
  i4 nargs = -1, close = -1;
  bool synok = false, namok = false, compl_ = true;
};

TEST_F(CoefficientArguments, SetsAndElements) {
  parse("w", R"( ( reg , "food" , COM ) )");
  EXPECT_TRUE(synok && namok && compl_);
  EXPECT_EQ(nargs, 3);
  // A set argument's kind is its set number (REG 1, COM 2). An element's kind is 0, and its name
  // is put in elnams at that argument's position.
  EXPECT_EQ(kinds, (std::array<i4, 7>{1, 0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(std::string(trimmed(elnams.ref().get(2))), "food");
  // close is the 1-based position of ")" in the text: the text has a leading blank, and ")" comes
  // at character 23.
  EXPECT_EQ(close, 23);
  parse("w", R"(("food":COM,REG))", true, true);
  EXPECT_TRUE(synok && namok && compl_);
  // In the colon form, "food":COM gives the element kind -2, the negative of its set's number.
  EXPECT_EQ(kinds, (std::array<i4, 7>{-2, 1, 0, 0, 0, 0, 0}));
  // A list over two texts: "s" starts it quietly, "c" goes on.
  parse("s", "(REG,");
  EXPECT_TRUE(synok && namok);
  EXPECT_FALSE(compl_);
  parse("c", "COM)");
  EXPECT_TRUE(compl_);
  EXPECT_EQ(nargs, 2);
  // For a list over two texts, close counts within the last text: ")" is character 4 of "COM)".
  EXPECT_EQ(close, 4);
  // Neither the quiet start nor the continuation shows anything.
  EXPECT_EQ(out(), "");
}

TEST_F(CoefficientArguments, FaultsWithTheirMarkers) {
  struct Case {
    std::string_view text;
    bool elallw, colon;
    i4 maxarg;
    std::string_view marker, message;
    bool syntax;  // a syntax fault (else a names fault)
  };
  // The marker line puts "?" under the character where the fault was found, for example five
  // columns in for a fault in the second argument.
  const Case cases[] = {
      {"REG)", true, false, 7, "?", "Expecting '('.", true},
      {"(\"food,REG)", true, false, 7, " ?", "Element name must begin and end with \" and contain no spaces.", true},
      {"(\"\",REG)", true, false, 7, " ?", "Element name must begin and end with \" and contain no spaces.", true},
      {"(REG,\"food\")", false, false, 7, "     ?", "Element names not allowed here", false},
      {"(\"thirteenchars\")", true, false, 7, " ?", "Element names are restricted to 12 characters.", false},
      {"(REG,COM)", true, false, 1, "     ?", "Too many arguments. At most 1 are allowed.", false},
      {"(REG,2COM)", true, false, 7, "     ?", "Expecting a set name", true},
      {"(REG,XYZ)", true, false, 7, "     ?", "Unknown set name 'XYZ'.", false},
      {"(REG COM)", true, false, 7, "     ?", "Expected ',' or ')'.", true},
      {"(\"food\",REG)", true, true, 7, "       ?", "Expected ':' and setname.", true},
      {"(REG,", true, false, 7, "     ?", "Expecting set/element followed by ')' to end arguments", true},
      {"(REG,", false, false, 7, "     ?", "Expecting set followed by ')' to end arguments", true},
      {"(REG", true, false, 7, "    ?", "Expecting ')' to end arguments", true},
  };
  for (const Case& c : cases) {
    parse("w", c.text, c.elallw, c.colon, c.maxarg);
    // Faults are shown, not returned as errors, and exactly one of synok and namok is cleared.
    EXPECT_TRUE(err.blank()) << c.text;
    EXPECT_EQ(synok, !c.syntax) << c.text;
    EXPECT_EQ(namok, c.syntax) << c.text;
    EXPECT_THAT(out(), ::testing::StartsWith(screen(std::string(c.text) + "\n" + std::string(c.marker) + "\n" +
                                                    std::string(c.message) + "\n")))
        << c.text;
  }
  // A names fault lets the parse go on: every unknown set is shown.
  parse("w", "(XYZ,ABC)");
  EXPECT_TRUE(compl_);
  const std::string shown = out();
  EXPECT_THAT(shown, ::testing::HasSubstr("Unknown set name 'XYZ'."));
  EXPECT_THAT(shown, ::testing::HasSubstr("Unknown set name 'ABC'."));
  // Tabs of the text are copied into the marker line.
  parse("w", "(\tREG\t XYZ)");
  // The tabs are copied, so the "?" stays under the fault when the tab stops expand.
  EXPECT_THAT(out(), ::testing::StartsWith(screen("(\tREG\t XYZ)\n \t   \t ?\n")));
  parse("x", "(REG)");
  EXPECT_EQ(error(), "E-Unexpected ACTION");
}

}  // namespace
}  // namespace kel
