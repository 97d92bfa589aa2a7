/*
 * Tests the text-conversion routines: significant length, case-blind comparison, case translation,
 * integer and real reading and writing, and placing characters into a character array. Each
 * routine reports through a Text<70> err, which the tests compare exactly. The ServicesTest cases
 * also read the terminal output through out(), to check whether an internal-error notice appeared.
 * Output arguments are seeded with values the routine should not produce, so a result that is
 * never written still fails.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "services/conversions.h"
#include "services_fixture.h"

namespace kel {
namespace {

using test::ServicesTest;

// QBSLL counts up to the last non-blank character. An empty text gives 0, but an all-blank text
// gives 1. Example: "a", 250 blanks, "b" puts b at position 252.
TEST(Conversions, SignificantLength) {
  const struct {
    std::string text;
    i4 len;
  } cases[] = {
      {"", 0},
      {"   ", 1},
      {"abc", 3},
      {"abc" + std::string(997, ' '), 3},
      {"ab cd     ", 5},
      {"a" + std::string(250, ' ') + "b" + std::string(333, ' '), 252},
  };
  for (const auto& c : cases) {
    Text<70> err;
    i4 n = -1;
    QBSLL(c.text, n, err);
    EXPECT_EQ(n, c.len) << '"' << c.text << '"';
  }
}

// ICCHEQ also needs equal lengths, while ICCEQ2 ignores trailing blanks, so "header" and "header "
// differ for ICCHEQ only. Only letters change case: "[" and "{" stay different.
TEST(Conversions, CaseBlindComparisons) {
  const struct {
    std::string_view a, b;
    bool iccheq, icceq2;
  } cases[] = {
      {"Header", "hEADER", true, true},
      {"header", "header ", false, true},  // declared lengths differ
      {"  ", "    ", false, true},
      {"ab1_", "AB1_", true, true},
      {"ab[", "AB{", false, false},  // only letters change case
      {"abc", "abd", false, false},
  };
  for (const auto& c : cases) {
    Text<70> err;
    bool eq = !c.iccheq;
    ICCHEQ(c.a, c.b, eq, err);
    EXPECT_EQ(eq, c.iccheq) << c.a << "|" << c.b;
    eq = !c.icceq2;
    ICCEQ2(c.a, c.b, eq, err);
    EXPECT_EQ(eq, c.icceq2) << c.a << "|" << c.b;
  }
}

// QBTRCS accepts only the exact type words "UPPER" and "lower". "Upper" is refused and leaves the
// text unchanged. CHCS swaps the case of letters only.
TEST_F(ServicesTest, CaseTranslation) {
  Text<70> err;
  Text<10> t("Mixed 1_z");
  QBTRCS(t, "UPPER", err);
  EXPECT_EQ(t, "MIXED 1_Z");
  QBTRCS(t, "lower", err);
  EXPECT_EQ(t, "mixed 1_z");
  Text<10> swapped;
  CHCS("aB1", swapped, err);
  EXPECT_EQ(swapped.str().substr(0, 3), "Ab1");
  EXPECT_EQ(err, "");
  QBTRCS(t, "Upper", err);
  EXPECT_EQ(err, "E - Invalid TYPE of case translation");
  EXPECT_EQ(t, "mixed 1_z");
  // Later calls are checked for an exact message, so err is cleared before each one.
  err = "";
  QBTRCS(t, "", err);
  EXPECT_EQ(err, "E - Empty TYPE");
  err = "";
  // INITCH needs a single character and fills the whole text with it: all 10 places of t.
  INITCH(t, "ab", err);
  EXPECT_EQ(err, "E-LEN(CH) not 1");
  err = "";
  INITCH(t, "*", err);
  EXPECT_EQ(t.str(), "**********");
}

// KLCTIP accepts digits only. KLCTAI also allows a leading minus. Both allow trailing blanks but
// refuse a leading one, and both read an all-blank text as 0.
TEST_F(ServicesTest, TextToInteger) {
  const struct {
    const char* text;
    bool tip, tai;  // is-number for KLCTIP and KLCTAI
    i4 value;
  } cases[] = {
      {"12   ", true, true, 12},
      {" 12", false, false, 0},
      {"    ", true, true, 0},
      {"-17", false, true, -17},
      {"-", false, false, 0},
      {"- ", false, false, 0},
      {"2147483647", true, true, 2147483647},
      {"-2147483648", false, true, -2147483647 - 1},
      {"2147483648", false, false, 0},
      {"4294967301", false, false, 0},  // would wrap to 5 without the range test
      {"99999999999999999999", false, false, 0},
      {"1a", false, false, 0},
  };
  for (const auto& c : cases) {
    Text<70> err;
    bool isnum = !c.tip;
    // When the text is not a number, v must keep 4242.
    i4 v = 4242;
    KLCTIP(c.text, isnum, v, err);
    EXPECT_EQ(isnum, c.tip) << c.text;
    EXPECT_EQ(v, c.tip ? c.value : 4242) << c.text;
    v = 4242;
    KLCTAI(c.text, isnum, v, err);
    EXPECT_EQ(isnum, c.tai) << c.text;
    EXPECT_EQ(v, c.tai ? c.value : 4242) << c.text;
    EXPECT_EQ(err, "");
  }
  EXPECT_EQ(out(), "");  // "no number" is the caller's to report
}

// KLCHTI reads an empty text as 0. A non-digit gets the fatal-error notice. An overflow gets only
// the error-return lines and leaves v unchanged.
TEST_F(ServicesTest, DigitsToIntegerErrors) {
  Text<70> err;
  i4 v = 7;
  KLCHTI("", v, err);
  EXPECT_EQ(v, 0);
  KLCHTI("1a", v, err);
  EXPECT_EQ(err, "E-Character is not a digit");
  EXPECT_NE(out().find("A fatal error has occurred"), std::string::npos);
  err = "";
  v = 7;
  KLCHTI("4294967301", v, err);
  EXPECT_EQ(err, "E-Integer too large");
  EXPECT_EQ(v, 7);
  const std::string o = out();
  EXPECT_EQ(o.find("A fatal error has occurred"), std::string::npos);  // user input: no notice
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLCHTI)\n (E-Integer too large)"), std::string::npos);
}

// Both write the digits left-justified and blank-padded, and count is the number of characters
// written. KLPITC refuses negatives. When the text is too short, both keep the leading digits
// ("123" of 12345) and leave count at -1.
TEST_F(ServicesTest, IntegerToText) {
  const struct {
    i4 value;
    std::size_t size;
    const char* text;
    i4 count;
    const char* err_pitc;
    const char* err_aitc;
  } cases[] = {
      {0, 5, "0    ", 1, "", ""},
      {2147483647, 12, "2147483647  ", 10, "", ""},
      {-45, 5, "-45  ", 3, "E-Negative integer not allowed here", ""},
      {-2147483647 - 1, 11, "-2147483648", 11, "E-Negative integer not allowed here", ""},
      {12345, 3, "123", -1, "E-CHAR not long enough", "E-CHAR not long enough"},
  };
  for (const auto& c : cases) {
    std::string text(c.size, ' ');
    Text<70> err;
    i4 count = -1;
    KLPITC(c.value, text, count, err);
    EXPECT_EQ(err, c.err_pitc) << c.value;
    // KLPITC's text and count are compared only when it gave no error.
    if (err.blank()) {
      EXPECT_EQ(text, c.text);
      EXPECT_EQ(count, c.count);
    }
    text.assign(c.size, ' ');
    err = "";
    count = -1;
    KLAITC(c.value, text, count, err);
    EXPECT_EQ(err, c.err_aitc) << c.value;
    EXPECT_EQ(text, c.text) << c.value;  // the leading digits even on failure
    EXPECT_EQ(count, c.count);
  }
}

// KLCHTR also takes "d" or "D" as the exponent letter. The exponent needs digits, and a second
// point or exponent, or an inner blank, makes a text not a number. Overflow past the largest float
// is refused, while underflow rounds to the nearest float and keeps the sign. 7e-46 lies just
// under half of denorm_min (about 1.4e-45) and becomes zero; 8e-46 lies above it.
TEST_F(ServicesTest, TextToReal) {
  const struct {
    const char* text;
    bool isnum;
    float value;
  } cases[] = {
      {"-1.5E+03", true, -1500.0f},
      {"2d0", true, 2.0f},
      {".5", true, 0.5f},
      {"7   ", true, 7.0f},
      {"+3.25e-1", true, 0.325f},
      {"1.2.3", false, 0},
      {"1E5E2", false, 0},
      {"1E", false, 0},
      {"1E+", false, 0},
      {"1E5.0", false, 0},
      {"+", false, 0},
      {"1 2", false, 0},
      {".", false, 0},
      {"+.", false, 0},
      {"E5", false, 0},
      {"-E5", false, 0},
      {"3.5E38", false, 0},  // beyond the largest 4-byte real
      {"-1e39", false, 0},
      {"3.4028234e38", true, 3.4028234e38f},
      // Below the 4-byte range: the nearest 4-byte real, sign kept.
      {"1e-46", true, 0.0f},
      {"-1e-46", true, -0.0f},
      {"1e-400", true, 0.0f},
      {"-1D-400", true, -0.0f},
      {"1e-60", true, 0.0f},
      {"-0", true, -0.0f},
      {"1e-40", true, 1e-40f},  // subnormal
      {"-1.4e-45", true, -std::numeric_limits<float>::denorm_min()},
      {"7e-46", true, 0.0f},  // below half the least subnormal
      {"8e-46", true, std::numeric_limits<float>::denorm_min()},
      {"1.17549435E-38", true, std::numeric_limits<float>::min()},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    Text<70> err;
    // isnum is seeded with the wrong answer and v with 99, so each must be written.
    bool isnum = !c.isnum;
    float v = 99.0f;
    KLCHTR(c.text, isnum, v, err);
    EXPECT_EQ(isnum, c.isnum) << c.text;
    // Bit for bit, so that the sign of a zero counts.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(c.isnum ? c.value : 99.0f)) << c.text;
    EXPECT_EQ(err, "");
  }
  EXPECT_EQ(out(), "");  // no internal-error notice for what a user types
}

// The text starts as all '#' and each expected string is cut to the field size, so every character
// RTOCH writes is checked.
TEST_F(ServicesTest, RealToText) {
  const struct {
    float value;
    i4 ndec;
    std::size_t size;
    const char* text;
  } cases[] = {
      {0.0f, 2, 8, "   0.00*"},
      {123.456f, 2, 8, " 123.46 "},
      {-12.5f, 1, 8, "  -12.5 "},
      {1.0e10f, 2, 12, "   0.10E+11 "},
      {9999.9f, 2, 8, ".10E+05 "},  // at 0.95 x 10^4 the exponent form takes over
  };
  for (const auto& c : cases) {
    std::string text(c.size, '#');
    Text<70> err;
    RTOCH(c.value, c.ndec, text, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(text, std::string(c.text).substr(0, c.size)) << c.value;
  }
  // Decimal counts of 6 and -1 are refused for this 8-character field.
  std::string text(8, ' ');
  Text<70> err;
  RTOCH(1.0f, 6, text, err);
  EXPECT_EQ(err, "E-NDEC too large");
  err = "";
  RTOCH(1.0f, -1, text, err);
  EXPECT_EQ(err, "E-NDEC too small");
}

// With position 2, "abc" lands at offsets 2 to 4 of the 6-character row. "abcde" from offset 2
// would run past 6 and is refused with a message naming 'MMX'.
TEST_F(ServicesTest, CharactersIntoACharacterArray) {
  CharArray one(1, 6);
  CharArray two(2, 6);
  Text<70> err;
  KLCSCA("abc", 6, "MMX", one, 2, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(std::string(one.data(), 6), "  abc ");
  KLCSCA("abcde", 6, "MMX", one, 2, err);
  EXPECT_EQ(err, "E-Parameter value problem");
  EXPECT_NE(out().find("(Parameter problem with 'MMX'.)"), std::string::npos);
  err = "";
  // A position of -1, or of 0 on the two-row array, gives a coded position error.
  KLCSCA("a", 6, "MMX", one, -1, err);
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 110");
  err = "";
  KLCSCA("a", 6, "MMX", two, 0, err);
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 130");
}

}  // namespace
}  // namespace kel
