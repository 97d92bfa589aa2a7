// The labelled matrix print: blocks of columns, totals by layout, runs of
// identical rows, page breaks, parameters normalised and the failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system.h"
#include "support/print_unit.h"
#include "text_files/matrix_pages.h"

namespace kel::test {
namespace {

using ::testing::HasSubstr;

constexpr i4 kWhole = -99;  // the part is the whole matrix

// One call of WR2DMT on a real or integer matrix, unlabelled unless names
// are given, with its parameters at hand.
struct MatrixPrint {
  i4 nrows = 1, ncols = 1;
  std::vector<float> r;
  std::vector<i4> i;
  std::string dtype = "r";
  std::array<i4, 6> pagpar{58, 80, 1, 0, 0, 9};
  std::array<i4, 4> laypar{1, 1, 1, 1};
  std::array<i4, 5> valpar{9, 2, 1, 1, 1};
  i4 npgft = 0, pause = 0, reserved = 0;
  i4 nsubr = kWhole, nsubc = kWhole;
  CharArray pghead{200, 5}, pgfoot{200, 4}, mxhead{200, 8};
  i4 npghd = 0, nmxhd = 0;
  Text<70> pmsg;
  Text<1> answer;
  Text<70> err;

  // Prints on the unit and returns the lines written to it.
  std::vector<std::string> print(PrintUnit& out) { return print_on(out.unit()), out.lines(); }
  void print_on(i4 unit) {
    CharArray setcod(1, 1);
    const std::vector<i4> setpos{1};
    CharArray names(12, 1);
    Wr2dmtArgs a{.DTYPE = dtype, .RMAT = r, .IMAT = i, .NROWS = nrows, .NCOLS = ncols,
                 .NSUBR = nsubr == kWhole ? nrows : nsubr, .NSUBC = nsubc == kWhole ? ncols : nsubc, .IROW1 = 1, .ICOL1 = 1,
                 .reserved = reserved, .PAGPAR = pagpar, .LAYPAR = laypar, .VALPAR = valpar, .MXPGHD = 5,
                 .MXPGFT = 4, .MXMXHD = 8, .NPGHD = npghd, .NPGFT = npgft, .NMXHD = nmxhd, .PGHEAD = pghead,
                 .PGFOOT = pgfoot, .MXHEAD = mxhead, .UNIT = unit, .PMSG = pmsg, .PAUSE = pause,
                 .ANSWER = answer, .FIRSTB = 1, .NONCE = 0, .LABELS = 0, .ROWSET = 0, .COLSET = 0,
                 .NONAMR = 0, .NONAMC = 0, .NSETS = 1, .SETCOD = setcod, .SETPOS = setpos, .NNAMES = 1,
                 .ELNAMS = names};
    WR2DMT(a, err);
  }
  // A matrix whose value at (row, column) is row + column / 10.
  void fill(i4 rows, i4 cols) {
    nrows = rows;
    ncols = cols;
    r.clear();
    for (i4 c = 1; c <= cols; ++c)
      for (i4 k = 1; k <= rows; ++k) r.push_back(static_cast<float>(k) + static_cast<float>(c) / 10.0f);
  }
};

// The lines that begin with a text.
std::vector<std::string> starting(const std::vector<std::string>& lines, std::string_view head) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind(head, 0) == 0) out.push_back(l);
  return out;
}

TEST(MatrixPages, AnEmptyPartWritesOnlyTheZeroDimensionLine) {
  PrintUnit out;
  MatrixPrint m;
  m.fill(3, 2);
  m.nsubc = 0;
  m.laypar[0] = 9;
  m.pagpar = {10, 30, 4, 7, 99, 0};
  EXPECT_EQ(m.print(out), (std::vector<std::string>{
                              " ", " ", " This array has a zero dimension and hence contains no data.", " "}));
  EXPECT_TRUE(m.err.blank());
  EXPECT_EQ(m.laypar[0], 9);
  EXPECT_EQ(m.pagpar, (std::array<i4, 6>{10, 30, 4, 7, 99, 0}));
}

TEST(MatrixPages, ParametersAreNormalisedAndTheLayoutGivenBack) {
  PrintUnit out;
  MatrixPrint m;
  m.fill(2, 2);
  m.laypar = {9, 0, -3, 7};
  m.pagpar = {10, 30, -2, 8, 12, 1};
  m.valpar = {1, -2, 5, -1, 7};
  const auto lines = m.print(out);
  EXPECT_TRUE(m.err.blank()) << m.err.view();
  EXPECT_EQ(m.laypar, (std::array<i4, 4>{9, 1, 1, 1}));
  EXPECT_EQ(m.pagpar[0], 15);
  EXPECT_EQ(m.pagpar[1], 40);
  EXPECT_EQ(m.pagpar[3], 0);
  EXPECT_EQ(m.pagpar[5], 2);
  EXPECT_EQ(m.valpar, (std::array<i4, 5>{3, 0, 1, 2, 1}));
  EXPECT_EQ(m.reserved, 1);
  // Layout 1 at width 40 with values 6 wide: 3 columns a block ((40 - 17) / 7),
  // so one block holds both columns and the row totals.
  EXPECT_EQ(starting(lines, "  COLUMN"), (std::vector<std::string>{"  COLUMN" + repeat(' ', 13) + "1      2   ROW"}));
}

TEST(MatrixPages, BlocksOfColumnsWithTheirHeadingsAndTotals) {
  PrintUnit out;
  MatrixPrint m;
  m.fill(2, 8);
  m.valpar[0] = 12;  // VALWID 12: (80 - 17) / 13 = 4 columns a block
  const auto lines = m.print(out);
  ASSERT_TRUE(m.err.blank()) << m.err.view();
  EXPECT_EQ(starting(lines, "  COLUMN"),
            (std::vector<std::string>{"  COLUMN" + repeat(' ', 16) + "1            2            3            4",
                                      "  COLUMN" + repeat(' ', 16) + "5            6            7            8"}));
  EXPECT_EQ(starting(lines, "  ROW"),
            (std::vector<std::string>{"  ROW", "  ROW", "  ROW" + repeat(' ', 16) + "TOTALS"}));
  EXPECT_EQ(starting(lines, repeat(' ', 21) + "ROW"), (std::vector<std::string>{repeat(' ', 21) + "ROW"}));
  EXPECT_EQ(starting(lines, "   COLUMN").size(), 2u);
  EXPECT_EQ(starting(lines, "   MATRIX"), (std::vector<std::string>{"   MATRIX"}));
  // The matrix total, 8 x (1 + 2) + 2 x 3.6, under the row-totals column.
  EXPECT_THAT(starting(lines, "   TOTAL "), ::testing::Contains("   TOTAL" + repeat(' ', 16) + "31.20"));
  // Row 2's total in the totals-only block: 8 x 2 + 3.6.
  EXPECT_THAT(lines, ::testing::Contains("         2" + repeat(' ', 14) + "19.60"));

  // Six columns: a block of 4, then 2 and the row totals under "ROW".
  PrintUnit out6;
  MatrixPrint six;
  six.fill(2, 6);
  six.valpar[0] = 12;
  const auto l6 = six.print(out6);
  EXPECT_EQ(starting(l6, "  COLUMN").back(),
            "  COLUMN" + repeat(' ', 16) + "5            6         ROW");
  EXPECT_EQ(starting(l6, "  ROW").back(), "  ROW" + repeat(' ', 12 + 26 + 4) + "TOTALS");
  EXPECT_TRUE(starting(l6, "   MATRIX").empty());
}

TEST(MatrixPages, LayoutsWithoutRowTotals) {
  // Six columns in blocks of 4 and 2: the narrower last block keeps its
  // "ROW" line; layout 4 adds column totals without a matrix total.
  for (const i4 layout : {2, 4}) {
    PrintUnit out;
    MatrixPrint m;
    m.fill(2, 6);
    m.valpar[0] = 12;
    m.laypar[0] = layout;
    const auto lines = m.print(out);
    ASSERT_TRUE(m.err.blank()) << m.err.view();
    EXPECT_EQ(starting(lines, "  COLUMN").back(), "  COLUMN" + repeat(' ', 16) + "5            6");
    EXPECT_EQ(starting(lines, "  ROW"), (std::vector<std::string>{"  ROW", "  ROW"}));
    EXPECT_EQ(starting(lines, "   TOTALS").size(), layout == 4 ? 2u : 0u);
    if (layout == 4) {
      EXPECT_EQ(starting(lines, "   TOTALS").back(), "   TOTALS" + repeat(' ', 16) + "4.00         4.20");
    }
    EXPECT_TRUE(starting(lines, "   MATRIX").empty());
    EXPECT_EQ(m.laypar[0], layout);
  }
}

TEST(MatrixPages, ASingleRowOrColumnDropsItsTotals) {
  struct Case {
    i4 rows, cols;
    bool row_totals, column_totals;
  } cases[] = {{1, 3, true, false}, {3, 1, false, true}, {1, 1, false, false}, {2, 2, true, true}};
  for (const Case& c : cases) {
    PrintUnit out;
    MatrixPrint m;
    m.fill(c.rows, c.cols);
    const auto lines = m.print(out);
    EXPECT_EQ(!starting(lines, "   COLUMN").empty(), c.column_totals) << c.rows << "x" << c.cols;
    EXPECT_EQ(starting(lines, "  ROW").at(0).find("TOTALS") != std::string::npos, c.row_totals)
        << c.rows << "x" << c.cols;
    EXPECT_EQ(m.laypar[0], 1);
  }
}

TEST(MatrixPages, IdenticalRowsByThreshold) {
  // Rows 1, 2 = 1, 3, 4 = 5 = 3: with threshold 2 the single repeat is
  // printed and the pair becomes one line; with 0 every row is printed.
  const std::vector<float> rows{1, 1, 3, 3, 3};
  auto lines_for = [&](i4 threshold) {
    PrintUnit out;
    MatrixPrint m;
    m.nrows = 5;
    m.ncols = 2;
    for (int c = 0; c < 2; ++c) m.r.insert(m.r.end(), rows.begin(), rows.end());
    m.valpar[3] = threshold;
    return m.print(out);
  };
  const auto two = lines_for(2);
  EXPECT_THAT(two, ::testing::Contains("         2" + repeat(' ', 12) + "1.00      1.00      2.00"));
  EXPECT_THAT(two, ::testing::Contains(repeat(' ', 22) + "NEXT 2 ROWS ARE IDENTICAL WITH ROW 3."));
  EXPECT_EQ(starting(two, "         5").size(), 0u);
  const auto none = lines_for(0);
  EXPECT_EQ(starting(none, repeat(' ', 22) + "NEXT").size(), 0u);
  EXPECT_EQ(starting(none, "         5").size(), 1u);
  const auto one = lines_for(1);
  EXPECT_THAT(one, ::testing::Contains(repeat(' ', 22) + "NEXT 1 ROWS ARE IDENTICAL WITH ROW 1."));
}

// Every row number 1 to n is either printed or inside a "NEXT" run.
void every_row_reported(const std::vector<std::string>& lines, i4 n) {
  std::vector<int> seen(static_cast<std::size_t>(n) + 1, 0);
  for (const auto& l : lines) {
    int count = 0, row = 0;
    if (std::sscanf(l.c_str(), " NEXT %d ROWS ARE IDENTICAL WITH ROW %d.", &count, &row) == 2) {
      // A run follows the row it repeats, or the rows after it already reported.
      int first = row + 1;
      while (first <= n && seen[static_cast<std::size_t>(first)]) ++first;
      for (int k = first; k < first + count && k <= n; ++k) ++seen[static_cast<std::size_t>(k)];
    } else if (l.size() > 5 && l[0] == ' ' && std::sscanf(l.c_str(), "%d", &row) == 1 && row >= 1 && row <= n) {
      ++seen[static_cast<std::size_t>(row)];
    }
  }
  for (i4 k = 1; k <= n; ++k) EXPECT_EQ(seen[static_cast<std::size_t>(k)], 1) << "row " << k;
}

TEST(MatrixPages, ARunOfIdenticalRowsCutByAPageBreakIsReported) {
  // Rows 1 to 14 differ, rows 15 to 30 equal row 14. Page length 20, no
  // heading lines: the page control begins page 2 at row 28, 13 rows into
  // the run; the rows held back are reported there before row 28.
  PrintUnit out;
  MatrixPrint m;
  m.nrows = 30;
  m.ncols = 2;
  for (int c = 0; c < 2; ++c)
    for (int k = 1; k <= 30; ++k) m.r.push_back(static_cast<float>(std::min(k, 14)));
  m.pagpar = {20, 80, 1, 0, 0, 2};
  const auto lines = m.print(out);
  ASSERT_TRUE(m.err.blank()) << m.err.view();
  EXPECT_EQ(starting(lines, repeat(' ', 22) + "NEXT"),
            (std::vector<std::string>{repeat(' ', 22) + "NEXT 13 ROWS ARE IDENTICAL WITH ROW 14.",
                                      repeat(' ', 22) + "NEXT 2 ROWS ARE IDENTICAL WITH ROW 28."}));
  EXPECT_EQ(m.pagpar[2], 2);
  every_row_reported(lines, 30);
}

TEST(MatrixPages, IntegerTotalsAreSummedInEightBytes) {
  PrintUnit out;
  MatrixPrint m;
  m.dtype = "i";
  m.nrows = 2;
  m.ncols = 2;
  m.i = {2147483647, 5, 2, -5};  // row 1: 2147483647 + 2, row 2: 0
  const auto lines = m.print(out);
  ASSERT_TRUE(m.err.blank()) << m.err.view();
  const std::string i11 = repeat(' ', 11);
  EXPECT_THAT(lines, ::testing::Contains("         1" + repeat(' ', 8) + "2147483647           2 ***********"));
  EXPECT_THAT(lines, ::testing::Contains("   TOTALS" + repeat(' ', 8) + "***********          -3 ***********"));
}

TEST(MatrixPages, TotalsWithNoDecimalsBeyondTheFixedRangeInEForm) {
  PrintUnit out;
  MatrixPrint m;
  m.nrows = 2;
  m.ncols = 2;
  m.valpar[1] = 0;
  m.r = {7.0e7f, 6.0e7f, -4.0e6f, -7.0e6f};  // column totals 1.3E8 and -1.1E7, matrix total 1.19E8
  const auto lines = m.print(out);
  ASSERT_TRUE(m.err.blank()) << m.err.view();
  EXPECT_THAT(lines, ::testing::Contains("         1" + repeat(' ', 7) + "70000000. -4000000. 66000000."));
  EXPECT_THAT(lines, ::testing::Contains("   TOTALS" + repeat(' ', 8) + " 0.13E+09 -0.11E+08  0.12E+09"));
}

TEST(MatrixPages, AnOverflowingTotalLeavesNoFloatingPointFlag) {
  PrintUnit out;
  MatrixPrint m;
  m.nrows = 2;
  m.ncols = 2;
  m.r = {3.0e38f, 1.0f, 3.0e38f, 2.0f};
  rt::fp_clear();
  const auto lines = m.print(out);
  EXPECT_TRUE(m.err.blank());
  EXPECT_THAT(lines.at(3), HasSubstr("Inf"));
  EXPECT_EQ(rt::fp_exceptions(false), 0);
}

TEST(MatrixPages, APageTooNarrowForOneColumnIsRefusedBeforeAnythingIsWritten) {
  PrintUnit out;
  Terminal term;
  MatrixPrint m;
  m.fill(2, 2);
  m.pagpar[1] = 40;
  m.valpar[0] = 30;
  EXPECT_TRUE(m.print(out).empty());
  EXPECT_EQ(std::string(trimmed(m.err.view())), "E-Parameter value problem");
  const std::string shown = term.take();
  EXPECT_THAT(shown, HasSubstr("(Parameter problem with 'PAGPAR(2)'.)"));
  EXPECT_THAT(shown, HasSubstr("(Current value is 40 but should be at least 48.)"));
  EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: WR2DMT)"));
  EXPECT_EQ(m.pagpar[2], 1);
}

TEST(MatrixPages, RefusesBadPartsAndShortPages) {
  struct Case {
    i4 nrows, ncols, nsubr, nsubc;
    std::string dtype;
    i4 length;
    const char* text;
  } cases[] = {
      {0, 2, 0, 0, "r", 58, "E - Array dimensions non positive"},
      {2, 2, -1, 2, "r", 58, "E - Sub array dimensions non positive"},
      {2, 2, 3, 2, "r", 58, "E - End positions outside array bounds"},
      {2, 2, 2, 2, "x", 58, "E-Unexpected DTYPE"},
      {2, 2, 2, 2, "r", 15, "E-Page length too small"},
  };
  for (const Case& c : cases) {
    PrintUnit out;
    Terminal term;
    MatrixPrint m;
    m.fill(std::max(c.nrows, 1), c.ncols);
    m.nrows = c.nrows;
    m.nsubr = c.nsubr;
    m.nsubc = c.nsubc;
    m.dtype = c.dtype;
    m.pagpar[0] = c.length;
    m.nmxhd = 6;  // with 9 rows kept together: more than 15 - 2
    m.print(out);
    EXPECT_EQ(std::string(trimmed(m.err.view())), c.text);
    EXPECT_THAT(term.take(), HasSubstr("(ERROR RETURN FROM ROUTINE: WR2DMT)"));
  }
  PrintUnit out;
  Terminal term;
  MatrixPrint m;
  m.fill(2, 2);
  m.pagpar[0] = 16;
  m.nmxhd = 6;
  m.print(out);
  EXPECT_EQ(std::string(trimmed(m.pmsg.view())), "E-Page length too small");
}

TEST(MatrixPages, PagesAtTheTerminalPauseAndTheAnswerNStopsPausesAndFootLines) {
  PrintUnit state;
  Terminal term("n\n");
  MatrixPrint m;
  m.fill(3, 2);
  m.pagpar[3] = 3;
  m.pause = 1;
  m.npgft = 1;
  m.pgfoot(1) = "foot";
  m.print_on(0);
  EXPECT_TRUE(m.err.blank()) << m.err.view();
  EXPECT_EQ(m.pause, 0);
  EXPECT_EQ(m.npgft, 0);
  EXPECT_THAT(term.take(), ::testing::Not(HasSubstr("foot")));
}

}  // namespace
}  // namespace kel::test
