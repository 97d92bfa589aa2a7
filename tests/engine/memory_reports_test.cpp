// The memory reports after the preliminary pass: the coefficient arrays in
// megabytes and the arrays the Auxiliary files size in bytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/tables/memory_reports.h"
#include "services/services_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Shown under the megabyte figure when the sn flag is set, and in the QGMEM2 report likewise.
constexpr std::string_view kNote = "[This does NOT include memory related to MMNZ,MMNZ1.]";

class MemoryReports : public test::ServicesTest {
 protected:
  Text<70> err;
  // A value that no report produces, so the refusal test can see that bytes was not touched.
  i4 bytes = -5;
};

TEST_F(MemoryReports, CoefficientArraysInMegabytes) {
  // bytes is 4 per real and per integer, plus one real when sb is set (262143 plus 1 gives
  // 1048576). Results above 2147483647 are held at that value; the megabyte figure is taken from
  // the full count: 2 x 2147483647 x 4 bytes is 16384.0 MB, and 2621429514 x 4 bytes is 9999.96
  // MB, shown as 10000.0.
  struct Case {
    i4 rtotal, itotal;
    bool sb, sn;
    std::string number;  // as it stands after "approximately"
    i4 bytes;
  };
  const std::vector<Case> cases{
      {262144, 0, false, false, "  1.00", 1048576},
      {262143, 0, true, false, "  1.00", 1048576},  // a closure or shock statement counts one more real
      {2621440, 0, false, false, "   10.0", 10485760},
      {1073741824, 0, false, true, " 4096.0", 2147483647},  // 2^32 bytes do not fit the estimate
      {2147483647, 2147483647, false, false, "    16384.0", 2147483647},
      {2000000000, 621429514, false, false, "    10000.0", 2147483647},  // 9999.96 MB rounds to 10000.0
      {0, 3, false, false, "  0.00", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Qgmem1Args a{"qg", false, c.sb, "euler", c.sn, false, c.rtotal, c.itotal, {}, 0, 200, {}, bytes};
    QGMEM1(a, err);
    // A valid caller never sets an error, whatever the totals.
    EXPECT_FALSE(err.is_error());
    EXPECT_EQ(bytes, c.bytes);
    const std::string text = out();
    EXPECT_THAT(text, HasSubstr("\n  Memory required for coefficient and sim-related\n   arrays (QGMEM1 part) in this "
                                "program is\n    approximately" +
                                c.number + " MB (megabytes).\n"));
    // The note about MMNZ and MMNZ1 follows the megabyte line only when sn is set.
    if (c.sn) {
      EXPECT_THAT(text, HasSubstr("(megabytes).\n   " + std::string(kNote) + "\n"));
    } else {
      EXPECT_THAT(text, Not(HasSubstr(kNote)));
    }
  }
}

TEST_F(MemoryReports, ArraysOfTheAuxiliaryFilesInBytes) {
  struct Case {
    std::string caller;
    bool sn;
    i4 b2;
    std::array<i4, 10> g;
    i4 bytes;
  };
  // 1239 bytes a logical file: 2 integers and 1231 characters.
  const std::vector<Case> cases{
      {"qg", false, 0, {}, 3717},
      {"qg", false, 1, {}, 3717},
      {"qg", true, 1, {}, 3717 + 14 * 4 + 114},
      {"dx", false, 0, {0, 0, 2, 3, 1, 1, 5, 1, 0, 1}, 3717 + 4 * (2 * 2 + 1 + 1) + 4 * (3 + 3 * 2) + 2 * 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Qgmem2Args a{c.caller, c.sn, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, c.b2, 0, 0, 0, 0, 0, c.g, 200, {}, bytes};
    QGMEM2(a, err);
    EXPECT_FALSE(err.is_error());
    EXPECT_EQ(bytes, c.bytes);
    const std::string text = out();
    // The template's blank after "is" ends a line, and lines are written without trailing blanks.
    EXPECT_THAT(text, HasSubstr("\n  Memory required for arrays whose size is\n    determined by the QUELT file and "
                                "condensation\n   (the QGMEM2 part) in this program is " +
                                std::to_string(c.bytes) + " bytes.\n"));
    // The note appears exactly when sn is set.
    EXPECT_EQ(text.find(kNote) != std::string::npos, c.sn);
  }
}

TEST_F(MemoryReports, AnUnknownCallerIsAnInternalErrorAndNothingIsReported) {
  // An unrecognised caller is refused before any report is written, for both routines.
  Qgmem1Args m1{"ab", false, false, " ", false, false, 262144, 0, {}, 0, 200, {}, bytes};
  QGMEM1(m1, err);
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected CALLER");
  Qgmem2Args m2{"  ", false, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, {}, 200, {}, bytes};
  QGMEM2(m2, err);
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected CALLER");
  const std::string text = out();
  EXPECT_LT(text.find("A fatal error has occurred"), text.find("(ERROR RETURN FROM ROUTINE: QGMEM1)"));
  EXPECT_THAT(text, HasSubstr("(ERROR RETURN FROM ROUTINE: QGMEM2)"));
  EXPECT_THAT(text, Not(HasSubstr("Memory required")));
  // Neither refusal writes bytes.
  EXPECT_EQ(bytes, -5);
}

}  // namespace
}  // namespace kel
