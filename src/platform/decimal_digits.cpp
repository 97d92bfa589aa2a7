#include "platform/decimal_digits.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kel::rt::detail {

namespace {

// Powers of ten as nearest doubles, for exponents kMinPow..kMaxPow: every
// positive finite float lies in [1e-46, 1e39).
constexpr int kMinPow = -46;
constexpr int kMaxPow = 39;

const std::array<double, kMaxPow - kMinPow + 1>& pow10_table() {
  static const auto table = [] {
    std::array<double, kMaxPow - kMinPow + 1> t{};
    for (int k = kMinPow; k <= kMaxPow; ++k) {
      char text[8] = "1e";
      auto r = std::to_chars(text + 2, text + sizeof text, k);
      std::from_chars(text, r.ptr, t[k - kMinPow]);  // correctly rounded
    }
    return t;
  }();
  return table;
}

}  // namespace

bool at_least_pow10(float a, int k) {
  if (k < kMinPow) return true;
  if (k > kMaxPow) return false;
  const double p = pow10_table()[k - kMinPow];
  // 10^0 .. 10^22 are exact doubles. For the others the nearest double p is
  // not itself a float (a test checks this), and no double lies between p and
  // the true power, so a float reaches the power exactly when it exceeds p.
  return (k >= 0 && k <= 22) ? a >= p : a > p;
}

int decimal_exponent(float a) {
  int e2 = 0;
  std::frexp(a, &e2);  // a in [2^(e2-1), 2^e2)
  int x = static_cast<int>(std::floor((e2 - 1) * 0.30102999566398120));
  while (at_least_pow10(a, x + 1)) ++x;
  while (!at_least_pow10(a, x)) --x;
  return x;
}

namespace {

// Whether a == t x 10^p exactly, for t ending in the digit 5 (so odd).
bool equals_decimal(float a, std::uint64_t t, int p) {
  int e2 = 0;
  const float m = std::frexp(a, &e2);
  std::uint64_t mant = static_cast<std::uint64_t>(std::ldexp(m, 24));
  int e = e2 - 24;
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

Rounded round_significant(float a, int n) {
  // The float's exact value is held by a double; to_chars rounds it correctly
  // once. Only the treatment of an exact tie can differ from ours, so a tie
  // that went down is detected exactly and taken up.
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

}  // namespace kel::rt::detail
