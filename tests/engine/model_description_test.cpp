// The model description from which the Auxiliary files are written: the
// statement numbering the model's blocks rely on, and its refusals.
#include "engine/auxiliary/model_description.h"

#include "auxiliary_support.h"
#include "engine/auxiliary/auxiliary_writer.h"
#include "engine_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

using ModelDescriptionTest = test::EngineTest;

TEST_F(ModelDescriptionTest, StatementNumbersOfTheModel) {
  ModelDescription m;
  std::string problem;
  ASSERT_TRUE(read_model_description(test::model_description_path(), m, problem)) << problem;
  ASSERT_EQ(m.statements.size(), 149u);
  std::vector<int> formulas, writes, early;
  for (std::size_t k = 0; k < m.statements.size(); ++k) {
    const std::string& kind = m.statements[k].kind;
    if (kind == "fm") formulas.push_back(static_cast<int>(k + 1));
    if (kind == "wr") writes.push_back(static_cast<int>(k + 1));
    if (kind == "st" || kind == "ss" || kind == "rd") early.push_back(static_cast<int>(k + 1));
  }
  std::vector<int> want{81, 82, 84, 85, 87, 89, 90, 91, 92};
  for (int s = 95; s <= 137; s += 2) want.push_back(s);
  want.push_back(138);
  EXPECT_EQ(formulas, want);
  EXPECT_EQ(writes.front(), 139);
  EXPECT_EQ(writes.size(), 11u);
  EXPECT_EQ(early.size(), 44u);
  EXPECT_LT(early.back(), 81);

  // Entries of the formulas: the target, then the other coefficients they read.
  const StatementTable t = statement_table(m);
  EXPECT_EQ(t.csri.size(), 111u);
  EXPECT_EQ(t.ncsr[80], 2);   // VFA from FACTUSE_P
  EXPECT_EQ(t.ncsr[86], 4);   // VDM
  EXPECT_EQ(t.ncsr[136], 1);  // TMS1_HAT set to 0
  EXPECT_EQ(t.ncsr[137], 3);
  EXPECT_EQ(m.coefficients.size(), 46u);
  EXPECT_EQ(m.coefficients[20].name, "VFA");
  EXPECT_EQ(m.coefficients[45].name, "TMS1_HAT");
}

TEST_F(ModelDescriptionTest, Refusals) {
  struct Case {
    std::string text, problem;
  };
  for (const auto& c : {Case{"file IN old\nread X IN HDR\n", ":2: unknown coefficient 'X'"},
                        Case{"set S 3 \"Label\" listed a b\n", ":1: listed set: MAXSIZE elements"},
                        Case{"frobnicate\n", ":1: unknown statement 'frobnicate'"},
                        Case{"file IN old\nset S 2 \"L\" read IN HEADS\n", ":2: 'HEADS' is empty or longer than 4"},
                        Case{"coefficient THIRTEENCHARS \"L\"\n", ":1: 'THIRTEENCHARS' is empty or longer than 12"},
                        Case{"set S 1 \"Label listed a\n", ":1: unclosed quote"},
                        Case{"file IN old\nfile in new\n", ":2: name 'in' used twice"},
                        Case{"file IN old\nread X IN XXCD\n", ":2: header 'XXCD' begins with XX"},
                        Case{"set S 2 \"L\" listed a 2b\n", ":1: element '2b' is not a name"},
                        Case{"set S 2 \"L\" listed Ab ab\n", ":1: element 'ab' listed twice"}}) {
    test::write_file(dir.file("m.model"), c.text);
    ModelDescription m;
    std::string problem;
    EXPECT_FALSE(read_model_description(dir.file("m.model"), m, problem));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace kel
