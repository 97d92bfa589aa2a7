/*
 * Compares blank-padded texts with case ignored, changes case, and converts between texts and
 * 4-byte integers and reals. The helpers in the unnamed namespace do the shared work.
 * significant_length sets the length texts are compared by, all_digits and digits_value read
 * unsigned decimals under a limit, and put_digits writes them. fail sets err, calls KLPGER when
 * asked, and adds the routine's trace line. Case work covers ASCII letters only, since swap_case
 * returns every other byte unchanged.
 */
#include "services/conversions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/format.h"
#include "platform/number_text.h"
#include "services/checks.h"
#include "services/error_trace.h"

namespace kel {

namespace {

constexpr char swap_case(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t significant_length(std::string_view text) {
  const std::size_t n = len_trim(text);
  // An all-blank text still counts one significant character, so it compares as a single blank.
  return n == 0 && !text.empty() ? 1 : n;
}

// Decimal value of a text of digits only; false when it exceeds limit.
bool digits_value(std::string_view digits, std::int64_t limit, std::int64_t& value) {
  std::int64_t v = 0;
  for (char c : digits) {
    // Checking after each digit stops the sum before it exceeds limit times ten plus nine, which
    // an int64 holds for the limits used here.
    v = v * 10 + (c - '0');
    if (v > limit) return false;
  }
  // value is written only on success; an empty digit text gives 0.
  value = v;
  return true;
}

bool all_digits(std::string_view text) {
  for (char c : text)
    if (!is_digit(c)) return false;
  return true;
}

void fail(std::string_view name, std::string_view text, bool notice, Chars err) {
  err = text;
  if (notice) KLPGER(0, err);
  PERETM(name, err);
}

constexpr std::int64_t kMaxI4 = std::numeric_limits<i4>::max();

}  // namespace

void QBSLL(std::string_view text, i4& len, Chars /*err*/) { len = static_cast<i4>(significant_length(text)); }

void ICCHEQ(std::string_view a, std::string_view b, bool& equal, Chars /*err*/) {
  equal = false;
  if (a.size() != b.size()) return;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && swap_case(a[i]) != b[i]) return;
  equal = true;
}

void ICCEQ2(std::string_view a, std::string_view b, bool& equal, Chars err) {
  // Trailing blanks are cut first, so "abc  " equals "ABC".
  ICCHEQ(a.substr(0, significant_length(a)), b.substr(0, significant_length(b)), equal, err);
}

void CHCS(std::string_view text, Chars result, Chars /*err*/) {
  const std::size_t n = std::min(text.size(), result.size());
  // Only the shorter length is swapped; result positions past the text keep their old characters.
  for (std::size_t i = 0; i < n; ++i) result[i] = swap_case(text[i]);
}

void CHCS1(std::string_view ch, Chars result, Chars /*err*/) {
  if (!ch.empty() && result.size() > 0) result[0] = swap_case(ch[0]);
}

void QBTRCS(Chars text, std::string_view kind, Chars err) {
  if (kind.empty()) {
    fail("QBTRCS", "E - Empty TYPE", false, err);
    return;
  }
  // Only these four exact spellings are accepted, so "Upper" is refused.
  char (*fold)(char) = nullptr;
  if (text_eq(kind, "UPPER") || text_eq(kind, "upper")) {
    fold = to_upper;
  } else if (text_eq(kind, "LOWER") || text_eq(kind, "lower")) {
    fold = to_lower;
  } else {
    fail("QBTRCS", "E - Invalid TYPE of case translation", false, err);
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = fold(text[i]);
}

void KLISDG(std::string_view ch, bool& answer) { answer = !ch.empty() && is_digit(ch[0]); }

void KLISLT(std::string_view ch, bool& answer) {
  // A letter is any character that swap_case changes, so only ASCII letters count.
  answer = !ch.empty() && swap_case(ch[0]) != ch[0];
}

void INITCH(Chars text, std::string_view ch, Chars err) {
  if (ch.size() != 1) {
    fail("INITCH", "E-LEN(CH) not 1", false, err);
    return;
  }
  text.fill(ch[0]);
}

void KLCHTI(std::string_view text, i4& value, Chars err) {
  // No trimming: a blank, a sign or any other non-digit anywhere, trailing blanks included, is
  // refused with KLPGER's notice.
  if (!all_digits(text)) {
    fail("KLCHTI", "E-Character is not a digit", true, err);
    return;
  }
  std::int64_t v = 0;
  if (!digits_value(text, kMaxI4, v)) {
    // A number typed by the user can be too large: no internal-error notice.
    fail("KLCHTI", "E-Integer too large", false, err);
    return;
  }
  value = static_cast<i4>(v);
}

namespace {

// The significant part of text as a number of at most limit; blank gives 0.
bool text_number(std::string_view text, std::int64_t limit, std::int64_t& value) {
  const std::string_view digits = trimmed(text);
  return all_digits(digits) && digits_value(digits, limit, value);
}

}  // namespace

void KLCTIP(std::string_view text, bool& isnum, i4& value, Chars /*err*/) {
  std::int64_t v = 0;
  isnum = text_number(text, kMaxI4, v);
  if (isnum) value = static_cast<i4>(v);
}

void KLCTAI(std::string_view text, bool& isnum, i4& value, Chars /*err*/) {
  std::int64_t v = 0;
  if (!text.empty() && text[0] == '-') {
    const std::string_view rest = text.substr(1);
    // The limit is one larger on the negative side, so the most negative i4 is read although its
    // magnitude exceeds the largest positive one; a "-" followed only by blanks is refused instead
    // of read as 0.
    isnum = len_trim(rest) > 0 && text_number(rest, kMaxI4 + 1, v);
    if (isnum) value = static_cast<i4>(-v);
    return;
  }
  isnum = text_number(text, kMaxI4, v);
  if (isnum) value = static_cast<i4>(v);
}

namespace {

// Digits of a non-negative value, left-justified in text; count of digits.
void put_digits(std::int64_t value, Chars text, i4& count, Chars err) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  const auto n = static_cast<std::size_t>(res.ptr - buf);
  // The digits that fit are stored even when not all of them fit; count is set only on success.
  text = std::string_view(buf, std::min(n, text.size()));
  if (n > text.size()) {
    fail("KLPITC", "E-CHAR not long enough", true, err);
    return;
  }
  count = static_cast<i4>(n);
}

}  // namespace

void KLPITC(i4 value, Chars text, i4& count, Chars err) {
  if (value < 0) {
    fail("KLPITC", "E-Negative integer not allowed here", true, err);
    return;
  }
  put_digits(value, text, count, err);
}

void KLAITC(i4 value, Chars text, i4& count, Chars err) {
  if (value >= 0) {
    KLPITC(value, text, count, err);
  } else {
    if (text.size() > 0) text[0] = '-';
    // The magnitude is taken in 64 bits, so the most negative i4 negates without overflow. Digits
    // go from the second position on and count gains one for the sign: -42 gives "-42" and count
    // 3.
    put_digits(-static_cast<std::int64_t>(value), text.sub(2, text.size()), count, err);
    if (!err.is_error()) ++count;
  }
  if (err.is_error()) PERET("KLAITC");
}

void KLCHTR(std::string_view text, bool& isnum, float& value, Chars /*err*/) {
  isnum = false;
  const std::size_t n = len_trim(text);
  if (n == 0) return;
  std::size_t first = 0;
  if (text[0] == '+' || text[0] == '-') first = 1;
  int points = 0;
  int exps = 0;
  std::size_t point_at = 0;
  std::size_t exp_at = 0;
  int mantissa_digits = 0;
  int exponent_digits = 0;
  // Checks the form before converting. After an optional sign it allows digits, at most one point,
  // at most one exponent letter (E, e, D or d) and a sign right after that letter. Any other
  // character, a blank before or inside the number included, makes it no number.
  for (std::size_t i = first; i < n; ++i) {
    const char c = text[i];
    if (c == '.') {
      ++points;
      point_at = i;
    } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++exps;
      exp_at = i;
    } else if ((c == '+' || c == '-') && exps == 1 && i == exp_at + 1) {
      // the exponent's sign
    } else if (is_digit(c)) {
      (exps == 0 ? mantissa_digits : exponent_digits)++;
    } else {
      return;
    }
  }
  if (points > 1 || exps > 1) return;
  // A point after the exponent letter, as in "1E2.5", is refused.
  if (points == 1 && exps == 1 && point_at > exp_at) return;
  // A mantissa without digits (".", "+.", "E5") and an exponent without
  // digits ("1E", "1E+") are no numbers, whatever the sign.
  if (mantissa_digits == 0 || (exps == 1 && exponent_digits == 0)) return;
  // The nearest 4-byte real, read as free-form input reads it, so that a
  // value typed in either form is the same: one too small for a 4-byte real
  // is a subnormal or a zero of its sign, one too large is no number.
  float r = 0.0f;
  if (!rt::text_to_real(text.substr(0, n), r)) return;
  value = r;
  isnum = true;
}

void RTOCH(float value, i4 ndec, Chars text, Chars err) {
  text.fill(' ');
  const i4 len = static_cast<i4>(text.size());
  const i4 w = len - 1;
  // w is the field width, one less than the text; ndec must leave room for a digit and the point,
  // so 0 <= ndec <= w-2.
  if (ndec > w - 2) {
    fail("RTOCH ", "E-NDEC too large", false, err);
    return;
  }
  if (ndec < 0) {
    fail("RTOCH ", "E-NDEC too small", false, err);
    return;
  }
  // A zero is written by hand as "0." and ndec zeros ending at the field's last position, with '*'
  // in the position after the field.
  if (value == 0.0f) {
    text.at(static_cast<std::size_t>(w - ndec - 1)) = '0';
    text.at(static_cast<std::size_t>(w - ndec)) = '.';
    for (i4 i = w - ndec + 1; i <= w; ++i) text.at(static_cast<std::size_t>(i)) = '0';
    text.at(static_cast<std::size_t>(w + 1)) = '*';
    return;
  }
  const double v = value;
  // Fixed form is used when the integer part fits the w-ndec-1 places left by the point and
  // decimals (one fewer for a negative sign), with a 5% margin. With w 9 and ndec 2, that takes
  // positive values below 950000 and negative ones above -95000. All others use the exponent form.
  const bool fixed = (v > 0.0 && v < 0.95 * std::pow(10.0, w - ndec - 1)) ||
                     (v < 0.0 && -v < 0.95 * std::pow(10.0, w - ndec - 2));
  if (fixed) {
    rt::edit_fixed(text.data(), w, ndec, 0, value);
  } else {
    rt::edit_exp(text.data(), w, ndec, 0, 0, value);
  }
}

void KLCSCA(std::string_view text, i4 size, std::string_view pname, CharArrayRef array, i4 pos, Chars err) {
  TSTLEI(0, pos, "E 1 110", err);
  if (!err.is_error()) TSTEQI(static_cast<i4>(array.len()), 1, "E 1 130", err);
  if (err.is_error()) {
    KLPGER(0, err);
    PERETM("KLCSCA", err);
    return;
  }
  const i4 n = static_cast<i4>(text.size());
  const i4 room = std::min<i4>(size, static_cast<i4>(array.count()));
  // pos + n is summed in 64 bits and clamped so it cannot wrap. INCPAR then compares it with the
  // room (the smaller of size and the array's element count) and names pname in its report.
  const std::int64_t need = std::int64_t{pos} + n;
  INCPAR(static_cast<i4>(std::min<std::int64_t>(need, std::numeric_limits<i4>::max())), room, pname, err);
  if (err.is_error()) {
    PERET("KLCSCA");
    return;
  }
  // Character i goes to element pos+i: pos 3 and "ab" fill elements 4 and 5.
  for (i4 i = 1; i <= n; ++i) array(static_cast<std::size_t>(pos + i))[0] = text[static_cast<std::size_t>(i - 1)];
}

}  // namespace kel
