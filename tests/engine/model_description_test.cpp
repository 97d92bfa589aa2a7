// The model description from which the Auxiliary files are written: the
// statement numbering the model's blocks rely on, and its refusals.
#include "engine/auxiliary/model_description.h"

#include <tuple>

#include "auxiliary_support.h"
#include "engine/auxiliary/auxiliary_writer.h"
#include "engine/auxiliary/statement_records.h"
#include "header_array/header_search.h"
#include "platform/files.h"
#include "platform/status.h"
#include "engine_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

using ModelDescriptionTest = test::EngineTest;

// Writes the model's statement file to path and opens it on unit at its
// statement groups.
bool statement_groups(const ModelDescription& m, const std::string& path, i4 unit) {
  // The unit must be free. It is opened new, written, closed, then reopened old, so the reads go
  // through the file as it was written.
  test::open_new_unformatted(unit, path);
  // On a failed write the unit is left open and false is returned.
  if (write_statement_file(m, unit) != 0) return false;
  rt::close(unit);
  test::open_old_unformatted(unit, path);
  Text<4> work;
  Text<70> err;
  // POSFIL places the unit at the statement groups, as marked by BCBC; work is scratch space and
  // err is blank on success. The unit stays open for the caller's reads.
  POSFIL(unit, "BCBC", work, err);
  return err.blank();
}

TEST_F(ModelDescriptionTest, StatementNumbersOfTheModel) {
  ModelDescription m;
  std::string problem;
  // Reads the model description of the fixtures, which the numbers below are checked against.
  ASSERT_TRUE(read_model_description(test::model_description_path(), m, problem)) << problem;
  ASSERT_EQ(m.statements.size(), 149u);
  std::vector<int> formulas, writes, early;
  // Statement numbers count from 1, so position k is statement k + 1.
  for (std::size_t k = 0; k < m.statements.size(); ++k) {
    const std::string& kind = m.statements[k].kind;
    if (kind == "fm") formulas.push_back(static_cast<int>(k + 1));
    if (kind == "wr") writes.push_back(static_cast<int>(k + 1));
    if (kind == "st" || kind == "ss" || kind == "rd") early.push_back(static_cast<int>(k + 1));
  }
  // Formulas are 81, 82, 84, 85, 87 and 89 to 92, then every odd statement from 95 to 137, then
  // 138.
  std::vector<int> want{81, 82, 84, 85, 87, 89, 90, 91, 92};
  for (int s = 95; s <= 137; s += 2) want.push_back(s);
  want.push_back(138);
  EXPECT_EQ(formulas, want);
  EXPECT_EQ(writes.front(), 139);
  EXPECT_EQ(writes.size(), 11u);
  EXPECT_EQ(early.size(), 44u);
  // All set, subset and read statements come before the first formula.
  EXPECT_LT(early.back(), 81);

  // Entries of the formulas: the target, then the other coefficients they read.
  const StatementTable t = statement_table(m);
  // ncsr holds the count of entries of each statement, from index 0, so ncsr[80] is statement 81.
  // csri holds all the entries one after another, 111 in all.
  EXPECT_EQ(t.csri.size(), 111u);
  EXPECT_EQ(t.ncsr[80], 2);   // VFA from FACTUSE_P
  EXPECT_EQ(t.ncsr[86], 4);   // VDM
  EXPECT_EQ(t.ncsr[136], 1);  // TMS1_HAT set to 0
  EXPECT_EQ(t.ncsr[137], 3);
  EXPECT_EQ(m.coefficients.size(), 46u);
  EXPECT_EQ(m.coefficients[20].name, "VFA");
  EXPECT_EQ(m.coefficients[45].name, "TMS1_HAT");
}

TEST_F(ModelDescriptionTest, CoefficientsSubsetsAndFormulasAsTheModelFixesThem) {
  const ModelDescription m = test::the_model();
  // The sets of each coefficient's indices, first index first.
  const std::vector<i4> a{3, 1}, b{3, 6, 1}, c{2, 6, 1}, d{2, 1}, e{2, 1, 1}, f{8, 1};
  // One vector per coefficient, in coefficient order, 46 in all.
  const std::vector<std::vector<i4>> sets = {a, b, c, c, d, d, d, d, e, {9, 1}, b, c, c, d, d, d,
                                             d, e, e, e, {7, 6, 1}, f, d, f, f, f, b, b, d, d, d, d,
                                             d, d, d, d, c, c, c, c, e, e, e, e, d, e};
  ASSERT_EQ(m.coefficients.size(), sets.size());
  for (std::size_t k = 0; k < sets.size(); ++k) EXPECT_EQ(m.coefficients[k].sets, sets[k]) << k + 1;
  // The small set of each subset, and the big sets the formulas rely on (0: open).
  const std::vector<i4> small{2, 4, 3, 2, 7, 4, 6, 5, 9, 10, 11, 12}, big{6, 6, 7, 7, 8, 0, 8, 0, 2, 2, 1, 1};
  ASSERT_EQ(m.subsets.size(), 12u);
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(m.subsets[k].small, small[k]) << k + 1;
    if (big[k] > 0) {
      EXPECT_EQ(m.subsets[k].big, big[k]) << k + 1;
    }
  }
  // Each formula's entries: its statement number, the target, then the other
  // coefficients that its routine is passed.
  struct Formula {
    int statement;
    std::vector<i4> entries;
  };
  const std::vector<Formula> formulas = {
      {81, {21, 2}},      {82, {21, 3, 4}},   {84, {22, 1}},      {85, {22, 21}},     {87, {23, 13, 15, 17}},
      {89, {24, 11}},     {90, {24, 9, 10, 23}}, {91, {24, 9, 23}}, {92, {24, 22}},   {95, {25, 22, 24}},
      {97, {26, 25}},     {99, {27, 11, 21}}, {101, {28, 27}},    {103, {29, 6, 15}}, {105, {30, 29}},
      {107, {31, 5, 14}}, {109, {32, 31}},    {111, {33, 8, 17}}, {113, {34, 33}},    {115, {35, 7, 16}},
      {117, {36, 35}},    {119, {37, 4, 13}}, {121, {38, 37}},    {123, {39, 3, 12}}, {125, {40, 39}},
      {127, {41, 9, 19}}, {129, {42, 41}},    {131, {43, 18, 20}}, {133, {44, 43}},   {135, {45, 43}},
      {137, {46}},        {138, {46, 43, 45}}};
  const StatementTable t = statement_table(m);
  // Running sums of ncsr give where each statement's entries start in csri: counts {2, 3} give
  // starts {0, 2, 5}, and statement s has the entries from first[s] to first[s + 1].
  std::vector<std::size_t> first(t.ncsr.size() + 1, 0);  // where each statement's entries begin
  for (std::size_t s = 0; s < t.ncsr.size(); ++s) first[s + 1] = first[s] + static_cast<std::size_t>(t.ncsr[s]);
  for (const auto& fm : formulas) {
    const auto s = static_cast<std::size_t>(fm.statement - 1);
    // igtp holds each statement's kind, so a formula number that is out of line fails here before
    // its entries are compared.
    EXPECT_EQ(t.igtp[s], "fm") << fm.statement;
    const std::vector<i4> entries(t.csri.begin() + static_cast<std::ptrdiff_t>(first[s]),
                                  t.csri.begin() + static_cast<std::ptrdiff_t>(first[s + 1]));
    EXPECT_EQ(entries, fm.entries) << fm.statement;
  }
}

TEST_F(ModelDescriptionTest, Refusals) {
  struct Case {
    std::string text, problem;
  };
  // Each problem begins with ":n:", the line of the offending statement. The cases show that names
  // are compared without regard to case ('in' after 'IN', 'ab' after 'Ab'). Coefficient names have
  // at most 12 characters and headers at most 4, headers may not begin with XX, and an old file
  // takes only the text form.
  for (const auto& c : {Case{"file IN old\nread X IN HDR\n", ":2: unknown coefficient 'X'"},
                        Case{"set S 3 \"Label\" listed a b\n", ":1: listed set: MAXSIZE elements"},
                        Case{"frobnicate\n", ":1: unknown statement 'frobnicate'"},
                        Case{"file IN old\nset S 2 \"L\" read IN HEADS\n", ":2: 'HEADS' is empty or longer than 4"},
                        Case{"coefficient THIRTEENCHARS \"L\"\n", ":1: 'THIRTEENCHARS' is empty or longer than 12"},
                        Case{"set S 1 \"Label listed a\n", ":1: unclosed quote"},
                        Case{"file IN old\nfile in new\n", ":2: name 'in' used twice"},
                        Case{"file IN old\nread X IN XXCD\n", ":2: header 'XXCD' begins with XX"},
                        Case{"set S 2 \"L\" listed a 2b\n", ":1: element '2b' is not a name"},
                        Case{"set S 2 \"L\" listed Ab ab\n", ":1: element 'ab' listed twice"},
                        Case{"file IN old txt\n", ":1: file NAME old|new [text]"},
                        Case{"file IN old gams\n", ":1: file NAME old|new [text]"},
                        Case{"file O new\nset S 1 \"L\" listed a\nwrite elements S O\n",
                             ":3: a Header Array file needs a header"},
                        Case{"file O new gams\nwrite allsets O\n", ":2: all sets go to a Header Array file"},
                        Case{"file O new\nwrite elements T O HDR\n", ":2: unknown set 'T'"}}) {
    test::write_file(dir.file("m.model"), c.text);
    ModelDescription m;
    std::string problem;
    // Each case writes over m.model and is read into a fresh description.
    EXPECT_FALSE(read_model_description(dir.file("m.model"), m, problem));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

TEST_F(ModelDescriptionTest, AFileOfTextFormIsMarkedInTheTableOfFileForms) {
  test::write_file(dir.file("m.model"), "file IN old text\nfile OUT new\nfile TOUT new text\n");
  ModelDescription m;
  std::string problem;
  ASSERT_TRUE(read_model_description(dir.file("m.model"), m, problem)) << problem;
  std::vector<TableArray> arrays = table_arrays(m);
  // FLFM marks each file "t" for the text form and "h" otherwise, in the order the files are
  // declared; FLTP keeps old or new.
  EXPECT_EQ(test::array_at(arrays, "FLFM").texts, (std::vector<std::string>{"t", "h", "t"}));
  EXPECT_EQ(test::array_at(arrays, "FLTP").texts, (std::vector<std::string>{"old", "new", "new"}));
}


TEST_F(ModelDescriptionTest, WritesOfSetsToGamsAndHeaderArrayFiles) {
  test::write_file(dir.file("m.model"),
                   "file G new gams\nfile H new\nset A 1 \"L\" listed a\nset B 2 \"L\" listed b c\n"
                   "write elements B G\nwrite elements A H SETA \"Names of A\"\nwrite allsets H\n");
  ModelDescription m;
  std::string problem;
  ASSERT_TRUE(read_model_description(dir.file("m.model"), m, problem)) << problem;
  std::vector<TableArray> arrays = table_arrays(m);
  // A file of GAMS form is marked "g".
  EXPECT_EQ(test::array_at(arrays, "FLFM").texts, (std::vector<std::string>{"g", "h"}));
  // WRHD holds the header of each write, empty where a write has none.
  EXPECT_EQ(test::array_at(arrays, "WRHD").texts, (std::vector<std::string>{"", "SETA", ""}));
  // One entry per write: minus the set, or minus the number of sets.
  const StatementTable t = statement_table(m);
  // B is set 2 and A is set 1, hence -2 and -1; the allsets write counts the 2 sets, hence the
  // last -2.
  EXPECT_EQ(t.csri, (std::vector<i4>{-2, -1, -2}));
  // The write groups as the statement file holds them.
  ASSERT_TRUE(statement_groups(m, dir.file("m.ziz"), 20));
  // Each set's group is a kind record and a set record; these are read past to reach the write
  // groups.
  for (std::size_t k = 0; k < 2; ++k) {  // the sets' groups (files have none)
    KindRecord kind;
    SetRecord r;
    ASSERT_EQ(read_kind_record(20, kind), 0);
    ASSERT_EQ(read_set_record(20, r), 0);
  }
  struct Want {
    i4 csno;
    std::string_view cstp, form, name, header;
  };
  // A single set is written with CSTP "s" and its name; all sets take "S" and no name. A header is
  // kept only for the Header Array write that names one.
  for (const Want& w : {Want{-2, "s", "g", "B", ""}, Want{-1, "s", "h", "A", "SETA"}, Want{-2, "S", "h", "", ""}}) {
    KindRecord kind;
    DescriptionRecord d;
    Text<70> lname;
    ASSERT_EQ(read_kind_record(20, kind), 0);
    ASSERT_EQ(read_description_record(20, d), 0);
    // The long name record is read with the length given in the description record.
    ASSERT_EQ(read_long_name_record(20, d.lnlen, lname.chars()), 0);
    EXPECT_EQ(kind.kind.view(), "wr");
    EXPECT_EQ(d.CSNO, w.csno);
    EXPECT_EQ(d.CSTP.view(), w.cstp);
    EXPECT_EQ(d.form.view(), w.form);
    EXPECT_EQ(d.N, 0);
    EXPECT_EQ(trimmed(d.name.view()), w.name);
    EXPECT_EQ(trimmed(d.header.view()), w.header);
  }
}

TEST_F(ModelDescriptionTest, DisplaysOfWholeCoefficientsWithTheirLabels) {
  test::write_file(dir.file("m.model"),
                   "set A 2 \"L\" listed a b\ncoefficient V \"Values\" A A\ncoefficient W \"Other\" A\n"
                   "display W \"Label of W\"\ndisplay V \"Label of V\"\n");
  ModelDescription m;
  std::string problem;
  ASSERT_TRUE(read_model_description(dir.file("m.model"), m, problem)) << problem;
  // A display's entry is its coefficient's number: W is 2 and V is 1.
  EXPECT_EQ(statement_table(m).csri, (std::vector<i4>{2, 1}));
  const StatementFileHead h = statement_file_head(m);
  EXPECT_TRUE(h.bpnf.rec1[0]);
  EXPECT_FALSE(h.bpnf.rec1[7]);
  EXPECT_EQ(h.bpnf.rec2[8], 2);
  EXPECT_EQ(h.bpnf.rec3[1], 2);
  // Each group: the kind record and the description record, no long name.
  ASSERT_TRUE(statement_groups(m, dir.file("m.ziz"), 20));
  KindRecord kind;
  SetRecord set;
  ASSERT_EQ(read_kind_record(20, kind), 0);
  ASSERT_EQ(read_set_record(20, set), 0);
  // Statements count sets and coefficients too, so the displays are statements 4 and 5.
  for (const auto& [number, csno, text] : {std::tuple{4, 2, "Label of W"}, std::tuple{5, 1, "Label of V"}}) {
    DescriptionRecord d;
    ASSERT_EQ(read_kind_record(20, kind), 0);
    ASSERT_EQ(read_description_record(20, d), 0);
    EXPECT_EQ(kind.kind.view(), "ds");
    EXPECT_EQ(kind.number, number);
    EXPECT_EQ(d.CSNO, csno);
    EXPECT_EQ(d.ACTP.view(), "s");
    EXPECT_EQ(d.CSTP.view(), "r");
    EXPECT_EQ(trimmed(d.text.view()), text);
  }
  // The last display is the last group, so the next kind record read meets the end of the file.
  ASSERT_EQ(read_kind_record(20, kind), rt::kEndOfFile);
  // A display names a coefficient of the model; its label is at most 80 characters.
  for (const auto& [text, why] : {std::pair{"display X \"L\"\n", "unknown coefficient 'X'"},
                                  std::pair{"set A 1 \"L\" listed a\ncoefficient V \"L\" A\ndisplay V\n",
                                            "display COEFFICIENT TEXT"}}) {
    test::write_file(dir.file("m.model"), text);
    EXPECT_FALSE(read_model_description(dir.file("m.model"), m, problem));
    EXPECT_NE(problem.find(why), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace kel
