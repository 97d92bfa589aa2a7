// The head of an array on a text file: layout comments and the "how much
// data" line when writing, the search and size check when reading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/records.h"
#include "text_files/array_head.h"
#include "text_files/text_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

class ArrayHead : public test::TextFileTest {
 protected:
  // Call gathers one set of TXPHMD inputs. The defaults describe writing ("w") a real ("r") array
  // with known sizes in row order, a blank separator, no labels and all seven sizes 1, so each
  // test sets only the fields it checks.
  struct Call {
    std::string_view acttp = "w";
    std::string_view rqdtp = "r";
    bool knowsz = true, keepin = false;
    std::string_view order = "row";
    std::string_view sep = " ";
    bool solns = false, showsz = false;
    // There is one size for each of up to seven dimensions. Sizes of 1 are left out of the written
    // head unless keepin is set: {3, 1, 4, ...} is written as "3 4", or as "3 1 4" with keepin.
    std::array<i4, 7> sizes{1, 1, 1, 1, 1, 1, 1};
    bool labels = false, hdwant = false;
    std::string_view header = "    ", lname = " ";
  };
  // Runs TXPHMD on unit; the order (in and out) is kept in dftopt.
  void head(i4 unit, const Call& c) {
    // dftopt goes both ways. On reading, TXPHMD replaces it with the order found on the file, for
    // example "col" from col_order or "sso" from spreadsheet.
    dftopt = c.order;
    // Blanking the error text first lets a test tell whether this call set it.
    err = " ";
    TXPHMD({c.acttp, unit, c.rqdtp, c.knowsz, c.keepin, dftopt, c.sep, c.solns, c.showsz, c.sizes, reading, writing,
            term, used, ndim, dimno, c.labels, exact, found, c.hdwant, c.header, c.lname},
           err);
  }
  // What TXPHMD writes for the call on a new file.
  std::string written(const Call& c) {
    const i4 u = new_file("w.txt");
    head(u, c);
    const std::string text = closed(u, "w.txt");
    // Removing the file after its text is taken means the next written() call again starts on a
    // new file of the same name.
    rt::remove_file("w.txt");
    return text;
  }
  Text<3> dftopt;
  // These are the outputs the tests check. writing or reading gives the direction, term is set for
  // the terminal unit 0, found means the head line was located, and exact means the sizes on the
  // file matched including those of 1.
  bool reading = false, writing = false, term = false, exact = false, found = false;
  // used receives the sizes met on the file. dimno receives the numbers of the kept dimensions,
  // zero-filled past ndim.
  std::array<i4, 7> used{}, dimno{};
  i4 ndim = 0;
};

TEST_F(ArrayHead, TheWrittenHead) {
  Call c;
  c.sizes = {2, 3, 1, 1, 1, 1, 1};
  // With labels set, a layout comment is written before the head line for this 2x3 array; the
  // single-size array below gets none.
  c.labels = true;
  EXPECT_EQ(written(c),
            " \n ! (Entries are written one \"row\" at a time - maximum of 4 per line.)\n \n \n 2 3  real row_order;\n \n");
  EXPECT_TRUE(writing && found && !reading && !term);
  EXPECT_EQ(ndim, 2);
  // Dimensions 1 and 2 are the kept ones, so ndim is 2 and the rest of dimno is 0.
  EXPECT_EQ(dimno, (std::array<i4, 7>{1, 2, 0, 0, 0, 0, 0}));
  c.sizes = {5, 1, 1, 1, 1, 1, 1};
  // labels is still set here, yet a single dimension of 5 gets no layout comment and no order word
  // before ";".
  EXPECT_EQ(written(c), " \n \n 5  real ;\n \n");
  c.sizes = {4, 3, 1, 1, 1, 1, 1};
  c.rqdtp = "i";
  c.order = "col";
  EXPECT_EQ(written(c),
            " \n ! (Entries are written one \"column\" at a time - maximum of 5 per line.)\n \n \n 4 3  integer col_order;\n \n");
  c.rqdtp = "r";
  // The "sso" order writes the word spreadsheet and puts the separator after every size, including
  // the last: "2,3,".
  c.order = "sso";
  c.sep = ",";
  c.sizes = {2, 3, 1, 1, 1, 1, 1};
  EXPECT_THAT(written(c), HasSubstr("\n 2,3, real spreadsheet;\n"));
}

TEST_F(ArrayHead, SizesOfOneDroppedOrKept) {
  Call c;
  c.sizes = {3, 1, 4, 1, 1, 1, 1};
  // showsz adds a comment naming only the sizes other than 1: 3x1x4 is shown as 3x4, and dimno
  // lists dimensions 1 and 3.
  c.showsz = true;
  EXPECT_EQ(written(c), " \n ! Showing this as an array of size 3x4\n"
                        " \n ! (Entries are written one \"row\" at a time - maximum of 5 per line.)\n \n \n 3 4  real row_order;\n \n");
  EXPECT_EQ(dimno, (std::array<i4, 7>{1, 3, 0, 0, 0, 0, 0}));
  // With keepin the 1 stays, so ndim becomes 3 and dimno numbers all seven dimensions in order.
  c.keepin = true;
  c.showsz = false;
  EXPECT_THAT(written(c), HasSubstr("\n 3 1 4  real row_order;\n"));
  EXPECT_EQ(ndim, 3);
  EXPECT_EQ(dimno, (std::array<i4, 7>{1, 2, 3, 4, 5, 6, 7}));
  c.keepin = false;
  c.sizes = {1, 1, 1, 1, 1, 1, 1};
  // When every size is 1, one dimension of 1 is still written. A size of 0 is written as it is.
  EXPECT_EQ(written(c), " \n \n 1  real ;\n \n");
  EXPECT_EQ(ndim, 1);
  c.sizes = {0, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(written(c), " \n \n 0  real ;\n \n");
}

TEST_F(ArrayHead, SpreadsheetFormsAndSolutions) {
  Call c;
  c.sizes = {2, 3, 4, 5, 1, 1, 1};
  c.order = "sso";
  c.sep = ",";
  // With four dimensions in spreadsheet order, the third and fourth sizes (4x5) give 20 matrices
  // of 2x3, described in their own comment.
  EXPECT_EQ(written(c), " \n ! (Entries are written one \"row\" at a time - to the maximum record length.)\n"
                        " \n ! (The next array is shown as 20 matrices - each of size 2x3.)\n"
                        " \n \n 2,3,4,5, real spreadsheet;\n \n");
  c.order = "sse";
  // The "sse" order writes only the matrices comment and no "how much data" line.
  EXPECT_EQ(written(c), " \n ! (The next array is shown as 20 matrices - each of size 2x3.)\n");
  c.order = "row";
  c.solns = true;
  c.sizes = {2, 3, 1, 1, 1, 1, 1};
  // solns adds a solutions comment whose wording follows the order: columns for "row", rows for
  // "col".
  EXPECT_THAT(written(c), HasSubstr(" ! Solutions in columns (max of 5/line) - each row is a different component\n"));
  c.order = "col";
  EXPECT_THAT(written(c), HasSubstr(" ! Solutions in rows, each column is a different component (max of 5/line),\n"));
}

TEST_F(ArrayHead, HeaderAndLongName) {
  Call c;
  c.sizes = {2, 3, 1, 1, 1, 1, 1};
  c.hdwant = true;
  c.header = "AB";
  c.lname = "Values of ABC";
  // The header is written quoted at four characters ("AB  "). The long name follows on the next
  // line, also quoted, before ";".
  EXPECT_THAT(written(c), ::testing::EndsWith(" \n 2 3  real row_order header \"AB  \" longname\n \"Values of ABC\" ;\n \n"));
  c.lname = "";
  c.sizes = {5, 1, 1, 1, 1, 1, 1};
  // An empty long name is written as a single quoted blank.
  EXPECT_THAT(written(c), ::testing::EndsWith(" \n 5  real  header \"AB  \" longname\n \" \" ;\n \n"));
}

TEST_F(ArrayHead, ReadingFindsAndChecksTheInformation) {
  Call c;
  c.acttp = "r";
  c.order = "???";
  c.sizes = {2, 3, 1, 1, 1, 1, 1};
  // The comment line before the head is passed over by the search.
  i4 u = old_file("r.txt", "! comment\n 2 3  real col_order;\n 1 2\n");
  head(u, c);
  EXPECT_TRUE(found && exact && reading);
  EXPECT_EQ(dftopt, "col");
  EXPECT_EQ(used, (std::array<i4, 7>{2, 3, 1, 1, 1, 1, 1}));
  std::string rest;
  EXPECT_EQ(rt::read_line(u, rest), 0);
  // After the head is read, the unit stands at the line after it.
  EXPECT_EQ(rest, " 1 2");  // the values begin on the next line
  rt::close(u);
  // Sizes that fit apart from those of 1, then sizes that do not fit.
  u = old_file("r.txt", "2 1 3 ;\n5 7 ;\n");
  // The file has 2 1 3 and 2x3 is expected. The sizes agree once the 1 is dropped, so found is set
  // but exact is not.
  head(u, c);
  EXPECT_TRUE(found);
  EXPECT_FALSE(exact);
  c.sizes = {7, 5, 1, 1, 1, 1, 1};
  // The second head on the same unit gives 5x7 against the expected 7x5. A mismatch is not an
  // error return: found is false, err stays blank, and only the screen message reports it.
  head(u, c);
  EXPECT_FALSE(found);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(out(), screen(" \n Expecting data of size 7x5 but found data of size 5x7 on the file.\n"));
  rt::close(u);
  // Unknown sizes come from the file.
  c.knowsz = false;
  u = old_file("r.txt", "4 1 6 real spreadsheet ;\n");
  head(u, c);
  EXPECT_TRUE(found);
  EXPECT_EQ(ndim, 3);
  EXPECT_EQ(used, (std::array<i4, 7>{4, 1, 6, 1, 1, 1, 1}));
  EXPECT_EQ(dftopt, "sso");
  rt::close(u);
  // A file with no head line leaves found false and says so on the screen.
  u = old_file("r.txt", "! nothing here\n");
  head(u, c);
  EXPECT_FALSE(found);
  EXPECT_EQ(out(), screen(" \n There is no \"how much data\" information on the file.\n"));
  rt::close(u);
}

TEST_F(ArrayHead, ReadingAtTheTerminalShowsTheSize) {
  Call c;
  c.acttp = "r";
  c.sizes = {1, 3, 1, 4, 1, 1, 1};
  // Unit 0 is the terminal. The expected size is shown there with the 1s dropped, so 1x3x1x4
  // becomes 3x4.
  head(0, c);
  EXPECT_TRUE(found && term);
  EXPECT_EQ(out(), screen(" \n Expecting input of an array of size 3x4\n"));
}

TEST_F(ArrayHead, InternalErrors) {
  struct Bad {
    std::string_view acttp, rqdtp, order;
    bool knowsz;
    std::string_view text;
  };
  // Each bad input gives its own E- text and the error-return line naming TXPHMD. Writing is
  // refused when knowsz is false, and "abc" is not an accepted order.
  for (const Bad& b : {Bad{"x", "r", "row", true, "E-Unexpected ACTTP"}, Bad{"w", "x", "row", true, "E-Unexpected RQDTP"},
                       Bad{"w", "r", "row", false, "E-Unexpected KNOWSZ"},
                       Bad{"w", "r", "abc", true, "E-Unexpected DFTOPT"}}) {
    Call c;
    c.acttp = b.acttp;
    c.rqdtp = b.rqdtp;
    c.order = b.order;
    c.knowsz = b.knowsz;
    c.sizes = {2, 1, 1, 1, 1, 1, 1};
    written(c);
    EXPECT_EQ(error(), b.text);
    EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: TXPHMD)"));
  }
}

}  // namespace
}  // namespace kel
