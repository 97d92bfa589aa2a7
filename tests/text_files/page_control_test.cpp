// The page control: when a new page begins, how a page is filled and footed,
// and the answers at a pause on the terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/print_unit.h"
#include "text_files/page_control.h"

namespace kel::test {
namespace {

// The page state and heading lines of one matrix print, and one call of
// CHKNPG for a row.
struct PageState {
  i4 pageon = 1, pageno = 1, npgft = 0, newpg = 0, nline = 0, pause = 0, firstb = 1;
  Text<1> answer;
  CharArray pghead{200, 5}, pgfoot{200, 4}, mxhead{200, 8};
  std::string full = "(2X,'COLUMN',9X,2(3X,I4,3X),/,2X,'ROW')";
  Text<70> err;

  ChknpgArgs args(i4 unit) {
    return ChknpgArgs{.UNIT = unit, .IROW = 1, .IROW1 = 1, .IROWN = 10, .PAGEON = pageon, .PL = 40, .PAGWID = 80,
                      .MINROW = 2, .PAGENO = pageno, .FFCHAR = "\f", .MXPGHD = 5, .NPGHD = 0, .PGHEAD = pghead,
                      .MXMXHD = 8, .NMXHD = 0, .MXHEAD = mxhead, .MXPGFT = 4, .NPGFT = npgft, .PGFOOT = pgfoot,
                      .LAYOUT = 2, .LASTPB = 0, .ROWOFF = 0, .COLOFF = 0, .FC = 1, .LC = 2, .NREM = 0,
                      .FMTFUL = full, .FMTPRT = "", .FMTTOT = "", .LFMTFU = static_cast<i4>(full.size()),
                      .LFMTPR = 0, .LFMTTO = 0, .TOTONL = 0, .NEWPG = newpg, .NLINE = nline, .PAUSE = pause,
                      .ANSWER = answer, .FIRSTB = firstb, .NONCE = 0, .LABLIN = ""};
  }
};

TEST(PageControl, TheFirstRowOfABlockNeedsRoomForTheHeadingAndTheRowsKeptTogether) {
  // 27 + 2 heading lines + 3 = PL - MINROW + 1 with PL 40 and 9 rows kept together.
  for (const auto& [nline, newpg] : {std::pair{27, 0}, std::pair{28, 1}}) {
    PrintUnit out;
    PageState p;
    p.nline = nline;
    ChknpgArgs a = p.args(out.unit());
    a.MINROW = 9;
    a.NMXHD = 2;
    CHKNPG(a, p.err);
    EXPECT_EQ(p.newpg, newpg) << nline;
    EXPECT_TRUE(p.err.blank());
  }
}

TEST(PageControl, LaterRowsBreakSoThatNoFewerThanTheLeastRowsAreLeft) {
  struct Case {
    i4 nline, irow, irown, newpg;
  } cases[] = {
      {38, 5, 8, 1},   // 3 rows after this one: break here
      {38, 5, 9, 0},   // 4 after it: this row and the next stay
      {39, 6, 9, 0},
      {40, 7, 9, 1},   // the page is full
      {30, 5, 9, 0},   // the rest of the block fits
  };
  for (const Case& c : cases) {
    PrintUnit out;
    PageState p;
    p.nline = c.nline;
    ChknpgArgs a = p.args(out.unit());
    a.IROW = c.irow;
    a.IROWN = c.irown;
    CHKNPG(a, p.err);
    EXPECT_EQ(p.newpg, c.newpg) << c.nline << " " << c.irow;
  }
}

TEST(PageControl, ANewPageOnAFileIsFilledFootedEjectedAndHeaded) {
  struct Case {
    i4 nline, npgft;
    std::size_t empty;
  } cases[] = {{40, 1, 2}, {45, 1, 1}, {20, 1, 22}, {40, 0, 0}};
  for (const Case& c : cases) {
    PrintUnit out;
    PageState p;
    p.nline = c.nline;
    p.npgft = c.npgft;
    p.newpg = 1;
    p.pgfoot(1) = "foot of page %1";
    p.pghead(1) = "Page %1 of this Display file";
    ChknpgArgs a = p.args(out.unit());
    a.NPGHD = 1;
    a.IROW = 4;
    a.ROWOFF = 10;
    CHKNPG(a, p.err);
    std::vector<std::string> expected(c.empty, " ");
    if (c.npgft > 0) expected.push_back("foot of page 1");
    for (const char* l : {"\f", "Page 2 of this Display file", " ", "  COLUMN               1         2", "  ROW"})
      expected.push_back(l);
    EXPECT_EQ(out.lines(), expected) << c.nline;
    EXPECT_EQ(p.pageno, 2);
    EXPECT_EQ(p.nline, 4);  // the page heading, the empty line and two heading lines
  }
  // Closing the last page: the line count becomes PL.
  PrintUnit out;
  PageState p;
  p.nline = 30;
  p.npgft = 1;
  p.newpg = 2;
  p.pgfoot(1) = "end";
  ChknpgArgs a = p.args(out.unit());
  CHKNPG(a, p.err);
  EXPECT_EQ(out.lines().size(), 12u + 1u);
  EXPECT_EQ(p.nline, 40);
  EXPECT_EQ(p.pageno, 1);
}

TEST(PageControl, BlockHeadingLinesShowOnceAndTheLabelLineUnderTheColumnHeading) {
  PrintUnit out;
  PageState p;
  p.mxhead(1) = "title";
  p.mxhead(2) = "rows from %2 , columns %4 to %5";
  ChknpgArgs a = p.args(out.unit());
  a.NMXHD = 2;
  a.NONCE = 1;
  a.IROW1 = a.IROW = 3;
  a.ROWOFF = 4;
  a.COLOFF = 10;
  a.LABLIN = " No.                 a         b";
  CHKNPG(a, p.err);
  a.IROW = 4;
  CHKNPG(a, p.err);  // no heading: not the first row
  p.newpg = 1;
  a.IROW = 5;
  CHKNPG(a, p.err);  // a new page repeats the lines after the first
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{" ", "title", "rows from 7 , columns 11 to 12", " ",
                                      "  COLUMN              11        12", "  ROW", " No.                 a         b",
                                      "\f", " ", "rows from 9 , columns 11 to 12", " ",
                                      "  COLUMN              11        12", "  ROW", " No.                 a         b"}));
  EXPECT_EQ(p.firstb, 0);
  EXPECT_EQ(p.nline, 6);  // an empty line, one heading line, an empty line, two heading lines, the labels
}

TEST(PageControl, AnswersAtAPause) {
  struct Case {
    const char* input;
    const char* answer;
    i4 pause, npgft;
  } cases[] = {{"F\n", "f", 1, 1}, {"f\n", "f", 1, 1}, {"N\n", "n", 0, 0}, {"\n", "c", 1, 1}, {"go\n", "c", 1, 1}};
  for (const Case& c : cases) {
    PrintUnit state;
    Terminal term(c.input);
    PageState p;
    p.pause = 1;
    p.npgft = 1;
    p.newpg = 1;
    p.pageon = 0;
    ChknpgArgs a = p.args(0);
    CHKNPG(a, p.err);
    EXPECT_TRUE(p.err.blank()) << c.input << p.err.view();
    EXPECT_EQ(std::string(p.answer.view()), c.answer) << c.input;
    EXPECT_EQ(p.pause, c.pause);
    EXPECT_EQ(p.npgft, c.npgft);
    EXPECT_EQ(p.pageno, 2);
    // Finishing stops before the page heading.
    EXPECT_EQ(term.take().find("COLUMN") == std::string::npos, *c.answer == 'f') << c.input;
  }
}

TEST(PageControl, AFormatMixThatCannotBeIsAnInternalError) {
  PrintUnit out;
  Terminal term;
  PageState p;
  ChknpgArgs a = p.args(out.unit());
  a.LAYOUT = 3;
  a.LASTPB = 1;
  a.NREM = 2;
  CHKNPG(a, p.err);
  EXPECT_EQ(std::string(trimmed(p.err.view())), "E-Invalid format mix with last column");
  p.err = " ";
  a.LASTPB = 0;
  CHKNPG(a, p.err);
  EXPECT_EQ(std::string(trimmed(p.err.view())), "E-Invalid format mix");
  EXPECT_THAT(term.take(), ::testing::HasSubstr("(ERROR RETURN FROM ROUTINE: CHKNPG)"));
}

}  // namespace
}  // namespace kel::test
