// The range-check and assertion warning counts and their end-of-run summary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/statements/range_warnings.h"
#include "run/blocks/qgas2.h"
#include "run/blocks/qgrcw1.h"
#include "services/services_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

class RangeWarningsTest : public test::ServicesTest {
 protected:
  // The routines under test fill this on failure; each test checks that it stays blank.
  Text<70> err;
};

TEST_F(RangeWarningsTest, StartZeroWithLimitsFiveAndSayNothingWhenNoneCame) {
  // These leftover counts show that QGIRWA clears them.
  QGRCW1.count = {3, 1, 2};
  QGAS2.count = 4;
  QGIRWA(err);
  EXPECT_EQ(QGRCW1.limit, (std::array<i4, 3>{5, 5, 5}));
  EXPECT_EQ(QGRCW1.count, (std::array<i4, 3>{0, 0, 0}));
  EXPECT_EQ(QGAS2.limit, 5);
  EXPECT_EQ(QGAS2.count, 0);
  // With every count at zero, the summary writes nothing at all.
  QGERWA(err);
  EXPECT_FALSE(err.is_error());
  EXPECT_EQ(out(), "");
}

// The list of kinds starts with one blank (the terminal puts its own before it).
TEST_F(RangeWarningsTest, SummariseTheCountsByKind) {
  struct Case {
    std::array<i4, 3> counts;
    std::string total, kinds;
  };
  // The three counts go with Initial, Updated and Extrapolated values, in that order. Only kinds
  // with a non-zero count are listed, and the total is their sum: 2+0+1 = 3 and 0+3+2 = 5.
  for (const Case& c : {Case{{2, 0, 1}, "3", "\n  Initial Extrapolated\n"}, Case{{0, 3, 2}, "5", "\n  Updated Extrapolated\n"}}) {
    SCOPED_TRACE(c.total);
    QGRCW1.count = c.counts;
    QGAS2.count = 4;
    QGERWA(err);
    EXPECT_FALSE(err.is_error());
    const std::string text = out();
    EXPECT_THAT(text, HasSubstr(" %%WARNING. There have been " + c.total + " range-check warnings."));
    EXPECT_THAT(text, HasSubstr("[Search for '%% Test that ' in your log"));
    EXPECT_THAT(text, HasSubstr("These warnings relate to the following types of values:" + c.kinds));
    EXPECT_THAT(text, HasSubstr("%%WARNING. There have been 4 warnings that an assertion failed."));
    EXPECT_THAT(text, HasSubstr("[Search for \"%% Assertion \" or \"%% This assertion\""));
  }
}

}  // namespace
}  // namespace kel
