// Files of GAMS form: SET statements, PARAMETER and SCALAR statements with
// their entry lines, the SET statements written first, and the refusals.
#include "engine/output/gams_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/files.h"
#include "run/terminal_text.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "statement_fixture.h"
#include "support/test_support.h"

namespace kel::test {
namespace {

using test::kNotice;

// Fixture shared by every test here: a model with REG of 2 elements and COM of 3, and a new file
// out.gms opened on unit, so each test starts from an empty file.
class GamsOutputTest : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    reg = model.add("REG", {"AUS", "USA"});
    com = model.add("COM", {"AGR", "MAN", "SER"});
    KLUNIT("new", unit, err);
    rt::OpenOptions o;
    o.status = rt::OpenStatus::New;
    // ASSERT stops the test at once if the open fails, so no write is attempted on a unit that is
    // not open.
    ASSERT_EQ(rt::open(unit, "out.gms", o), 0);
  }
  // What the file holds once closed.
  std::string content() {
    // The unit is closed before reading so all written lines are in the file; after content() no
    // test writes to unit again.
    rt::close(unit);
    return read_file(dir.file("out.gms"));
  }
  // A real coefficient over the sets, its values first index fastest.
  QgwrigArgs coefficient(std::string_view name, std::vector<i4> sets, const std::vector<float>& values) {
    // Index slots past N keep dimension 1, so a scalar (no sets) has every dimension 1. For {reg,
    // com} the dimensions are {2, 3, 1, 1, 1, 1, 1} and values must hold 6 numbers.
    QgwrigArgs a;
    a.unit = unit;
    a.DATTP = "r";
    a.N = static_cast<i4>(sets.size());
    a.dims = {1, 1, 1, 1, 1, 1, 1};
    for (std::size_t k = 0; k < sets.size(); ++k) {
      a.sets[k] = sets[k];
      // Sets are numbered from 1, hence sets[k] - 1 into SSZ; a set of no elements still gets
      // dimension 1, which the NOENTRY case relies on.
      a.dims[k] = std::max(1, model.ssz[static_cast<std::size_t>(sets[k] - 1)]);
    }
    a.RVAL = values;
    // Both the real and the integer values are always passed; DATTP ("r" here, "i" in the integer
    // test) decides which one is written.
    a.IVAL = ivalues;
    a.name = name;
    a.MMNST = ModelSets::kRoom;
    a.STNM = model.stnm;
    a.SSZ = model.ssz;
    a.STELST = model.stelst;
    a.ELAD = model.elad;
    a.MMEL = model.mmel();
    a.STEL = model.stel;
    // MMNST2 of 1 is what makes sets_first refused with "E-MMNST2 problem"; tests that write SET
    // statements first set it to ModelSets::kRoom.
    a.MMNST2 = 1;
    a.SETDN = setdn;
    a.label = " ";
    return a;
  }
  // Writes the SET statement of one set straight through QGWSEG, the routine that QGWRIG's
  // sets-first path also reaches.
  void set_statement(i4 set) {
    QGWSEG(unit, set, ModelSets::kRoom, model.stnm, model.ssz, model.stelst, model.elad, model.mmel(), model.stel,
           err);
  }

  ModelSets model;
  i4 unit = 0, reg = 0, com = 0;
  // Default integer values for real coefficients; AnIntegerCoefficientIsWrittenAsAReal replaces
  // them before calling coefficient().
  std::vector<i4> ivalues{0};
  // One single-character flag per set, kRoom of them; SetStatementsFirstOncePerSet shows "n"
  // turning into "w" once a set's SET statement is written.
  CharArray setdn{1, ModelSets::kRoom};
};

TEST_F(GamsOutputTest, SetStatements) {
  const i4 none = model.add("EMPTY", {});
  set_statement(reg);
  set_statement(none);
  EXPECT_EQ(error(), "");
  // Each statement is preceded by a " \n" line, and its elements sit between two blank lines; for
  // an empty set only the blank lines are left between "/" and "/;".
  EXPECT_EQ(content(),
            " \nSET REG /\n \nAUS\nUSA\n \n/;\n"
            " \nSET EMPTY /\n \n \n/;\n");
}

TEST_F(GamsOutputTest, StatementLines) {
  const i4 longset = model.add("TWELVE_CHARS", {"X"});
  const std::vector<float> v(6, 1.0f);
  struct Case {
    std::string_view name;
    std::vector<i4> sets;
    std::string_view line;
  };
  // A scalar has no parentheses. A coefficient name is cut to its first 10 characters
  // (ABCDEFGHIJKL becomes ABCDEFGHIJ), while the 12-character set name is written in full.
  const Case cases[] = {{"LEVEL", {reg, com}, "PARAMETER LEVEL( REG, COM)  /"},
                        {"TOTAL", {}, "SCALAR TOTAL  /"},
                        {"ABCDEFGHIJKL", {longset}, "PARAMETER ABCDEFGHIJ( TWELVE_CHARS)  /"}};
  for (const Case& c : cases) QGWRIG(coefficient(c.name, c.sets, v), err);
  EXPECT_EQ(error(), "");
  const std::string text = content();
  // Each statement line is searched for with the blank lines around it, so both its text and its
  // framing are checked.
  for (const Case& c : cases) EXPECT_NE(text.find(" \n" + std::string(c.line) + "\n \n"), std::string::npos) << c.line;
}

TEST_F(GamsOutputTest, EntriesFirstIndexFastestWithoutZeros) {
  KLSEHA("on", err);
  // REG x COM: AUS.AGR 1.5, USA.AGR 0, AUS.MAN -1.5, USA.MAN 0.1, AUS.SER 0, USA.SER 0.
  const std::vector<float> v{1.5f, 0.0f, -1.5f, 0.1f, 0.0f, 0.0f};
  QgwrigArgs a = coefficient("LEVEL", {reg, com}, v);
  a.report = true;
  QGWRIG(a, err);
  EXPECT_EQ(error(), "");
  // The value 0.1f is printed as 0.100000001 because a float cannot hold 0.1 exactly and the
  // format keeps 12 mantissa digits.
  EXPECT_EQ(content(),
            " \nPARAMETER LEVEL( REG, COM)  /\n \n"
            "\"AUS\".\"AGR\"    0.150000000000E+01\n"
            "\"AUS\".\"MAN\"   -0.150000000000E+01\n"
            "\"USA\".\"MAN\"    0.100000001000E+00\n"
            " \n/;\n");
  // With report set, a line giving the type and the dimensions (2x3) is shown on the terminal.
  EXPECT_TRUE(shown("(Written real array, size 2x3.)"));
}

TEST_F(GamsOutputTest, AllZerosShowTheLastEntryAndAScalarIsAlwaysWritten) {
  const i4 none = model.add("EMPTY", {});
  const std::vector<float> zeros(6, 0.0f);
  QGWRIG(coefficient("NONE", {reg, com}, zeros), err);
  QGWRIG(coefficient("TOTAL", {}, zeros), err);
  QGWRIG(coefficient("NOENTRY", {none}, zeros), err);  // a set of no elements: no entry at all
  EXPECT_EQ(error(), "");
  // When every value is zero, only the last entry (USA.SER) is written, so the statement is not
  // empty. A scalar is written even when it is zero. A set of no elements gives no entry line at
  // all.
  EXPECT_EQ(content(),
            " \nPARAMETER NONE( REG, COM)  /\n \n\"USA\".\"SER\"    0.000000000000E+00\n \n/;\n"
            " \nSCALAR TOTAL  /\n \n   0.000000000000E+00\n \n/;\n"
            " \nPARAMETER NOENTRY( EMPTY)  /\n \n \n/;\n");
}

TEST_F(GamsOutputTest, AnIntegerCoefficientIsWrittenAsAReal) {
  // The integer values are {3, 0}; RVAL is left empty. The output shows 3 written in real form,
  // and USA's zero is skipped.
  ivalues = {3, 0};
  QgwrigArgs a = coefficient("COUNT", {reg}, {});
  a.DATTP = "i";
  QGWRIG(a, err);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(content(), " \nPARAMETER COUNT( REG)  /\n \n\"AUS\"    0.300000000000E+01\n \n/;\n");
}

TEST_F(GamsOutputTest, SetStatementsFirstOncePerSet) {
  // setdn is indexed from 1; every set is marked "n", which lets QGWRIG write SET statements.
  for (std::size_t k = 1; k <= setdn.count(); ++k) setdn(k) = "n";
  const std::vector<float> v{1, 2, 3, 4};
  QgwrigArgs a = coefficient("FLOW", {reg, reg}, v);
  a.sets_first = true;
  // sets_first is accepted only with MMNST2 equal to the room of sets; with 1 it is refused (see
  // RefusalsWriteNothing).
  a.MMNST2 = ModelSets::kRoom;
  QGWRIG(a, err);
  a.name = "SHARE";
  // The same arguments with N of 1 make SHARE a one-index coefficient over REG, whose flag is "w"
  // by now.
  a.N = 1;
  QGWRIG(a, err);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(setdn(static_cast<std::size_t>(reg)).view(), "w");
  EXPECT_EQ(setdn(static_cast<std::size_t>(com)).view(), "n");
  const std::string text = content();
  // The first statement begins at offset 2, right after the leading " \n". Searching again from 4
  // finds no second SET REG, so REG's statement is written once although FLOW uses REG twice and
  // SHARE uses it again.
  EXPECT_EQ(text.find("SET REG /"), 2u);
  EXPECT_EQ(text.find("SET REG /", 4), std::string::npos);
  EXPECT_LT(text.find("SET REG /"), text.find("PARAMETER FLOW( REG, REG)"));
  EXPECT_NE(text.find("PARAMETER SHARE( REG)"), std::string::npos);
}

// Every refusal comes before anything is written: an internal error with its
// notice; a set whose SET statement would come first is refused by QGWSEG.
TEST_F(GamsOutputTest, RefusalsWriteNothing) {
  // A set of size 2 whose elements are not specified.
  const i4 unknown = model.add_unnamed("UNK", 2);
  const i4 far = model.add("FAR", {"F1", "F2"});
  // FAR's element names are taken to start at the last slot of STEL, so its second name would lie
  // beyond the store.
  model.elad[static_cast<std::size_t>(far - 1)] = model.mmel();  // its second name beyond STEL
  const std::vector<float> v(6, 1.0f);
  struct Case {
    std::string_view what;
    std::function<void(QgwrigArgs&)> change;
    std::string_view text;
  };
  // Each case changes one argument of an otherwise valid LEVEL(REG, COM) call and gives the error
  // text expected.
  const Case cases[] = {
      {"type", [](QgwrigArgs& a) { a.DATTP = "x"; }, "E-Unexpected DATTP"},
      {"MMNST2", [](QgwrigArgs& a) { a.sets_first = true; }, "E-MMNST2 problem"},
      {"SETDN", [&](QgwrigArgs& a) { a.sets_first = true; a.MMNST2 = a.MMNST; setdn(static_cast<std::size_t>(com)) = "x"; },
       "E-SETDN problem"},
      {"set 0", [](QgwrigArgs& a) { a.sets[1] = 0; }, "E-SETNO problem"},
      {"set above MMNST", [](QgwrigArgs& a) { a.sets[1] = ModelSets::kRoom + 1; }, "E-SETNO problem"},
      {"unknown elements", [&](QgwrigArgs& a) { a.sets[1] = unknown; },
       "E-The elements of one of the sets have not been specified"},
      {"unknown elements written first",
       [&](QgwrigArgs& a) {
         a.sets_first = true;
         a.MMNST2 = a.MMNST;
         a.sets[1] = unknown;
         setdn(static_cast<std::size_t>(unknown)) = "n";
       },
       "E-Unexpected STELST u"},
      {"names beyond STEL", [&](QgwrigArgs& a) { a.sets[0] = far; }, "E-Unexpected ELAD"},
      {"dimension below the set", [](QgwrigArgs& a) { a.dims[1] = 2; }, "E-Unexpected SSZ"},
      {"values too few", [&](QgwrigArgs& a) { a.RVAL = std::span<const float>(v).first(5); }, "E-Unexpected SSZ"},
  };
  for (const Case& c : cases) {
    // The flags are reset for every case, because the SETDN case sets COM's flag to "x" and
    // sets-first cases may change REG's.
    setdn(static_cast<std::size_t>(reg)) = "n";
    setdn(static_cast<std::size_t>(com)) = "n";
    QgwrigArgs a = coefficient("LEVEL", {reg, com}, v);
    c.change(a);
    // err is cleared before each call, so error() shows only the error of this case.
    err = " ";
    QGWRIG(a, err);
    EXPECT_EQ(error(), c.text) << c.what;
    // take() empties the terminal text, so each case checks only its own messages.
    const std::string text = term.take();
    EXPECT_TRUE(in_order(text, {kNotice, "(ERROR RETURN FROM ROUTINE: QGWRIG)"})) << c.what;
    // Only the case that goes through the sets-first path to an unspecified set fails inside
    // QGWSEG, so only that case shows QGWSEG's return line.
    EXPECT_EQ(text.find("(ERROR RETURN FROM ROUTINE: QGWSEG)") != std::string::npos,
              c.text == "E-Unexpected STELST u")
        << c.what;
  }
  struct SetCase {
    i4 set;
    std::string_view text;
  };
  // The same set refusals met directly through QGWSEG, each with its notice followed by QGWSEG's
  // return line.
  for (const SetCase& c : {SetCase{unknown, "E-Unexpected STELST u"}, SetCase{0, "E-SETNO problem"},
                           SetCase{ModelSets::kRoom + 1, "E-SETNO problem"},
                           SetCase{far, "E-Unexpected ELAD"}}) {
    err = " ";
    set_statement(c.set);
    EXPECT_EQ(error(), c.text);
    EXPECT_TRUE(in_order(term.take(), {kNotice, "(ERROR RETURN FROM ROUTINE: QGWSEG)"})) << c.text;
  }
  // No refusal above wrote anything, so the file stays empty.
  EXPECT_EQ(content(), "");
}

TEST_F(GamsOutputTest, AFailedInternalWrite) {
  const std::vector<float> v(6, 1.0f);
  // A failing internal write is armed with IOSTAT 5004; the file still receives the statement head
  // and the first entry before the failure.
  rt::arm_fault(rt::FaultOp::InternalWrite, -1, 2, 5004);
  QGWRIG(coefficient("LEVEL", {reg, com}, v), err);
  EXPECT_EQ(error(), "E-INTERNAL WRITE ERROR");
  const std::string shown_text = term.take();
  // Terminal lines begin with a blank column.
  EXPECT_NE(shown_text.find("   ** ERROR during internal write.\n      (IOSTAT value is 5004.)"), std::string::npos)
      << shown_text;
  EXPECT_NE(shown_text.find("(ERROR RETURN FROM ROUTINE: QGWRIG)"), std::string::npos);
  // Unlike the refusals, this error shows no notice, only the write error and the return line.
  EXPECT_EQ(shown_text.find(kNotice), std::string::npos) << shown_text;
  // What was written before the failure stays in the file, without the blank line and "/;" that
  // would end the statement.
  EXPECT_EQ(content(), " \nPARAMETER LEVEL( REG, COM)  /\n \n\"AUS\".\"AGR\"    0.100000000000E+01\n");
}

}  // namespace
}  // namespace kel::test
