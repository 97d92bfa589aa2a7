// Sets defined from earlier sets: difference, union, disjoint union,
// intersection, product and equality, with the subset relations they imply.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "set_fixture.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Five sets are added in SetUp, so the first set a statement defines is number 6. B is entered as
// a subset of A, E shares no element with A, D has unknown elements, and T (made with the extra
// "i") is the set the operand checks treat as intertemporal.
class SetExpressionsTest : public test::SetStatementTest {
 protected:
  void SetUp() override {
    SetStatementTest::SetUp();
    A = add_set("A", "f", {"a", "b", "c"});
    B = add_set("B", "f", {"b"});
    add_subset(B, A);
    D = add_set("D", "u");
    // D's elements are unknown, so its upper bound of 4 is written straight into SZUB, which is
    // indexed by set number minus one.
    DXINC5.SZUB[static_cast<std::size_t>(D - 1)] = 4;
    E = add_set("E", "f", {"x"});
    T = add_set("T", "f", {"t1", "t2"}, "i");
  }
  // Subset entry i: {smaller set, bigger set}.
  std::pair<i4, i4> subset(i4 i) {
    // SSLTSN and SSBGSN are zero-based arrays while subset entries are numbered from 1, so entry 2
    // is read at index 1.
    const auto k = static_cast<std::size_t>(i - 1);
    return {DXINC5.SSLTSN[k], DXINC5.SSBGSN[k]};
  }
  // Kind of entry i as IGTP holds it: "st" for a statement, entered by enter_statement, or "ss"
  // for an implied subset.
  std::string kind_of_statement(i4 i) { return std::string(DXINC5.IGTP.ref().get(static_cast<std::size_t>(i))); }
  i4 A = 0, B = 0, D = 0, E = 0, T = 0;
};

// A - B keeps A's elements that are not in B, in A's order: {a, b, c} minus {b} gives {a, c} and
// size 2. A and B are recorded as the first and second operands.
TEST_F(SetExpressionsTest, DifferenceOfSetsWithListedNames) {
  const Values v = parse("s = A - B ;");
  EXPECT_EQ(out() + info(), "");
  ASSERT_EQ(v.newset, 6);
  EXPECT_THAT(names(6), ElementsAre("a", "c"));
  EXPECT_EQ(szub_of(6), 2);
  EXPECT_EQ(status_of(6), "f");
  EXPECT_EQ(type_of(6), "n");
  EXPECT_EQ(v.szst.view(), "C");
  EXPECT_EQ(v.construction.view(), "c");
  EXPECT_EQ(v.iscn, -100);
  EXPECT_EQ(v.iecn, -100);
  EXPECT_EQ(v.isin, A);
  EXPECT_EQ(v.iein, B);
  // One implied subset: the new set in A, after the statement's own entry.
  ASSERT_EQ(DXINC5.NUMSS, 2);
  // Entry 1 is B in A from SetUp, so the implied subset becomes entry 2 and lastss points to it.
  EXPECT_EQ(subset(2), std::make_pair(6, A));
  EXPECT_EQ(v.lastss, 2);
  EXPECT_EQ(v.sskind.view(), "e");
  EXPECT_EQ(v.ssfile, 0);
  EXPECT_EQ(v.ssheader.view(), "    ");
  EXPECT_EQ(DXINC5.NUMIG, 2);
  EXPECT_EQ(kind_of_statement(1), "st");
  EXPECT_EQ(kind_of_statement(2), "ss");
}

TEST_F(SetExpressionsTest, UnionIntersectionProductAndEquality) {
  // The union lists b once, and each operand is entered as a subset of the new set, as entries 2
  // and 3.
  Values v = parse("u = A UNION B ;");
  EXPECT_EQ(out() + info(), "");
  EXPECT_THAT(names(v.newset), ElementsAre("a", "b", "c"));
  EXPECT_EQ(v.szst.view(), "U");
  EXPECT_EQ(v.iscn, -110);
  EXPECT_EQ(v.construction.view(), "u");
  ASSERT_EQ(DXINC5.NUMSS, 3);
  EXPECT_EQ(subset(2), std::make_pair(A, v.newset));
  EXPECT_EQ(subset(3), std::make_pair(B, v.newset));

  // Operand names match whatever their case. A intersect B is {b}, and the new set is entered as a
  // subset of each operand, as entries 4 and 5.
  v = parse("i = a intersect b ;");
  EXPECT_EQ(out() + info(), "");
  EXPECT_THAT(names(v.newset), ElementsAre("b"));
  EXPECT_EQ(v.szst.view(), "I");
  EXPECT_EQ(v.iscn, -120);
  ASSERT_EQ(DXINC5.NUMSS, 5);
  EXPECT_EQ(subset(4), std::make_pair(v.newset, A));
  EXPECT_EQ(subset(5), std::make_pair(v.newset, B));

  // Product names join each element of A to each element of B with an underscore. B holds only b,
  // so three names result, and no subset entry is made.
  v = parse("p = A x B ;");
  EXPECT_EQ(out() + info(), "");
  EXPECT_THAT(names(v.newset), ElementsAre("a_b", "b_b", "c_b"));
  EXPECT_EQ(v.szst.view(), "p");
  EXPECT_EQ(type_of(static_cast<std::size_t>(v.newset)), "n");
  EXPECT_EQ(v.iscn, -140);
  EXPECT_EQ(DXINC5.NUMSS, 5);

  // Equality copies A's names and enters the subset both ways.
  v = parse("q = A ;");
  EXPECT_EQ(out() + info(), "");
  EXPECT_THAT(names(v.newset), ElementsAre("a", "b", "c"));
  EXPECT_EQ(v.szst.view(), "f");
  EXPECT_EQ(status_of(static_cast<std::size_t>(v.newset)), "f");
  EXPECT_EQ(v.construction.view(), "=");
  EXPECT_EQ(v.iscn, -130);
  EXPECT_EQ(v.isin, A);
  EXPECT_EQ(v.iein, A);
  ASSERT_EQ(DXINC5.NUMSS, 7);
  EXPECT_EQ(subset(6), std::make_pair(A, v.newset));
  EXPECT_EQ(subset(7), std::make_pair(v.newset, A));
  // Union, intersection and equality each add three entries ("st" plus two "ss"), and the product
  // adds one, which makes ten.
  EXPECT_EQ(DXINC5.NUMIG, 4 + 2 + 2 + 2);
}

// U's names become known only when its union is carried out, and D's are unknown. So none of these
// statements writes names: each new set keeps ELAD 0 and a bound derived from its operands'
// bounds.
TEST_F(SetExpressionsTest, OperandsWithNamesKnownOnlyWhenCarriedOut) {
  const i4 U = add_set("U", "U");
  DXINC5.SZUB[static_cast<std::size_t>(U - 1)] = 5;
  const i4 B2 = add_set("B2", "u");
  DXINC5.SZUB[static_cast<std::size_t>(B2 - 1)] = 2;
  add_subset(B2, D);
  add_subset(B2, U);
  // NELUSE counts the element records in use, and it must be unchanged after all seven statements.
  const i4 nelused = QGTPEI.NELUSE;
  struct Case {
    std::string statement, szst, status;
    i4 szub;
    std::string sskind;
  };
  // A difference keeps the first operand's bound (D's 4, U's 5). A union adds the bounds (5 + 3 =
  // 8), the intersection takes B's 1, the smaller, and a product multiplies them (4 x 3 = 12, 5 x
  // 3 = 15). Products leave sskind blank.
  for (const Case& c : std::vector<Case>{{"d1 = D - B2 ;", "C", "u", 4, "C"},
                                         {"d2 = U - B2 ;", "C", "C", 5, "e"},
                                         {"u1 = U UNION A ;", "U", "U", 8, "e"},
                                         {"i1 = U INTERSECT B ;", "I", "I", 1, "e"},
                                         {"p1 = D x A ;", "p", "u", 12, ""},
                                         {"p2 = U x A ;", "p", "p", 15, ""},
                                         {"e1 = U ;", "u", "=", 5, "e"}}) {
    const Values v = parse(c.statement);
    EXPECT_EQ(out() + info(), "") << c.statement;
    ASSERT_TRUE(QBSDL.STMTOK) << c.statement;
    EXPECT_EQ(v.szst.view(), c.szst) << c.statement;
    EXPECT_EQ(status_of(static_cast<std::size_t>(v.newset)), c.status) << c.statement;
    EXPECT_EQ(szub_of(static_cast<std::size_t>(v.newset)), c.szub) << c.statement;
    EXPECT_EQ(trimmed(v.sskind.view()), c.sskind) << c.statement;
    EXPECT_EQ(DXINC5.ELAD[static_cast<std::size_t>(v.newset - 1)], 0) << c.statement;
  }
  EXPECT_EQ(QGTPEI.NELUSE, nelused);
}

// A rejected statement, the text its report is placed at, its message lines, and the number of
// subset entries it leaves behind.
struct OperandFault {
  std::string statement;
  std::string at;
  std::string lines;
  i4 subsets;  // entered even so
};

// Each case is refused with a semantic report. NUMST stays at SetUp's five sets and no names are
// written, but the statement entry and any subset entries made before the fault remain.
TEST_F(SetExpressionsTest, FaultsOfOperands) {
  const std::vector<OperandFault> cases = {
      {"s = A - Z ;", "Z", " Unknown set.\n", 1},
      {"s = A - E ;", "E", " Set 'E' is not a subset of set 'A'.\n", 1},
      {"s = A UNION D ;", "D", " Sets in set union/intersect statements must have element names.\n"
                               "   But this set 'D' has unknown elements.\n", 2},
      {"s = D UNION A ;", "A", " Sets in set union/intersect statements must have element names.\n"
                               "   But the earlier set 'D' has unknown elements.\n", 2},
      {"s = A INTERSECT D ;", "D", " Sets in set union/intersect statements must have element names.\n"
                                   "   But this set 'D' has unknown elements.\n", 2},
      {"s = D ;", ";", " Sets in set equality statements must have element names.\n"
                       "   But this set 'D' has unknown elements.\n", 0},
      {"s = A UNION T ;", "T", " Intertemporal sets are not allowed in SET statements\n"
                               "  of the form \"set1 = set2 -/UNION/INTERSECT set3\".\n", 2},
      {"s = T x A ;", "T", " Intertemporal sets are not allowed in SET statements\n"
                           "  of the form \"set1 = set2 -/UNION/INTERSECT set3\".\n", 0},
      {"s = T ;", "T", " Intertemporal sets are not allowed in SET statements\n"
                       "  of the form \"set1 = set2 -/UNION/INTERSECT set3\".\n"
                       " Intertemporal sets are not allowed in SET statements\n"
                       "  of the form \"set1 = set2 ;\".\n", 0},
      {"(INTERTEMPORAL) s = A - B ;", "=", " The set qualifier 'INTERTEMPORAL' is not allowed in SET\n"
                                           "  statements of the form \"set1 = set2 -/UNION/INTERSECT set3\".\n", 1},
  };
  for (const OperandFault& c : cases) {
    // Entries accumulate across cases, so each case is checked against counts taken just before
    // it.
    const i4 numss = DXINC5.NUMSS, numig = DXINC5.NUMIG;
    const i4 nelused = QGTPEI.NELUSE;
    parse(c.statement);
    EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, place(c.statement, c.at)))) << c.statement;
    EXPECT_EQ(words(info()), words(c.lines)) << c.statement;
    EXPECT_EQ(DXINC5.NUMST, 5) << c.statement;
    EXPECT_EQ(QGTPEI.NELUSE, nelused) << c.statement;
    EXPECT_EQ(DXINC5.NUMSS, numss + c.subsets) << c.statement;
    // One "st" entry from enter_statement, plus one for each subset entry left behind.
    EXPECT_EQ(DXINC5.NUMIG, numig + 1 + c.subsets) << c.statement;
  }
}

// A + B asks for a disjoint union. It is refused because b is in both operands, and iscn is -112
// where plain UNION gives -110.
TEST_F(SetExpressionsTest, FaultsOfComputedNames) {
  std::string s = "s = A + B ;";
  Values v = parse(s);
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, place(s, "B ;"))));
  EXPECT_EQ(words(info()), words(" Union is not disjoint since element \"b\"\n   is in both of the sets whose union is "
                               "being formed.\n"));
  EXPECT_EQ(v.iscn, -112);
  // The shared element is written as well.
  EXPECT_THAT(records(QGTPEI.NELUSE + 1, 4), ElementsAre("a", "b", "c", "b"));

  // P x Q would yield a_b_c twice: element 1 of P with element 1 of Q (a_b + _ + c), and element 2
  // with element 2 (a + _ + b_c). So the second pair is reported.
  add_set("P", "f", {"a_b", "a"});
  add_set("Q", "f", {"c", "b_c"});
  s = "s = P x Q ;";
  parse(s);
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, place(s, "Q ;"))));
  EXPECT_EQ(words(info()), words(" Unable to allocate names for elements of Set product.\n [Problem occurs with element "
                               "\"a\" (number 2) of first\n   set, and element \"b_c\" (number 2) of second set.]\n"));
  // The five SetUp sets plus P and Q; the product is not entered.
  EXPECT_EQ(DXINC5.NUMST, 7);
}

}  // namespace
}  // namespace kel
