// The list of what a run can do, and the stop when it can do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/passes/capabilities.h"
#include "services/start_of_run.h"
#include "terminal_text.h"

namespace kel {
namespace {

using test::line;

// Fields are filled by position from the brace lists in the cases below, in declaration order: the
// seven counts first, then the three switches.
struct Counts {
  i4 neqf, size1, size2, ndisp, nwrite, nassert, ntransfer;
  bool eqcap, simulate, stop_idle;
};

class CapabilitiesTest : public test::start_of_run::Fixture {
 protected:
  // The first out() call comes before QBCDPD so the returned text holds only the lines QBCDPD
  // writes. err is blanked so that no error from an earlier case is carried into this one.
  std::string list(const Counts& r) {
    out();
    err = " ";
    QBCDPD(0, r.neqf, r.size1, r.size2, r.ndisp, r.nwrite, r.nassert, r.ntransfer, r.eqcap, r.simulate, r.stop_idle,
           err);
    return out();
  }
  Text<70> err;
};

TEST_F(CapabilitiesTest, LinesOfWhatTheRunCanDo) {
  struct Case {
    Counts counts;
    std::vector<std::string_view> lines;
  };
  // The Equations line depends on the two sizes. Equal sizes (5, 5) give the plain line, and
  // unequal sizes (5, 4) add the condensed-system note. A zero count or a false switch gives no
  // line. With nothing to list and stop_idle false, the single 'no actions (as yet)' line appears
  // and no error is set.
  const Case cases[] = {
      {{1, 5, 5, 0, 0, 0, 0, true, false, true}, {"     o can create the Equations file"}},
      {{1, 5, 4, 0, 0, 0, 0, true, false, true}, {"     o can create the Equations file (for the condensed system)"}},
      {{0, 5, 4, 2, 1, 0, 3, false, false, true},
       {"     o can produce 2 DISPLAYs", "     o can carry out 1 WRITEs", "     o can carry out 3 TRANSFERs"}},
      {{0, 0, 0, 0, 11, 7, 0, false, false, true}, {"     o can carry out 11 WRITEs", "     o can check 7 ASSERTIONs"}},
      {{0, 0, 0, 0, 0, 0, 0, false, true, true}, {"     o can carry out multi-step simulations"}},
      {{2, 1, 1, 1, 2, 3, 4, true, true, false},
       {"     o can create the Equations file", "     o can produce 1 DISPLAYs", "     o can carry out 2 WRITEs",
        "     o can check 3 ASSERTIONs", "     o can carry out 4 TRANSFERs",
        "     o can carry out multi-step simulations"}},
      {{0, 3, 3, 0, 0, 0, 0, false, false, false}, {"     o can carry out no actions (as yet)"}},
  };
  for (const Case& c : cases) {
    std::string expected;
    for (const std::string_view l : c.lines) expected += line(l);
    EXPECT_EQ(list(c.counts), expected) << expected;
    // err was blanked before the call and is 70 characters wide, so a call that sets no error
    // leaves it as 70 spaces.
    EXPECT_EQ(err.str(), std::string(70, ' ')) << expected;
  }
}

TEST_F(CapabilitiesTest, NothingToDoStopsTheRunWhenIdle) {
  // With every count zero, no simulation and stop_idle true, the capability line is followed by
  // the stop message and an error return naming QBCDPD.
  EXPECT_EQ(list({0, 0, 0, 0, 0, 0, 0, false, false, true}),
            line("     o can carry out no actions (as yet)") + line("") +
                line(" %% Stopping because are no actions to carry out.") + line("") +
                line("(ERROR RETURN FROM ROUTINE: QBCDPD)") + line("(E-No actions to carry out)"));
  // Only the first 25 characters are compared, because the rest of err is padding.
  EXPECT_EQ(err.str().substr(0, 25), "E-No actions to carry out");
}

TEST_F(CapabilitiesTest, EquationsFileWithoutTheCapabilityIsAnInternalError) {
  // neqf is 1 while eqcap is false. This check comes before any capability line is written, so the
  // output holds no '     o ' line at all.
  const std::string shown = list({1, 5, 5, 2, 0, 0, 0, false, false, true});
  EXPECT_EQ(err.str().substr(0, 16), "E-SKPSMD problem");
  EXPECT_TRUE(test::in_order(shown, {"A fatal error has occurred while running this program.",
                                     line("(ERROR RETURN FROM ROUTINE: QBCDPD)"), line("(E-SKPSMD problem)")}));
  EXPECT_EQ(shown.find("     o "), std::string::npos);
}

}  // namespace
}  // namespace kel
