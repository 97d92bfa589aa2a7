// A SET statement that gives a set its names one by one gives it at most
// 1,000,000: the number is known before any name is made, and a larger set
// is a semantic error of the statement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/status.h"
#include "set_fixture.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kTooMany = " This set would have more than 1000000 elements.\n";

class SetElementBoundTest : public test::SetStatementTest {
 protected:
  void SetUp() override {
    SetStatementTest::SetUp();
    add_coefficient("NT");
    add_set("REG", "f", {"north", "south"});
  }
  // stem1, stem2, ... stemN.
  static std::vector<std::string> numbered(const std::string& stem, int n) {
    std::vector<std::string> v;
    for (int k = 1; k <= n; ++k) v.push_back(stem + std::to_string(k));
    return v;
  }
};

struct BoundCase {
  std::string statement;
  std::string at;  // the text the report points at
};

TEST_F(SetElementBoundTest, LargerSetsAreRefusedBeforeAnyNameIsMade) {
  // 1001 x 1000 pairs.
  add_set("A", "f", numbered("a", 1001));
  add_set("B", "f", numbered("b", 1000));
  // A set that claims more names than the bound: its names are not read.
  const i4 big = add_set("BIG", "f", {"x"});
  DXINC5.SZUB[static_cast<std::size_t>(big - 1)] = 1000001;
  const i4 sets = DXINC5.NUMST;
  const std::vector<BoundCase> cases = {
      {"s (c1 - c2000000000) ;", "-"},
      {"s (x, c0 - c1000000) ;", "-"},  // one more than the bound
      {"s (c1 - c99999999999) ;", "-"},
      {"(INTERTEMPORAL) t (p[0] - p[1000000]) ;", ") ;"},
      {"(INTERTEMPORAL) t (p[NT - 999999999] - p[NT + 999999999]) ;", ") ;"},
      {"(INTERTEMPORAL) t SIZE 1000001 (p[1] - p[1000001]) ;", ") ;"},
      {"p = A x B ;", "B ;"},
      {"e = BIG ;", ";"},
      {"i = BIG INTERSECT REG ;", "REG ;"},
  };
  for (const BoundCase& c : cases) {
    const i4 used = QGTPEI.NELUSE;
    const std::int64_t bytes = rt::unit_file_size(UNITS1.ELUN);
    parse(c.statement);
    EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, place(c.statement, c.at)))) << c.statement;
    EXPECT_EQ(info(), kTooMany) << c.statement;
    EXPECT_FALSE(err.is_error()) << c.statement;
    EXPECT_EQ(DXINC5.NUMST, sets) << c.statement;
    EXPECT_EQ(QGTPEI.NELUSE, used) << c.statement;
    // At most the one listed name went to the element store.
    EXPECT_LE(rt::unit_file_size(UNITS1.ELUN), bytes + 12) << c.statement;
  }
}

TEST_F(SetElementBoundTest, SetsWithinTheBoundAndSizesKnownWhenCarriedOut) {
  // As many as the bound, listed or named when the set is carried out; and
  // sizes that coefficients give only then are not bounded here.
  for (const std::string s : {"s1 (x, c2 - c1000000) ;", "(INTERTEMPORAL) t1 (p[1] - p[1000000]) ;",
                              "(INTERTEMPORAL) t2 MAXIMUM SIZE 999999999 (p[0] - p[NT]) ;", "u SIZE 999999999 ;"}) {
    const Values v = parse(s);
    EXPECT_EQ(out() + info(), "") << s;
    EXPECT_EQ(v.newset, DXINC5.NUMST) << s;
  }
  EXPECT_EQ(szub_of(2), 1000000);
  EXPECT_EQ(QGTPEI.NELUSE, 2 + 1000000);
  EXPECT_THAT(records(3, 3), ElementsAre("x", "c2", "c3"));
  EXPECT_THAT(records(2 + 1000000, 1), ElementsAre("c1000000"));
  EXPECT_EQ(szub_of(3), 1000000);
  EXPECT_EQ(szub_of(4), 999999999);
}

TEST_F(SetElementBoundTest, RoomForTheNamesOfARangeThatCannotBeHadIsReported) {
  enter_statement("s (a, c1 - c20) ;");
  rt::arm_fault(rt::FaultOp::Alloc, -1, 1, rt::kNoMemory);
  run_parser();
  rt::disarm_faults();
  EXPECT_EQ(trimmed(err.view()), "E-Insufficient memory");
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr("%% Unable to allocate sufficient memory."));
  EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QBSST)"));
  EXPECT_EQ(DXINC5.NUMST, 1);
}

// Earlier elements that a range repeats are reported in their order, each
// as the range names it, whether the elements are gone through (few beside
// the range) or the range's names are looked up (many).
TEST_F(SetElementBoundTest, RepeatsOfARangeAmongFewOrManyEarlierElements) {
  struct Repeats {
    std::string before, range;
    std::vector<std::string> names;  // reported, in this order
    bool repeated = false;           // a name repeated before the range
  };
  const std::vector<Repeats> cases = {
      {"c03, C2", "c01 - c04", {"c03", "c02"}},
      {"c002, c7", "c1 - c3", {"c2"}},
      {"D05, d4x, d", "d1 - d9", {"d5"}},
      {"c3", "c1 - c2", {}},
      {"c2, e1, c2", "c1 - c3", {"c2", "c2"}, true},
  };
  const std::string own = " This name has been used for an earlier element of this set.\n";
  for (const Repeats& c : cases) {
    std::string lines = c.repeated ? own : "";
    for (const std::string& name : c.names)
      lines += " '" + name + "' has been used for an earlier element of this set.\n";
    for (const std::string filler : {"y1 - y2", "y1 - y60"}) {
      const std::string s =
          "s" + std::to_string(DXINC5.NUMST) + " (" + c.before + ", " + filler + ", " + c.range + ") ;";
      parse(s);
      EXPECT_EQ(info(), lines) << s;
    }
  }
}

}  // namespace
}  // namespace kel
