// Help on the options screen and on the Display/Terminal/Text options: one
// option's help block, every block with the pager between them, the basic
// options' help, and requests that have no help.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "options_fixture.h"
#include "run/options/display_options.h"
#include "run/options/program_options_help.h"
#include "terminal_text.h"

namespace kel {
namespace {

using test::blanks;
using test::help_rule;
using test::in_order;
using test::line;

// The first line of the pause prompt shown between help blocks when "?" lists them all; tests
// count how often it appears to know how many pauses there were.
constexpr std::string_view kPager = " Enter <Carriage Return> to continue HELP information, or";
// The line that ends the basic options' help; a single main or sub-menu block never prints it.
constexpr std::string_view kClosing = " End of help - Returned to main menu";

// One help block: the code typed, the heading and title that make up its rule line, and how many
// output lines it takes, counting the blank, rule and blank lines that heading() builds.
struct Block {
  std::string_view code;
  std::string_view heading;
  std::string_view title;
  std::size_t lines;
};

// The blocks of the options screen in the order "??" shows them.
const std::vector<Block> kMainBlocks = {
    {"eaa", "EAA", "Echo all activity", 18},
    {"cpu", "CPU", "Report CPU times", 12},
    {"nax", "NAX", "Name ZIZ/T files", 21},
    {"cmf", "CMF", "Input from a KALIDOR command file", 18},
    {"nsm", "N**", "Do no eq,displays,writes,assertions,updates,simulations", 14},
    {"nir", "NIR", "Don't do solution iterative refinement", 14},
    {"nrp", "NRP", "Don't reuse pivots", 16},
    {"iz1", "IZ1 and KZ2", "Zero coefficients options", 19},
    {"rqf", "RQF", "Required figures agreement (extrap)", 17},
    {"svx", "SVX", "Select variables on XAC file (later)", 18},
    {"nwe", "NWE", "Dont't warn how well equations solved", 13},
    {"ssi", "SSI", "Several subintervals; extrap after each", 15},
    {"dto", "DTO", "Display, Terminal/Text write Options", 10},
    {"m28", "M28", "Use MA28 routines (rather than MA48)", 9},
    {"sui", "SUI", "Save updated formula(initial) data", 16},
    {"nwt", "NWT", "Use Newton's method", 11},
};

// The blocks of the sub-menu in the order "??" shows them.
const std::vector<Block> kDisplayBlocks = {
    {"dpw", "DPW", "Change page width of display file", 6},
    {"dpl", "DPL", "Change page length of display file", 6},
    {"ddc", "DDC", "Change number of figures after decimal point in displays", 8},
    {"dws", "DWS", "Do displays and terminal writes at all steps", 14},
    {"twc", "TWC", "Terminal writes in column order", 8},
    {"dpn", "DPN", "New page in display files only if needed", 13},
    {"d1c", "D1C", "In display files, show 1-dimensional array as a column", 9},
    {"doi", "DOI", R"(In display files, omit "identical" row messages)", 9},
    {"nel", "NEL", "No element labels on ROW_ORDER or COL_ORDER text files", 11},
};

// Each helper queues its answers before the call and blanks err first, so err afterwards holds
// only what that call reported.
class OptionsHelpTest : public test::OptionsTest {
 protected:
  // QGHOP on the request (the selection less its "?"), answers from input.
  std::string main_help(std::string_view request, std::string_view input_text = "", std::string_view caller = "qg") {
    // Any pager pause or "Please enter help option" prompt during the call reads from these queued
    // answers.
    input(input_text);
    Text<69> req(request);
    Text<3> code;
    // Blanked so that a later is_error() check cannot pick up an earlier call's error.
    err = " ";
    // The caller is passed through; with caller "dx", RequestsWithoutHelp shows that "nax" has no
    // help.
    QGHOP(caller, req, 3, code, err);
    return out();
  }
  std::string display_help(std::string_view request, std::string_view input_text = "") {
    input(input_text);
    Text<69> req(request);
    Text<3> code;
    err = " ";
    // The sub-menu help takes no caller and knows only the Display/Terminal/Text codes;
    // main-screen and basic codes get the "not an option" line.
    QGHXO1(req, 3, code, err);
    return out();
  }
  // Shared by both helpers and read by the tests after each call.
  Text<70> err;
};

// The heading of a block as shown: a blank line, the rule, a blank line.
std::string heading(const Block& b) { return line("") + line(help_rule(b.heading, b.title)) + line(""); }

// A single code shows only its own block: the exact line count from the table, starting with its
// heading, and no pager line. The main blocks also have no closing line.
TEST_F(OptionsHelpTest, EachCodeShowsItsBlockAlone) {
  for (const Block& b : kMainBlocks) {
    const std::string shown = main_help(b.code);
    // The count must match exactly, so adding or removing a help line means updating that block's
    // entry in the table.
    EXPECT_EQ(test::line_count(shown), b.lines) << b.code;
    // rfind(x, 0) == 0 is a starts-with test: the output must begin with the blank, rule, blank
    // heading.
    EXPECT_EQ(shown.rfind(heading(b), 0), 0u) << b.code << "\n" << shown;
    EXPECT_EQ(shown.find(kPager), std::string::npos) << b.code;
    EXPECT_EQ(shown.find(kClosing), std::string::npos) << b.code;
    EXPECT_FALSE(err.is_error()) << b.code;
  }
  for (const Block& b : kDisplayBlocks) {
    const std::string shown = display_help(b.code);
    EXPECT_EQ(test::line_count(shown), b.lines) << b.code;
    EXPECT_EQ(shown.rfind(heading(b), 0), 0u) << b.code << "\n" << shown;
    EXPECT_EQ(shown.find(kPager), std::string::npos) << b.code;
  }
}

// kMainBlocks[4] is the N** block, which all five codes share. Letters past the code are ignored
// ("eaaq" is "eaa"), and kz2 shows the IZ1 block.
TEST_F(OptionsHelpTest, CodesSharingABlockAndLongerWords) {
  const Block& none = kMainBlocks[4];
  for (const std::string_view code : {"neq", "nds", "nwr", "nud", "nas"})
    EXPECT_EQ(main_help(code).rfind(heading(none), 0), 0u) << code;
  EXPECT_EQ(main_help("eaaq"), main_help("eaa"));
  EXPECT_EQ(display_help("d1cx"), display_help("d1c"));
  EXPECT_EQ(main_help("kz2"), main_help("iz1"));
}

// Text lines print after a 10-blank indent and the text's own blank; the
// continuation lines listed here have two blanks of their own.
TEST_F(OptionsHelpTest, ContinuationLinesHaveTwoBlanks) {
  const std::map<std::string_view, std::set<std::size_t>> two_blanks = {
      {"eaa", {5, 6, 9, 10, 11, 12, 15, 16, 17}}, {"nax", {15, 16, 19, 20}}, {"nwe", {5}},
      {"dto", {5, 9}}, {"sui", {5, 6, 9, 10, 13, 14}}, {"ddc", {5, 8}}, {"dpn", {13}}, {"doi", {9}},
      {"nel", {5, 6}}};
  // Skips the three heading lines and blank lines. Every other line's first non-blank must be at
  // index 12, or at index 13 when listed for that code.
  const auto check = [&](const Block& b, const std::string& shown) {
    const auto listed = two_blanks.find(b.code);
    std::size_t n = 0;
    for (std::size_t from = 0, end; (end = shown.find('\n', from)) != std::string::npos; from = end + 1) {
      const std::string l = shown.substr(from, end - from);
      // The pre-increment makes n 1-based; n < 4 drops the blank, rule and blank at the top.
      if (++n < 4 || l.find_first_not_of(' ') == std::string::npos) continue;
      const bool two = listed != two_blanks.end() && listed->second.count(n) > 0;
      EXPECT_EQ(l.find_first_not_of(' '), two ? 13u : 12u) << b.code << " line " << n << ": " << l;
    }
  };
  for (const Block& b : kMainBlocks) check(b, main_help(b.code));
  for (const Block& b : kDisplayBlocks) check(b, display_help(b.code));
}

// The EAA rule is one blank, 14 '=' signs, the code and title, and 39 more '=' signs, which makes
// 78 characters.
TEST_F(OptionsHelpTest, EaaHeadingAndZeroCoefficientsBlock) {
  const std::string eaa = main_help("eaa");
  EXPECT_TRUE(in_order(eaa, {line(" " + std::string(14, '=') + " EAA  Echo all activity " + std::string(39, '='))}));

  // Every non-empty text line of the IZ1 block sits behind 11 blanks, and empty entries print as
  // empty lines. The block has no two-blank continuations, matching its absence from the map
  // above.
  const std::string indent = blanks(11);
  std::string expected = heading(kMainBlocks[7]);
  for (const std::string_view text : {"Zero coefficients in this context are coefficients",
                                      "(that is entries in the Equations matrix C) which",
                                      "are calculated to be zero from the current base data,",
                                      "but may conceivably be nonzero for some other base data.",
                                      "See KALIDOR Document KLD-3  Section 12.5 for a precise",
                                      "definition and an example of zero coefficients.", "",
                                      "The default is not to store on the Equations file in step 1",
                                      "of the multi-step solution, zero coefficients.", "",
                                      "Retaining zero coefficients at the first step helps",
                                      "the reuse of pivots to be successful.", "",
                                      "So if you are using more than one or two steps, it may be",
                                      "more efficient to choose -IZ1, to keep zero coefficients,",
                                      "that is, to save them at step 1 to speed up later steps."})
    expected += line(text.empty() ? "" : indent + std::string(text));
  // Exact equality: the kz2 request prints the IZ1 block and nothing else.
  EXPECT_EQ(main_help("kz2"), expected);
}

// With a long title the rule gets no '=' padding: 1 + 14 + 1 + "DDC" (3) + 2 + a 56-character
// title is 77 characters.
TEST_F(OptionsHelpTest, DisplayHelpTitleEndsInColumn77) {
  const std::string shown = display_help("ddc");
  const std::string rule =
      " " + std::string(14, '=') + " DDC  Change number of figures after decimal point in displays";
  EXPECT_EQ(rule.size(), 77u);
  EXPECT_TRUE(in_order(shown, {line(rule)}));
  // The second and fourth text lines are continuations, with 12 blanks instead of 11.
  EXPECT_TRUE(in_order(shown, {line(blanks(11) + "Option DDC allows you to change the number of figures"),
                               line(blanks(12) + "after the decimal point in DISPLAY files."), line(""),
                               line(blanks(11) + "The number of figures after the decimal point can be"),
                               line(blanks(12) + "between 0 and 10.")}));
}

// Sixteen main blocks and six basic blocks give 22 blocks and 21 pauses between them. Each of the
// 21 newlines answers one pause, and the closing line follows the last block.
TEST_F(OptionsHelpTest, AllBlocksInOrderWithThePager) {
  const std::string shown = main_help("?", std::string(21, '\n'));
  EXPECT_EQ(test::count_of(shown, kPager), 21u);
  std::size_t at = 0;
  for (const Block& b : kMainBlocks) {
    const std::size_t next = shown.find(heading(b), at);
    ASSERT_NE(next, std::string::npos) << b.code;
    at = next;
  }
  EXPECT_TRUE(in_order(shown.substr(at), {help_rule("BAT", "Run in batch"), help_rule("BPR", "Brief Prompts"),
                                          help_rule("LOG", "Output to a log file"),
                                          help_rule("STI", "Take inputs from a Stored-input file"),
                                          help_rule("SIF", "Store inputs on a file"),
                                          help_rule("ASI", "Add to a Stored-Input file"), kClosing}));
  // The retired NSC option has no block in the full listing.
  EXPECT_EQ(shown.find("NSC"), std::string::npos);
  // No help line is cut by the 79-character page.
  std::size_t start = 0;
  // end - start is a line's length without its newline, and it is checked for every line of the
  // full listing.
  for (std::size_t end = shown.find('\n'); end != std::string::npos; start = end + 1, end = shown.find('\n', start))
    EXPECT_LE(end - start, 80u) << shown.substr(start, end - start);

  // The first newline moves from EAA to CPU, and "q" at the second pause stops the listing. That
  // gives two pauses, no NAX block and no closing line.
  const std::string stopped = main_help("?", "\nq\n");
  EXPECT_EQ(test::count_of(stopped, kPager), 2u);
  EXPECT_TRUE(in_order(stopped, {heading(kMainBlocks[0]), heading(kMainBlocks[1])}));
  EXPECT_EQ(stopped.find("NAX"), std::string::npos);
  EXPECT_EQ(stopped.find(kClosing), std::string::npos);
}

// Nine sub-menu blocks give nine pauses, one after the last block too, and no closing line
// follows.
TEST_F(OptionsHelpTest, AllDisplayBlocksPageAfterTheLastToo) {
  const std::string shown = display_help("?", std::string(9, '\n'));
  EXPECT_EQ(test::count_of(shown, kPager), 9u);
  std::size_t at = 0;
  for (const Block& b : kDisplayBlocks) {
    const std::size_t next = shown.find(heading(b), at);
    ASSERT_NE(next, std::string::npos) << b.code;
    at = next;
  }
  EXPECT_EQ(shown.find(kClosing), std::string::npos);
  // An answer at the last pager is no reason to go on.
  EXPECT_EQ(test::count_of(display_help("?", std::string(8, '\n') + "q\n"), kPager), 9u);
  // "q" at the second pause stops after two blocks.
  EXPECT_EQ(test::count_of(display_help("?", "\nq\n"), kPager), 2u);
}

// The "not an option" line covers unknown codes, codes the caller does not offer ("nax" for "dx"),
// and main or basic codes asked of the sub-menu. None of these set err.
TEST_F(OptionsHelpTest, RequestsWithoutHelp) {
  const auto either = [](std::string_view code) {
    return line(" Either '" + std::string(code) + "' is not an option or help is not available yet.");
  };
  EXPECT_EQ(main_help("xyz"), either("xyz"));
  EXPECT_EQ(main_help("nax", "", "dx"), either("nax"));
  EXPECT_EQ(display_help("bat"), either("bat"));
  EXPECT_EQ(display_help("eaa"), either("eaa"));
  // A bare "?" asks for the code; that answer is not lowered.
  EXPECT_EQ(main_help("", "EAA\n"), line("Please enter help option") + test::answer("EAA") + either("EAA"));
  EXPECT_EQ(display_help("", "\nDPN\n"), line("Please enter help option") + test::answer("") +
                                           line("Please enter help option") + test::answer("DPN") + either("DPN"));
  EXPECT_FALSE(err.is_error());
  EXPECT_EQ(main_help("", "eaa\n"), line("Please enter help option") + test::answer("eaa") + main_help("eaa"));
}

// BAT goes to the basic options' help: its rule, a blank line and the closing line, with no pause.
// "dro" prints only a blank line, the closing line and a blank line.
TEST_F(OptionsHelpTest, BasicOptionsGoToTheirOwnHelp) {
  const std::string bat = main_help("bat");
  EXPECT_TRUE(in_order(bat, {help_rule("BAT", "Run in batch"), line(""), line(kClosing)}));
  EXPECT_EQ(bat.find(kPager), std::string::npos);
  EXPECT_EQ(main_help("dro"), line("") + line(kClosing) + line(""));
}

// NSC sets an error whose first 37 characters are the message, and prints the notice followed by
// the error-return lines naming QGHOP.
TEST_F(OptionsHelpTest, RetiredOptionsEndTheRun) {
  const std::string shown = main_help("nsc");
  EXPECT_EQ(err.str().substr(0, 37), "E-Options NSC/NSE no longer available");
  EXPECT_TRUE(in_order(
      shown,
      {line(""), line(" %% The options NSC and NSE are no longer available."), line(" See section 14.4 of KLD-3."),
       line(""), line("(ERROR RETURN FROM ROUTINE: QGHOP )"), line("(E-Options NSC/NSE no longer available)")}));
}

}  // namespace
}  // namespace kel
