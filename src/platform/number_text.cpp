#include "platform/number_text.h"

#include <charconv>
#include <limits>

namespace kel::rt::detail {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_word(std::string_view s, std::string_view word) {
  if (s.size() != word.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (lower(s[i]) != word[i]) return false;
  return true;
}

// Significant digits kept for the conversion; beyond them one sticky digit
// stands for any non-zero rest, which keeps the rounding of the 4-byte value exact.
constexpr int kKeptDigits = 120;

}  // namespace

bool parse_real(std::string_view text, bool field, int decimals, int scale, float& value) {
  // The text without blanks (fields) into a normal form for from_chars:
  // [-]digits e[-]digits, the decimal point folded into the exponent.
  char buf[kKeptDigits + 32];
  int n = 0;
  bool negative = false;
  bool any_digit = false;
  bool point = false;
  bool sticky = false;
  long long exp10 = 0;  // exponent adjustment from the point and dropped digits
  std::size_t i = 0;
  const std::size_t size = text.size();
  auto skip_blanks = [&] {
    if (field)
      while (i < size && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skip_blanks();
  if (i == size) {
    if (!field) return false;
    value = 0.0f;
    return true;
  }
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
    skip_blanks();
  }
  // Inf, Infinity, NaN.
  {
    std::size_t end = size;
    if (field)
      while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    const std::string_view word = text.substr(i, end - i);
    if (equals_word(word, "inf") || equals_word(word, "infinity")) {
      value = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
      return true;
    }
    if (equals_word(word, "nan")) {
      value = std::numeric_limits<float>::quiet_NaN();
      return true;
    }
  }
  int kept = 0;
  for (; i < size; ++i) {
    const char c = text[i];
    if (field && (c == ' ' || c == '\t')) continue;
    if (is_digit(c)) {
      any_digit = true;
      if (c == '0' && kept == 0) {
        if (point) --exp10;  // leading zeros of the fraction
        continue;
      }
      if (kept < kKeptDigits) {
        buf[n++] = c;
        ++kept;
        if (point) --exp10;
      } else {
        if (c != '0') sticky = true;
        if (!point) ++exp10;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any_digit) return false;
  if (sticky) {
    buf[n++] = '1';
    --exp10;
  }
  bool has_exponent = false;
  if (i < size) {
    // Exponent: a letter and an optional sign, or a sign alone; then digits.
    const char c = lower(text[i]);
    if (c == 'e' || c == 'd' || c == 'q') {
      ++i;
      skip_blanks();
    } else if (c != '+' && c != '-') {
      return false;
    }
    bool exp_negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
      exp_negative = text[i] == '-';
      ++i;
    }
    long long e = 0;
    bool exp_digit = false;
    for (; i < size; ++i) {
      const char d = text[i];
      if (field && (d == ' ' || d == '\t')) continue;
      if (!is_digit(d)) return false;
      exp_digit = true;
      if (e < 100000) e = e * 10 + (d - '0');
    }
    if (!exp_digit) return false;
    exp10 += exp_negative ? -e : e;
    has_exponent = true;
  }
  if (!point) exp10 -= decimals;
  if (!has_exponent) exp10 -= scale;
  if (n == 0) {
    value = negative ? -0.0f : 0.0f;
    return true;
  }
  const int digits = n;
  buf[n++] = 'e';
  const auto r = std::to_chars(buf + n, buf + sizeof buf, exp10);
  const char* end = r.ptr;
  float v = 0.0f;
  const auto res = std::from_chars(buf, end, v, std::chars_format::scientific);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large is refused. Too small is a value whose nearest 4-byte real
    // is zero (one nearest to a subnormal comes back as that subnormal).
    if (digits + exp10 > 0) return false;
    v = 0.0f;
  } else if (res.ec != std::errc() || res.ptr != end) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

bool parse_int(std::string_view text, i4& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (!is_digit(text[i])) return false;
    v = v * 10 + (text[i] - '0');
    if (v > std::int64_t{std::numeric_limits<i4>::max()} + 1) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<i4>::max() || v < std::numeric_limits<i4>::min()) return false;
  value = static_cast<i4>(v);
  return true;
}

}  // namespace kel::rt::detail
