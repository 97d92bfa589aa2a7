// The check that a version slot of a logical data file is named before it is
// opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/statements/version_name_check.h"
#include "services/run_state.h"
#include "support/test_support.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// QGCFN takes MMNFL, the name table, a row and a version slot. Row 0 or 3 fails as ARG1 and slot 0
// or 10 as ARG2, while (2,3) passes because only that slot was named. An in-range slot with a
// blank name, (1,3), fails as AFN and shows which slot is blank.
TEST(VersionNameCheck, RefusesRowsAndSlotsOutsideTheTableAndBlankNames) {
  test::TempDir dir;
  KLRUN.start();  // terminal output on, no log
  Text<70> start;
  KLSLOG(false, 0, "n", start);
  CharArray afn(512, 2 * 9);  // MMNFL 2, first index fastest
  afn(2 + (3 - 1) * 2) = "b.ud3";
  struct Case {
    i4 row, slot;
    std::string error, message;
  };
  // Each case lists the expected error and the text it must show; blank text means the call must
  // succeed.
  const std::vector<Case> cases = {{2, 3, "", ""},
                                   {0, 1, "E-ARG1 problem", ""},
                                   {3, 1, "E-ARG1 problem", ""},
                                   {1, 0, "E-ARG2 problem", ""},
                                   {1, 10, "E-ARG2 problem", ""},
                                   {1, 3, "E-AFN problem", "[AFN(1,3) is blank.]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.slot));
    test::Terminal term;
    Text<70> err;
    QGCFN(2, afn, c.row, c.slot, err);
    EXPECT_EQ(std::string(trimmed(err.view())), c.error);
    const std::string shown = term.take();
    // A case that succeeds only needs its blank error checked; there is no fatal message to look
    // for.
    if (c.error.empty()) continue;
    EXPECT_THAT(shown, HasSubstr(c.message));
    EXPECT_THAT(shown, HasSubstr("A fatal error has occurred"));
    EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGCFN)"));
  }
}

}  // namespace
}  // namespace kel
