// Intertemporal element ranges of a SET statement: a stem and a
// range whose ends are integers or integer coefficients plus integers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "set_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Fixture for intertemporal ranges. NT and T are plain coefficients whose numbers are kept in nt
// and t0, so the cases can expect them as range-end coefficients. REAL, BYREG and NOTPAR each trip
// one fault in FaultsOfTheRange: not an integer, has arguments, not a parameter. p_X is a
// variable, so a variable name inside brackets can be tested.
class SetIntertemporalTest : public test::SetStatementTest {
 protected:
  void SetUp() override {
    SetStatementTest::SetUp();
    nt = add_coefficient("NT");
    t0 = add_coefficient("T");
    add_coefficient("REAL", "r");
    add_coefficient("BYREG", "i", 1);
    add_coefficient("NOTPAR", "i", 0, false);
    add_variable("p_X");
  }
  // Coefficient numbers handed back by add_coefficient. They are compared with the iscn/iecn
  // values the parser records.
  i4 nt = 0, t0 = 0;
};

// Expected parse of one range. The start is held as coefficient iscn plus integer isin, and the
// end as iecn plus iein, with coefficient 0 for a plain number. szst is the size status and szub
// the size bound.
struct RangeValues {
  std::string statement;
  i4 iscn, isin, iecn, iein;
  std::string szst;
  i4 szub;
};

// Sizes follow last - first + 1 when both ends use the same coefficient: p[-2]-p[3] gives 3 - (-2)
// + 1 = 6, with status "f". Ends on different coefficients, as p[0]-p[NT], can't be counted, so
// the size is "i" and MAXIMUM SIZE supplies the bound of 20. yr and YR match as one stem, and the
// first spelling is kept.
TEST_F(SetIntertemporalTest, RangesAndTheirSizes) {
  const std::vector<RangeValues> cases = {
      {"(p[0] - p[10])", 0, 0, 0, 10, "f", 11},
      {"MAXIMUM SIZE 20 (p[0] - p[NT])", 0, 0, nt, 0, "i", 20},
      {"(p[T - 1])", t0, -1, t0, -1, "f", 1},
      {"(p[-2] - p[3])", 0, -2, 0, 3, "f", 6},
      {"(p[T] - p[T + 4])", t0, 0, t0, 4, "f", 5},
      {"SIZE 4 (yr[nt - 2] - YR[nt + 1])", nt, -2, nt, 1, "f", 4},
      {"(p[3])", 0, 3, 0, 3, "f", 1},
      // A range that ends before it starts is empty, as the set executor makes it.
      {"(p[3] - p[1])", 0, 3, 0, 1, "f", 0},
  };
  for (const RangeValues& c : cases) {
    // Each accepted set raises NUMST, so adding it to the name gives every case a fresh set name
    // and avoids a duplicate-set fault.
    const Values v = parse("(INTERTEMPORAL) t" + std::to_string(DXINC5.NUMST) + " " + c.statement + " ;");
    EXPECT_EQ(out() + info(), "") << c.statement;
    ASSERT_TRUE(QBSDL.STMTOK) << c.statement;
    // newset is 1-based. It is used as-is by status_of, type_of and szub_of, and with minus one to
    // index ELAD.
    const auto s = static_cast<std::size_t>(v.newset);
    EXPECT_EQ(status_of(s), "i") << c.statement;
    EXPECT_EQ(type_of(s), "i") << c.statement;
    EXPECT_EQ(trimmed(v.stem.view()), c.statement.find("yr") != std::string::npos ? "yr" : "p") << c.statement;
    EXPECT_EQ(v.iscn, c.iscn) << c.statement;
    EXPECT_EQ(v.isin, c.isin) << c.statement;
    EXPECT_EQ(v.iecn, c.iecn) << c.statement;
    EXPECT_EQ(v.iein, c.iein) << c.statement;
    EXPECT_EQ(v.szst.view(), c.szst) << c.statement;
    EXPECT_EQ(szub_of(s), c.szub) << c.statement;
    // Names are made when the set is carried out: no element space here.
    EXPECT_EQ(DXINC5.ELAD[s - 1], 0) << c.statement;
  }
  // Across all eight ranges, no element space is taken while the preliminary pass is wanted.
  EXPECT_EQ(QGTPEI.NELUSE, 0);
  // Without a preliminary pass the names need their space at once.
  QGPREI.wanted = false;
  // Here the four names p1..p4 are placed at once. The set's ELAD starts at 1, and NELUSE grows by
  // the range size 4 - 1 + 1 = 4.
  const Values v = parse("(INTERTEMPORAL) tx (p[1] - p[4]) ;");
  EXPECT_EQ(DXINC5.ELAD[static_cast<std::size_t>(v.newset - 1)], 1);
  EXPECT_EQ(QGTPEI.NELUSE, 4);
}

struct FaultCase {
  std::string statement;
  std::string kind;
  std::string at;
  std::string lines;
};

// Each fault must refuse the statement, so no set is recorded. The same name t can be reused in
// every case.
TEST_F(SetIntertemporalTest, FaultsOfTheRange) {
  const std::vector<FaultCase> cases = {
      {"SIZE 5 (p[0] - p[10])", "Semantic", ")", " Number of elements 11 does not agree with set size 5 specified.\n"},
      {"SIZE 5 (p[0] - p[NT])", "Semantic", ")",
       " Set size fixed but not a fixed number of elements.\n  [ Use 'MAXIMUM SIZE', not 'SIZE'. ]\n"},
      {"MAXIMUM SIZE 20 (p[0] - p[10])", "Semantic", ")",
       " The fixed number 11 of elements does not agree with the\n  MAXIMUM SIZE 20 specified. "
       "[ Use just 'SIZE', not 'MAXIMUM SIZE'. ]\n"},
      {"(p[0] - q[10])", "Semantic", "q[", " Intertemporal elements stems are different.\n"},
      {"(periods[0])", "Syntax", "periods[0]",
       " Intertemporal element stem names are restricted to 6 characters.\n"},
      {"(p[REAL] - p[3])", "Semantic", "REAL", " This is not an integer coefficient.\n"},
      {"(p[BYREG] - p[3])", "Semantic", "BYREG", " Set size coefficients must have no arguments.\n"},
      {"(p[NOTPAR] - p[3])", "Semantic", "NOTPAR", " Set size coefficients must be parameters.\n"},
      {"(p[0] - p[p_x])", "Semantic", "p_x", " Variables are not expected here.\n"},
      {"(p[0] - p[NONE])", "Semantic", "NONE", " Unknown coefficient.\n"},
      {"(p[NT + 1234567890])", "Syntax", "1234567890",
       " Intertemporal element numbers are restricted to 9 characters.\n"},
  };
  for (const FaultCase& c : cases) {
    const std::string s = "(INTERTEMPORAL) t " + c.statement + " ;";
    parse(s);
    ASSERT_EQ(DXINC5.NUMST, 0) << s;
    // A bare ")" would also match the parenthesis after INTERTEMPORAL. The text ") ;" pins the
    // report to the range's own closing parenthesis.
    EXPECT_THAT(out(), HasSubstr(report(c.kind, 1, place(s, c.at == ")" ? ") ;" : c.at)))) << s;
    EXPECT_EQ(words(info()), words(c.lines)) << s;
    EXPECT_EQ(DXINC5.NUMST, 0) << s;
  }
}

// Size-only forms give an intertemporal set no way to name its elements, so the parse reaches ";"
// and refuses it there.
TEST_F(SetIntertemporalTest, IntertemporalSetsNeedTheirElementsGiven) {
  // The set executor makes the names of an intertemporal set only from a
  // list or from a stem and a range: the other forms are refused at the ";".
  const std::string message =
      " Intertemporal sets in \"extra\" statements need listed elements\n"
      "  or an intertemporal element specification.\n";
  for (const std::string s : {"(intertemporal) t size 5 ;", "(INTERTEMPORAL) t SIZE NT ;",
                              "(INTERTEMPORAL) t MAXIMUM SIZE 9 SIZE NT ;"}) {
    // Each refused form must add exactly one semantic error, counted from the total before its
    // parse.
    const i4 semantic = QBSDI.NSEMER;
    parse(s);
    EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, place(s, ";")))) << s;
    EXPECT_EQ(info(), message) << s;
    EXPECT_EQ(QBSDI.NSEMER, semantic + 1);
    EXPECT_EQ(DXINC5.NUMST, 0) << s;
  }
  parse("(intertemporal) t size 5 ;");
  // The same refusal is checked again with the report column given as a number.
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 31)));
  EXPECT_EQ(info(), message);
  // Listed elements are still accepted.
  const Values v = parse("(INTERTEMPORAL) t (a, b) ;");
  EXPECT_EQ(out() + info(), "");
  EXPECT_EQ(v.newset, 1);
  EXPECT_EQ(status_of(1), "f");
  EXPECT_EQ(type_of(1), "i");
  EXPECT_EQ(QGTPEI.NELUSE, 2);
}

}  // namespace
}  // namespace kel
