// One display on the Display file: the worked example in both page modes,
// page breaks, the settings, the titles of parts and the display of no data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/output/display_file.h"
#include "statement_fixture.h"
#include "support/print_unit.h"

namespace kel::test {
namespace {

using ::testing::HasSubstr;

// V(REG,COM) of the worked example, its sets and the Display file's state.
class DisplayFileTest : public ::testing::Test {
 protected:
  // Builds REG and COM with four named elements each, BIG with 20 unnamed elements and EMPTY with
  // none; the set numbers it returns go into the arguments of each display.
  DisplayFileTest() {
    reg = sets.add("REG", {"usa", "eu", "asia", "jpn"});
    com = sets.add("COM", {"food", "mnfc", "serv", "agri"});
    big = sets.add_unnamed("BIG", 20);
    empty = sets.add("EMPTY", {});
    // The values are stored column by column, so the REG index varies fastest and values[r + 4*c]
    // is rows[r][c]. Row usa sums 1.5 + 2.25 + 0 + 4 = 7.75, and column food sums 1.5 + 10 + 0.5 +
    // 0.5 = 12.5, as kExample's totals show. Rows asia and jpn are equal, and kExample shows jpn
    // only as the note that the next row is identical with row 3.
    const float rows[4][4] = {{1.5f, 2.25f, 0.0f, 4.0f}, {10, 20, 30, 40}, {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}};
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) values.push_back(rows[r][c]);
    // Label 1 is printed under the size line; a blank label prints no line there, as the titles
    // test shows.
    label(1) = "Test values";
  }

  // Displays V whole (or as set up) on the unit.
  QgdspArgs args(i4 unit) {
    // N = 2, with the other five of the seven dimensions padded to 1; ST 1 and CT 4 select every
    // position. The tests read page, lines and decimals after a display and find them changed, so
    // QGDSP updates the fixture's members through these fields.
    QgdspArgs a{.caller = "qg", .UNIT = unit, .CSTP = "r", .RVALS = values, .IVALS = {}, .NAME = name.view(),
                .N = 2, .DIM = {4, 4, 1, 1, 1, 1, 1}, .ST = {1, 1, 1, 1, 1, 1, 1}, .CT = {4, 4, 1, 1, 1, 1, 1},
                .FULL = {4, 4, 1, 1, 1, 1, 1}, .SETS = {reg, com}, .PSETS = {reg, com}, .ELPOS = {},
                .MMNST = ModelSets::kRoom, .STNM = sets.stnm, .STELST = sets.stelst, .ELAD = sets.elad,
                .MMEL = sets.mmel(), .STEL = sets.stel, .NLAB = 1, .LABEL = label, .DSPNEW = false,
                .DSPOMI = false, .DSPROW = true, .DSPPAG = page, .DSPLIN = lines, .DSPWID = 80, .DSPLPG = 58,
                .DSPDEC = decimals, .USEWK = 1, .DRWORK = static_cast<i4>(work.size()), .RWNAME = "DWA",
                .RWORK = work, .DIWORK = 1, .IWNAME = "DIWA", .IWORK = iwork};
    return a;
  }
  // Runs one display, leaving any error text in err, and returns the lines the unit has received.
  std::vector<std::string> display(QgdspArgs a, PrintUnit& out) {
    QGDSP(a, err);
    return out.lines();
  }

  ModelSets sets;
  i4 reg = 0, com = 0, big = 0, empty = 0;
  std::vector<float> values;
  std::vector<float> work = std::vector<float>(400, 0.0f);
  std::vector<i4> iwork = std::vector<i4>(1, 0);
  Text<12> name = "V";
  CharArray label{80, 1};
  i4 page = 1, lines = 15, decimals = 2;
  Text<70> err;
};

// The expected continuous-mode output for the whole of V: the '+' rule, the titles and label, the
// submatrix heading, the rows with their row totals (jpn reduced to the identical-row note), then
// the column totals.
const std::vector<std::string> kExample = {
    " ",
    std::string(79, '+'),
    "Display of (all of) 'V(REG,COM)'.",
    " This coefficient is of size 4x4.",
    "Test values",
    " ",
    " Next submatrix contains numbers from V(REG,COM) part, which are",
    "  positions (1-4, 1-4) of V(REG,COM).",
    " ",
    "  COLUMN               1         2         3         4      ROW",
    "  ROW                                                       TOTALS",
    " No. Name           food      mnfc      serv      agri",
    "   1 usa              1.50      2.25      0.0*      4.00      7.75",
    "   2 eu              10.00     20.00     30.00     40.00    100.00",
    "   3 asia             0.50      0.50      0.50      0.50      2.00",
    "                      NEXT 1 ROWS ARE IDENTICAL WITH ROW 3.",
    "   COLUMN",
    "   TOTALS            12.50     23.25     31.00     45.00    111.75",
};

// In continuous mode the page number stays 1 and the line counter moves on from its starting 15 to
// 34.
TEST_F(DisplayFileTest, TheWorkedExampleInContinuousMode) {
  PrintUnit out;
  EXPECT_EQ(display(args(out.unit()), out), kExample);
  EXPECT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(page, 1);
  EXPECT_EQ(lines, 34);
}

TEST_F(DisplayFileTest, TheWorkedExampleOnAPageOfItsOwn) {
  PrintUnit out;
  // With DSPNEW the display gets a page of its own: a form feed, a numbered title and a dashed
  // rule, then kExample's body from the blank line after the label, then blank padding, and
  // finally the rule and title again at the foot.
  QgdspArgs a = args(out.unit());
  a.DSPNEW = true;
  const std::string title = "Page 1 of Display of (all of) 'V(REG,COM)'.";
  std::vector<std::string> expected{"\f", title, " This coefficient is of size 4x4.", "Test values", std::string(76, '-')};
  expected.insert(expected.end(), kExample.begin() + 5, kExample.end());
  expected.insert(expected.end(), 34, " ");
  expected.push_back(std::string(76, '-'));
  expected.push_back(title);
  EXPECT_EQ(display(a, out), expected);
  EXPECT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(page, 1);  // not used in this mode
  // The line counter is also left at its starting 15.
  EXPECT_EQ(lines, 15);
}

TEST_F(DisplayFileTest, ANewPageRepeatsTheSubmatrixHeadingButNotTheTitle) {
  // 40 rows of distinct values at page length 30: pages 2, 3 and 4 of the file.
  const i4 tall = sets.add_unnamed("TALL", 40);
  // Values r*4 + c make every row differ, so no rows collapse. Row 40 (r = 39) holds 156 to 159
  // and totals 630, which is the line counted below.
  values.clear();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 40; ++r) values.push_back(static_cast<float>(r * 4 + c));
  PrintUnit out;
  QgdspArgs a = args(out.unit());
  a.DSPLPG = 30;
  // Only the first dimension grows to 40, over the unnamed TALL set; the second dimension stays on
  // COM.
  a.DIM[0] = a.CT[0] = a.FULL[0] = 40;
  a.SETS[0] = a.PSETS[0] = tall;
  const auto l = display(a, out);
  ASSERT_TRUE(err.blank()) << err.view();
  auto count = [&](std::string_view s) { return std::count(l.begin(), l.end(), std::string(s)); };
  // Three form feeds start pages 2, 3 and 4 of the file, and page ends at 4. The title line
  // appears once, while the positions line and the COLUMN heading appear on each of the three
  // pages.
  EXPECT_EQ(count("\f"), 3);
  EXPECT_EQ(count("Page 2 of this Display file"), 1);
  EXPECT_EQ(count("Page 4 of this Display file"), 1);
  EXPECT_EQ(count(std::string(76, '-')), 3);
  EXPECT_EQ(count("Display of (all of) 'V(TALL,COM)'."), 1);
  EXPECT_EQ(count("  positions (1-40, 1-4) of V(TALL,COM)."), 3);
  EXPECT_EQ(count("  COLUMN               1         2         3         4      ROW"), 3);
  EXPECT_EQ(count("        40          156.00    157.00    158.00    159.00    630.00"), 1);
  // The page begun at the first row holds the title; the second page begins with the heading.
  const auto second = std::find(l.begin(), l.end(), "Page 3 of this Display file");
  ASSERT_NE(second, l.end());
  // Three lines after this page's header comes the submatrix heading, not the title.
  EXPECT_EQ(*(second + 3), " Next submatrix contains numbers from V(TALL,COM) part, which are");
  EXPECT_EQ(page, 4);
}

TEST_F(DisplayFileTest, PageSettingsAreCheckedAndDecimalsClamped) {
  struct Case {
    i4 width, length;
    bool ok;
  } cases[] = {{69, 58, false}, {201, 58, false}, {80, 19, false}, {70, 58, true}, {200, 58, true}, {80, 20, true}};
  // Widths from 70 to 200 and lengths from 20 upward pass. Widths 69 and 201 and length 19 are
  // refused, with an error text and QGDSP's error-return line on the terminal.
  for (const Case& c : cases) {
    PrintUnit out(200);
    Terminal term;
    QgdspArgs a = args(out.unit());
    a.DSPWID = c.width;
    a.DSPLPG = c.length;
    err = " ";
    display(a, out);
    EXPECT_EQ(err.blank(), c.ok) << c.width << " " << c.length << err.view();
    if (!c.ok) {
      EXPECT_EQ(std::string(trimmed(err.view())), "E-DSPWID or DSPLPG not as expected");
      EXPECT_THAT(term.take(), HasSubstr("(ERROR RETURN FROM ROUTINE: QGDSP)"));
    }
  }
  // A caller code the routine does not know: refused in continuous mode only.
  for (const bool own_pages : {false, true}) {
    PrintUnit out;
    Terminal term;
    QgdspArgs a = args(out.unit());
    a.caller = "xx";
    a.DSPNEW = own_pages;
    err = " ";
    display(a, out);
    EXPECT_EQ(std::string(trimmed(err.view())), own_pages ? "" : "E-Unexpected CALLER");
    EXPECT_EQ(term.take().find("A fatal error has occurred") != std::string::npos, !own_pages);
  }
  // Decimals below 0 become 0, decimals above 10 become 10, and values in range are kept; the
  // result is written back to the fixture's decimals.
  for (const auto& [given, kept] : {std::pair{-3, 0}, std::pair{15, 10}, std::pair{4, 4}}) {
    PrintUnit out;
    decimals = given;
    display(args(out.unit()), out);
    EXPECT_EQ(decimals, kept);
  }
}

TEST_F(DisplayFileTest, ColumnsABlockFollowTheWidthAndTheDecimals) {
  // Shows four rows of ones over cols columns of BIG and collects the COLUMN heading lines, one
  // for each block of columns.
  auto column_lines = [&](i4 width, i4 dec, i4 cols) {
    PrintUnit out(200);
    decimals = dec;
    QgdspArgs a = args(out.unit());
    a.DSPWID = width;
    std::vector<float> v(static_cast<std::size_t>(4 * cols), 1.0f);
    a.RVALS = v;
    a.DIM[1] = a.CT[1] = a.FULL[1] = cols;
    a.SETS[1] = a.PSETS[1] = big;
    std::vector<std::string> heads;
    for (const auto& l : display(a, out))
      if (l.rfind("  COLUMN", 0) == 0) heads.push_back(l);
    return heads;
  };
  // Width 70 with 10 decimals: values 16 wide, 3 columns a block.
  const auto w70 = column_lines(70, 10, 4);
  // Four columns at three a block need two blocks, and the first block ends at column 3.
  ASSERT_EQ(w70.size(), 2u);
  EXPECT_THAT(w70[0], ::testing::EndsWith("3"));
  // Width 200 with 6 decimals: 14 columns a block.
  const auto w200 = column_lines(200, 6, 20);
  ASSERT_EQ(w200.size(), 2u);
  // Twenty columns at 14 a block give two blocks; the second heading ends at column 20 and carries
  // ROW for the row totals.
  EXPECT_THAT(w200[0], ::testing::EndsWith(" 14"));
  EXPECT_THAT(w200[1], ::testing::EndsWith(" 20         ROW"));
}

TEST_F(DisplayFileTest, TheShortestPageHoldsTheHeadingAndTheRowsKeptTogether) {
  PrintUnit out;
  QgdspArgs a = args(out.unit());
  a.DSPLPG = 20;
  const auto l = display(a, out);
  EXPECT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(l.at(0), "\f");  // a new page at once: 15 + 7 + 1 + 3 lines do not fit above 9 rows
  EXPECT_EQ(l.at(1), "Page 2 of this Display file");
  // After the new page's header, the display begins with its blank line and '+' rule, just as in
  // continuous mode.
  EXPECT_EQ(l.at(3), " ");
  EXPECT_EQ(l.at(4), std::string(79, '+'));
}

TEST_F(DisplayFileTest, TitlesOfAPartOfACoefficientWithoutArgumentsAndWithoutALabel) {
  PrintUnit out;
  QgdspArgs a = args(out.unit());
  // Fixing the first dimension at one position with ELPOS 1 makes the title name the part
  // V("usa",COM) and give its size as 1x4.
  a.ST[0] = 1;
  a.CT[0] = 1;
  a.ELPOS[0] = 1;
  const auto l = display(a, out);
  EXPECT_EQ(l.at(2), "Display of the V(\"usa\",COM) part of");
  EXPECT_EQ(l.at(3), " 'V(REG,COM)'. This part is of size 1x4.");
  EXPECT_THAT(l, ::testing::Contains("  positions (1, 1-4) of V(REG,COM)."));

  PrintUnit out0;
  label(1) = " ";
  QgdspArgs s = args(out0.unit());
  // With N = 0, V is shown with no arguments in its name, size 1 and a single column.
  s.N = 0;
  s.DIM = s.CT = s.FULL = {1, 1, 1, 1, 1, 1, 1};
  s.SETS = s.PSETS = {};
  const auto l0 = display(s, out0);
  EXPECT_EQ(l0.at(2), "Display of (all of) 'V'.");
  EXPECT_EQ(l0.at(3), " This coefficient is of size 1.");
  EXPECT_EQ(l0.at(4), " ");  // no label line
  EXPECT_EQ(l0.at(6), "  COLUMN               1");
}

TEST_F(DisplayFileTest, NoDataInContinuousMode) {
  PrintUnit out;
  QgdspArgs a = args(out.unit());
  // With the second dimension over EMPTY, CT and FULL of 0 leave no values, so only the titles and
  // the no-data note are written; the line counter moves from 15 to 28.
  a.SETS[1] = a.PSETS[1] = empty;
  a.DIM[1] = 1;
  a.CT[1] = a.FULL[1] = 0;
  EXPECT_EQ(display(a, out),
            (std::vector<std::string>{" ", " ", " ", " ", std::string(79, '+'), "Display of (all of) 'V(REG,EMPTY)'.",
                                      " This coefficient is of size 4x0.", "Test values", " ", " ", " ",
                                      "  (There is no data to show since one of the sets is empty.)", " ", " "}));
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(page, 1);
  EXPECT_EQ(lines, 15 + 5 + 8);
}

TEST_F(DisplayFileTest, NoDataOnAPageOfItsOwn) {
  PrintUnit out;
  QgdspArgs a = args(out.unit());
  a.DSPNEW = true;
  // On a 20-line page of its own, the no-data display is padded to the footer; page stays 1 and
  // the line counter ends at 17.
  a.DSPLPG = 20;
  a.SETS[1] = a.PSETS[1] = empty;
  a.DIM[1] = 1;
  a.CT[1] = a.FULL[1] = 0;
  const std::string title = "Page 1 of Display of (all of) 'V(REG,EMPTY)'.";
  std::vector<std::string> expected{"\f", title, " This coefficient is of size 4x0.", "Test values", std::string(76, '-'),
                                    " ", " ", "  (There is no data to show since one of the sets is empty.)", " ", " "};
  expected.insert(expected.end(), 20 - 3 - 9, " ");  // down to three lines before the page's end
  expected.push_back(std::string(76, '-'));
  expected.push_back(title);
  EXPECT_EQ(display(a, out), expected);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(lines, 17);
}

}  // namespace
}  // namespace kel::test
