// Whole runs of a variant of the model whose writes of TPD_HAT and TMS1_HAT
// are displays: the Display file in continuous and page-per-display mode,
// without the identical-rows lines, and no Display file when displays are off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "support/header_array_files.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;
using test::replace_line;

constexpr i4 kRegion = 1, kGoods = 2;

// Lines without their '\n'; a text ending in '\n' gives no empty last line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Whether a field of 9 characters shows v with 3 decimals as the display
// does: Fw.d between -9999.9 and 99999 (exclusive), Gw.d outside, a zero
// starred; the digits within half a unit of the last place shown.
::testing::AssertionResult edited_from(const std::string& field, float v) {
  auto fail = [&](const char* why) {
    return ::testing::AssertionFailure() << "'" << field << "' for " << v << ": " << why;
  };
  // Width 9 is the field each value gets in the display's 10-character columns.
  if (field.size() != 9) return fail("not 9 characters");
  // A zero is not parsed: it must read exactly "    0.00*".
  if (v == 0.0f) return field == "    0.00*" ? ::testing::AssertionSuccess() : fail("zero not starred");
  // Leading blanks are dropped; an all-blank field leaves t empty and fails as not a number.
  const std::size_t first = field.find_first_not_of(' ');
  const std::string t = field.substr(first == std::string::npos ? 9 : first);
  char* end = nullptr;
  const double shown = std::strtod(t.c_str(), &end);
  // strtod must consume the whole trimmed text, so trailing characters also fail.
  if (t.empty() || *end != '\0') return fail("not a number");
  // lower is -(99999 * 0.1) = -9999.9, so fixed notation holds for -9999.9 < v < 99999.
  const float upper = 99999.0f, lower = -(upper * 0.1f);
  const bool fixed = lower < v && v < upper;
  const std::size_t e = t.find('E');
  // Fixed output must have no 'E', and general output must have one.
  if (fixed != (e == std::string::npos)) return fail(fixed ? "not fixed" : "not general");
  // Half of 0.001, the last of 3 decimals shown.
  double unit = 0.0005;
  if (fixed) {
    // Three decimals put the '.' fourth from the end, e.g. "123.456" has 7 characters and '.' at
    // index 3.
    if (t.size() < 4 || t[t.size() - 4] != '.') return fail("not 3 decimals");
  } else {
    // General form is "0.dddE..." with 'E' four past the '.'; for "0.123E+06", '.' is at 1 and 'E'
    // at 5, atoi reads "+06" as 6, and unit becomes 0.0005 * 10^6 = 500.
    if (t.substr(0, t[0] == '-' ? 3 : 2) != (t[0] == '-' ? "-0." : "0.") || e != t.find('.') + 4) return fail("not 0.ddd");
    unit = 0.0005 * std::pow(10.0, std::atoi(t.c_str() + e + 1));
  }
  // The 1e-9 margin keeps a value exactly half a unit away, compared in double, from failing.
  if (std::fabs(shown - static_cast<double>(v)) > unit * (1 + 1e-9)) return fail("digits");
  return ::testing::AssertionSuccess();
}

class DisplayRun : public MainJob {
 protected:
  // The plain main job runs first, so the values the displays must show are read from its output
  // file before the variant replaces model's writes.
  void SetUp() override {
    MainJob::SetUp();
    // The main job's values of the two coefficients.
    ASSERT_EQ(run(test::main_job_statements(model)), 0) << terminal;
    goods = set_size(kGoods);
    regions = set_size(kRegion);
    const std::string out = file(test::output_name(model.files[1]));
    // Shapes are goods by regions and goods by regions by regions; the sizes asserted below catch
    // a header of another shape.
    tpd = test::real_array(out, "TPDH", {goods, regions});
    tms1 = test::real_array(out, "TM1H", {goods, regions, regions});
    ASSERT_EQ(tpd.size(), static_cast<std::size_t>(goods * regions));
    ASSERT_EQ(tms1.size(), static_cast<std::size_t>(goods * regions * regions));
    goods_names = test::array_on_file(file("indata.har"), "GOOD").strings;
    region_names = test::array_on_file(file("indata.har"), "REGN").strings;
    // The variant: each display in place of its write.
    std::string text = test::read_file(std::string(KEL_SOURCE_DIR) + "/tools/keldrovan.model");
    ASSERT_TRUE(replace_line(text, "write TPD_HAT OUTDATA TPDH \"Household domestic margin, percent\"",
                             "display TPD_HAT \"Household domestic margin, percent\""));
    ASSERT_TRUE(replace_line(text, "write TMS1_HAT OUTDATA TM1H \"Import margin against the partner sum, percent\"",
                             "display TMS1_HAT \"Import margin against the partner sum\""));
    ASSERT_TRUE(use_variant(text));
  }

  // Runs the variant with the Display file's settings and more statements.
  std::vector<std::string> display_run(const std::string& more = "") {
    // Decimals 3 matches the 3 decimals edited_from expects.
    EXPECT_EQ(run(test::main_job_statements(variant) + "display width = 132 ;\ndisplay decimals = 3 ;\n" + more), 0)
        << terminal;
    return lines_of(test::read_file(file("run.dis")));
  }

  // Checks the rows of the submatrix whose first heading line is at `at`:
  // its values (rows by goods, columns by regions) and their row totals.
  void check_rows(const std::vector<std::string>& l, std::size_t at, const std::vector<float>& values,
                  std::size_t offset) {
    std::size_t k = at;
    while (k < l.size() && l[k].rfind(" No. Name", 0) != 0) ++k;
    ASSERT_LT(k, l.size());
    int row = 0;
    // Rows run until the next "   COLUMN" line or the end of the file.
    for (++k; k < l.size() && l[k].rfind("   COLUMN", 0) != 0; ++k) {
      int shown = 0, count = 0, same = 0;
      // An identical-rows line must name the last row shown and skips that many rows, e.g. after
      // row 3 "NEXT 2 ROWS ARE IDENTICAL WITH ROW 3." brings row to 5.
      if (std::sscanf(l[k].c_str(), " NEXT %d ROWS ARE IDENTICAL WITH ROW %d.", &count, &same) == 2) {
        ASSERT_EQ(same, row);
        row += count;
        continue;
      }
      ASSERT_EQ(std::sscanf(l[k].c_str(), "%d", &shown), 1) << l[k];
      row = shown;
      // The name occupies columns 5 to 16, padded or cut to 12 characters.
      EXPECT_EQ(l[k].substr(5, 12), (goods_names[static_cast<std::size_t>(row - 1)] + std::string(12, ' ')).substr(0, 12));
      float total = 0.0f;
      for (int c = 0; c < regions; ++c) {
        // Values are stored with goods varying fastest: with 4 goods, column 1 and row 2 give
        // index offset + 1 * 4 + 1 = offset + 5.
        const float v = values[offset + static_cast<std::size_t>(c * goods + row - 1)];
        total += v;
        // Column c's field starts at 17 + 10c and is 9 wide; the total takes the field after the
        // last region.
        EXPECT_TRUE(edited_from(l[k].substr(17 + 10 * static_cast<std::size_t>(c), 9), v)) << l[k];
      }
      EXPECT_TRUE(edited_from(l[k].substr(17 + 10 * static_cast<std::size_t>(regions), 9), total)) << l[k];
    }
    // Every row, shown or counted as identical, must be accounted for once.
    EXPECT_EQ(row, goods);
  }

  int goods = 0, regions = 0;
  std::vector<float> tpd, tms1;
  std::vector<std::string> goods_names, region_names;
};

TEST_F(DisplayRun, ContinuousPagesHoldBothCoefficients) {
  const std::vector<std::string> l = display_run();
  const std::string text = test::read_file(file("run.dis"));
  EXPECT_TRUE(in_order(terminal, {"Displaying 'TPD_HAT'", "Displaying 'TMS1_HAT'",
                                  "(The program has completed without error.)"}));
  EXPECT_TRUE(in_order(text, {" ! (This Display file is 'run.dis'.)", " ! This file was created ", " by the program",
                              "Display of (all of) 'TPD_HAT(GOODS,REGION)'."}));
  EXPECT_NE(text.find(" ROWS ARE IDENTICAL WITH ROW "), std::string::npos);  // rows of TMS1_HAT all 0
  const std::string g = std::to_string(goods), r = std::to_string(regions);
  EXPECT_TRUE(in_order(text, {"Display of (all of) 'TPD_HAT(GOODS,REGION)'.\n",
                              " This coefficient is of size " + g + "x" + r + ".\n",
                              "Household domestic margin, percent\n",
                              " Next submatrix contains numbers from TPD_HAT(GOODS,REGION) part, which are\n",
                              "  positions (1-" + g + ", 1-" + r + ") of TPD_HAT(GOODS,REGION).\n"}));
  std::size_t tpd_at = 0;
  while (tpd_at < l.size() && l[tpd_at].find("from TPD_HAT") == std::string::npos) ++tpd_at;
  check_rows(l, tpd_at, tpd, 0);
  // TMS1_HAT: one submatrix per region of its third argument.
  std::size_t from = 0;
  // The search starts just past the previous region's title, so submatrices must come in region
  // order; region k's values start at (k - 1) * goods * regions.
  for (int k = 1; k <= regions; ++k) {
    const std::string head = " Next submatrix contains numbers from TMS1_HAT(GOODS,REGION,\"" +
                             region_names[static_cast<std::size_t>(k - 1)] + "\") part, which are";
    const auto it = std::find(l.begin() + static_cast<std::ptrdiff_t>(from), l.end(), head);
    ASSERT_NE(it, l.end()) << head;
    const auto at = static_cast<std::size_t>(it - l.begin());
    EXPECT_EQ(l[at + 1], "  positions (1-" + g + ", 1-" + r + ", " + std::to_string(k) +
                             ") of TMS1_HAT(GOODS,REGION,REGION).");
    check_rows(l, at, tms1, static_cast<std::size_t>((k - 1) * goods * regions));
    from = at + 1;
  }
  EXPECT_EQ(std::count(l.begin(), l.end(), "Display of (all of) 'TMS1_HAT(GOODS,REGION,REGION)'."), 1);
}

TEST_F(DisplayRun, EachDisplayOnPagesOfItsOwnWithoutTheIdenticalRowsLines) {
  // The two settings put each display on pages of its own and drop the identical-rows lines.
  const std::vector<std::string> l = display_run("DPN = no ;\nDOI = yes ;\n");
  const std::string tpd_title = "Page 1 of Display of (all of) 'TPD_HAT(GOODS,REGION)'.";
  const std::string tms_title = "Page 1 of Display of (all of) 'TMS1_HAT(GOODS,REGION,REGION)'.";
  EXPECT_EQ(std::count(l.begin(), l.end(), tpd_title), 2);  // heading and footer
  EXPECT_GE(std::count(l.begin(), l.end(), tms_title), 2);
  EXPECT_EQ(std::count(l.begin(), l.end(), "Page 1 of this Display file"), 0);
  // At least one form feed per display, each on a line of its own.
  EXPECT_GE(std::count(l.begin(), l.end(), "\f"), 2);
  for (const std::string& line : l) EXPECT_EQ(line.find("ROWS ARE IDENTICAL"), std::string::npos) << line;
  // The footer closes the page: a line of 128 "-" and the title.
  const auto head = std::find(l.begin(), l.end(), tpd_title);
  ASSERT_NE(head, l.end());
  // Each display's page starts with a form feed, then its heading title.
  EXPECT_EQ(*(head - 1), "\f");
  const auto foot = std::find(head + 1, l.end(), tpd_title);
  ASSERT_NE(foot, l.end());
  EXPECT_EQ(*(foot - 1), std::string(128, '-'));
}

TEST_F(DisplayRun, NoDisplayFileWhenDisplaysAreOff) {
  ASSERT_EQ(run(test::main_job_statements(variant) + "NDS = yes ;\n"), 0) << terminal;
  EXPECT_FALSE(test::file_exists(file("run.dis")));
  EXPECT_EQ(terminal.find("Displaying"), std::string::npos);
}

}  // namespace
}  // namespace kel
