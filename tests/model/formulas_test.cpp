/*
 * Checks the formula routines S000nn against hand-worked values, using TestTables t to set set
 * sizes, maps and storages. Each call passes a flag: "y" computes and "n" skips. Those that divide
 * also take the values used for 0/0 and for nonzero/0, here 1.0 and 0.0. With echo on, a call that
 * met either case prints a count for each, in the forms of kZeroLines and kNonzeroLines. Results
 * are compared bit for bit where the sign of zero or a NaN matters, and rt::fp_exceptions shows
 * whether a floating-point flag was left raised.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "model/formulas.h"
#include "model_fixture.h"

namespace kel {
namespace {

using test::ModelTest;
using test::TestTables;
using test::trace;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// These counts match the first case of ZeroDivideRuleAndItsReport.
const std::string kZeroLines =
    "   ( Number of ZERO DIVIDED BY ZERO operations was 3. )\n    ( Default value used was 1.0000000. )\n";
const std::string kNonzeroLines =
    "   < Number of NONZERO DIVIDED BY ZERO operations was 2. >\n    < Default value used was 0.0000000. >\n";

// Compares bit patterns, so 0.0 and -0.0 differ and a NaN matches only its own pattern.
bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

class FormulaTest : public ModelTest {
 protected:
  // TPD_L = Q(C00006, C00015) over n elements of set 2.
  void level(const std::vector<float>& a, const std::vector<float>& b) {
    // Set 2 gets one element per value, and set 1 a single element.
    t.sizes({{2, static_cast<i4>(a.size())}, {1, 1}});
    t.storage(6, a);
    t.storage(15, b);
    // Storage 29 is given no values; the formula writes them.
    t.storage(29, {});
    S00014(t.view(), "y", keldrovan_c1.C00006, keldrovan_c1.C00015, keldrovan_c1.C00029, 1.0f, 0.0f, err);
  }
  TestTables t;
};

TEST_F(FormulaTest, ZeroDivideRuleAndItsReport) {
  // Traced through the rule: 0/0, 0/-0 and -0/0 give the default 1.0. 5/0 and -5/-0 give +0.0,
  // never a signed zero. 7/NaN is a NaN, not a zero divide, and 2/4 is 0.5. That makes three 0/0
  // and two n/0, as the two reports show.
  level({0, 0, -0.0f, 5, -5, 7, 2}, {0, -0.0f, 0, 0, -0.0f, kNaN, 4});
  EXPECT_TRUE(err.blank());
  const auto& v = keldrovan_c1.C00029.values;
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 1.0f);
  EXPECT_EQ(v[2], 1.0f);
  EXPECT_TRUE(same_bits(v[3], 0.0f));
  EXPECT_TRUE(same_bits(v[4], 0.0f));
  EXPECT_TRUE(std::isnan(v[5]));
  EXPECT_EQ(v[6], 0.5f);
  EXPECT_EQ(out(), kZeroLines + kNonzeroLines);

  level({kNaN}, {0});  // a NaN numerator counts as nonzero
  EXPECT_TRUE(same_bits(keldrovan_c1.C00029.values[0], 0.0f));
  EXPECT_EQ(out(), "   < Number of NONZERO DIVIDED BY ZERO operations was 1. >\n    < Default value used was 0.0000000. >\n");
}

// Arrays of several chunks: zero divisors in one chunk and in the rest
// after the last whole chunk; the other chunks raise no flag.
TEST_F(FormulaTest, LongArraysFollowTheRuleInEveryPart) {
  const std::size_t n = 200;
  std::vector<float> a(n), b(n);
  for (std::size_t p = 0; p < n; ++p) {
    // a cycles through -2 to 4, so it is 0 where p % 7 is 2, and b is nonzero until some positions
    // are zeroed below.
    a[p] = static_cast<float>(p % 7) - 2.0f;
    b[p] = 0.1f * static_cast<float>(p + 1);
  }
  // Positions 70 and 71 divide -2 and -1 by zero, the odd one by -0.0, making the two nonzero
  // cases.
  for (std::size_t p : {70u, 71u, 100u, 198u}) b[p] = p % 2 ? -0.0f : 0.0f;  // a[100] and a[198] are 0
  level(a, b);
  ASSERT_TRUE(err.blank()) << error();
  const auto& v = keldrovan_c1.C00029.values;
  for (std::size_t p = 0; p < n; ++p) {
    // The rule of the first test, computed per element in float, gives the expected value at every
    // position.
    const float want = b[p] != 0.0f ? a[p] / b[p] : a[p] == 0.0f ? 1.0f : 0.0f;
    EXPECT_TRUE(same_bits(v[p], want)) << p;
  }
  EXPECT_EQ(out(),
            "   ( Number of ZERO DIVIDED BY ZERO operations was 2. )\n    ( Default value used was 1.0000000. )\n"
            "   < Number of NONZERO DIVIDED BY ZERO operations was 2. >\n    < Default value used was 0.0000000. >\n");
  // Zero divisors handled by the rule leave no floating-point flag raised in any chunk.
  EXPECT_EQ(rt::fp_exceptions(false), 0);

  t.storage(30, {});
  S00015(t.view(), "y", keldrovan_c1.C00029, keldrovan_c1.C00030, 1.0f, 0.0f, err);
  const auto& h = keldrovan_c1.C00030.values;
  for (std::size_t p = 0; p < n; ++p) {
    const float x = v[p];
    // The hat of each level: x = 0 gives 0.0 and counts as n/0; otherwise the result is 100 × (1 −
    // x)/x.
    const float want = x != 0.0f ? 100.0f * ((1.0f - x) / x) : 0.0f;
    EXPECT_TRUE(same_bits(h[p], want)) << p;
  }
  EXPECT_EQ(rt::fp_exceptions(false), 0);
}

TEST_F(FormulaTest, NoReportWithoutCountsOrWithoutEcho) {
  level({1, 2}, {4, 8});
  EXPECT_EQ(out(), "");
  // With echo off the rule still applies, but nothing is printed.
  t.echo = false;
  level({0, 5}, {0, 0});
  EXPECT_EQ(keldrovan_c1.C00029.values, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(out(), "");
}

TEST_F(FormulaTest, HatFormIsHundredTimesOneLessXOverX) {
  t.sizes({{2, 5}, {1, 1}});
  t.storage(29, {0, 1, 0.25f, kNaN, -0.0f});
  t.storage(30, {});
  S00015(t.view(), "y", keldrovan_c1.C00029, keldrovan_c1.C00030, 1.0f, 0.0f, err);
  const auto& v = keldrovan_c1.C00030.values;
  EXPECT_TRUE(same_bits(v[0], 0.0f));
  EXPECT_TRUE(same_bits(v[1], 0.0f));
  // 100 × (1 − 0.25)/0.25 = 100 × 3 = 300.
  EXPECT_EQ(v[2], 300.0f);
  EXPECT_TRUE(std::isnan(v[3]));
  EXPECT_TRUE(same_bits(v[4], 0.0f));
  EXPECT_EQ(out(), kNonzeroLines);  // H(0) and H(-0) each an n/0; never a 0/0
}

TEST_F(FormulaTest, FlagNSkipsAllButThePendingProblem) {
  t.sizes({{2, 1}, {1, 1}});
  t.storage(6, {0});
  t.storage(15, {0});
  t.storage(29, {7});
  // With "n" the formula is skipped, so the 0/0 is never computed and storage 29 keeps 7.
  S00014(t.view(), "n", keldrovan_c1.C00006, keldrovan_c1.C00015, keldrovan_c1.C00029, 1.0f, 0.0f, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(keldrovan_c1.C00029.values[0], 7.0f);
  EXPECT_EQ(out(), "");

  // A flag already raised is found on entry even with "n". It is reported as occurring before the
  // formula and traced through KLAPRW and then S00014.
  std::feraiseexcept(FE_OVERFLOW);
  S00014(t.view(), "n", keldrovan_c1.C00006, keldrovan_c1.C00015, keldrovan_c1.C00029, 1.0f, 0.0f, err);
  EXPECT_EQ(error(), "E-Arithmetic problem - arithmetic overflow");
  const std::string o = out();
  EXPECT_NE(o.find("  This problem occurred\n   before calculating formula for coefficient \"TPD_L\"\n"), std::string::npos);
  EXPECT_NE(o.find(trace("KLAPRW", "E-Arithmetic problem - arithmetic overflow") + trace("S00014")), std::string::npos);
  EXPECT_EQ(keldrovan_c1.C00029.values[0], 7.0f);
}

TEST_F(FormulaTest, OverflowOfTheFormulaIsReportedAfterStoring) {
  // 3e38 / 0.5 = 6e38, beyond the float maximum of about 3.4e38, so infinity is stored and then
  // reported as an overflow while calculating.
  level({3.0e38f}, {0.5f});
  EXPECT_EQ(keldrovan_c1.C00029.values[0], std::numeric_limits<float>::infinity());
  EXPECT_EQ(error(), "E-Arithmetic problem - arithmetic overflow");
  const std::string o = out();
  EXPECT_NE(o.find("  %% Have encountered the following arithmetic problem(s)\n"), std::string::npos);
  EXPECT_NE(o.find("  This problem occurred\n   while calculating formula for coefficient \"TPD_L\"\n"), std::string::npos);
  EXPECT_NE(o.find(trace("KLAPRW", "E-Arithmetic problem - arithmetic overflow") + trace("S00014")), std::string::npos);
  // No flag is left raised once the overflow has been reported.
  EXPECT_EQ(rt::fp_exceptions(false), 0);
}

// Levels and their _HAT forms where the level's arrays are 0.
TEST_F(FormulaTest, LevelsOfZeroArraysGiveZeroHats) {
  t.sizes({{8, 2}, {1, 1}});
  t.storage(22, {0, 4});  // VOA
  t.storage(24, {0, 0});  // VOM
  t.storage(25, {});
  t.storage(26, {});
  // VOA over VOM: 0/0 gives 1.0 and 4/0 gives 0.0, one count of each.
  S00010(t.view(), "y", keldrovan_c1.C00022, keldrovan_c1.C00024, keldrovan_c1.C00025, 1.0f, 0.0f, err);
  EXPECT_EQ(keldrovan_c1.C00025.values, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(out(),
            "   ( Number of ZERO DIVIDED BY ZERO operations was 1. )\n    ( Default value used was 1.0000000. )\n"
            "   < Number of NONZERO DIVIDED BY ZERO operations was 1. >\n    < Default value used was 0.0000000. >\n");
  // The hat of 1.0 is 0, and the hat of 0.0 is 0 by the n/0 rule, counted once.
  S00011(t.view(), "y", keldrovan_c1.C00025, keldrovan_c1.C00026, 1.0f, 0.0f, err);
  EXPECT_EQ(keldrovan_c1.C00026.values, (std::vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(out(), "   < Number of NONZERO DIVIDED BY ZERO operations was 1. >\n    < Default value used was 0.0000000. >\n");
  EXPECT_TRUE(err.blank());
}

// TMS1_HAT is 0, then filled where the map of subset 11 reaches.
TEST_F(FormulaTest, ThirdIndexFilledThroughItsMap) {
  // Set 2 has two elements, set 1 three, subset 11 two, and set 12 none.
  t.sizes({{2, 2}, {1, 3}, {11, 2}, {12, 0}});
  // Subset 11's two elements map to positions 3 and 1 of the third index, so only k = 3 and k = 1
  // are filled.
  t.map(11, {3, 1});
  // Storages over sets 2, 1 (, 1): TMS_L is 2 x 3 x 3, TMSCU_L 2 x 3.
  std::vector<float> tms(18, 1.0f);
  tms[0] = 0;  // (1,1,1)
  // 13 = (2−1) + 2(1−1) + 6(3−1), with the first index fastest.
  tms[13] = 0; // (2,1,3)
  t.storage(43, tms);
  t.storage(45, std::vector<float>(6, 4.0f));
  keldrovan_c1.C00045(1, 1) = 0;
  t.storage(46, std::vector<float>(18, 5.0f));
  // S00031 first zeroes storage 46, so elements the map never reaches end at 0 rather than the 5
  // put there.
  S00031(t.view(), "y", keldrovan_c1.C00046, err);
  S00032(t.view(), "y", keldrovan_c1.C00043, keldrovan_c1.C00045, keldrovan_c1.C00046, 1.0f, 0.0f, err);
  ASSERT_TRUE(err.blank());
  const CoefficientStorage& h = keldrovan_c1.C00046;
  EXPECT_EQ(h(1, 1, 1), 100.0f);  // 0 / 0 is 1.0 times 100
  EXPECT_EQ(h(2, 1, 3), 0.0f);    // 4 / 0
  EXPECT_EQ(h(1, 2, 3), 300.0f);  // (4 - 1) / 1
  EXPECT_EQ(h(1, 2, 2), 0.0f);    // third index 2 is no image of the map
  EXPECT_EQ(h(2, 3, 2), 0.0f);
  // One count from (1,1,1) as 0/0 and one from (2,1,3) as 4/0.
  EXPECT_EQ(out(), "   ( Number of ZERO DIVIDED BY ZERO operations was 1. )\n    ( Default value used was 1.0000000. )\n"
                   "   < Number of NONZERO DIVIDED BY ZERO operations was 1. >\n    < Default value used was 0.0000000. >\n");
  // Set 12 empty: the sum over it is 0 everywhere.
  S00030(t.view(), "y", keldrovan_c1.C00043, keldrovan_c1.C00045, err);
  EXPECT_EQ(keldrovan_c1.C00045.values, std::vector<float>(6, 0.0f));
}

TEST_F(FormulaTest, SumsAreRoundedAfterEachTermAndGroupedAsWritten) {
  t.sizes({{2, 1}, {1, 1}, {6, 3}});
  t.storage(13, {1.0e8f, 1.0f, -1.0e8f});
  t.storage(15, {0.5f});
  t.storage(17, {0.25f});
  t.storage(23, {});
  // In float, 1e8 + 1 rounds back to 1e8 (floats near 1e8 are 8 apart), and adding −1e8 gives 0.
  // That sum is then added to 0.5 + 0.25.
  S00005(t.view(), "y", keldrovan_c1.C00013, keldrovan_c1.C00015, keldrovan_c1.C00017, keldrovan_c1.C00023, err);
  EXPECT_EQ(keldrovan_c1.C00023.values[0], 0.75f);  // a double sum gives 1.75
  // Set 6 is empty, so there is no term, and storage 23's 9 is replaced by 0.75 rather than added
  // to.
  t.sizes({{6, 0}});  // an empty sum adds 0
  t.storage(13, {});
  t.storage(15, {0.5f});
  t.storage(17, {0.25f});
  t.storage(23, {9});
  S00005(t.view(), "y", keldrovan_c1.C00013, keldrovan_c1.C00015, keldrovan_c1.C00017, keldrovan_c1.C00023, err);
  EXPECT_EQ(keldrovan_c1.C00023.values[0], 0.75f);
  EXPECT_TRUE(err.blank());

  // Several goods, sectors and regions: VDM(i, j) sums C00013(i, s, j) over s.
  t.sizes({{2, 3}, {1, 2}, {6, 2}});
  std::vector<float> c13, c15, c17;
  for (int j = 1; j <= 2; ++j)
    for (int s = 1; s <= 2; ++s)
      for (int i = 1; i <= 3; ++i) c13.push_back(static_cast<float>(100 * j + 10 * s + i));
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      c15.push_back(0.5f * static_cast<float>(i));
      c17.push_back(0.25f * static_cast<float>(j));
    }
  t.storage(13, c13);
  t.storage(15, c15);
  t.storage(17, c17);
  t.storage(23, {});
  S00005(t.view(), "y", keldrovan_c1.C00013, keldrovan_c1.C00015, keldrovan_c1.C00017, keldrovan_c1.C00023, err);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      // The parentheses follow the order the formula is expected to add: C00015 + C00017 first,
      // then the sum over s.
      const float want = (0.5f * static_cast<float>(i) + 0.25f * static_cast<float>(j)) +
                         static_cast<float>((100 * j + 10 + i) + (100 * j + 20 + i));
      EXPECT_EQ(keldrovan_c1.C00023(i, j), want) << i << "," << j;
    }
}

// Storages or maps that do not fit the set tables are refused before the loops.
TEST_F(FormulaTest, StoragesAndMapsMustFitTheTables) {
  t.sizes({{2, 2}, {1, 1}});
  t.storage(6, {1, 2});
  t.storage(15, {1, 2});
  t.storage(29, {7, 7});
  // The storages were made with set 2 of size 2. Growing it to 3 afterwards makes S00014 refuse
  // before writing, so storage 29 keeps 7, 7.
  t.sizes({{2, 3}});
  S00014(t.view(), "y", keldrovan_c1.C00006, keldrovan_c1.C00015, keldrovan_c1.C00029, 1.0f, 0.0f, err);
  EXPECT_EQ(error(), "E-Unexpected SSZ");
  std::string o = out();
  EXPECT_NE(o.find("A fatal error has occurred"), std::string::npos);
  EXPECT_NE(o.find(trace("S00014", "E-Unexpected SSZ")), std::string::npos);
  EXPECT_EQ(keldrovan_c1.C00029.values, (std::vector<float>{7, 7}));

  // A map entry beyond its bigger set, and a map start beyond SSMP.
  t.sizes({{1, 1}, {2, 2}, {6, 1}, {7, 3}});
  t.storage(3, {1, 2});
  t.storage(4, {1, 2});
  t.storage(21, {0, 0, 0});
  // {1,4} reaches past the bigger set and {0,1} holds a 0. Both are refused, and storage 21 stays
  // at 0.
  for (const std::vector<i4>& m : {std::vector<i4>{1, 4}, std::vector<i4>{0, 1}}) {
    t.map(4, m);
    err = " ";
    S00002(t.view(), "y", keldrovan_c1.C00003, keldrovan_c1.C00004, keldrovan_c1.C00021, err);
    EXPECT_EQ(error(), "E-Unexpected SSZ");
    EXPECT_EQ(keldrovan_c1.C00021.values, std::vector<float>(3, 0.0f));
  }
  // ssmpst is indexed by subset number less 1, so index 3 is subset 4's 1-based start. Placing it
  // at DSSMP leaves one entry for a map of two.
  t.ssmpst[3] = DXINC6.DSSMP;  // two entries from the last one
  err = " ";
  S00002(t.view(), "y", keldrovan_c1.C00003, keldrovan_c1.C00004, keldrovan_c1.C00021, err);
  EXPECT_EQ(error(), "E-Unexpected SSZ");

  // Tables shorter than the sets the formula uses.
  err = " ";
  FormulaTables short_tables = t.view();
  // S00002 uses set 7, beyond a table of 6 sets, so it reports MMNST.
  short_tables.MMNST = 6;
  // Drains the earlier output so the checks see only this call's.
  out();
  S00002(short_tables, "y", keldrovan_c1.C00003, keldrovan_c1.C00004, keldrovan_c1.C00021, err);
  EXPECT_EQ(error(), "E-Parameter value problem");
  o = out();
  EXPECT_NE(o.find("(Parameter problem with 'MMNST'.)"), std::string::npos);
  EXPECT_NE(o.find(trace("S00002")), std::string::npos);
}

}  // namespace
}  // namespace kel
