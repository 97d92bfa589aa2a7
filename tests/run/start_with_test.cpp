// The "start with" statements.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "command_file_fixture.h"
#include "run/command_file/start_with.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

using StartWith = test::CommandFileTest;

// Both sizes start at -5, a value QGSNZ is never expected to return, so a check passes only if it
// wrote them.
struct Sizes {
  i4 mmnz = -5, mmnz1 = -5;
  std::string err;
};

// QGSNZ reads the stored Command file statements and returns both sizes together with its error
// text.
Sizes start_sizes() {
  Sizes s;
  Text<70> err;
  QGSNZ(true, s.mmnz, s.mmnz1, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, KLCM.NUMCM, err);
  s.err = err.str();
  return s;
}

TEST_F(StartWith, SizesFromTheStatements) {
  struct Case {
    std::string_view statements;
    i4 mmnz, mmnz1;
    std::string_view shown;
  };
  // Traced: MMNZ 5000 alone sets both sizes to 5000, and MMNZ1 100 given before MMNZ 5000 also
  // ends at 5000. MMNZ1 0 alone gives 1 and 0, and no "start with" statement gives 1 and 1 with
  // nothing shown.
  const Case cases[] = {
      {"start with MMNZ = 5000 ;", 5000, 5000, "(Starting with MMNZ=5000, MMNZ1=5000.)"},
      {"start with MMNZ = 5000 ;\nstart with MMNZ1 = 8000 ;", 5000, 8000, "(Starting with MMNZ=5000, MMNZ1=8000.)"},
      {"start with MMNZ1 = 100 ;\nstart with mmnz = 5000 ;", 5000, 5000, "(Starting with MMNZ=5000, MMNZ1=5000.)"},
      {"start with mmnz1 = 0 ;", 1, 0, "(Starting with MMNZ=1, MMNZ1=0.)"},
      {"CPU = yes ;", 1, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    SetUp();
    ASSERT_THAT(read_cmf(std::string(c.statements) + "\n"), StartsWith(" "));
    // Output is drained first, so shown holds only what QGSNZ printed.
    out();
    const Sizes s = start_sizes();
    EXPECT_THAT(s.err, StartsWith(" "));
    EXPECT_EQ(s.mmnz, c.mmnz);
    EXPECT_EQ(s.mmnz1, c.mmnz1);
    const std::string shown = out();
    if (c.shown.empty()) {
      EXPECT_EQ(shown, "");
    } else {
      EXPECT_THAT(shown, HasSubstr(c.shown));
    }
  }
}

TEST_F(StartWith, WithoutACommandFileBothSizesAreOne) {
  const Sizes s = start_sizes();
  EXPECT_EQ(s.mmnz, 1);
  EXPECT_EQ(s.mmnz1, 1);
}

// A valid MMNZ does not save the file: the unknown MMNZ2 is refused, and the offending statement
// is echoed.
TEST_F(StartWith, AnyOtherSizeIsRefused) {
  ASSERT_THAT(read_cmf("start with MMNZ = 10 ;\nstart with MMNZ2 = 1 ;\n"), StartsWith(" "));
  out();
  EXPECT_THAT(start_sizes().err, StartsWith(R"(E-Unexpected "start with" statement)"));
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("start with MMNZ2 = 1 ;"));
  EXPECT_THAT(shown, HasSubstr("Unexpected statement."));
}

}  // namespace
}  // namespace kel
