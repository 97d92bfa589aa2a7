// The options menu at the terminal: echoes of the option codes, values asked
// for, redraws, the check-on-read explanation, invalid codes, the
// Display/Terminal/Text sub-menu and taking a Command file.
#include <gtest/gtest.h>

#include <string>

#include "options_fixture.h"
#include "screens.h"
#include "services/run_state.h"
#include "services/unit_table.h"

namespace kel {
namespace {

using test::answer;
using test::in_order;
using test::line;
using test::main_screen;

// The main prompt. kInvalid is the blank line plus message printed for any code the menu rejects.
const std::string kPrompt = line("Your selection >");
const std::string kInvalid = line("") + line(" Invalid option code");

// The check-on-read explanation of "cr".
std::string explanation() {
  // The same text is printed for "cr" and for "?" before any of the CR codes, in place of a help
  // block.
  return test::lines({"", " There are several options related to how check-on-read", "  discrepancies are treated.", "",
                      " You can select these options directly from the main",
                      "  options menu (even though they are not shown on it).", "", "   Option      Meaning",
                      "    CRN       No check-on-read (ie, turned off)",
                      "    CRW       Check-on-read discrepancies generate warnings",
                      "    CRF       Check-on-read discrepancies are fatal", ""});
}

// Adds nothing to the shared fixture; it only names the menu tests.
class OptionsMenuTest : public test::OptionsTest {};

// run_step returns the error text, so a leading blank means no error. Case does not matter, "-"
// deselects and extra letters are ignored. The final "cpuxyz" leaves cpu at 1, and the empty
// answer ends the menu.
TEST_F(OptionsMenuTest, CodesInAnyCaseAndWithMoreLetters) {
  EXPECT_EQ(run_step("CPU\n-cpu\ncpuxyz\n\n").substr(0, 1), " ");
  EXPECT_EQ(out(), main_screen({"IZ1"}) + kPrompt + answer("CPU") + line("Reporting CPU times") + kPrompt +
                       answer("-cpu") + line("Not reporting CPU times") + kPrompt + answer("cpuxyz") +
                       line("Reporting CPU times") + kPrompt + answer(""));
  EXPECT_EQ(opts.cpu, 1);
}

TEST_F(OptionsMenuTest, EveryOptionEchoesWhenSelectedAndDeselected) {
  struct Case {
    std::string_view code, on, off;
  };
  const Case cases[] = {
      {"eaa", "Echoing all activity", "Not echoing all activity"},
      {"iz1", "Ignoring zero coefficients in step 1", "Not ignoring zero coefficients in step 1"},
      {"kz2", "Keeping zero coefficients in steps 2,3 etc", "Not keeping zero coefficients in steps 2,3 etc"},
      {"cpu", "Reporting CPU times", "Not reporting CPU times"},
      {"svx", "Selecting variables on SLX file (later)", "Not selecting variables on SLX file"},
      {"neq", "Not doing equations", "Doing equations"},
      {"nds", "Not doing displays", "Doing displays"},
      {"nwr", "Not doing writes", "Doing writes"},
      {"nud", "Not doing updates", "Doing updates"},
      {"nsm", "Not doing simulation", "Doing simulation"},
      {"nir", "Not doing iterative refinement", "Doing iterative refinement"},
      {"nrp", "Not reusing pivots", "Reusing pivots"},
      {"nwe", "Warnings will not be given re how well equations are solved",
       "Warnings will be given re how well equations are solved"},
      {"m28", "Will use MA28 routines to solve equations", "Will use MA48 routines to solve equations"},
      {"nwt", "Will use Newton's method to solve equations", "Will not use Newton's method to solve equations"},
      {"nas", "Not checking assertions", "Will check assertions"},
      {"sui", "Saving updated values of data initialised via formula(initial)s",
       "Not saving updated values of data initialised via formula(initial)s"},
      {"crn", "Check-on-read turned off", "Check-on-read reverts to the default checks"},
      {"crw", "Check-on-read discrepancies generate warnings", "Check-on-read reverts to the default checks"},
      {"crf", "Check-on-read discrepancies are fatal", "Check-on-read reverts to the default checks"},
      {"bpr", "Brief prompts", "Full prompts"},
  };
  for (const Case& c : cases) {
    const std::string code(c.code);
    // Select, deselect, then an empty answer to leave; the on and off echoes must follow the
    // matching answers in order.
    EXPECT_EQ(run_step(code + "\n-" + code + "\n\n").substr(0, 1), " ") << code;
    EXPECT_TRUE(in_order(out(), {answer(code), line(c.on), kPrompt, answer("-" + code), line(c.off), kPrompt}))
        << code;
  }
  // Deselecting without a selection first.
  for (const auto& [code, off] : {std::pair{"-cmf", "Not taking inputs from a Command file"},
                                  std::pair{"-rqf", "Not changing default figures of accuracy"},
                                  std::pair{"-ssi", "Only one subinterval"},
                                  std::pair{"-nax", "Reverting to original names for ZIZ/T files"}}) {
    // Deselecting an option that was never selected still echoes its "off" line.
    run_step(std::string(code) + "\n\n");
    EXPECT_TRUE(in_order(out(), {answer(code), line(off), kPrompt})) << code;
  }
}

// With caller "dx", each answer here is rejected and asked again: an unknown code, a bare or
// partial "-"/"cr", a code with a leading blank, a sub-menu code, and "nax", which "dx" does not
// offer.
TEST_F(OptionsMenuTest, InvalidCodesAreReportedAndAskedAgain) {
  EXPECT_EQ(run_step("xyz\n-deb\n-\n-cr\ncrx\n dws\nnax\n\n", "dx").substr(0, 1), " ");
  EXPECT_EQ(out(), main_screen({"IZ1"}) + kPrompt + answer("xyz") + kInvalid + kPrompt + answer("-deb") + kInvalid +
                       kPrompt + answer("-") + kInvalid + kPrompt + answer("-cr") + kInvalid + kPrompt +
                       answer("crx") + kInvalid + kPrompt + answer(" dws") + kInvalid + kPrompt + answer("nax") +
                       kInvalid + kPrompt + answer(""));
}

// A "/" redraw marks CR on the screen after crw and drops the mark after -crw.
TEST_F(OptionsMenuTest, RedrawShowsTheCheckOnReadMark) {
  run_step("crw\n/\n-crw\n/\n\n");
  EXPECT_EQ(out(), main_screen({"IZ1"}) + kPrompt + answer("crw") +
                       line("Check-on-read discrepancies generate warnings") + kPrompt + answer("/") +
                       main_screen({"IZ1", "CR"}) + kPrompt + answer("-crw") +
                       line("Check-on-read reverts to the default checks") + kPrompt + answer("/") +
                       main_screen({"IZ1"}) + kPrompt + answer(""));
}

// "?crn", "cr" and "?CRF" each print only the explanation; none of them selects a check-on-read
// level, and the levels afterwards read "wfnn".
TEST_F(OptionsMenuTest, CheckOnReadExplanation) {
  run_step("?crn\ncr\n?CRF\n\n");
  EXPECT_EQ(out(), main_screen({"IZ1"}) + kPrompt + answer("?crn") + explanation() + kPrompt + answer("cr") +
                       explanation() + kPrompt + answer("?CRF") + explanation() + kPrompt + answer(""));
  EXPECT_EQ(QGCHEL.levels, "wfnn");
}

// rqf's later answer 4 replaces -3. ssi rejects 1 (at least 2 is required) and takes 3. In the
// second run, an rqf of -3 leaves rqf at 0 and the redraw shows no RQF mark.
TEST_F(OptionsMenuTest, ValuesAskedFor) {
  EXPECT_EQ(run_step("rqf\n-3\nssi\n1\n3\nrqf\n4\n/\n\n").substr(0, 1), " ");
  EXPECT_TRUE(in_order(out(), {answer("rqf"), line(""), line(" Input number of figures required"), answer("-3"),
                               line("Default figures of accuracy changed"), answer("ssi"), line(""),
                               line(" How many subintervals?"), answer("1"),
                               line(" Your response must be greater than or equal to 2."), answer("3"),
                               line("More than one subinterval"), answer("/"), main_screen({"IZ1", "RQF", "SSI"})}));
  EXPECT_EQ(opts.rqf, 4);
  EXPECT_EQ(opts.nsubint, 3);
  run_step("rqf\n-3\n/\n\n");
  EXPECT_TRUE(in_order(out(), {answer("/"), main_screen({"IZ1"})}));
  EXPECT_EQ(opts.rqf, 0);
}

// Inside the sub-menu, dpw rejects 250 (the range is 70–200) and dpl rejects 19 (at least 20).
// -dpw resets the width to 80 and -dwsx leaves optdws off. The first empty answer returns to the
// main menu and the second ends the step.
TEST_F(OptionsMenuTest, DisplaySubMenu) {
  EXPECT_EQ(run_step("dto\nDws\n-dwsx\ndpw\n250\n200\ndpl\n19\n20\nddc\n10\n-dpw\n/\n dws\n\n\n").substr(0, 1), " ");
  const std::string sub_prompt = line("") + line("Your selection >");
  EXPECT_TRUE(in_order(
      out(),
      {main_screen({"IZ1"}), kPrompt, answer("dto"), test::display_screen({"DPN"}), sub_prompt, answer("Dws"),
       line("Doing displays and terminal writes at all steps"), sub_prompt, answer("-dwsx"),
       line("Not doing displays and terminal writes at all steps"), sub_prompt, answer("dpw"),
       line(" Please enter new page width (between 70 and 200)."), line("  (Current value is 80.)"), answer("250"),
       " Your input 250 is larger than expected.", answer("200"), line("Display page width changed to 200"),
       sub_prompt, answer("dpl"), line(" Please enter new page length (at least 20)."),
       line("  (Current value is 58.)"), answer("19"), " Your response must be greater than or equal to 20.",
       answer("20"), line("Display page length changed to 20"), sub_prompt, answer("ddc"),
       line(" Please enter number of figures after the decimal place (between 0 and 10)."),
       line("  (Current value is 6.)"), answer("10"),
       line("Resetting number of figures after decimal point indisplays to 10"), sub_prompt, answer("-dpw"),
       line("Resetting display page width to its default value of 80"), sub_prompt, answer("/"),
       test::display_screen({"DPL", "DDC", "DPN"}) + sub_prompt + answer(" dws") + kInvalid + sub_prompt +
           answer("") + main_screen({"IZ1"}) + kPrompt + answer("")}));
  EXPECT_EQ(opts.dspwid, 80);
  EXPECT_EQ(opts.dsplen, 20);
  EXPECT_EQ(opts.dspdec, 10);
  EXPECT_FALSE(opts.optdws);
}

TEST_F(OptionsMenuTest, DisplaySubMenuEchoesAndResets) {
  struct Case {
    std::string_view code, on, off;
  };
  const Case cases[] = {
      {"twc", "Terminal writes will be in column order", "Terminal writes will be in row order"},
      {"dpn", "Will start a new page on display file only when needed",
       "Each coefficient displayed will start on a new page"},
      {"d1c", "Any one dimensional array will be displayed as a column",
       "Any one dimensional array will be displayed as a row"},
      {"doi", R"("Identical" messages will be not be given in displays)",
       R"("Identical" messages will be given in displays)"},
      {"nel", "Element labels will be not written onROW_ORDER or COL_ORDER text files",
       "Element labels will be written onROW_ORDER or COL_ORDER text files."},
  };
  for (const Case& c : cases) {
    const std::string code(c.code);
    run_step("dto\n" + code + "\n-" + code + "\n\n\n");
    EXPECT_TRUE(in_order(out(), {answer(code), line(c.on), answer("-" + code), line(c.off)})) << code;
  }
  // -dpl and -ddc put page length and decimal figures back to their defaults of 58 and 6, whatever
  // was entered before.
  run_step("dto\ndpl\n30\n-dpl\nddc\n0\n-ddc\n\n\n");
  EXPECT_TRUE(in_order(out(), {line("Resetting display page length to its default value of 58"),
                               line("Resetting number of figures after decimal point in displays to 6")}));
  EXPECT_EQ(opts.dsplen, 58);
  EXPECT_EQ(opts.dspdec, 6);
}

// "n" to the retry question abandons the missing file and returns to the menu prompt. The answers
// end after "run.cmf", so the rest of the step reads from that file. Afterwards cmfun holds the
// opened unit, and the run-state queries report command-file input with no recovery.
TEST_F(OptionsMenuTest, CommandFileTakenAfterAFailedAttempt) {
  test::write_file("run.cmf", "! a Command file\n");
  EXPECT_EQ(run_step("cmf\nmissing.cmf\nn\ncmf\nrun.cmf\n").substr(0, 1), " ");
  EXPECT_TRUE(in_order(
      out(),
      {answer("cmf"), line(""), line(" Command file to use"), answer("missing.cmf"),
       " Do you wish to enter a different file name?", answer("n"), line("Unable to open command file"), kPrompt,
       answer("cmf"), line(" Command file to use"), answer("run.cmf"), line(" (Taking inputs from a command file.)")}));
  EXPECT_TRUE(opts.usecmf);
  EXPECT_GT(opts.cmfun, 0);
  bool recovery = true, cmf = false;
  Text<70> err;
  KLREC(recovery, err);
  KLCMDF(cmf, err);
  EXPECT_FALSE(recovery);
  EXPECT_TRUE(cmf);
}

// A unit taken for a Command file that does not open goes back to the unit
// table, so failed attempts never use the units up.
TEST_F(OptionsMenuTest, FailedCommandFilesGiveTheirUnitBack) {
  // 92 attempts, each taking a unit and giving it back. Afterwards no command file is in use,
  // cmfun is 0 and every unit-table entry reads 0.
  std::string answers;
  for (int i = 0; i < 92; ++i) answers += "cmf\nmissing.cmf\nn\n";
  EXPECT_EQ(run_step(answers + "\n").substr(0, 1), " ");
  EXPECT_EQ(test::count_of(out(), line("Unable to open command file")), 92u);
  EXPECT_FALSE(opts.usecmf);
  EXPECT_EQ(opts.cmfun, 0);
  for (const i4 used : UNIT_TABLE.in_use) EXPECT_EQ(used, 0);
}

}  // namespace
}  // namespace kel
