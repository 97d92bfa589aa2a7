#include "platform/number_edit.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/decimal_digits.h"

namespace kel::rt {

namespace {

using detail::kMaxSignificant;

void stars(char* out, int w) { std::memset(out, '*', static_cast<std::size_t>(w)); }

// Right-justifies n characters of text in the field, or fills it with '*'.
void right_justify(char* out, int w, const char* text, int n) {
  if (n > w) return stars(out, w);
  std::memset(out, ' ', static_cast<std::size_t>(w - n));
  std::memcpy(out + (w - n), text, static_cast<std::size_t>(n));
}

// NaN and infinities; true when v was one of them.
bool edit_special(char* out, int w, float v) {
  if (std::isfinite(v)) return false;
  if (std::isnan(v)) right_justify(out, w, "NaN", 3);
  else if (v < 0) right_justify(out, w, "-Inf", 4);
  else right_justify(out, w, "Inf", 3);
  return true;
}

// Rounded digits of a value placed by decimal exponent: the digit with
// exponent exp (as shown, the scale factor applied) is the first of count
// digits held; every other position shows 0. count 0 is zero.
struct Digits {
  char dig[kMaxSignificant] = {};
  int count = 0;
  int exp = 0;
  Digits() = default;
  Digits(std::uint32_t digits, int n, int e) : count(n), exp(e) {
    for (int i = n - 1; i >= 0; --i, digits /= 10) dig[i] = static_cast<char>('0' + digits % 10);
  }
  char at(int j) const {
    const int i = exp - j;
    return (i < 0 || i >= count) ? '0' : dig[i];
  }
  bool zero() const { return count == 0; }
};

// Lays out [-][0]<before digits>.<after digits> right-justified in the field,
// with tail characters left for the caller after it. The "0" before a point
// with no digit before it is written when there is room, always when forced.
// Returns where the tail goes, or nullptr after filling the field with '*'.
char* put_number(char* out, int w, const Digits& r, bool neg, int before, int after, int tail, bool force_zero) {
  int len = (neg ? 1 : 0) + before + 1 + after + tail;
  const bool lead_zero = before == 0 && (force_zero || len + 1 <= w);
  if (lead_zero) ++len;
  if (len > w) {
    stars(out, w);
    return nullptr;
  }
  std::memset(out, ' ', static_cast<std::size_t>(w - len));
  char* q = out + (w - len);
  if (neg) *q++ = '-';
  if (lead_zero) *q++ = '0';
  for (int j = before - 1; j >= 0; --j) *q++ = r.at(j);
  *q++ = '.';
  for (int j = -1; j >= -after; --j) *q++ = r.at(j);
  return q;
}

// a > 0 rounded to n >= 1 significant digits (positions after the ninth are zeros).
Digits significant(float a, int n, int scale) {
  const int held = n < kMaxSignificant ? n : kMaxSignificant;
  const detail::Rounded r = detail::round_significant(a, held);
  return Digits(r.digits, held, r.exp + scale);
}

// a > 0 times 10^scale rounded to d decimals.
Digits to_decimals(float a, int d, int scale) {
  const int x = detail::decimal_exponent(a);
  const int n = x + scale + 1 + d;
  if (n >= 1) return significant(a, n, scale);
  // The first digit lies just right of the last shown: rounds up from 5.
  if (n == 0 && detail::at_least_pow10(2.0f * a, x + 1)) return Digits(1, 1, -d);
  return {};
}

int exponent_digits(int x) {
  int n = 1;
  while (x >= 10) {
    x /= 10;
    ++n;
  }
  return n;
}

}  // namespace

void edit_int(char* out, int w, int m, i4 v) {
  if (w <= 0) return;
  if (m == 0 && v == 0) return right_justify(out, w, "", 0);
  char text[16];
  char* end = text + sizeof text;
  char* p = end;
  std::int64_t mag = v < 0 ? -std::int64_t{v} : std::int64_t{v};
  do {
    *--p = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag > 0);
  const int digits = static_cast<int>(end - p);
  if (m > digits) {
    if (m + (v < 0 ? 1 : 0) > w) return stars(out, w);
    const int zeros = m - digits;
    const int n = m + (v < 0 ? 1 : 0);
    std::memset(out, ' ', static_cast<std::size_t>(w - n));
    char* q = out + (w - n);
    if (v < 0) *q++ = '-';
    std::memset(q, '0', static_cast<std::size_t>(zeros));
    std::memcpy(q + zeros, p, static_cast<std::size_t>(digits));
    return;
  }
  if (v < 0) *--p = '-';
  right_justify(out, w, p, static_cast<int>(end - p));
}

void edit_fixed(char* out, int w, int d, int scale, float v) {
  if (w <= 0 || edit_special(out, w, v)) return;
  if (d < 0) return stars(out, w);
  const float a = std::fabs(v);
  const Digits r = a == 0.0f ? Digits{} : to_decimals(a, d, scale);
  const bool neg = std::signbit(v) && !r.zero();
  const int int_digits = (!r.zero() && r.exp >= 0) ? r.exp + 1 : 0;
  // A zero before the point is the only digit when there are no decimals.
  put_number(out, w, r, neg, int_digits, d, 0, d == 0);
}

void edit_exp(char* out, int w, int d, int e, int scale, float v) {
  if (w <= 0 || edit_special(out, w, v)) return;
  const int k = scale;
  // The scale factor must leave at least one significant digit.
  if (d < 0 || e < 0 || !(k > -d && k < d + 2)) return stars(out, w);
  const int n = k > 0 ? d + 1 : d + k;
  const float a = std::fabs(v);
  // Digits placed so that the first significant one has exponent k - 1:
  // k digits before the point, or -k zeros after it.
  Digits r;
  int ee = 0;
  if (a != 0.0f) {
    r = significant(a, n, 0);
    ee = r.exp + 1 - k;
    r.exp = k - 1;
  }
  const bool neg = std::signbit(v) && !r.zero();
  const int mag = ee < 0 ? -ee : ee;
  int exp_len = 0;
  if (e == 0) {
    if (mag > 999) return stars(out, w);
    exp_len = 4;  // E+dd, or +ddd without the letter
  } else {
    if (exponent_digits(mag) > e) return stars(out, w);
    exp_len = e + 2;
  }
  const int before = k > 0 ? k : 0;
  const int after = k > 0 ? d - k + 1 : d;
  char* q = put_number(out, w, r, neg, before, after, exp_len, false);
  if (q == nullptr) return;
  int width = e;
  if (e == 0) {
    width = mag > 99 ? 3 : 2;
    if (mag <= 99) *q++ = 'E';
  } else {
    *q++ = 'E';
  }
  *q++ = ee < 0 ? '-' : '+';
  for (int i = width - 1, x = mag; i >= 0; --i, x /= 10) q[i] = static_cast<char>('0' + x % 10);
}

void edit_general(char* out, int w, int d, int e, int scale, float v) {
  if (w <= 0 || edit_special(out, w, v)) return;
  if (d <= 0) return edit_exp(out, w, d, e, scale, v);
  const int blanks = e > 0 ? e + 2 : 4;
  const float a = std::fabs(v);
  // The form follows the magnitude after rounding to d significant digits;
  // the fixed form shows those same digits (s before the point, d - s after),
  // without the scale factor. Zero shows d - 1 decimals.
  Digits r;
  int s = 1;
  if (a != 0.0f) {
    r = significant(a, d, 0);
    s = r.exp + 1;
    if (s < 0 || s > d) return edit_exp(out, w, d, e, scale, v);
  }
  const int fixed = w - blanks;
  if (fixed <= 0 || put_number(out, fixed, r, std::signbit(v) && !r.zero(), s, d - s, 0, false) == nullptr)
    return stars(out, w);
  std::memset(out + fixed, ' ', static_cast<std::size_t>(blanks));
}

}  // namespace kel::rt
