// The level and _HAT divisions at each vector width, the plain one included:
// the zero-divide rule's results, counts and flags are those of the rule
// applied element by element, subnormal values and the underflow flag
// included. A width the machine does not run is skipped.
#include "model/quotients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace kel {
namespace {

constexpr float kQuietNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kSignalingNaN = std::numeric_limits<float>::signaling_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kFlags = FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO | FE_INVALID;
// Subnormal: the least positive one and 2^-131, both exact.
constexpr float kLeast = std::numeric_limits<float>::denorm_min();
const float kTiny = std::ldexp(1.0f, -131);

const VectorWidth kWidths[] = {VectorWidth::Plain, VectorWidth::Avx2, VectorWidth::Avx512};

std::string width_name(VectorWidth w) {
  return w == VectorWidth::Plain ? "Plain" : w == VectorWidth::Avx2 ? "Avx2" : "Avx512";
}

// The rule written out element by element, apart from the program's own.
struct RuleResults {
  std::vector<float> out;
  i4 nzz = 0, nnz = 0;
  int flags = 0;
};

float rule_of(float a, float b, float dzz, float dnz, RuleResults& e) {
  if (b != 0.0f) return a / b;
  if (a == 0.0f) {
    ++e.nzz;
    return dzz;
  }
  ++e.nnz;
  return dnz;
}

RuleResults by_rule(const std::vector<float>& x, const std::vector<float>* y, float dzz, float dnz) {
  RuleResults e;
  std::feclearexcept(FE_ALL_EXCEPT);
  for (std::size_t p = 0; p < x.size(); ++p) {
    volatile float v = x[p];  // kept apart from the program's own code
    e.out.push_back(y != nullptr ? rule_of(v, (*y)[p], dzz, dnz, e) : 100.0f * rule_of(1.0f - v, v, dzz, dnz, e));
  }
  e.flags = std::fetestexcept(kFlags);
  return e;
}

bool all_bits_agree(const std::vector<float>& a, const std::vector<float>& b, std::size_t& at) {
  for (at = 0; at < a.size(); ++at)
    if (std::bit_cast<std::uint32_t>(a[at]) != std::bit_cast<std::uint32_t>(b[at])) return false;
  return a.size() == b.size();
}

// The level and _HAT divisions of x and y at the width in use give what
// the rule gives (lv for the levels, hv for the _HAT values): the bits of
// every result, both counts and the flags raised.
void expect_as_rule(const std::vector<float>& x, const std::vector<float>& y, float dzz, float dnz,
                    const RuleResults& lv, const RuleResults& hv) {
  const auto n = static_cast<std::int64_t>(x.size());
  std::vector<float> out(x.size());
  std::size_t at = 0;
  ZeroDivide zd{dzz, dnz};
  std::feclearexcept(FE_ALL_EXCEPT);
  quotients(x.data(), y.data(), out.data(), n, zd);
  EXPECT_EQ(std::fetestexcept(kFlags), lv.flags) << "level flags";
  EXPECT_TRUE(all_bits_agree(out, lv.out, at)) << "level at " << at;
  EXPECT_EQ(zd.nzz, lv.nzz);
  EXPECT_EQ(zd.nnz, lv.nnz);

  ZeroDivide hz{dzz, dnz};
  std::feclearexcept(FE_ALL_EXCEPT);
  hats(x.data(), out.data(), n, hz);
  EXPECT_EQ(std::fetestexcept(kFlags), hv.flags) << "_HAT flags";
  EXPECT_TRUE(all_bits_agree(out, hv.out, at)) << "_HAT at " << at;
  EXPECT_EQ(hz.nzz, 0);
  EXPECT_EQ(hz.nnz, hv.nnz);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// x and y of 53 values (three groups of the widest vectors and a rest),
// ordinary quotients with the cases placed at the start, inside, at the
// end of a group and in the rest.
struct DivisionCase {
  std::string what;
  std::vector<std::pair<float, float>> special;  // (x, y) pairs placed in turn
  bool raises;                                   // the rule raises a flag
};

// n ordinary values of x (from -1 to 3, 0 among them) and y (none 0).
void ordinary_values(std::size_t n, std::vector<float>& x, std::vector<float>& y) {
  x.assign(n, 0.0f);
  y.assign(n, 0.0f);
  for (std::size_t p = 0; p < n; ++p) {
    x[p] = 0.5f * static_cast<float>(p % 9) - 1.0f;
    y[p] = 0.25f * static_cast<float>(p + 1);
  }
}

void place_cases(const DivisionCase& c, std::vector<float>& x, std::vector<float>& y) {
  ordinary_values(53, x, y);
  const std::size_t places[] = {0, 5, 15, 16, 23, 31, 47, 49, 52};
  for (std::size_t k = 0; k < std::size(places); ++k) {
    const auto& [a, b] = c.special[k % c.special.size()];
    x[places[k]] = a;
    y[places[k]] = b;
  }
}

// Unless a width is chosen, the divisions run at the widest the machine runs:
// the width in use runs here, and no width that runs here is wider (the
// widths are declared from the narrowest).
TEST(QuotientWidths, NoWidthTheMachineRunsIsWiderThanTheOneInUse) {
  const VectorWidth in_use = vector_width();
  EXPECT_TRUE(machine_runs(in_use)) << width_name(in_use);
  for (VectorWidth w : kWidths) {
    if (machine_runs(w)) {
      EXPECT_LE(static_cast<int>(w), static_cast<int>(in_use))
          << width_name(w) << " runs here, " << width_name(in_use) << " is in use";
    }
  }
}

class Quotients : public ::testing::TestWithParam<VectorWidth> {
 protected:
  void SetUp() override {
    test::reset_all();
    if (!choose_vector_width(GetParam())) GTEST_SKIP() << "this machine does not run " << width_name(GetParam());
  }
  void TearDown() override { test::reset_all(); }
};

TEST_P(Quotients, FollowTheZeroDivideRule) {
  const std::vector<DivisionCase> cases = {
      {"ordinary values and zero divisors",
       {{0.0f, 0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {5.0f, 0.0f}, {-5.0f, -0.0f}, {3.0f, 7.0f}},
       false},
      {"quiet NaNs and infinities",
       {{kQuietNaN, 0.0f}, {1.0f, kQuietNaN}, {kInf, 0.0f}, {kInf, 2.0f}, {1.0f, kInf}},
       false},
      {"an overflow", {{3.0e38f, 0.5f}, {0.0f, 0.0f}}, true},
      {"a signaling NaN over zero", {{kSignalingNaN, 0.0f}}, true},
      {"exact subnormal quotients and subnormal divisors",
       {{kTiny, 2.0f}, {-kTiny, 0.5f}, {3.0f * kTiny, kTiny}, {kLeast, kLeast}, {kLeast, 0.0f}, {-kLeast, 0.0f}},
       false},
      {"inexact subnormal quotients",
       {{1.0e-40f, 3.0f}, {1.0e-30f, -1.0e10f}, {kLeast, 3.0f}, {1.0e-3f, 1.0e-40f}},
       true},
  };
  const std::pair<float, float> defaults[] = {{1.0f, 0.0f}, {-0.0f, 2.5f}};
  for (const DivisionCase& c : cases)
    for (const auto& [dzz, dnz] : defaults) {
      SCOPED_TRACE(c.what + ", 0/0 default " + std::to_string(dzz));
      std::vector<float> x, y;
      place_cases(c, x, y);
      const RuleResults lv = by_rule(x, &y, dzz, dnz);
      const RuleResults hv = by_rule(x, nullptr, dzz, dnz);
      EXPECT_EQ(lv.flags != 0, c.raises);
      expect_as_rule(x, y, dzz, dnz, lv, hv);
    }
}

// Arrays just short of, as long as, just longer than and over twice as long
// as the groups of every width, with zero divisors and subnormal values in
// the values that are left after the last whole group. Counted from the
// end, the array holds the special pairs in turn (every value of it, in one
// case) or only an inexact subnormal quotient, which raises the underflow
// flag, and an overflow in its _HAT value, in its last place.
TEST_P(Quotients, ArraysOfEveryLengthAroundAGroupFollowTheRule) {
  struct EndCase {
    std::string what;
    std::vector<std::pair<float, float>> pairs;
    bool everywhere;  // every value a special pair, else the last place only
  };
  const EndCase ends[] = {
      {"zero divisors and subnormals",
       {{0.0f, 0.0f}, {-5.0f, -0.0f}, {kTiny, 2.0f}, {kLeast, 0.0f}, {-0.0f, 0.0f}, {3.0f * kTiny, kTiny},
        {1.0f, 0.0f}, {kLeast, kLeast}, {-kTiny, 0.5f}},
       true},
      {"an underflow in the last place", {{1.0e-40f, 3.0f}}, false}};
  std::vector<std::size_t> lengths = {0};
  for (std::size_t lanes : {4, 8, 16})
    for (std::size_t n : {lanes - 1, lanes, lanes + 1, 2 * lanes + 3}) lengths.push_back(n);
  const std::pair<float, float> defaults[] = {{1.0f, 0.0f}, {-0.0f, 2.5f}};
  for (const EndCase& c : ends)
    for (std::size_t n : lengths)
      for (const auto& [dzz, dnz] : defaults) {
        SCOPED_TRACE(c.what + ", " + std::to_string(n) + " values, 0/0 default " + std::to_string(dzz));
        std::vector<float> x, y;
        ordinary_values(n, x, y);
        const std::size_t placed = c.everywhere ? n : std::min<std::size_t>(n, 1);
        for (std::size_t k = 0; k < placed; ++k) std::tie(x[n - 1 - k], y[n - 1 - k]) = c.pairs[k % c.pairs.size()];
        const RuleResults lv = by_rule(x, &y, dzz, dnz);
        const RuleResults hv = by_rule(x, nullptr, dzz, dnz);
        EXPECT_EQ(lv.flags != 0, n > 0 && !c.everywhere);
        expect_as_rule(x, y, dzz, dnz, lv, hv);
      }
}

INSTANTIATE_TEST_SUITE_P(Widths, Quotients, ::testing::ValuesIn(kWidths),
                         [](const auto& info) { return width_name(info.param); });

}  // namespace
}  // namespace kel
