// Counting the extra statements of the Command file before the model's
// tables are sized.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "extra/extra_statements.h"
#include "services/command_file.h"
#include "support/command_store.h"
#include "services/services_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ExtraStatementsTest : public test::ServicesTest {
 protected:
  void store(const std::vector<std::string>& statements) { test::store_statements(statements); }
  // NEXFL, NEXST, NEXSS, NEXWR, NEXDS, NEXIG, NEXTR.
  std::array<i4, 7> count(bool usecmf, bool debug81 = false) {
    std::array<i4, 7> n;
    n.fill(-5);
    std::array<bool, 202> debug{};
    debug[80] = debug81;
    QGCEXS(usecmf, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, KLCM.NUMCM, n[0], n[1], n[2], n[3], n[4],
           n[5], n[6], 200, debug, err);
    return n;
  }
  Text<70> err;
};

TEST_F(ExtraStatementsTest, CountsEachKeywordAndTheSubsetsASetImplies) {
  struct Case {
    std::vector<std::string> statements;
    std::array<i4, 7> counts;
  };
  const std::vector<Case> cases = {
      {{"xfile (new) extra ;", "xwrite c1 to file extra header \"C1X\" ;", "xdisplay c1 ;",
        "xtransfer ABCD from file indata to file extra ;", "xsubset s1 is subset of s2 ;", "cpu = yes ;"},
       {1, 0, 1, 1, 1, 5, 1}},
      // A difference implies one subset, a union or intersection two, a list none;
      // only the first word that decides counts.
      {{"xset s3 = s1 - s2 ;"}, {0, 1, 1, 0, 0, 2, 0}},
      {{"xset s3 = s1 Union s2 ;"}, {0, 1, 2, 0, 0, 3, 0}},
      {{"xset s3 = s1 INTERSECT s2 ;"}, {0, 1, 2, 0, 0, 3, 0}},
      {{"xset s3 (c1, c2) ;"}, {0, 1, 0, 0, 0, 1, 0}},
      {{"xset s3 = s1-s2 union s4 ;"}, {0, 1, 1, 0, 0, 2, 0}},
      // The keyword is compared exactly.
      {{"XFILE (new) extra ;", "xfiles extra ;"}, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    store(c.statements);
    EXPECT_EQ(count(true), c.counts) << c.statements.front();
    EXPECT_FALSE(err.is_error()) << err.view();
  }
}

TEST_F(ExtraStatementsTest, CountsNothingWithoutACommandFileOrForTakenStatements) {
  store({"xfile (new) extra ;", "xset s3 = s1 - s2 ;"});
  EXPECT_EQ(count(false), (std::array<i4, 7>{}));
  KLCM.CMST[0] = -KLCM.CMST[0];
  EXPECT_EQ(count(true), (std::array<i4, 7>{0, 1, 1, 0, 0, 2, 0}));
  EXPECT_EQ(out(), "");
}

TEST_F(ExtraStatementsTest, DebugSwitch81PrintsTheCounts) {
  store({"xfile (new) extra ;", "xset s3 = s1 union s2 ;", "xwrite c ;", "xtransfer A ;"});
  count(true, true);
  // Terminal lines carry the carriage-control blank in front.
  EXPECT_EQ(out(), "  NEXFL=1, NEXIG=6\n  NEXST=1, NEXSS=2\n  NEXWR=1, NEXDS=0\n  NEXTR=1\n");
}

}  // namespace
}  // namespace kel
