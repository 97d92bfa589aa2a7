// Arrays of up to seven dimensions cut into submatrices: their order, their
// heading lines, the page modes they get, the row form and the failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "support/print_unit.h"
#include "text_files/array_print.h"

namespace kel::test {
namespace {

using ::testing::HasSubstr;

// One call of WR7DMT on a real array of the given sizes (1, 2, 3, ... in
// storage order), the whole array unless a part is set.
struct ArrayPrint {
  // The given sizes fill the first dimensions and the rest stay 1. np is set equal to nd, so the
  // whole array is printed.
  explicit ArrayPrint(std::vector<i4> sizes) {
    for (std::size_t d = 0; d < sizes.size(); ++d) nd[d] = sizes[d];
    np = nd;
    // The value count is the product of all seven sizes, and iota fills them 1, 2, 3, ... in
    // storage order, so each printed number is its own storage position.
    values.resize(static_cast<std::size_t>(std::accumulate(nd.begin(), nd.end(), 1, std::multiplies<>())));
    std::iota(values.begin(), values.end(), 1.0f);
    // The set names, set codes and element names are used only in the labelled headings.
    setnam(1) = "S1";
    setnam(2) = "S2";
    setnam(3) = "S3";
    setcod(1) = "n";
    setcod(2) = "n";
    setcod(3) = "k";
    elnams(1) = "a";
    elnams(2) = "b";
  }

  std::vector<float> values;
  // is holds the first index of the printed part in each dimension.
  std::array<i4, 7> nd{1, 1, 1, 1, 1, 1, 1}, np{}, is{1, 1, 1, 1, 1, 1, 1};
  std::array<i4, 7> iset{}, ifix{};
  i4 narg = 0, usewk = 1, labels = 0, pause = 0, reserved = 0;
  // block holds three parameter groups, passed as spans: six page values from index 1, four layout
  // values from index 7 and five value values from index 11. Indexes 0 and 6 are never passed.
  // WR7DMT writes some page values back, which the tests read from block[3], block[4] and
  // block[5].
  std::array<i4, 16> block{1, 58, 80, 1, 0, 0, 9, 1, 1, 1, 1, 9, 2, 1, 1, 1};
  i4 npghd = 0, npgft = 0, nmxhd = 0, mxmxhd = 8;
  // This is the width of each of the eight matrix heading lines. At 69 WR7DMT rejects it as too
  // short.
  std::size_t heading_length = 200;
  // An mdo of 0 prints columns with a TOTALS line. An mdo of 1 prints the row form with a ROW
  // total column.
  std::vector<i4> mdo{0};
  std::vector<float> work = std::vector<float>(100, 0.0f);
  std::vector<i4> iwork = std::vector<i4>(1, 0);
  CharArray pghead{200, 5}, pgfoot{200, 4}, setnam{12, 3}, setcod{1, 3}, elnams{12, 2};
  CharArray mxhead;
  Text<70> pmsg, err;
  Text<1> answer;
  std::string dtype = "r";

  // The comma operator prints on the PrintUnit's unit first and then returns the lines it
  // collected.
  std::vector<std::string> print(PrintUnit& out) { return print_on(out.unit()), out.lines(); }
  void print_on(i4 unit) {
    // mxhead is resized on every call, so a heading_length changed by a test takes effect.
    mxhead.resize(heading_length, 8);
    const std::vector<i4> setpos{1, 1, 1};
    Wr7dmtArgs a{.DTYPE = dtype, .RARR = values, .IARR = {}, .ND = nd, .NP = np, .IS = is, .NARG = narg,
                 .USEWK = usewk, .MXWKR = static_cast<i4>(work.size()), .WKRNAM = "DWA", .WKR = work,
                 .MXWKI = 1, .WKINAM = "DIWA", .WKI = iwork, .reserved = reserved,
                 .PAGPAR = std::span<i4, 6>(block.data() + 1, 6), .LAYPAR = std::span<i4, 4>(block.data() + 7, 4),
                 .VALPAR = std::span<i4, 5>(block.data() + 11, 5), .MXPGHD = 5, .MXPGFT = 4, .MXMXHD = mxmxhd,
                 .NPGHD = npghd, .NPGFT = npgft, .NMXHD = nmxhd, .PGHEAD = pghead, .PGFOOT = pgfoot,
                 .MXHEAD = mxhead, .UNIT = unit, .PMSG = pmsg, .PAUSE = pause, .ANSWER = answer, .FIRSTB = 1,
                 .NONCE = 0, .LABELS = labels, .CNAME = "V           ", .ISET = iset, .IFIX = ifix, .NSETS = 3,
                 .SETNAM = setnam, .SETCOD = setcod, .SETPOS = setpos, .NNAMES = 2, .ELNAMS = elnams, .MDO = mdo};
    WR7DMT(a, err);
  }
};

// Keeps, in their original order, the lines that contain part.
std::vector<std::string> containing(const std::vector<std::string>& lines, std::string_view part) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) out.push_back(l);
  return out;
}

TEST(ArrayPrint, SubmatricesComeThirdWideDimensionFastestWithTheirPositions) {
  PrintUnit out;
  // In {3, 1, 4, 2}, dimensions 1 and 3 form each 3x4 submatrix (the size-1 second dimension is
  // skipped), and the fourth dimension gives two of them.
  ArrayPrint p({3, 1, 4, 2});
  const auto lines = p.print(out);
  ASSERT_TRUE(p.err.blank()) << p.err.view();
  EXPECT_EQ(containing(lines, "Next submatrix"),
            (std::vector<std::string>{"Next submatrix contains numbers from (1-3, 1, 1-4, 1)",
                                      "Next submatrix contains numbers from (1-3, 1, 1-4, 2)"}));
  // The second submatrix's first row: values 13, 16, 19, 22 of the array.
  EXPECT_THAT(lines, ::testing::Contains("         1           13.00     16.00     19.00     22.00     70.00"));

  PrintUnit out6;
  // With two dimensions beyond the matrix, the third changes fastest: (…, 1, 1), (…, 2, 1), (…, 3,
  // 1), then (…, 1, 2).
  ArrayPrint six({2, 2, 3, 2});
  const auto l6 = six.print(out6);
  EXPECT_EQ(containing(l6, "Next submatrix"),
            (std::vector<std::string>{
                "Next submatrix contains numbers from (1-2, 1-2, 1, 1)", "Next submatrix contains numbers from (1-2, 1-2, 2, 1)",
                "Next submatrix contains numbers from (1-2, 1-2, 3, 1)", "Next submatrix contains numbers from (1-2, 1-2, 1, 2)",
                "Next submatrix contains numbers from (1-2, 1-2, 2, 2)", "Next submatrix contains numbers from (1-2, 1-2, 3, 2)"}));
  EXPECT_EQ(six.nmxhd, 0);
  EXPECT_EQ(std::string(trimmed(six.mxhead.get(1))), "Next submatrix contains numbers from (1-2, 1-2, 3, 2)");
}

TEST(ArrayPrint, LabelledHeadingsNameTheEntryAndTheArray) {
  PrintUnit out;
  ArrayPrint p({3, 4, 2});
  // With labels set and all three arguments given as sets, the fixed third index, 2, is shown by
  // the element name at position 2, "b".
  p.labels = 1;
  p.narg = 3;
  p.iset = {1, 2, 3};
  p.nmxhd = 1;
  const auto lines = p.print(out);
  ASSERT_TRUE(p.err.blank()) << p.err.view();
  EXPECT_EQ(containing(lines, "submatrix").back(), " Next submatrix contains numbers from V(S1,S2,\"b\") part, which are");
  EXPECT_EQ(containing(lines, "positions").back(), "  positions (1-3, 1-4, 2) of V(S1,S2,S3).");
  EXPECT_EQ(p.nmxhd, 1);
  EXPECT_EQ(std::string(trimmed(p.mxhead.get(3))), "  positions (1-3, 1-4, 2) of V(S1,S2,S3).");
}

TEST(ArrayPrint, OneValueAVectorAndTheRowForm) {
  PrintUnit one_out;
  ArrayPrint one({1});
  const auto l1 = one.print(one_out);
  EXPECT_TRUE(containing(l1, "submatrix").empty());  // NARG 0, every start 1: no heading
  EXPECT_THAT(l1, ::testing::Contains("         1            1.00"));

  PrintUnit col_out;
  ArrayPrint column({5});
  const auto lc = column.print(col_out);
  EXPECT_THAT(lc, ::testing::Contains("         5            5.00"));
  // The values 1 to 5 total 15.
  EXPECT_THAT(lc, ::testing::Contains("   TOTALS            15.00"));

  PrintUnit row_out;
  ArrayPrint row({5});
  row.mdo = {1};
  const auto lr = row.print(row_out);
  EXPECT_THAT(lr, ::testing::Contains("  COLUMN               1         2         3         4         5      ROW"));
  EXPECT_THAT(lr, ::testing::Contains("         1            1.00      2.00      3.00      4.00      5.00     15.00"));
}

TEST(ArrayPrint, PageModesOfTheFirstAndLastSubmatrix) {
  // Mode 3 over three submatrices gives 1, 0 and 2: one new page before the
  // first, one closed page after the last; a lone submatrix gets 3.
  for (const auto& [sizes, mode] : {std::pair{std::vector<i4>{2, 2, 3}, 2}, std::pair{std::vector<i4>{2, 2}, 3}}) {
    PrintUnit out;
    ArrayPrint p(sizes);
    p.block[3] = 0;
    p.block[4] = 3;
    p.npgft = 1;
    p.pgfoot(1) = "foot";
    const auto lines = p.print(out);
    // Over the whole print there is exactly one form feed and one footer, and the footer is the
    // last line.
    EXPECT_EQ(containing(lines, "\f").size(), 1u);
    EXPECT_EQ(containing(lines, "foot").size(), 1u);
    EXPECT_EQ(lines.back(), "foot");
    // The mode read back is the one used for the last submatrix: 2 when there are several, 3 when
    // there is only one.
    EXPECT_EQ(p.block[4], mode);
    EXPECT_EQ(p.block[3], 1);
    EXPECT_EQ(p.block[5], 58 - 1 - 2);  // the page closed at its usable length
    EXPECT_EQ(p.npgft, 1);
  }
}

TEST(ArrayPrint, FinishingAtAPauseEndsThePrintWithoutError) {
  PrintUnit state;
  // The terminal answers "f" at the first pause.
  Terminal term("f\n");
  ArrayPrint p({3, 2, 5});
  // A page length of 15 leaves room for only one submatrix, so the pause comes after the first.
  p.block[1] = 15;  // room for one submatrix a page
  p.pause = 1;
  // Unit 0 sends the print to the terminal, where the pause prompt reads the answer.
  p.print_on(0);
  EXPECT_TRUE(p.err.blank()) << p.err.view();
  EXPECT_EQ(std::string(p.answer.view()), "f");
  const std::string shown = term.take();
  EXPECT_THAT(shown, HasSubstr("(1-3, 1-2, 1)"));
  // After "f", the second submatrix, at third index 2, is never printed.
  EXPECT_THAT(shown, ::testing::Not(HasSubstr("(1-3, 1-2, 2)")));
  EXPECT_EQ(p.block[3], 2);  // the page begun at the pause
}

TEST(ArrayPrint, AnEmptyPartPrintsOnlyItsMessage) {
  PrintUnit out;
  ArrayPrint p({3, 4});
  // A part size of 0 in the second dimension leaves the part empty.
  p.np[1] = 0;
  p.heading_length = 20;  // too short, but not looked at
  EXPECT_EQ(p.print(out), (std::vector<std::string>{
                              " ", " ", " This array has a zero dimension and hence contains no data.", " "}));
  EXPECT_TRUE(p.err.blank());
}

TEST(ArrayPrint, Failures) {
  // Each case gives the expected error text, a change that breaks the otherwise valid call, and
  // whether the text is also copied to pmsg.
  struct Case {
    const char* text;
    void (*set)(ArrayPrint&);
    bool in_pmsg;
  } cases[] = {
      {"E-Unexpected DTYPE", [](ArrayPrint& p) { p.dtype = "c"; }, false},
      {"E-Check failure on inputs", [](ArrayPrint& p) { p.is[0] = 2; }, false},
      {"E-Check failure on inputs", [](ArrayPrint& p) { p.values.resize(5); }, false},
      {"E-Matrix headers too short", [](ArrayPrint& p) { p.heading_length = 69; }, true},
      {"E-Too many matrix headers already defined",
       [](ArrayPrint& p) {
         // Seven headings already given leave no room under the limit of eight for the labelled
         // heading lines.
         p.labels = 1;
         p.nmxhd = 7;
       },
       true},
      {"E-USEWK problem",
       [](ArrayPrint& p) {
         // usewk 0 is refused once the part (2 wide) is narrower than the array (3 wide).
         p.usewk = 0;
         p.np[0] = 2;
       },
       false},
      {"E-Parameter value problem", [](ArrayPrint& p) { p.work.resize(11); }, false},
  };
  for (const Case& c : cases) {
    PrintUnit out;
    Terminal term;
    ArrayPrint p({3, 4});
    // Both dimensions are given as sets, so each case differs from a valid call only by its own
    // change.
    p.narg = 2;
    p.iset = {1, 2};
    c.set(p);
    p.print(out);
    EXPECT_EQ(std::string(trimmed(p.err.view())), c.text);
    EXPECT_EQ(std::string(trimmed(p.pmsg.view())), c.in_pmsg ? c.text : "");
    EXPECT_THAT(term.take(), HasSubstr("(ERROR RETURN FROM ROUTINE: WR7DMT)"));
    // nmxhd keeps the 7 set by the heading-count case and stays 0 for every other case.
    EXPECT_EQ(p.nmxhd, c.text == std::string_view("E-Too many matrix headers already defined") ? 7 : 0);
  }
}

}  // namespace
}  // namespace kel::test
