#include "platform/number_edit.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/decimal_digits.h"

namespace kel::rt {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A field edited into a buffer prefilled with '?', so that a character left
// unwritten shows.
template <class Edit>
std::string field(int w, Edit edit) {
  std::string s(static_cast<std::size_t>(w), '?');
  edit(s.data());
  return s;
}
std::string g(int w, int d, int e, int k, float v) {
  return field(w, [&](char* out) { edit_general(out, w, d, e, k, v); });
}
std::string ex(int w, int d, int e, int k, float v) {
  return field(w, [&](char* out) { edit_exp(out, w, d, e, k, v); });
}
std::string f(int w, int d, int k, float v) {
  return field(w, [&](char* out) { edit_fixed(out, w, d, k, v); });
}
std::string i(int w, int m, i4 v) {
  return field(w, [&](char* out) { edit_int(out, w, m, v); });
}

struct RealCase {
  float v;
  const char* want;
};

TEST(NumberEdit, GeneralOnePG15_8E2) {
  const RealCase cases[] = {
      {12.5f, "  12.500000    "},
      {-2.0f, " -2.0000000    "},
      {0.0f, "  0.0000000    "},
      {-0.0f, "  0.0000000    "},
      {1.0e9f, " 1.00000000E+09"},
      {0.03125f, " 3.12500000E-02"},
      // The form follows the magnitude after rounding to 8 digits.
      {99999995.0f, "  99999992.    "},
      {99999999.0f, " 1.00000000E+08"},
      {0.1f, " 0.10000000    "},
      {0.099999994f, " 9.99999940E-02"},
      {-1.23456789e9f, "-1.23456794E+09"},
      {3.4028235e38f, " 3.40282347E+38"},
      {1.0e-40f, " 9.99994610E-41"},
      // Rounded once from the exact value: 47.5560874938... and
      // 4.07016324996... would gain a unit if rounded to 9 digits first.
      {47.556087493896484f, "  47.556087    "},
      {4.070163249969482f, "  4.0701632    "},
      // An exact tie goes away from zero.
      {1234568.25f, "  1234568.3    "},
      {-1234568.25f, " -1234568.3    "},
  };
  for (const auto& c : cases) EXPECT_EQ(g(15, 8, 2, 1, c.v), c.want) << c.v;
}

TEST(NumberEdit, ExpShowsNineDigitsThenZeros) {
  const RealCase cases[] = {
      {1.5f, "  0.150000000000E+01"},
      {-1.5f, " -0.150000000000E+01"},
      {0.0f, "  0.000000000000E+00"},
      {0.1f, "  0.100000001000E+00"},
      {-1.0e-30f, " -0.100000000000E-29"},
  };
  for (const auto& c : cases) EXPECT_EQ(ex(20, 12, 0, 0, c.v), c.want) << c.v;
}

TEST(NumberEdit, ExpScaleFactorsAndExponentFields) {
  EXPECT_EQ(ex(12, 4, 0, 0, 12.5f), "  0.1250E+02");
  EXPECT_EQ(ex(12, 4, 0, 1, 12.5f), "  1.2500E+01");
  EXPECT_EQ(ex(12, 4, 0, 2, 12.5f), "  12.500E+00");
  EXPECT_EQ(ex(12, 4, 0, -1, 12.5f), "  0.0125E+03");
  EXPECT_EQ(ex(9, 2, 0, 0, 0.125f), " 0.13E+00");  // tie away from zero
  EXPECT_EQ(ex(9, 2, 0, 0, -0.125f), "-0.13E+00");  // no room for the leading zero
  EXPECT_EQ(ex(12, 3, 3, 0, 1.0e-20f), "  0.100E-019");
  EXPECT_EQ(ex(10, 3, 1, 0, 1.0e10f), "**********");  // exponent 11 in one digit
  EXPECT_EQ(ex(7, 4, 0, 0, 1.0f), "*******");
  EXPECT_EQ(ex(10, 4, 0, 5, 1.0f), "10000.E-04");
  EXPECT_EQ(ex(10, 4, 0, 6, 1.0f), "**********");  // more digits before the point than shown
  EXPECT_EQ(ex(10, 4, 0, -4, 1.0f), "**********");  // no significant digit left
}

TEST(NumberEdit, FixedFields) {
  EXPECT_EQ(f(5, 1, 0, 9.96f), " 10.0");
  EXPECT_EQ(f(4, 3, 0, 0.5f), ".500");
  EXPECT_EQ(f(5, 3, 0, 0.5f), "0.500");
  EXPECT_EQ(f(5, 0, 0, 0.0f), "   0.");
  EXPECT_EQ(f(3, 0, 0, 2.5f), " 3.");
  EXPECT_EQ(f(4, 1, 0, 0.06f), " 0.1");
  EXPECT_EQ(f(4, 1, 0, 0.04f), " 0.0");
  EXPECT_EQ(f(6, 2, 0, -0.001f), "  0.00");
  EXPECT_EQ(f(8, 2, 1, 1.5f), "   15.00");
  EXPECT_EQ(f(4, 2, 0, 12.0f), "****");
  EXPECT_EQ(f(16, 2, 0, 1.0e12f), " 999999996000.00");  // 999999995904: 9 digits, then zeros
}

TEST(NumberEdit, GeneralFallsBackToAsterisksAsAWhole) {
  EXPECT_EQ(g(6, 3, 0, 0, 123.0f), "******");
  EXPECT_EQ(g(8, 3, 0, 0, 123.0f), "123.    ");
}

TEST(NumberEdit, NaNAndInfinitiesRightJustified) {
  EXPECT_EQ(g(15, 8, 2, 1, kNaN), "            NaN");
  EXPECT_EQ(ex(8, 2, 0, 0, kInf), "     Inf");
  EXPECT_EQ(f(8, 2, 0, -kInf), "    -Inf");
  EXPECT_EQ(f(3, 2, 0, -kInf), "***");
}

TEST(NumberEdit, IntegerFields) {
  EXPECT_EQ(i(10, -1, -1234567890), "**********");
  EXPECT_EQ(i(11, -1, -1234567890), "-1234567890");
  EXPECT_EQ(i(4, 4, 7), "0007");
  EXPECT_EQ(i(4, -1, 0), "   0");
  EXPECT_EQ(i(4, 0, 0), "    ");
  EXPECT_EQ(i(5, 3, -7), " -007");
  EXPECT_EQ(i(4, 4, -7), "****");
  EXPECT_EQ(i(11, -1, std::numeric_limits<i4>::min()), "-2147483648");
}

// The exponent search relies on no float being the nearest double of an
// inexact power of ten.
TEST(DecimalDigits, InexactPowersOfTenAreNoFloats) {
  for (int k = -46; k <= 39; ++k) {
    if (k >= 0 && k <= 22) continue;
    char text[8] = "1e";
    const auto end = std::to_chars(text + 2, text + sizeof text, k).ptr;
    double p = 0;
    std::from_chars(text, end, p);
    EXPECT_NE(static_cast<double>(static_cast<float>(p)), p) << k;
  }
}

TEST(DecimalDigits, ExponentAtPowersOfTen) {
  EXPECT_EQ(detail::decimal_exponent(1.0f), 0);
  EXPECT_EQ(detail::decimal_exponent(std::nextafter(1.0f, 0.0f)), -1);
  EXPECT_EQ(detail::decimal_exponent(1.0e10f), 10);
  EXPECT_EQ(detail::decimal_exponent(0.1f), -1);  // 0.1f is a little above 0.1
  EXPECT_EQ(detail::decimal_exponent(std::numeric_limits<float>::denorm_min()), -45);
  EXPECT_EQ(detail::decimal_exponent(std::numeric_limits<float>::max()), 38);
}

}  // namespace
}  // namespace kel::rt
