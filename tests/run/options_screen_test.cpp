// The options screen and the Display/Terminal/Text screen: their literal
// lines, and which options carry the "-->" mark.
#include <gtest/gtest.h>

#include <string>

#include "options_fixture.h"
#include "run/options/display_options.h"
#include "run/options/options_screen.h"
#include "terminal_text.h"

namespace kel {
namespace {

using test::blanks;
using test::line;
using test::lines;

constexpr std::string_view kMark = "-->";
constexpr std::string_view kNone = "   ";

// The settings with which the options step starts.
QgdopArgs defaults() {
  return {"qg", " ",   0,     false, false, false, false, false, false, false, false, false, true, true, false,
          false, "n",  false, false, false, false, false, false, false, false, false, false, false, false, false};
}

// The basic options' top part under the generated program's heading.
std::string top(std::string_view bat, std::string_view sti, std::string_view log) {
  return lines({"", "", " " + std::string(60, '+'), "", "", blanks(19) + "QUELT-GENERATED PROGRAM OPTIONS",
                blanks(13) + " ( --> indicates those in effect )", ""}) +
         line("  " + std::string(bat) + " BAT Run in batch         " + " " + std::string(sti) +
              " STI Take inputs from a Stored-input file") +
         line("  " + std::string(kNone) + " BPR Brief prompts        " + " " + std::string(kNone) +
              " SIF Store inputs on a file") +
         line("  " + std::string(log) + " LOG Output to log file   " + " " + std::string(kNone) +
              " ASI Add to incomplete Stored-input file");
}

std::string bottom() {
  return lines({"", " Select an option   :  <opt>      Deselect an option      : -<opt>",
                " Help for an option : ?<opt>      Help on all options     : ??",
                " Redisplay options  : /           Finish option selection : Carriage return", ""});
}

// Line 5 of the program options, as built: 32 blanks, the IZ1 slot and text.
std::string iz1_line(std::string_view slot) {
  return blanks(32) + std::string(slot) + " IZ1 Ignore zero coefficients in step 1";
}

class OptionsScreenTest : public test::OptionsTest {};

TEST_F(OptionsScreenTest, DefaultScreenMarksOnlyIz1) {
  Text<70> err;
  QGDOP(defaults(), err);
  EXPECT_FALSE(err.is_error());
  const std::string n(kNone);
  const std::string expected =
      top(kNone, kNone, kNone) +
      lines({"  " + n + "   NAX Name ZIZ/T files   " + " " + n + " CMF Take inputs from a Command file",
             "  " + n + " EAA Echo all activity    " + " " + n + "   SVX Select variables on XAC file (later)",
             "  " + n + " CPU Report CPU times     " + " " + n + "   RQF Required figures agreement (extrap)",
             "  " + n + " NRP Don't reuse pivots   " + " " + n + " NIR Don't do solution iterative refinement",
             iz1_line(kMark),
             "  " + n + blanks(7) + blanks(19) + " " + n + " KZ2 Keep zero coefficients in steps 2,3 etc",
             "  " + n + " NEQ Do no equations      " + " " + n + " NWE Don't warn how well equations solved",
             "  " + n + " NDS Do no displays       " + " " + n + " SSI Several subintervals; extrap after each",
             "  " + n + " NWR Do no writes         " + " " + n + " M28 Use MA28 routines (rather than MA48)",
             "  " + n + " NAS Do no assertions     " + " " + n + " SUI Save updated formula(initial) data",
             "  " + n + " NUD Do no final updates  " + " " + "           Extra Options Screen",
             "  " + n + " NSM Don't do simulation  " + " " + "           --------------------",
             "  " + n + " NWT Use Newton's method  " + " " + "   DTO Display, Terminal/Text write Options",
             "  " + n + " CR  Check-on-read options "}) +
      bottom();
  EXPECT_EQ(out(), expected);
  // Lines 6 and 8 fill the 79 characters of the line buffer.
  EXPECT_NE(expected.find(" " + blanks(32) + n + " KZ2 Keep zero coefficients in steps 2,3 etc\n"), std::string::npos);
  EXPECT_EQ(std::string(blanks(32) + n + " KZ2 Keep zero coefficients in steps 2,3 etc").size(), 79u);
  EXPECT_EQ(std::string("  " + n + " NDS Do no displays       " + " " + n +
                        " SSI Several subintervals; extrap after each").size(),
            79u);
}

// Each setting moves the mark to its own option (or its own basic option).
TEST_F(OptionsScreenTest, EachSettingMarksItsOption) {
  struct Case {
    const char* name;
    void (*set)(QgdopArgs&);
    std::string_view marked;  // text that follows "--> " on the marked line
  };
  const Case cases[] = {
      {"NAX", [](QgdopArgs& a) { a.nax = true; }, "   NAX Name ZIZ/T files"},
      {"CMF", [](QgdopArgs& a) { a.use_cmf = true; }, " CMF Take inputs"},
      {"EAA y", [](QgdopArgs& a) { a.eaa = "y"; }, " EAA Echo all activity"},
      {"SVX", [](QgdopArgs& a) { a.svx = true; }, "   SVX Select variables"},
      {"CPU", [](QgdopArgs& a) { a.cpu = true; }, " CPU Report CPU times"},
      {"RQF 3", [](QgdopArgs& a) { a.required_figures = 3; }, "   RQF Required figures"},
      {"NRP: reuse pivots off", [](QgdopArgs& a) { a.reuse_pivots = false; }, " NRP Don't reuse pivots"},
      {"NIR", [](QgdopArgs& a) { a.refinement = false; }, " NIR Don't do solution"},
      {"KZ2", [](QgdopArgs& a) { a.kz2 = true; }, " KZ2 Keep zero"},
      {"NEQ", [](QgdopArgs& a) { a.neq = true; }, " NEQ Do no equations"},
      {"NWE", [](QgdopArgs& a) { a.nwe = true; }, " NWE Don't warn"},
      {"NDS", [](QgdopArgs& a) { a.nds = true; }, " NDS Do no displays"},
      {"SSI", [](QgdopArgs& a) { a.ssi = true; }, " SSI Several subintervals"},
      {"NWR", [](QgdopArgs& a) { a.nwr = true; }, " NWR Do no writes"},
      {"M28", [](QgdopArgs& a) { a.m28 = true; }, " M28 Use MA28"},
      {"NAS", [](QgdopArgs& a) { a.nas = true; }, " NAS Do no assertions"},
      {"SUI", [](QgdopArgs& a) { a.sui = true; }, " SUI Save updated"},
      {"NUD", [](QgdopArgs& a) { a.nud = true; }, " NUD Do no final updates"},
      {"NSM", [](QgdopArgs& a) { a.nsm = true; }, " NSM Don't do simulation"},
      {"NWT", [](QgdopArgs& a) { a.nwt = true; }, " NWT Use Newton's method"},
      {"CR", [](QgdopArgs& a) { a.check_changed = true; }, " CR  Check-on-read options"},
      {"BAT", [](QgdopArgs& a) { a.batch = true; }, " BAT Run in batch"},
      {"STI from -sti", [](QgdopArgs& a) { a.sti = "u"; }, " STI Take inputs"},
      {"LOG from -log", [](QgdopArgs& a) { a.log = true; }, " LOG Output to log file"},
  };
  for (const Case& c : cases) {
    QgdopArgs a = defaults();
    a.keep_zeros_step1 = true;  // IZ1 unmarked, so that the case's mark is the only one
    c.set(a);
    Text<70> err;
    out();
    QGDOP(a, err);
    const std::string shown = out();
    EXPECT_EQ(test::count_of(shown, "-->"), 2u) << c.name;  // the case's mark and the legend
    EXPECT_NE(shown.find(std::string(kMark) + std::string(c.marked)), std::string::npos) << c.name << "\n" << shown;
  }
}

TEST_F(OptionsScreenTest, SettingsThatLeaveTheirOptionUnmarked) {
  struct Unmarked {
    const char* name;
    void (*set)(QgdopArgs&);
  };
  const Unmarked cases[] = {
      {"EAA n", [](QgdopArgs& a) { a.eaa = "n"; }},
      {"RQF 0", [](QgdopArgs& a) { a.required_figures = 0; }},
      {"unread 24 and 25", [](QgdopArgs& a) { a.unused24 = a.unused25 = true; }},
      {"STI letter a", [](QgdopArgs& a) { a.sti = "a"; }},
  };
  for (const Unmarked& c : cases) {
    QgdopArgs a = defaults();
    c.set(a);
    Text<70> err;
    out();
    QGDOP(a, err);
    const std::string shown = out();
    EXPECT_NE(shown.find(line(iz1_line(kMark))), std::string::npos) << c.name;
    // IZ1, the legend and, for "a", the ASI basic option.
    EXPECT_EQ(test::count_of(shown, "-->"), c.name == std::string("STI letter a") ? 3u : 2u) << c.name;
  }
}

TEST_F(OptionsScreenTest, DisplayScreenWithStartingValuesMarksOnlyDpn) {
  Text<70> err;
  QGDXO1(false, false, false, false, false, true, false, false, false, err);
  EXPECT_FALSE(err.is_error());
  EXPECT_EQ(out(), lines({"", "", " " + std::string(60, '+'), "", "",
                          blanks(14) + "DISPLAY/TERMINAL/TEXT FILE OPTIONS",
                          blanks(13) + " ( --> indicates those in effect )", "", "",
                          "    DWS Displays, terminal writes at all steps of a multi-step sim",
                          "    TWC Terminal writes in column order",
                          "    DPW Change page width of display file",
                          "    DPL Change page length of display file",
                          "    DDC Change number of figures after decimal point in displays",
                          "--> DPN New page in display files only if needed",
                          "    D1C In display files, show 1-dimensional array as a column",
                          R"(    DOI In display files, omit "identical" row messages)",
                          "    NEL No element labels on ROW_ORDER or COL_ORDER text files", "",
                          "  Select an option   :  <opt>      Deselect an option      : -<opt>",
                          "  Help for an option : ?<opt>      Help on all options     : ??",
                          "  Redisplay options  : /           Return to other Options : Carriage return"}));
}

}  // namespace
}  // namespace kel
