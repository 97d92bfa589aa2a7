// Integer arrays on text files: labelled and plain lines, the spreadsheet
// form, reading back, the terminal, and the faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "text_files/integer_arrays.h"
#include "text_files/text_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// ABC(REG,COM): REG r1, r2; COM c1 to c3; FOOD eight names, the first of 12.
class IntegerArrays : public test::TextFileTest {
 protected:
  // All 13 element names share one table. setpos {1, 3, 6} gives each set's first position, so REG
  // is r1 and r2, COM is c1 to c3, and FOOD starts at abcdefghijkl. Every set code is "k".
  void SetUp() override {
    TextFileTest::SetUp();
    const char* names[] = {"r1", "r2", "c1", "c2", "c3", "abcdefghijkl", "b", "c", "d", "e", "f", "g", "h"};
    for (std::size_t i = 0; i < 13; ++i) elnams(i + 1) = names[i];
    setnam(1) = "REG";
    setnam(2) = "COM";
    setnam(3) = "FOOD";
    for (std::size_t s = 1; s <= 3; ++s) setcod(s) = "k";
  }
  // The defaults describe writing ("w") the whole 2 x 3 matrix ABC(REG,COM) from (1,1), in row
  // order, with a blank separator and 80-character lines.
  struct Call {
    std::string_view acttp = "w", order = "row", sep = " ";
    i4 nargs = 2, linlen = 80;
    i4 d1 = 2, d2 = 3, orst1 = 1, orst2 = 1, orsz1 = 2, orsz2 = 3;
    bool nolab = false, report = false;
    i4 set1 = 1, set2 = 2;
  };
  // order is copied into a Text<3> member before the call, and err and done are reset. The call
  // passes the matrix name ABC, three sets with their codes and positions, and the 13 names. A
  // unit of 0 goes to the terminal.
  void call(i4 unit, const Call& c) {
    order = c.order;
    err = " ";
    done = false;
    RWI2TX({c.acttp, unit, order, c.nargs, values, c.sep, c.linlen, c.d1, c.d2, c.orst1, c.orst2, c.orsz1, c.orsz2,
            c.nolab, true, Text<12>("ABC").view(), c.set1, c.set2, 0, 0, 3, setnam.ref(), setcod.ref(), setpos, 13,
            elnams.ref(), c.report, done, false, "    ", " "},
           err);
  }
  // Writes to a new w.txt, takes its text through closed(), and removes the file, so every write
  // starts from an empty file.
  std::string written(const Call& c) {
    const i4 u = new_file("w.txt");
    call(u, c);
    const std::string text = closed(u, "w.txt");
    rt::remove_file("w.txt");
    return text;
  }
  // Drops the head up to and including the first ";\n \n", 4 characters past the semicolon. A text
  // with no head is returned whole.
  static std::string body(const std::string& file) {
    const std::size_t at = file.find(";\n \n");
    return at == std::string::npos ? file : file.substr(at + 4);
  }
  // Values are stored column by column: (r1,c1)=1, (r2,c1)=-20, (r1,c2)=300.
  std::vector<i4> values{1, -20, 300, 4000, -50000, 600000};
  CharArray setnam{12, 3}, setcod{1, 3}, elnams{12, 13};
  std::vector<i4> setpos{1, 3, 6};
  Text<3> order;
  bool done = false;
};

TEST_F(IntegerArrays, RowAndColumnOrderWithLabels) {
  // In row order each line is one REG element, with its label after "!" and each value
  // right-aligned under its COM name.
  const std::string file = written(Call());
  EXPECT_TRUE(done);
  EXPECT_EQ(file,
            " \n ! (Entries are written one \"row\" at a time - maximum of 5 per line.)\n \n \n 2 3  integer row_order;\n \n"
            " ! The matrix ABC(%1,%2) with %1 in REG and %2 in COM. +++++++++++++++++++++++\n"
            " \n"
            " !%2=         c1          c2          c3\n"
            "               1         300      -50000  !%1=r1\n"
            "             -20        4000      600000  !%1=r2\n");
  Call c;
  // Column order swaps the roles: the heading lists the REG names, and each line is one COM
  // element.
  c.order = "col";
  EXPECT_EQ(body(written(c)), " ! The matrix ABC(%1,%2) with %1 in REG and %2 in COM. +++++++++++++++++++++++\n"
                              " \n"
                              " !%1=         r1          r2\n"
                              "               1         -20  !%2=c1\n"
                              "             300        4000  !%2=c2\n"
                              "          -50000      600000  !%2=c3\n");
}

TEST_F(IntegerArrays, LongRowsPositionLabelsAndThePlainLayout) {
  // Seven FOOD columns break after 5 values a line. Only a row's first line carries its label, and
  // a blank line separates the rows. The 12-letter name is shown as its first nine letters
  // followed by "..".
  values = {1, 2, 3, 4, 5, 6, 7, 10, 20, 30, 40, 50, 60, 70};
  Call c;
  c.d1 = c.orsz1 = 2;
  c.d2 = c.orsz2 = 7;
  c.set2 = 3;
  EXPECT_EQ(body(written(c)),
            " ! The matrix ABC(%1,%2) with %1 in REG and %2 in FOOD. ++++++++++++++++++++++\n"
            " \n"
            " !%2=abcdefghi..           b           c           d           e\n"
            "               1           3           5           7          20  !%1=r1\n"
            " !%2=          f           g\n"
            "              40          60\n"
            " \n"
            " !%2=abcdefghi..           b           c           d           e\n"
            "               2           4           6          10          30  !%1=r2\n"
            " !%2=          f           g\n"
            "              50          70\n");
  // With set code "u", labels become element numbers: #1 to #5 over the columns, and 1 for the
  // row.
  setcod(3) = "u";
  setcod(1) = "u";
  EXPECT_THAT(body(written(c)), HasSubstr(" !%2=         #1          #2          #3          #4          #5\n"
                                          "               1           3           5           7          20  !%1=1\n"));
  // nolab drops the labels and blank lines. Row 1 takes the stored values at even offsets:
  // -1000000000, 2, 4 and so on. Row 2 takes 1, 3, 5 and so on.
  c.nolab = true;
  values = {-1000000000, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  EXPECT_EQ(body(written(c)), " ! The matrix ABC(%1,%2) with %1 in REG and %2 in FOOD. ++++++++++++++++++++++\n"
                              "  -1000000000          2          4          6          8\n"
                              "          10         12\n"
                              "           1          3          5          7          9\n"
                              "          11         13\n");
}

TEST_F(IntegerArrays, SpreadsheetFormReadsBackUnchanged) {
  values.resize(24);
  // Stores k*k - 100 for k = 0 to 23. Row 1 of the 3 x 8 matrix holds k = 0, 3, ..., 15, giving
  // -100, -91, -64, -19, 44, 125. Six values fill 67 characters: 12 for the first value, which has
  // an extra blank, and 11 for each of the other five.
  for (std::size_t k = 0; k < 24; ++k) values[k] = static_cast<i4>(k * k) - 100;
  const std::vector<i4> original = values;
  Call c;
  c.order = "sso";
  c.sep = ",";
  c.d1 = c.orsz1 = 3;
  c.d2 = c.orsz2 = 8;
  const std::string file = written(c);
  EXPECT_THAT(file, HasSubstr(" 3,8, integer spreadsheet;\n \n"));
  const std::string rows = body(file);
  EXPECT_EQ(rows.substr(0, rows.find('\n')), "       -100,       -91,       -64,       -19,        44,       125,");
  EXPECT_EQ(rows.substr(0, rows.find('\n')).size(), 67u);
  values.assign(24, 0);
  // Reading the file back into zeroed values must reproduce the original. report adds the size
  // message.
  c.acttp = "r";
  c.report = true;
  const i4 u = old_file("r.txt", file);
  call(u, c);
  rt::close(u);
  EXPECT_TRUE(done);
  EXPECT_EQ(values, original);
  EXPECT_EQ(out(), screen("(Read integer array, size 3x8.)\n"));
  // No line length: 80; a line length too short for one value: one a line.
  c.acttp = "w";
  c.linlen = 0;
  EXPECT_THAT(body(written(c)), ::testing::StartsWith("       -100,       -91,       -64,       -19,        44,       125,\n"
                                                      "        224,       341,\n"));
  // A line length shorter than one value puts each value on its own line.
  c.linlen = 5;
  EXPECT_THAT(body(written(c)), ::testing::StartsWith("       -100,\n        -91,\n"));
}

// An integer of -1,000,000,000 or less takes 11 columns in the plain layout
// and the spreadsheet form, moving the values behind it on its line one
// column right; the file reads back unchanged.
TEST_F(IntegerArrays, WideNegativeIntegersTakeAnExtraColumnAndReadBack) {
  // -2147483647 - 1 writes the smallest i4 without overflowing the literal.
  values = {-1000000000, 7, -999999999, -2147483647 - 1, 5, 6};
  const std::vector<i4> original = values;
  struct Case {
    std::string_view order, sep;
    const char* rows;
  } cases[] = {
      {"row", " ",
       " ! The matrix ABC(%1,%2) with %1 in REG and %2 in COM. +++++++++++++++++++++++\n"
       "  -1000000000 -999999999          5\n"
       "           7 -2147483648          6\n"},
      {"sso", ",",
       " -1000000000,-999999999,         5,\n"
       "          7,-2147483648,         6,\n"},
  };
  // Each layout is written, then read back into zeroed values. The originals are restored before
  // the next case.
  for (const Case& k : cases) {
    Call c;
    c.order = k.order;
    c.sep = k.sep;
    c.nolab = true;
    const std::string file = written(c);
    EXPECT_TRUE(done) << k.order;
    EXPECT_EQ(body(file), k.rows) << k.order;
    values.assign(6, 0);
    c.acttp = "r";
    const i4 u = old_file("r.txt", file);
    call(u, c);
    rt::close(u);
    EXPECT_TRUE(done) << k.order;
    EXPECT_EQ(values, original) << k.order;
    values = original;
  }
  EXPECT_EQ(out(), "");
}

TEST_F(IntegerArrays, ARowThatCannotBeWrittenLeavesTheOthersButIsNotSuccess) {
  Call c;
  c.order = "sso";
  c.sep = ",";
  c.report = true;
  const i4 u = new_file("w.txt");
  rt::arm_fault(rt::FaultOp::Write, u, 7, 28);  // the first row's line, behind a head of six
  call(u, c);
  // The failed write leaves done false but err blank, and only a screen message is shown. Row 2's
  // line is still written.
  EXPECT_FALSE(done);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(out(), screen(" \n Error writing integer data to text file in spreadsheet form.\n"));  // no report
  EXPECT_EQ(body(closed(u, "w.txt")), "        -20,      4000,    600000,\n");
}

TEST_F(IntegerArrays, WrittenLinesReadBack) {
  values = {1, 2, 3, 4, 5, 6, 7, 10, 20, 30, 40, 50, 60, 70};
  const std::vector<i4> original = values;
  // The 2 x 7 matrix over FOOD must read back unchanged from both row and column order.
  for (std::string_view form : {"row", "col"}) {
    Call c;
    c.order = form;
    c.d2 = c.orsz2 = 7;
    c.set2 = 3;
    const std::string file = written(c);
    values.assign(14, 0);
    c.acttp = "r";
    const i4 u = old_file("r.txt", file);
    call(u, c);
    rt::close(u);
    EXPECT_TRUE(done) << form;
    EXPECT_EQ(values, original) << form;
    values = original;
  }
}

TEST_F(IntegerArrays, AtTheTerminal) {
  test::Terminal answers("c\n1 2\n3 4\n");
  values.assign(4, 0);
  Call c;
  c.acttp = "r";
  c.d1 = c.d2 = c.orsz1 = c.orsz2 = 2;
  // Unit 0 reads from the terminal. After the first answer, "c", each following line fills one
  // column of the matrix, giving 1, 2, 3, 4 in column order.
  call(0, c);
  EXPECT_TRUE(done);
  EXPECT_EQ(values, (std::vector<i4>{1, 2, 3, 4}));
  const std::string shown = answers.take();
  EXPECT_THAT(shown, HasSubstr(screen(" \n Please input the 2 entries in column 1 of this matrix.\n")));
  EXPECT_THAT(shown, HasSubstr(screen(" \n Please input the 2 entries in column 2 of this matrix.\n")));
  c.orsz1 = 1;  // a part of 1 x 4 at the terminal: one prompt, along dimension 2
  c.d2 = c.orsz2 = 4;
  values.assign(8, 0);
  test::Terminal more("5 6 7 8\n");
  call(0, c);
  // The 1 x 4 part fills only row 1 of the 2 x 4 storage, at offsets 0, 2, 4 and 6, and row 2
  // stays 0.
  EXPECT_EQ(values, (std::vector<i4>{5, 0, 6, 0, 7, 0, 8, 0}));
  EXPECT_THAT(more.take(), HasSubstr("Please input the 4 integers."));
}

TEST_F(IntegerArrays, Faults) {
  Call c;
  c.order = "sso";
  // The spreadsheet form to the terminal is refused, but only after the head has been written.
  call(0, c);
  EXPECT_EQ(error(), "E-Spreadsheet to terminal not allowed");
  EXPECT_THAT(out(), HasSubstr(" 2 3  integer spreadsheet;"));  // the head came first
  c = Call();
  // A start position of 0 is refused, and nothing is written.
  c.orst2 = 0;
  EXPECT_EQ(written(c), "");
  EXPECT_EQ(error(), "E-Start pos error");
  c = Call();
  // Starting at row 2 with 2 rows runs past d1 = 2, so the end position is refused.
  c.orst1 = 2;
  EXPECT_EQ(written(c), "");
  EXPECT_EQ(error(), "E-End pos error");
  out();
  // Positions past the largest 4-byte integer are not wrapped into the array.
  c = Call();
  // 100000 x 100000 is 10^10 entries, beyond the range of i4.
  c.d1 = c.d2 = 100000;
  c.orst2 = 50000;
  EXPECT_EQ(written(c), "");
  EXPECT_EQ(error(), "E-Unexpected array size");
  setpos[1] = 12;  // COM's names would run past the thirteen
  EXPECT_THAT(written(Call()), ::testing::Not(HasSubstr("c1")));
  EXPECT_EQ(error(), "E-Unexpected element position");
  setpos[1] = 3;
  out();
  c = Call();
  // A negative set number fails inside KLOAIE, and the trace names that routine.
  c.set1 = -1;
  written(c);
  EXPECT_EQ(error(), "E-Bad SETNO");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: KLOAIE)"));
  c = Call();
  c.order = "sse";  // no layout for integers: refused before anything is written
  EXPECT_EQ(written(c), "");
  EXPECT_EQ(error(), "E-Unexpected DFTOPT");
  EXPECT_FALSE(done);
  EXPECT_THAT(out(), HasSubstr("A fatal error has occurred"));
}

TEST_F(IntegerArrays, TheReaderRefusesWhatItsCallerCannotGive) {
  struct Bad {
    i4 orst1, orsz1, orsz2, ndim, flsz1, flsz2;
    std::string_view order, text;
  };
  // Each case breaks one reader parameter: an unknown order "xyz"; a start at row 2 with 2 rows in
  // a 2-row array; and two sizes that a 1-dimension call refuses.
  const Bad cases[] = {{1, 2, 3, 2, 2, 3, "xyz", "E-Unexpected DFTOPT"},
                       {2, 2, 3, 2, 2, 3, "row", "E-Not enough room in array"},
                       {1, 2, 3, 1, 6, 2, "row", "E-Unexpected FLSZ2"},
                       {1, 2, 3, 1, 6, 1, "row", "E-FLSZ1 problem"}};
  for (const Bad& b : cases) {
    const i4 u = old_file("r.txt", "1 2 3 4 5 6\n");
    bool done = true;
    err = " ";
    R2IATX(u, 2, 3, values, b.orst1, 1, b.orsz1, b.orsz2, b.ndim, b.flsz1, b.flsz2, b.order, done, err);
    rt::close(u);
    EXPECT_EQ(error(), b.text);
    EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: R2IATX)"));
  }
}

}  // namespace
}  // namespace kel
