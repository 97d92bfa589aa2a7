#include "platform/number_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kel::rt {
namespace {

std::string g(int w, int d, int e, int scale, float v) {
  std::string s(static_cast<std::size_t>(w), '?');
  edit_general(s.data(), w, d, e, scale, v);
  return s;
}
std::string ex(int w, int d, int e, int scale, float v) {
  std::string s(static_cast<std::size_t>(w), '?');
  edit_exp(s.data(), w, d, e, scale, v);
  return s;
}
std::string f(int w, int d, int scale, float v) {
  std::string s(static_cast<std::size_t>(w), '?');
  edit_fixed(s.data(), w, d, scale, v);
  return s;
}
std::string i(int w, int m, i4 v) {
  std::string s(static_cast<std::size_t>(w), '?');
  edit_int(s.data(), w, m, v);
  return s;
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
      // The magnitude after rounding to 8 digits picks the form.
      {99999995.0f, "  99999992.    "},
      {99999999.0f, " 1.00000000E+08"},
      {0.1f, " 0.10000000    "},
      {-1.23456789e9f, "-1.23456794E+09"},
      {3.4028235e38f, " 3.40282347E+38"},
      {1.0e-40f, " 9.99994610E-41"},
  };
  for (const auto& c : cases) EXPECT_EQ(g(15, 8, 2, 1, c.v), c.want) << c.v;
}

TEST(NumberEdit, ExpE20_12ShowsNineDigitsThenZeros) {
  const RealCase cases[] = {
      {1.5f, "  0.150000000000E+01"},
      {-1.5f, " -0.150000000000E+01"},
      {0.0f, "  0.000000000000E+00"},
      {0.1f, "  0.100000001000E+00"},
  };
  for (const auto& c : cases) EXPECT_EQ(ex(20, 12, 0, 0, c.v), c.want) << c.v;
}

TEST(NumberEdit, FixedFields) {
  EXPECT_EQ(f(5, 1, 0, 9.96f), " 10.0");
  EXPECT_EQ(f(4, 3, 0, 0.5f), ".500");
  EXPECT_EQ(f(5, 3, 0, 0.5f), "0.500");
  EXPECT_EQ(f(5, 0, 0, 0.0f), "   0.");
  EXPECT_EQ(f(6, 2, 0, -0.001f), "  0.00");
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

}  // namespace
}  // namespace kel::rt
