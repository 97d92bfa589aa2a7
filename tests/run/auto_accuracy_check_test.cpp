// The settings that automatic accuracy cannot be combined with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "run/files/auto_accuracy_check.h"
#include "services/start_of_run.h"
#include "terminal_text.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

class AutoAccuracyCheck : public test::start_of_run::Fixture {};

// Several cases also satisfy later refusals. The first has Newton together with doud false, and
// only the Newton message is shown. The memopt case also has doud false and ssl "a", yet the
// low-memory refusal wins. The NUD case has ssl "a" too and still reports NUD. The count check
// proves that a single refusal message is written.
TEST_F(AutoAccuracyCheck, TheFirstRefusalWins) {
  struct Case {
    bool nwt, cwk, arg3, ewk, memopt, doud;
    std::string ssl, sup, err, shown;
  };
  const Case cases[] = {
      {true, false, false, false, false, false, "n", "n", "E-Aut acc and Newton incompatible",
       "%% Automatic accuracy cannot be used with Newton's method."},
      {false, true, false, false, false, true, "n", "n", "E-Aut acc and low memory options incompatible",
       " low memory options LMC,ECS,SCS,UCS."},
      {false, false, true, false, false, true, "n", "n", "E-Aut acc and low memory options incompatible", "LMC"},
      {false, false, false, true, false, true, "n", "n", "E-Aut acc and low memory options incompatible", "LMC"},
      {false, false, false, false, true, false, "a", "n", "E-Aut acc and low memory options incompatible", "LMC"},
      {false, false, false, false, false, false, "a", "n", "E-Aut acc and NUD incompatible",
       "%% Automatic accuracy cannot be used when not doing final updates."},
      {false, false, false, false, false, true, "n", "a", "E-Aut acc and SUP,SSL incompatible",
       "%% Automatic accuracy cannot be used when SUP or SSL are selected."},
      {false, false, false, false, false, true, "l", "n", "E-Aut acc and SUP,SSL incompatible", "SUP or SSL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err + " " + c.ssl + c.sup);
    Text<70> err;
    // The two fixed true arguments are the same in every case. Only the flags in Case vary.
    QGCAA(c.nwt, c.cwk, c.arg3, c.ewk, c.memopt, true, true, c.doud, c.ssl, c.sup, err);
    EXPECT_EQ(trimmed(err.view()), c.err);
    const std::string shown = out();
    EXPECT_THAT(shown, HasSubstr(c.shown));
    EXPECT_EQ(test::count_of(shown, "Automatic accuracy cannot be used"), 1u);
    EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGCAA)"));
  }
}

// With doud true and "n" for both SSL and SUP nothing refuses, so the earlier warning in err is
// left as it was and no output is written.
TEST_F(AutoAccuracyCheck, NothingToRefuseWritesNothing) {
  Text<70> err("W-earlier warning");
  QGCAA(false, false, false, false, false, false, false, true, "n", "n", err);
  EXPECT_EQ(err, "W-earlier warning");
  EXPECT_EQ(out(), "");
}

}  // namespace
}  // namespace kel
