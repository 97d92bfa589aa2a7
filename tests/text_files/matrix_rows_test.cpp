// Rows of a labelled matrix: values edited F or G by magnitude, zeros
// starred, integers and their totals, and the row labels with names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/print_unit.h"
#include "text_files/matrix_rows.h"

namespace kel::test {
namespace {

constexpr std::string_view kLabel = "   1 usa         ";  // 17 characters

// The line WR2D1R writes for the entries.
std::string real_row(i4 valwid, i4 ndec, const std::vector<float>& v, Chars err, std::string_view label = kLabel) {
  PrintUnit out(200);
  WR2D1R("r", out.unit(), ndec, valwid, label, 101, v, {}, static_cast<i4>(v.size()), err);
  const auto lines = out.lines();
  return lines.empty() ? "" : lines[0];
}

TEST(MatrixRows, RealsAreEditedFixedOrGeneralByMagnitude) {
  Text<70> err;
  // VALWID 10 with 3 decimals: UPPER is 999999, LOWER -99999.9.
  struct Case {
    float v;
    const char* field;  // 10 characters and the separating blank
  } cases[] = {
      {999998.9f, "999998.875 "}, {999999.0f, " 0.100E+07 "},  {1.0e30f, " 0.100E+31 "},
      {-99999.8f, "-99999.797 "}, {-99999.9f, "-0.100E+06 "},  {-1.0e6f, "-0.100E+07 "},
      {0.0f, "     0.00* "},     {-0.0f, "     0.00* "},      {1.5f, "     1.500 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(real_row(10, 3, {c.v}, err) + " ", std::string(kLabel) + c.field) << c.v;
    EXPECT_TRUE(err.blank());
  }
  // No decimals: the star of a zero stands in the separating column.
  EXPECT_EQ(real_row(9, 0, {0.0f, 7.0f}, err), std::string(kLabel) + "       0.*       7.");
  // The worked widths: 9 characters with 2 decimals.
  EXPECT_EQ(real_row(9, 2, {1.5f, 2.25f, 0.0f, 4.0f, 7.75f}, err),
            "   1 usa              1.50      2.25      0.0*      4.00      7.75");
}

// With no decimals a value at or beyond the fixed form's limits is shown in
// E form with VALWID - 7 significant digits, rounded once; asterisks only
// where even that does not fit.
TEST(MatrixRows, NoDecimalsBeyondTheFixedRangeInEForm) {
  Text<70> err;
  struct Case {
    i4 valwid;
    float v;
    const char* field;  // VALWID characters
  } cases[] = {
      {9, 1.2e8f, " 0.12E+09"},
      {9, 1.0e8f, " 0.10E+09"},        // UPPER itself
      {9, 99999992.0f, "99999992."},   // the largest 4-byte real below it stays fixed
      {9, -1.0e7f, "-0.10E+08"},       // LOWER itself
      {9, -9999999.0f, "-9999999."},
      {9, 1.25e8f, " 0.13E+09"},       // a tie rounds away from zero
      {9, -1.05e7f, "-0.11E+08"},
      {9, -3.4e38f, "-0.34E+39"},
      {9, std::numeric_limits<float>::infinity(), "      Inf"},
      {12, 1.0e11f, " 0.10000E+12"},
      {6, 1.0e5f, "******"},           // no room for a digit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(real_row(c.valwid, 0, {c.v, 1.0f}, err),
              std::string(kLabel) + c.field + " " + std::string(static_cast<std::size_t>(c.valwid) - 2, ' ') + "1.")
        << c.v;
    EXPECT_TRUE(err.blank());
  }
}

TEST(MatrixRows, IntegersAndTheirTotalsBeyondFourBytes) {
  PrintUnit out(200);
  Text<70> err;
  const std::vector<std::int64_t> v{5, -2147483648LL, 2147483648LL, 4294967296LL};
  WR2D1R("i", out.unit(), 3, 11, "   TOTALS        ", 101, {}, v, 4, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(out.lines().at(0), "   TOTALS                  5 -2147483648 *********** ***********");
}

TEST(MatrixRows, RefusesWhatCannotBePrinted) {
  Text<70> err;
  Terminal term;
  const std::vector<float> one{1.0f};
  const std::vector<float> many(20, 1.0f);
  struct Case {
    std::string_view dtype;
    i4 valwid;
    std::vector<float> v;
    const char* text;
  } cases[] = {
      {"r", 40, one, "E-VALWID problem"},
      {"x", 10, one, "E-Unexpected DTYPE"},
      {"r", 10, many, "E-TMPLIN too short"},
  };
  for (const Case& c : cases) {
    PrintUnit out(200);
    err = " ";
    WR2D1R(c.dtype, out.unit(), 2, c.valwid, kLabel, 101, c.v, {}, static_cast<i4>(c.v.size()), err);
    EXPECT_EQ(std::string(trimmed(err.view())), c.text);
    EXPECT_TRUE(out.lines().empty());
  }
  const std::string shown = term.take();
  EXPECT_THAT(shown, ::testing::HasSubstr("A fatal error has occurred"));
  EXPECT_THAT(shown, ::testing::HasSubstr("(ERROR RETURN FROM ROUTINE: WR2D1R)"));
}

class RowLabels : public ::testing::Test {
 protected:
  RowLabels() {
    setcod(1) = "k";
    setcod(2) = "n";
    elnams(1) = "usa";
    elnams(2) = "abcdefghijkl";
  }
  std::string label(i4 row, i4 set, i4 pos = 1, i4 nonamr = 0, i4 labels = 1) {
    Text<17> lab;
    std::vector<i4> setpos{pos, 1};
    WR2DRS(lab, row, set, nonamr, labels, 2, setcod, setpos, 2, elnams, err);
    return lab.str();
  }
  CharArray setcod{1, 2}, elnams{12, 2};
  Text<70> err;
};

TEST_F(RowLabels, NumbersAndNames) {
  EXPECT_EQ(label(1, 1), "   1 usa         ");
  EXPECT_EQ(label(2, 1), "   2 abcdefghijkl");
  EXPECT_EQ(label(1000, 1, -997), " 1000 abcdefghi..");  // name from character 7 in 11
  EXPECT_EQ(label(7, 2), "         7       ");          // no names held
  EXPECT_EQ(label(7, 1, 1, 1), "         7       ");     // names kept off
  EXPECT_EQ(label(7, 1, 1, 0, 0), "         7       ");   // no labels
  EXPECT_EQ(label(7, 0), "         7       ");
  EXPECT_TRUE(err.blank());
  Terminal term;
  label(0, 1);
  EXPECT_EQ(std::string(trimmed(err.view())), "E-ROWINT problem");
  err = " ";
  label(3, 1);  // no third name
  EXPECT_EQ(std::string(trimmed(err.view())), "E-ROWINT problem");
}

}  // namespace
}  // namespace kel::test
