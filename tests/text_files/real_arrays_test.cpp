// Real arrays on text files: the layouts of row order, column order and the
// spreadsheet forms, labels, the terminal, reading back, and the faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "text_files/real_arrays.h"
#include "text_files/text_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// The coefficient ABC(REG,COM): REG r1, r2; COM c1, c2, c3; a third set
// FOOD of 12-character names without the code "k"; names held for all.
class RealArrays : public test::TextFileTest {
 protected:
  // SETPOS {1, 3, 6} gives REG names 1-2, COM names 3-5 and FOOD names 6-12. With code "k" on all
  // three sets, labels come from these names; later tests switch REG to "u" to get positions
  // instead.
  void SetUp() override {
    TextFileTest::SetUp();
    const char* names[] = {"r1", "r2", "c1", "c2", "c3", "abcdefghijkl", "b", "c", "d", "e", "f", "g"};
    for (std::size_t i = 0; i < 12; ++i) elnams(i + 1) = names[i];
    setnam(1) = "REG";
    setnam(2) = "COM";
    setnam(3) = "FOOD";
    setcod(1) = "k";
    setcod(2) = "k";
    setcod(3) = "k";
  }
  // Each Call starts as a row-order write of the whole 2x3 array ABC over REG and COM with labels.
  // Tests change only the fields they need and start over with Call().
  struct Call {
    std::string_view acttp = "w", avch = "a", order = "row", sep = " ";
    bool knowsz = true, keepin = false, nolab = false, setsgv = true, report = false;
    i4 nargs = 2, linlen = 0, p = 1;
    std::array<i4, 7> d{2, 3, 1, 1, 1, 1, 1}, orst{1, 1, 1, 1, 1, 1, 1}, orsz{2, 3, 1, 1, 1, 1, 1};
    std::array<i4, 7> sets{1, 2, 0, 0, 0, 0, 0}, fixed{};
    i4 nv = 6;
  };
  // WORK is sized to NV, which RWR7TX reports as the value of DWA when it is too small. ORDER goes
  // through the fixture's Text<3> because a read writes the order it found back into it. ERR and
  // DONE are cleared so each call's outcome stands alone.
  void call(i4 unit, Call& c) {
    work.assign(static_cast<std::size_t>(std::max(c.nv, 0)), 0.0f);
    order = c.order;
    err = " ";
    done = false;
    RWR7TX({c.acttp, unit, c.avch, c.knowsz, c.keepin, c.nargs, c.d, values, c.orst, c.nv, "DWA", work, c.p, c.orsz,
            order, c.sep, false, c.linlen, c.nolab, c.setsgv, Text<12>("ABC").view(), c.sets, c.fixed, 3, setnam.ref(),
            setcod.ref(), setpos, 12, elnams.ref(), c.report, done, false, "    ", " "},
           err);
  }
  // Unit 0 is the terminal, so a file needs its own new unit. The file is read back after closing
  // and then removed, so the next call starts afresh.
  std::string written(Call& c) {
    const i4 u = new_file("w.txt");
    call(u, c);
    const std::string text = closed(u, "w.txt");
    rt::remove_file("w.txt");
    return text;
  }
  // The value lines behind the head of a written file (after "...;\n \n").
  static std::string body(const std::string& file) {
    // A file's head ends with the size line's ";" and an empty line. When that pattern is missing,
    // as in the labelled spreadsheet form, the whole text is returned.
    const std::size_t at = file.find(";\n \n");
    return at == std::string::npos ? file : file.substr(at + 4);
  }
  // Values are stored first index fastest: ABC(1,1)=1.5, ABC(2,1)=-2.25, ABC(1,2)=0.0625, so row
  // r1 reads 1.5, 0.0625, 250. Of these, 0.0625 and 1e9 come out in E form and the rest in fixed
  // form.
  std::vector<float> values{1.5f, -2.25f, 0.0625f, 1.0e9f, 250.0f, 625.0f};
  std::vector<float> work;
  CharArray setnam{12, 3}, setcod{1, 3}, elnams{12, 12};
  std::vector<i4> setpos{1, 3, 6};
  Text<3> order;
  bool done = false;
};

// The size line "2 3" with the order word comes first. Then come the matrix heading, a comment
// line of COM names, and each row closed by its REG name as a comment.
TEST_F(RealArrays, RowOrderWithLabels) {
  Call c;
  const std::string file = written(c);
  EXPECT_TRUE(done);
  EXPECT_EQ(file,
            " \n ! (Entries are written one \"row\" at a time - maximum of 4 per line.)\n \n \n 2 3  real row_order;\n \n"
            " ! The matrix ABC(%1,%2) with %1 in REG and %2 in COM. +++++++++++++++++++++++\n"
            " \n"
            " !%2= c1             c2              c3\n"
            "   1.5000000      6.25000000E-02   250.00000     !%1=r1\n"
            "  -2.2500000      1.00000000E+09   625.00000     !%1=r2\n"
            " \n");
}

// In column order each line holds one COM element's values, so REG names head the columns and COM
// names close the lines.
TEST_F(RealArrays, ColumnOrderWithLabels) {
  Call c;
  c.order = "col";
  EXPECT_EQ(body(written(c)),
            " ! The matrix ABC(%1,%2) with %1 in REG and %2 in COM. +++++++++++++++++++++++\n"
            " \n"
            " !%1= r1             r2\n"
            "   1.5000000      -2.2500000     !%2=c1\n"
            "  6.25000000E-02  1.00000000E+09 !%2=c2\n"
            "   250.00000       625.00000     !%2=c3\n"
            " \n");
}

// Lines on the terminal are the file's lines without their first blank column.
TEST_F(RealArrays, ToTheTerminalTheLinesAsBuilt) {
  Call c;
  call(0, c);
  EXPECT_TRUE(done);
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr(screen("!%2= c1             c2              c3\n"
                                      "  1.5000000      6.25000000E-02   250.00000     !%1=r1\n"
                                      " -2.2500000      1.00000000E+09   625.00000     !%1=r2\n")));
}

TEST_F(RealArrays, LongRowsNoLabelsAndOneDimension) {
  Call c;
  values = {1, 2, 3, 4, 5, 6, 7};
  c.nargs = 2;
  c.d = {1, 7, 1, 1, 1, 1, 1};
  c.orsz = {1, 7, 1, 1, 1, 1, 1};
  c.sets = {1, 3, 0, 0, 0, 0, 0};
  c.fixed = {1, 0, 0, 0, 0, 0, 0};
  c.nv = 7;
  // One row of seven with the first dimension fixed is shown as a vector of size 7 over FOOD. With
  // labels four values go on a line, each group under its own line of names.
  c.setsgv = true;
  // One row of 7 values over FOOD: 4 and 3 values, each behind its label line.
  std::string text = written(c);
  EXPECT_THAT(text, HasSubstr(" ! Showing this as an array of size 7\n"));
  EXPECT_EQ(body(text),
            " \n !    abcdefghijkl   b               c               d\n"
            "   1.0000000       2.0000000       3.0000000       4.0000000\n"
            " !    e              f               g\n"
            "   5.0000000       6.0000000       7.0000000\n"
            " \n");
  c.nolab = true;  // five a line, no comments
  EXPECT_EQ(body(written(c)), "   1.0000000       2.0000000       3.0000000       4.0000000       5.0000000\n"
                              "   6.0000000       7.0000000\n \n");
  // A line label of a name of 12 characters: its first 9 and "..".
  values = {1, 2, 3, 4, 5, 6, 7, 8};
  c = Call();
  c.d = c.orsz = {2, 4, 1, 1, 1, 1, 1};
  // Rows are over FOOD and columns over REG. Because REG is marked "u", its four columns are
  // headed by positions, and the row label abcdefghijkl is cut to nine characters and "..".
  c.sets = {3, 1, 0, 0, 0, 0, 0};
  c.nv = 8;
  setcod(1) = "u";  // REG's names are not known: positions, centred
  // The 2x4 values are stored first index fastest, so the first row holds 1, 3, 5, 7.
  EXPECT_THAT(body(written(c)), HasSubstr(" !%2=      1              2               3               4\n"
                                          "   1.0000000       3.0000000       5.0000000       7.0000000     !%1=abcdefghi..\n"));
}

TEST_F(RealArrays, SpreadsheetForms) {
  Call c;
  c.order = "sso";
  c.sep = ",";
  values.assign(20, 0.5f);
  c.d = c.orsz = {2, 10, 1, 1, 1, 1, 1};
  c.sets = {1, 3, 0, 0, 0, 0, 0};
  c.nv = 20;
  c.linlen = 80;
  const std::string line4 = "  0.50000000    , 0.50000000    , 0.50000000    , 0.50000000    ,\n";
  const std::string line2 = "  0.50000000    , 0.50000000    ,\n";
  // At line length 80 each row of ten values splits 4, 4, 2, so the pattern line4, line4, line2
  // appears once for each of the two rows.
  EXPECT_EQ(body(written(c)), line4 + line4 + line2 + line4 + line4 + line2 + " \n");
  c.linlen = 0;  // no line length given: taken as 80
  EXPECT_EQ(body(written(c)), line4 + line4 + line2 + line4 + line4 + line2 + " \n");
  c.linlen = 10;  // shorter than one value: still one a line
  EXPECT_THAT(body(written(c)), ::testing::StartsWith("  0.50000000    ,\n  0.50000000    ,\n"));
  // With labels: no "how much data" line; column labels, row names.
  c.order = "sse";
  c.linlen = 80;
  c.d = c.orsz = {2, 3, 1, 1, 1, 1, 1};
  c.sets = {1, 2, 0, 0, 0, 0, 0};
  c.nv = 6;
  values = {1.5f, -2.25f, 0.0625f, 1.0e9f, 250.0f, 625.0f};
  // The labelled form drops the head and size line. Its first line holds the column names, each
  // row begins with its row name, and every field is closed by the separator.
  EXPECT_EQ(written(c), "             ,c1             ,c2             ,c3             ,\n"
                        " r1          ,  1.5000000    , 6.25000000E-02,  250.00000    ,\n"
                        " r2          , -2.2500000    , 1.00000000E+09,  625.00000    ,\n"
                        " \n");
  setcod(1) = "u";
  // With REG marked "u" the first row's label becomes #1 instead of r1.
  EXPECT_THAT(written(c), HasSubstr("\n #1          ,  1.5000000    ,"));
}

TEST_F(RealArrays, ASpreadsheetLineThatCannotBeWrittenIsNotSuccess) {
  Call c;
  c.order = "sso";
  c.sep = ",";
  const i4 u = new_file("w.txt");
  // The head takes six lines; the second row's line fails.
  rt::arm_fault(rt::FaultOp::Write, u, 8, 28);
  call(u, c);
  // The call returns with DONE false yet ERR blank: the write failure is told on the terminal
  // only. The first row's line, written before it, stays in the file.
  EXPECT_FALSE(done);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(out(), screen(" \n Error writing data to a text file.\n"));
  EXPECT_EQ(body(closed(u, "w.txt")), "   1.5000000    , 6.25000000E-02,  250.00000    ,\n");
}

TEST_F(RealArrays, MoreThanTwoDimensions) {
  Call c;
  values.assign(120, 1.0f);
  c.nargs = 4;
  c.d = c.orsz = {2, 3, 4, 5, 1, 1, 1};
  c.sets = {1, 2, 1, 2, 0, 0, 0};
  c.nv = 120;
  c.setsgv = false;
  // The four dimensions 2x3x4x5 are shown as 4*5 = 20 submatrices of 2x3, each headed by its fixed
  // third and fourth positions. With SETSGV false the row and column labels are positions.
  const std::string text = written(c);
  EXPECT_THAT(text, HasSubstr(" 2 3 4 5  real row_order;\n \n ! (This array is shown as 20 matrices - each of size 2x3.)\n \n"
                              " ! The (%1, %2, 1, 1) submatrix with %1=1-2, %2=1-3. +"));
  EXPECT_THAT(text, HasSubstr(" ! The (%1, %2, 2, 1) submatrix"));  // the third dimension varies fastest
  EXPECT_THAT(text, ::testing::EndsWith(" ! The (%1, %2, 4, 5) submatrix with %1=1-2, %2=1-3. +++++++++++++++++++++++++\n"
                                        " \n !%2=      1              2               3\n"
                                        "   1.0000000       1.0000000       1.0000000     !%1=1\n"
                                        "   1.0000000       1.0000000       1.0000000     !%1=2\n \n"));
}

TEST_F(RealArrays, AVectorOneValueShortReadsAndWritesNothing) {
  Call c;
  c.acttp = "r";
  c.nv = 5;
  const i4 u = old_file("r.txt", " 2 3 real ;\n 9 9 9\n 9 9 9\n");
  const std::vector<float> before = values;
  // Reading six values with NV 5 stops before any value changes. The message names DWA, its value
  // 5 and the needed 6.
  call(u, c);
  rt::close(u);
  EXPECT_FALSE(done);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(values, before);
  EXPECT_EQ(out(), screen(" \n The vector array in subroutine 'RWR7TX' is not large\n"
                          "  enough to complete this read/write.\n"
                          " \n For this to succeed, the value of the parameter 'DWA' would need to\n"
                          "  be increased from its present value of 5 to at least 6.\n"));
  // Sizes whose product passes the largest 4-byte integer: the need is not wrapped.
  c = Call();
  c.avch = "v";
  c.orsz = {100000, 100000, 1, 1, 1, 1, 1};
  // 100000 * 100000 = 10^10 passes 2147483647, so that largest value is reported as the need.
  written(c);
  EXPECT_FALSE(done);
  EXPECT_THAT(out(), HasSubstr("be increased from its present value of 6 to at least 2147483647."));
  c = Call();
  c.orst = {1, 2, 1, 1, 1, 1, 1};  // the part ends past the array
  // From column 2, three columns would end at column 4 of a 3-column array, so the message asks
  // for a larger dimension rather than a larger DWA.
  written(c);
  EXPECT_FALSE(done);
  EXPECT_EQ(out(), screen(" \n The array in subroutine 'RWR7TX' is not large\n  enough to complete this read/write.\n"
                          " \n For this to succeed, at least one of its\ndimesnions would need to be increased.\n"));
}

TEST_F(RealArrays, WrittenArraysReadBack) {
  for (std::string_view form : {"row", "col", "sso"}) {
    Call c;
    c.order = form;
    c.sep = form == "sso" ? "," : " ";
    written(c);
    const i4 w = new_file("w.txt");
    call(w, c);
    rt::close(w);
    const std::string file = test::read_file("w.txt");
    std::vector<float> original = values;
    values.assign(6, 0.0f);
    c.acttp = "r";
    c.order = "???";
    c.report = true;
    c.knowsz = false;
    c.orsz = {1, 1, 1, 1, 1, 1, 1};
    const i4 r = old_file("r.txt", file);
    call(r, c);
    rt::close(r);
    rt::remove_file("w.txt");
    EXPECT_TRUE(done) << form;
    EXPECT_EQ(values, original) << form;
    EXPECT_EQ(order, form);
    EXPECT_EQ(c.orsz, (std::array<i4, 7>{2, 3, 1, 1, 1, 1, 1}));
    EXPECT_EQ(out(), screen("(Read real array, size 2x3.)\n"));
  }
}

TEST_F(RealArrays, ReadAtTheTerminalColumnByColumn) {
  // ABC as a 3 x 4 part of a 4 x 4 array from its second row: the size, the
  // order question, a prompt for every column, a bad word asked for again.
  test::Terminal answers("c\n1 2 3\n4 5 x6\n4 5 6\n7 8 9\n10 11 12\n");
  Call c;
  c.acttp = "r";
  c.d = {4, 4, 1, 1, 1, 1, 1};
  c.orst = {2, 1, 1, 1, 1, 1, 1};
  c.orsz = {3, 4, 1, 1, 1, 1, 1};
  c.nv = 12;
  c.report = true;
  values.assign(16, -1.0f);
  call(0, c);
  EXPECT_TRUE(done);
  EXPECT_TRUE(err.blank()) << error();
  EXPECT_EQ(order, "col");
  // The 4x4 array is stored first index fastest, so its 3x4 part from row 2 fills positions 2-4,
  // 6-8, 10-12 and 14-16. Each column's first entry stays -1.
  EXPECT_EQ(values, (std::vector<float>{-1, 1, 2, 3, -1, 4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12}));
  // Each answer is asked for behind the reader's line breaks and echoed.
  auto typed = [](std::string_view answer) { return " \n \n" + std::string(answer) + "\n"; };
  EXPECT_EQ(answers.take(),
            screen(" \n Expecting input of an array of size 3x4\n"
                   " \n Are you going to input the data in row order [R]   (the default)\n"
                   "                       or in column order     [c] ?\n" +
                   typed("c") + " \n Please input the (1-3, 1) entries.\n" + typed("1 2 3") +
                   " \n Please input the (1-3, 2) entries.\n" + typed("4 5 x6") +
                   " \n4 5 x6\n    ?\nExpecting one or more real numbers.\n"
                   " \n Please input the 3 numbers again.\n" + typed("4 5 6") +
                   " \n Please input the (1-3, 3) entries.\n" + typed("7 8 9") +
                   " \n Please input the (1-3, 4) entries.\n" + typed("10 11 12")));  // no report line
}

TEST_F(RealArrays, APartOfALargerArray) {
  Call c;
  values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  c.d = {3, 4, 1, 1, 1, 1, 1};
  c.orst = {2, 2, 1, 1, 1, 1, 1};
  c.orsz = {2, 2, 1, 1, 1, 1, 1};
  c.nv = 4;
  c.setsgv = false;
  c.nolab = true;
  // In the 3x4 array the 2x2 part from (2,2) is ABC(2,2)=5, ABC(3,2)=6, ABC(2,3)=8 and ABC(3,3)=9,
  // written row by row as 5 8 and 6 9.
  EXPECT_EQ(body(written(c)), " ! The (%1, %2) submatrix with %1=1-2, %2=1-2. +++++++++++++++++++++++++++++++\n"
                              "   5.0000000       8.0000000\n   6.0000000       9.0000000\n \n");
  c.acttp = "r";
  const i4 r = old_file("r.txt", "2 2 ;\n-1 -2\n-3 -4\n");
  call(r, c);
  rt::close(r);
  EXPECT_TRUE(done);
  // The file is read in row order, so -1 and -2 go to part row 1 (positions 5 and 8) and -3 and -4
  // to part row 2 (positions 6 and 9). The other eight values stay.
  EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, -1, -3, 7, -2, -4, 10, 11, 12}));
}

TEST_F(RealArrays, LabelsOutsideTheElementNamesAreRefused) {
  Call c;
  setpos[1] = 11;  // COM's three names would run past the twelve
  written(c);
  EXPECT_EQ(error(), "E-Unexpected element position");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: KLOARE)"));
}

TEST_F(RealArrays, InternalErrors) {
  struct Bad {
    std::string_view acttp, avch;
    std::array<i4, 7> orst, fixed;
    std::string_view text;
  };
  // A bad ACTTP or AVCH, a start position of 0, or a fixed dimension whose size is not 1 each ends
  // the call as a fatal error with its own text.
  const Bad cases[] = {
      {"w", "x", {1, 1, 1, 1, 1, 1, 1}, {}, "E-Unexpected AVCH"},
      {"x", "a", {1, 1, 1, 1, 1, 1, 1}, {}, "E-Unexpected ACTTP"},
      {"w", "a", {0, 1, 1, 1, 1, 1, 1}, {}, "E-Start pos error"},
      {"w", "a", {1, 1, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 0}, "E-Expect ORSZ=1"},
  };
  for (const Bad& b : cases) {
    Call c;
    c.acttp = b.acttp;
    c.avch = b.avch;
    c.orst = b.orst;
    c.fixed = b.fixed;
    written(c);
    EXPECT_EQ(error(), b.text);
    EXPECT_THAT(out(), HasSubstr("A fatal error has occurred"));
  }
  // The 2x3 part from column 2 fits inside the 2x4 array, yet this call refuses a start other than
  // 1.
  Call c;
  c.d = {2, 4, 1, 1, 1, 1, 1};
  c.orst = {1, 2, 1, 1, 1, 1, 1};
  values.resize(8);
  written(c);
  EXPECT_EQ(error(), "E-Expect ORST=1");
  c = Call();
  // A negative set number is caught in KLOARE, as the routine named in the trace shows.
  c.sets = {-1, 2, 0, 0, 0, 0, 0};
  written(c);
  EXPECT_EQ(error(), "E-Bad SETNO");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: KLOARE)"));
  // A value line that cannot be edited in memory.
  rt::arm_fault(rt::FaultOp::InternalWrite, -1, 1, 5004);
  c = Call();
  written(c);
  EXPECT_EQ(error(), "E-INTERNAL WRITE ERROR");
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr(screen(" \n  ** ERROR during internal write.\n     (IOSTAT value is 5004.)\n")));
  EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: KLOARE)"));
}

}  // namespace
}  // namespace kel
