// Read and write statements on text data files and at the terminal: the
// coefficient heading, the array's lines, set mappings, the order a read
// finds, and the failures that end the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_fixture.h"
#include "platform/files.h"
#include "services/run_state.h"

namespace kel::test {
namespace {

using ::testing::HasSubstr;

// ABC(REG,COM) over REG (r1, r2) and COM (c1, c2, c3): coefficient 7.
class TextStatementTest : public FrameTest {
 protected:
  // The six values of coefficient 7 go in with REG varying fastest. For example, ABC(r1,c2) is the
  // third value, 0.0625.
  void SetUp() override {
    FrameTest::SetUp();
    r = model.add("REG", {"r1", "r2"});
    c = model.add("COM", {"c1", "c2", "c3"});
    test_store.push_back({false, {1.5f, -2.25f, 0.0625f, 1.0e9f, 250.0f, 625.0f}, {}});
    afn(3) = std::string_view(dir.file("out.txt"));
    // Logical file 3 names out.txt, which is created empty, so a statement that writes nothing
    // leaves it empty.
    write_file(dir.file("out.txt"), "");
    KLSEHA("on", err);  // the reports of arrays read and written
  }
  // A text write of ABC with the given order. lfno -1 sends it to the terminal.
  DescriptionRecord text_write(std::string_view order, i4 lfno = 3) {
    DescriptionRecord d = write_of(7, "ABC", {r, c}, lfno, "    ");
    d.form = "t";
    d.order = order;
    d.separator = " ";
    return d;
  }
  // The mapping M (coefficient 3) from domain to range written as numbers to logical file 3.
  void mapping_write(std::string_view name, i4 domain, i4 range) {
    MappingRecord m;
    m.letter = "i";
    m.name = name;
    m.domain = domain;
    m.range = range;
    // M is written over the domain alone. Its values are the range elements it maps to, written as
    // numbers.
    DescriptionRecord d = write_of(3, "M", {domain}, 3, "    ");
    d.form = "t";
    d.order = "row";
    group({"wm", 3}, d, "", nullptr, &m);
  }
  // A read of ABC from logical file 3, read 2, holding content.
  void text_read(std::string_view content) {
    // The read runs immediately, so each call is one whole run over a single read statement.
    write_file(dir.file("in.txt"), content);
    afn(3) = std::string_view(dir.file("in.txt"));
    DescriptionRecord d = read_of(7, "ABC", {r, c}, 3, "    ", 2);
    d.form = "t";
    d.order = "row";
    d.separator = " ";
    group({"rd", 1}, d);
    run();
  }
  std::string text_file() {
    // kWrun is closed first so that everything written reaches out.txt before it is read.
    rt::close(kWrun);
    return read_file(dir.file("out.txt"));
  }
  i4 r = 0, c = 0;
};

const std::string kHeading =
    " \n !\n ! Values of ABC(REG,COM) - an array of size 2x3\n !-----------------------\n !\n";

TEST_F(TextStatementTest, ARealCoefficientInRowOrder) {
  group({"wr", 3}, text_write("row"));
  run();
  ASSERT_EQ(error(), "");
  // In row order, each line is one REG element. r1's line holds the values 1, 3 and 5: 1.5, 0.0625
  // and 250.
  EXPECT_EQ(text_file(),
            kHeading +
                " \n ! (Entries are written one \"row\" at a time - maximum of 4 per line.)\n \n \n 2 3  real row_order;\n \n"
                " ! The matrix ABC(%1,%2) with %1 in REG and %2 in COM. +++++++++++++++++++++++\n"
                " \n"
                " !%2= c1             c2              c3\n"
                "   1.5000000      6.25000000E-02   250.00000     !%1=r1\n"
                "  -2.2500000      1.00000000E+09   625.00000     !%1=r2\n"
                " \n");
  EXPECT_TRUE(shown_all({"Writing 'ABC'", "(Written real array, size 2x3.)"}));
}

TEST_F(TextStatementTest, ARealCoefficientInColumnOrder) {
  group({"wr", 3}, text_write("col"));
  run();
  ASSERT_EQ(error(), "");
  // In column order, each line is one COM element, for example c2's 0.0625 and 1e9.
  EXPECT_THAT(text_file(), ::testing::EndsWith(" \n !%1= r1             r2\n"
                                               "   1.5000000      -2.2500000     !%2=c1\n"
                                               "  6.25000000E-02  1.00000000E+09 !%2=c2\n"
                                               "   250.00000       625.00000     !%2=c3\n \n"));
}

TEST_F(TextStatementTest, AtTheTerminalInTheTerminalsOrder) {
  // Run as the terminal would: SSSCRS is called directly with TXOOTM "row". The rows show even
  // though the statement asks for "col", and out.txt stays empty.
  group({"wr", 3}, text_write("col", -1));
  rt::close(kAxsun);
  open_header_file(kAxsun, "st.ziz", false);
  statements_open = false;
  SsscrsArgs a = args();
  a.TXOOTM = "row";
  SSSCRS(a, err);
  const std::string shown = term.take();
  ASSERT_EQ(error(), "") << shown;
  EXPECT_THAT(shown, HasSubstr("\n  ! Values of ABC(REG,COM) - an array of size 2x3\n"));
  EXPECT_THAT(shown, HasSubstr("\n !%2= c1             c2              c3\n"
                               "   1.5000000      6.25000000E-02   250.00000     !%1=r1\n"
                               "  -2.2500000      1.00000000E+09   625.00000     !%1=r2\n"));
  EXPECT_EQ(read_file(dir.file("out.txt")), "");
}

TEST_F(TextStatementTest, ASetMappingAndAnIntegerCoefficient) {
  mapping_write("MAP", com, reg);
  DescriptionRecord n = write_of(4, "N", {reg, reg}, 3, "    ");
  n.form = "t";
  n.order = "col";
  n.separator = " ";
  group({"wr", 4}, n);
  // run(2) covers the mapping write and the integer write, in the order they were grouped.
  run(2);
  ASSERT_EQ(error(), "");
  const std::string file = text_file();
  EXPECT_THAT(file, HasSubstr(" ! Values of M(COM) - an array of size 3\n !-----------------\n !\n"
                              " 3 integer longname\n \"Mapping MAP from COM(3) to REG(2)\" ;\n"
                              "2         ! food         maps to eu\n"
                              "1         ! agri         maps to usa\n"
                              "2         ! serv         maps to eu\n"));
  EXPECT_THAT(file, ::testing::EndsWith(" 2 2  integer col_order;\n \n"
                                        " ! The matrix N(%1,%2) with %1 in REG and %2 in REG. +++++++++++++++++++++++++\n"
                                        " \n !%1=        usa          eu\n"
                                        "               1           2  !%2=usa\n"
                                        "               3           4  !%2=eu\n"));
}

TEST_F(TextStatementTest, LongLinesOfATextFileAreNotWrapped) {
  mapping_write("MAPPINGNAME1", model.add_unnamed("DOMAINSET_12", 3), model.add_unnamed("TARGETSET_12", 2));
  run();
  ASSERT_EQ(error(), "");
  // Label lines longer than the usual width stay whole on a text file.
  EXPECT_THAT(text_file(),
              HasSubstr("\n1         ! Element number 2 of set DOMAINSET_12 maps to element number 1 of set TARGETSET_12\n"));
}

TEST_F(TextStatementTest, AReadTakesTheOrderFoundOnTheFile) {
  // The file declares col_order, so the six numbers go in as written. rdtxor's entry for read 2
  // becomes "c".
  text_read("! ABC\n 2 3  real col_order;\n 10 20\n 30 40\n 50 60\n");
  ASSERT_EQ(error(), "");
  EXPECT_EQ(test_store[6].values, (std::vector<float>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(std::string(rdtxor.get(2)), "c");
  EXPECT_TRUE(shown_all({"Reading 'ABC'", "(Read real array, size 2x3.)"}));
}

TEST_F(TextStatementTest, PartsThroughSubsetsAreGatheredForTheTextWriters) {
  // W(MAN), W over COM read at MAN = (agri, serv); N(EU,REG) of the integers N(REG,REG).
  PartRecord man_part;
  // MAN reached through subset 1. For N, EU through subset 2 on the first set, with the second set
  // REG taken whole.
  man_part.sets = {man};
  man_part.NSSMAP = {1};
  man_part.chain = {1};
  // A statement of a part through subsets, on the text file in row order.
  auto on_text = [](DescriptionRecord d) {
    d.form = "t";
    d.order = "row";
    d.separator = " ";
    d.ACTP = "S";
    return d;
  };
  group({"wr", 1}, on_text(write_of(2, "W", {com}, 3, "    ")), "", &man_part);
  PartRecord eu_part;
  eu_part.sets = {eu, reg};
  eu_part.NSSMAP = {1, 0};
  eu_part.chain = {2};
  group({"wr", 2}, on_text(write_of(4, "N", {reg, reg}, 3, "    ")), "", &eu_part);
  run(2);
  ASSERT_EQ(error(), "");
  // The part's own sizes and sets: W(MAN) as one column of 2 under labels
  // along MAN; N(EU,REG) as one row along REG, its dimension of size 1 dropped.
  EXPECT_EQ(text_file(),
            " \n !\n ! Values of W(MAN) - an array of size 2\n !-----------------\n !\n \n \n 2  real ;\n \n"
            " \n !    agri           serv\n   8.0000000       9.0000000\n \n"
            " \n !\n ! Values of N(EU,REG) - an array of size 1x2\n !--------------------\n !\n"
            " \n ! Showing this as an array of size 2\n \n \n 2  integer ;\n \n"
            " \n !           usa          eu\n               2           4\n");
  // Read back at the same parts: W(agri) and W(serv), N(eu,usa) and N(eu,eu).
  write_file(dir.file("in.txt"), " 2 real ;\n 80 90\n 2 integer ;\n 20 40\n");
  afn(3) = std::string_view(dir.file("in.txt"));
  // The statement file is reopened empty, so the second run sees only the two reads.
  rt::close(kAxsun);
  open_header_file(kAxsun, "st.ziz", true);
  statements_open = true;
  group({"rd", 1}, on_text(read_of(2, "W", {com}, 3, "    ", 1)), "", &man_part);
  group({"rd", 2}, on_text(read_of(4, "N", {reg, reg}, 3, "    ", 2)), "", &eu_part);
  run(2);
  ASSERT_EQ(error(), "");
  // Only the part's entries change. W(agri) and W(serv) become 80 and 90, and W(food) keeps 7.
  // N(eu,usa) and N(eu,eu), the 2nd and 4th entries with REG fastest, become 20 and 40.
  EXPECT_EQ(test_store[1].values, (std::vector<float>{7, 80, 90}));
  EXPECT_EQ(test_store[3].ivalues, (std::vector<i4>{1, 20, 3, 40}));
}

TEST_F(TextStatementTest, ATextReadThatFailsEndsTheRun) {
  // The x in the second line stops the read, and the error is reported through QGSCRS.
  text_read(" 2 3  real ;\n 1 2 3\n 4 5 x\n");
  EXPECT_EQ(error(), "E-Stop because of RWR7TX error");
  EXPECT_TRUE(shown_all({"Expecting one or more real numbers.", "(ERROR RETURN FROM ROUTINE: QGSCRS)"}));
  // The first value read, 1, does not reach the store.
  EXPECT_EQ(test_store[6].values[0], 1.5f) << "nothing is copied back";
}

}  // namespace
}  // namespace kel::test
