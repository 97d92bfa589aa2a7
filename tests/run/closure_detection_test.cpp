// Detection of the closure and shock statements of a simulation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_file_fixture.h"
#include "run/command_file/closure_detection.h"

namespace kel {
namespace {

using Closure = test::CommandFileTest;

// Each case is read as a real Command file and then searched. With no closure statement all three
// flags come out false, even when shocks are present. 'rate%' written against the word, as in
// 'RATE% 3' or '2 rate%', sets levels; 'rate %' with a space does not.
TEST_F(Closure, FlagsFromTheStatementsPresent) {
  struct Case {
    std::string_view statements;
    bool closure, shocks, levels;
  };
  const Case cases[] = {
      {"shock x = 1 ;\nchange y = 2 ;", false, false, false},
      {"exogenous a ;\nchange y = 2 ;", true, true, true},
      {"rest endogenous ;\nshock x = uniform RATE% 3 ;", true, true, true},
      {"swap a = b ;\nshock x = uniform rate % 3 ;", true, true, false},
      {"take closure from lu file c ;\nashock x = 1 ;", true, true, false},
      {"use lu file c ;\nshock x = 1 ;\nshock y = 2 rate% ;", true, true, true},
      {"endogenous a ;\nNAS = yes ;", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    // The loop runs inside one test, so SetUp is called again to reset the statement store between
    // cases.
    SetUp();
    // A statement taken before the search keeps its mark; the others stay untaken.
    ASSERT_EQ(read_cmf("CPU = yes ;\n" + std::string(c.statements) + "\n"), std::string(70, ' '));
    // Negating the first stored start marks statement 1, the CPU line, as taken.
    KLCM.CMST[0] = -KLCM.CMST[0];
    const std::vector<i4> before = KLCM.CMST;
    // Each flag starts as the opposite of its expected value, so a passing check shows that QGCLOS
    // wrote the flag rather than leaving it.
    bool closure = !c.closure, shocks = !c.shocks, levels = !c.levels;
    Text<70> err;
    QGCLOS(closure, shocks, levels, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, KLCM.NUMCM, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(closure, c.closure);
    EXPECT_EQ(shocks, c.shocks);
    EXPECT_EQ(levels, c.levels);
    // CMST comes back unchanged: the search marks no statement taken and clears no earlier mark.
    EXPECT_EQ(KLCM.CMST, before);
  }
}

}  // namespace
}  // namespace kel
