#include "platform/decimal_digits.h"

#include <array>
#include <bit>
#include <charconv>

namespace kel::rt::detail {

namespace {

// Powers of ten as nearest doubles (the compiler rounds each literal
// correctly), for exponents kMinPow..kMaxPow: every positive finite float
// lies in [1e-46, 1e39).
constexpr int kMinPow = -46;
constexpr int kMaxPow = 39;
constexpr double kPow10[kMaxPow - kMinPow + 1] = {
    1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34,
    1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21,
    1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7,
    1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
    1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26,
    1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39};

}  // namespace

bool at_least_pow10(float a, int k) {
  if (k < kMinPow) return true;
  if (k > kMaxPow) return false;
  const double p = kPow10[k - kMinPow];
  // 10^0 .. 10^22 are exact doubles. For the others the nearest double p is
  // not itself a float (a test checks this), and no double lies between p and
  // the true power, so a float reaches the power exactly when it exceeds p.
  return (k >= 0 && k <= 22) ? a >= p : a > p;
}

namespace {

// The float's exact value a = mant x 2^e2, mant < 2^24.
void split(float a, std::uint32_t& mant, int& e2) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(a);
  const int biased = static_cast<int>((bits >> 23) & 0xffu);
  mant = bits & 0x7fffffu;
  if (biased == 0) {
    e2 = -149;  // subnormal
  } else {
    mant |= 0x800000u;
    e2 = biased - 150;
  }
}

}  // namespace

int decimal_exponent(float a) {
  std::uint32_t mant = 0;
  int e2 = 0;
  split(a, mant, e2);
  const int lead = e2 + std::bit_width(mant) - 1;  // 2^lead <= a < 2^(lead+1)
  int x = (lead * 1233) >> 12;                      // floor(lead x log10(2)), or one less
  while (at_least_pow10(a, x + 1)) ++x;
  while (!at_least_pow10(a, x)) --x;
  return x;
}

namespace {

// Whether a == t x 10^p exactly, for t ending in the digit 5 (so odd).
bool equals_decimal(float a, std::uint64_t t, int p) {
  std::uint32_t m32 = 0;
  int e = 0;
  split(a, m32, e);
  std::uint64_t mant = m32;
  while ((mant & 1u) == 0) {
    mant >>= 1;
    ++e;
  }
  // t x 10^p = (t x 5^p) x 2^p with t x 5^p odd: the binary exponents must agree.
  if (e != p) return false;
  if (p >= 0) {
    std::uint64_t v = t;
    for (int i = 0; i < p; ++i) {
      if (v > mant) return false;
      v *= 5;
    }
    return v == mant;
  }
  std::uint64_t v = mant;
  for (int i = 0; i < -p; ++i) {
    if (v > t) return false;
    v *= 5;
  }
  return v == t;
}

constexpr std::uint32_t kPow10u[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

}  // namespace

namespace {

using u128 = unsigned __int128;

// 10^0 .. 10^38, all below 2^128.
constexpr auto kPow10Int = [] {
  std::array<u128, 39> t{};
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
  return t;
}();

// q = n / d rounded, a tie away from zero.
u128 divide_rounded(u128 n, u128 d) {
  const u128 q = n / d;
  const u128 r = n - q * d;
  return r >= d - r ? q + 1 : q;
}

// Exact rounding in 128-bit integers: a x 10^p = mant x 2^e2 x 10^p, with p
// such that the result has n digits. False when the numbers do not fit.
bool round_in_integers(float a, int n, int x, std::uint32_t& digits) {
  std::uint32_t mant = 0;
  int e2 = 0;
  split(a, mant, e2);
  const int p = n - 1 - x;
  u128 num = mant;
  u128 den = 1;
  if (p >= 0) {
    if (p > 31) return false;  // mant x 10^p stays below 2^128
    num *= kPow10Int[static_cast<std::size_t>(p)];
  } else {
    if (-p > 38) return false;
    den = kPow10Int[static_cast<std::size_t>(-p)];
  }
  if (e2 >= 0) {
    if (e2 > 127 - 24 - (p > 0 ? 4 * p : 0)) return false;
    num <<= e2;
  } else {
    const int sh = -e2;
    if (p >= 0) {
      if (sh >= 127) return false;
      // Division by a power of two: a shift, and the half compared exactly.
      const u128 q = num >> sh;
      const u128 rem = num - (q << sh);
      digits = static_cast<std::uint32_t>(rem >= (u128{1} << (sh - 1)) ? q + 1 : q);
      return true;
    }
    if (sh + 4 * (-p) > 126) return false;
    den <<= sh;
  }
  digits = static_cast<std::uint32_t>(divide_rounded(num, den));
  return true;
}

// The same through the shortest correct decimal conversion of the library,
// for values out of reach of 128 bits: to_chars rounds the exact value
// correctly once; only its treatment of a tie can differ from ours, so a tie
// that went down is detected exactly and taken up.
Rounded round_by_conversion(float a, int n) {
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(a), std::chars_format::scientific, n - 1);
  const char* p = buf;
  std::uint32_t digits = static_cast<std::uint32_t>(*p++ - '0');
  if (*p == '.') ++p;
  while (*p >= '0' && *p <= '9') digits = digits * 10 + static_cast<std::uint32_t>(*p++ - '0');
  ++p;  // 'e'
  int exp = 0;
  std::from_chars(*p == '+' ? p + 1 : p, res.ptr, exp);
  if (equals_decimal(a, std::uint64_t{digits} * 10 + 5, exp - n)) {
    ++digits;
    if (digits == kPow10u[n]) {
      digits = kPow10u[n - 1];
      ++exp;
    }
  }
  return {digits, exp};
}

}  // namespace

Rounded round_significant(float a, int n) {
  int x = decimal_exponent(a);
  std::uint32_t digits = 0;
  if (!round_in_integers(a, n, x, digits)) return round_by_conversion(a, n);
  if (digits == kPow10u[n]) {  // carried out of the first digit
    digits = kPow10u[n - 1];
    ++x;
  }
  return {digits, x};
}

}  // namespace kel::rt::detail
