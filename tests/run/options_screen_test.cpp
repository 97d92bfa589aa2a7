// The options screen and the Display/Terminal/Text screen: their literal
// lines, and which options carry the "-->" mark.
#include <gtest/gtest.h>

#include <string>

#include "options_fixture.h"
#include "run/options/display_options.h"
#include "run/options/options_screen.h"
#include "screens.h"

namespace kel {
namespace {

using test::blanks;
using test::main_screen;

// The settings with which the options step starts.
QgdopArgs defaults() {
  return {"qg", " ",   0,     false, false, false, false, false, false, false, false, false, true, true, false,
          false, "n",  false, false, false, false, false, false, false, false, false, false, false, false, false};
}

class OptionsScreenTest : public test::OptionsTest {
 protected:
  // Reads out() first to throw away whatever earlier steps left on the captured terminal, so the
  // string returned holds only what this QGDOP call wrote. An error in err fails the test, but the
  // screen is still returned for comparison.
  std::string draw(const QgdopArgs& a) {
    out();
    Text<70> err;
    QGDOP(a, err);
    EXPECT_FALSE(err.is_error());
    return out();
  }
};

TEST_F(OptionsScreenTest, DefaultScreenMarksOnlyIz1) {
  const std::string shown = draw(defaults());
  EXPECT_EQ(shown, main_screen({"IZ1"}));
  // Line 5 as built; lines 6 and 8 fill the 79 characters of the line buffer
  // (80 columns on the terminal).
  const auto shown_line = [&](std::string_view part) {
    const std::size_t at = shown.find(part);
    // When the part lies on the first line, rfind gives npos and npos + 1 wraps to 0, so the line
    // starts at the beginning of the output.
    const std::size_t from = shown.rfind('\n', at) + 1;
    // The line runs up to, but not including, the next newline, so trailing blanks count in the
    // 80-character checks below.
    return shown.substr(from, shown.find('\n', at) - from);
  };
  // One leading blank and 32 more put the arrow at column 34 of a marked option.
  EXPECT_EQ(shown_line("IZ1"), " " + blanks(32) + "--> IZ1 Ignore zero coefficients in step 1");
  EXPECT_EQ(shown_line("KZ2").size(), 80u);
  EXPECT_EQ(shown_line("NDS").size(), 80u);
}

// Each setting marks its own option and no other (IZ1 is deselected here).
TEST_F(OptionsScreenTest, EachSettingMarksItsOption) {
  // Captureless lambdas convert to the plain function pointer in set, so each case pairs a mark
  // with the one change that should produce it.
  struct Case {
    std::string_view mark;
    void (*set)(QgdopArgs&);
  };
  // STI and ASI both come from the field sti, with "u" and "a". NRP and NIR appear when their
  // fields turn false, and RQF appears when required_figures is set to 3.
  const Case cases[] = {
      {"NAX", [](QgdopArgs& a) { a.nax = true; }},
      {"CMF", [](QgdopArgs& a) { a.use_cmf = true; }},
      {"EAA", [](QgdopArgs& a) { a.eaa = "y"; }},
      {"SVX", [](QgdopArgs& a) { a.svx = true; }},
      {"CPU", [](QgdopArgs& a) { a.cpu = true; }},
      {"RQF", [](QgdopArgs& a) { a.required_figures = 3; }},
      {"NRP", [](QgdopArgs& a) { a.reuse_pivots = false; }},
      {"NIR", [](QgdopArgs& a) { a.refinement = false; }},
      {"KZ2", [](QgdopArgs& a) { a.kz2 = true; }},
      {"NEQ", [](QgdopArgs& a) { a.neq = true; }},
      {"NWE", [](QgdopArgs& a) { a.nwe = true; }},
      {"NDS", [](QgdopArgs& a) { a.nds = true; }},
      {"SSI", [](QgdopArgs& a) { a.ssi = true; }},
      {"NWR", [](QgdopArgs& a) { a.nwr = true; }},
      {"M28", [](QgdopArgs& a) { a.m28 = true; }},
      {"NAS", [](QgdopArgs& a) { a.nas = true; }},
      {"SUI", [](QgdopArgs& a) { a.sui = true; }},
      {"NUD", [](QgdopArgs& a) { a.nud = true; }},
      {"NSM", [](QgdopArgs& a) { a.nsm = true; }},
      {"NWT", [](QgdopArgs& a) { a.nwt = true; }},
      {"CR", [](QgdopArgs& a) { a.check_changed = true; }},
      {"BAT", [](QgdopArgs& a) { a.batch = true; }},
      {"BPR", [](QgdopArgs& a) { a.brief = true; }},
      {"STI", [](QgdopArgs& a) { a.sti = "u"; }},
      {"ASI", [](QgdopArgs& a) { a.sti = "a"; }},
      {"SIF", [](QgdopArgs& a) { a.sif = true; }},
      {"LOG", [](QgdopArgs& a) { a.log = true; }},
  };
  for (const Case& c : cases) {
    QgdopArgs a = defaults();
    // Each case starts again from defaults and clears IZ1's mark, so the expected screen carries
    // just the one mark the case names.
    a.keep_zeros_step1 = true;
    c.set(a);
    EXPECT_EQ(draw(a), main_screen({c.mark})) << c.mark;
  }
}

TEST_F(OptionsScreenTest, SettingsThatLeaveTheScreenAsAtTheStart) {
  const std::string start = main_screen({"IZ1"});
  QgdopArgs a = defaults();
  // eaa "n" marks nothing, whereas "y" marks EAA in the test above.
  a.eaa = "n";
  EXPECT_EQ(draw(a), start);
  a.unused24 = a.unused25 = true;
  EXPECT_EQ(draw(a), start);
  // The changes pile up in a, so this last draw has all three at once and still shows the starting
  // screen.
  a.caller = "dx";
  EXPECT_EQ(draw(a), start);
}

TEST_F(OptionsScreenTest, DisplayScreenWithStartingValuesMarksOnlyDpn) {
  Text<70> err;
  // With the sixth flag alone true, only DPN is marked. In the second call every flag is flipped,
  // so eight options gain the mark and DPN loses it.
  QGDXO1(false, false, false, false, false, true, false, false, false, err);
  EXPECT_FALSE(err.is_error());
  EXPECT_EQ(out(), test::display_screen({"DPN"}));
  QGDXO1(true, true, true, true, true, false, true, true, true, err);
  EXPECT_EQ(out(), test::display_screen({"DWS", "TWC", "DPW", "DPL", "DDC", "D1C", "DOI", "NEL"}));
}

}  // namespace
}  // namespace kel
