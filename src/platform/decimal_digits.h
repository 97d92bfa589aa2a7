// Exact decimal rounding of 4-byte reals, for number editing.
//
// A float is an exact binary fraction; the digits an edit shows are that
// exact value rounded once to the digits shown, a tie away from zero.
#pragma once

#include <cstdint>

namespace kel::rt::detail {

// The largest number of significant digits that editing takes from a value;
// positions beyond are shown as zeros.
inline constexpr int kMaxSignificant = 9;

// Decimal exponent X of a positive finite value: 10^X <= a < 10^(X+1).
int decimal_exponent(float a);

// Whether a positive finite value is at least 10^k (exactly).
bool at_least_pow10(float a, int k);

// A positive value rounded to n significant digits (1 <= n <= 9): digits holds
// n digits (10^(n-1) <= digits < 10^n) and exp is the decimal exponent of the
// first one, so the rounded value is digits x 10^(exp - n + 1). A carry out of
// the first digit (9.96 to 2 digits) gives 10 and an exponent one higher.
struct Rounded {
  std::uint32_t digits;
  int exp;
};
Rounded round_significant(float a, int n);

}  // namespace kel::rt::detail
