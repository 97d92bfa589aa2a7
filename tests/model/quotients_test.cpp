// The level and _HAT divisions at every vector width the machine runs, the
// plain one included: the zero-divide rule's results, counts and flags are
// those of the rule applied element by element.
#include "model/quotients.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kel {
namespace {

constexpr float kQuietNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kSignalingNaN = std::numeric_limits<float>::signaling_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kFlags = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

const VectorWidth kWidths[] = {VectorWidth::Plain, VectorWidth::Avx2, VectorWidth::Avx512};

std::string width_name(VectorWidth w) {
  return w == VectorWidth::Plain ? "plain" : w == VectorWidth::Avx2 ? "AVX2" : "AVX-512";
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

// x and y of 53 values (three groups of the widest vectors and a rest),
// ordinary quotients with the cases placed at the start, inside, at the
// end of a group and in the rest.
struct DivisionCase {
  std::string what;
  std::vector<std::pair<float, float>> special;  // (x, y) pairs placed in turn
  bool raises;                                   // the rule raises a flag
};

void place_cases(const DivisionCase& c, std::vector<float>& x, std::vector<float>& y) {
  x.assign(53, 0.0f);
  y.assign(53, 0.0f);
  for (std::size_t p = 0; p < x.size(); ++p) {
    x[p] = 0.5f * static_cast<float>(p % 9) - 1.0f;
    y[p] = 0.25f * static_cast<float>(p + 1);
  }
  const std::size_t places[] = {0, 5, 15, 16, 23, 31, 47, 49, 52};
  for (std::size_t k = 0; k < std::size(places); ++k) {
    const auto& [a, b] = c.special[k % c.special.size()];
    x[places[k]] = a;
    y[places[k]] = b;
  }
}

class Quotients : public ::testing::Test {
 protected:
  void TearDown() override { choose_vector_width(widest); }
  const VectorWidth widest = vector_width();
};

TEST_F(Quotients, EveryWidthFollowsTheZeroDivideRule) {
  const std::vector<DivisionCase> cases = {
      {"ordinary values and zero divisors",
       {{0.0f, 0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {5.0f, 0.0f}, {-5.0f, -0.0f}, {3.0f, 7.0f}},
       false},
      {"quiet NaNs and infinities", {{kQuietNaN, 0.0f}, {1.0f, kQuietNaN}, {kInf, 0.0f}, {kInf, 2.0f}, {1.0f, kInf}}, false},
      {"an overflow", {{3.0e38f, 0.5f}, {0.0f, 0.0f}}, true},
      {"a signaling NaN over zero", {{kSignalingNaN, 0.0f}}, true},
  };
  const std::pair<float, float> defaults[] = {{1.0f, 0.0f}, {-0.0f, 2.5f}};
  bool ran_widest = false;
  for (VectorWidth w : kWidths) {
    if (!choose_vector_width(w)) continue;
    ran_widest = ran_widest || w == widest;
    for (const DivisionCase& c : cases)
      for (const auto& [dzz, dnz] : defaults) {
        SCOPED_TRACE(width_name(w) + ": " + c.what + ", 0/0 default " + std::to_string(dzz));
        std::vector<float> x, y;
        place_cases(c, x, y);
        const RuleResults lv = by_rule(x, &y, dzz, dnz);
        const RuleResults hv = by_rule(x, nullptr, dzz, dnz);
        EXPECT_EQ(lv.flags != 0, c.raises);

        std::vector<float> out(x.size());
        ZeroDivide zd{dzz, dnz};
        std::feclearexcept(FE_ALL_EXCEPT);
        quotients(x.data(), y.data(), out.data(), static_cast<std::int64_t>(x.size()), zd);
        EXPECT_EQ(std::fetestexcept(kFlags), lv.flags);
        std::size_t at = 0;
        EXPECT_TRUE(all_bits_agree(out, lv.out, at)) << "level at " << at;
        EXPECT_EQ(zd.nzz, lv.nzz);
        EXPECT_EQ(zd.nnz, lv.nnz);

        ZeroDivide hz{dzz, dnz};
        std::feclearexcept(FE_ALL_EXCEPT);
        hats(x.data(), out.data(), static_cast<std::int64_t>(x.size()), hz);
        EXPECT_EQ(std::fetestexcept(kFlags), hv.flags);
        EXPECT_TRUE(all_bits_agree(out, hv.out, at)) << "_HAT at " << at;
        EXPECT_EQ(hz.nzz, 0);
        EXPECT_EQ(hz.nnz, hv.nnz);
      }
  }
  EXPECT_TRUE(ran_widest);
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST_F(Quotients, ThePlainWidthIsAlwaysThereAndShortArraysGoElementByElement) {
  EXPECT_TRUE(machine_runs(VectorWidth::Plain));
  for (VectorWidth w : kWidths) {
    if (!choose_vector_width(w)) continue;
    EXPECT_EQ(vector_width(), w);
    const float x[3] = {0.0f, 6.0f, 1.0f};
    const float y[3] = {0.0f, 0.0f, 4.0f};
    float out[3] = {};
    ZeroDivide zd{1.0f, 0.0f};
    quotients(x, y, out, 3, zd);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 0.25f);
    EXPECT_EQ(zd.nzz, 1);
    EXPECT_EQ(zd.nnz, 1);
    quotients(x, y, out, 0, zd);  // nothing at all
    EXPECT_EQ(zd.nzz + zd.nnz, 2);
  }
}

}  // namespace
}  // namespace kel
