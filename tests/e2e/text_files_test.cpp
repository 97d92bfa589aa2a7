// Whole runs of variants of the model that read the coefficients from a text
// data file, or write the results to one: the same results as the main job,
// the layout of the written arrays, their reading back, and the runs that a
// bad text file ends.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "platform/files.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "support/header_array_files.h"
#include "support/test_support.h"
#include "text_files/how_much_data.h"
#include "text_files/real_arrays.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;
using test::replace_line;

const std::string kSource = KEL_SOURCE_DIR;

// A 4-byte real in the number form 1PG15.8E2, from its exact decimal value:
// rounded once to 8 significant digits, fixed notation (8 significant
// digits, then 4 blanks) when that is at least 0.1 and below 10^8, else the
// exponent form of 9 significant digits.
std::string g15(float v) {
  if (v == 0.0f) return "  0.0000000    ";
  char exact[200];
  std::snprintf(exact, sizeof exact, "%.150e", std::fabs(static_cast<double>(v)));
  const std::string e(exact);
  const std::string all = e.substr(0, 1) + e.substr(2, 150);  // the digits, the point dropped
  const int power = std::stoi(e.substr(e.find('e') + 1));
  // The first n digits rounded (a tie only for an exact value: away from
  // zero), and the power of their first digit.
  auto rounded = [&](std::size_t n, int& p) {
    std::string d = all.substr(0, n);
    p = power;
    if (all[n] >= '5') {
      int k = static_cast<int>(n) - 1;
      while (k >= 0 && d[static_cast<std::size_t>(k)] == '9') d[static_cast<std::size_t>(k--)] = '0';
      if (k < 0) {
        d = "1" + d.substr(0, n - 1);
        ++p;
      } else {
        ++d[static_cast<std::size_t>(k)];
      }
    }
    return d;
  };
  const std::string sign = v < 0.0f ? "-" : "";
  int p = 0;
  std::string d = rounded(8, p);
  std::string field;
  if (p >= -1 && p <= 7) {
    const auto before = static_cast<std::size_t>(p + 1);
    field = sign + (before == 0 ? "0" : d.substr(0, before)) + "." + d.substr(before);
    return std::string(11 - field.size(), ' ') + field + "    ";
  }
  d = rounded(9, p);
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", p < 0 ? '-' : '+', std::abs(p));
  field = sign + d.substr(0, 1) + "." + d.substr(1) + exp;
  return std::string(15 - field.size(), ' ') + field;
}

TEST(NumberForm, TheFieldsOfTheTextFiles) {
  const std::pair<float, std::string_view> cases[] = {
      {1.5f, "  1.5000000    "},       {0.0625f, " 6.25000000E-02"}, {1.0e9f, " 1.00000000E+09"},
      {250.0f, "  250.00000    "},     {-2.25f, " -2.2500000    "},  {0.5f, " 0.50000000    "},
      {0.1f, " 0.10000000    "},      {0.099999994f, " 9.99999940E-02"}, {99999995.0f, "  99999992.    "},
      {99999999.0f, " 1.00000000E+08"}, {-1234567.9f, " -1234567.9    "}, {0.0f, "  0.0000000    "}};
  for (const auto& [v, field] : cases) EXPECT_EQ(g15(v), field) << v;
}

// The run state of the tests' own calls of the text-file routines.
void quiet_run_state() {
  test::reset_all();
  Text<70> err;
  KLRUN.start();
  KLSLOG(false, 0, "n", err);
  KLSREC(true);
  KLSEHA("off", err);
  KLSSTI("n", 0, err);
  KLSSIF(false, 0, err);
}

class TextFiles : public MainJob {
 protected:
  // The main job's results, then the variant's Auxiliary files.
  void main_job_then(const std::string& description) {
    ASSERT_EQ(run(test::main_job_statements(model)), 0) << terminal;
    ASSERT_TRUE(use_variant(description));
    ASSERT_EQ(variant.statements.size(), model.statements.size());
  }
  // The variant whose coefficients are read from TEXTIN, and its sample data.
  void text_input() {
    std::string text = test::read_file(kSource + "/tools/keldrovan.model");
    ASSERT_TRUE(replace_line(text, "default \"coefficients are read from INDATA\"", "file TEXTIN old text"));
    for (const ModelRead& r : model.reads) {
      const std::string name = model.coefficients[static_cast<std::size_t>(r.coefficient) - 1].name;
      ASSERT_TRUE(replace_line(text, "read " + name + " INDATA " + r.header, "read " + name + " TEXTIN " + r.header));
    }
    main_job_then(text);
    ASSERT_TRUE(write_sample_data("variant.model", test::size_arguments(model)));
  }
  static constexpr std::string_view kTextInput =
      "file INDATA = indata.har ;\nfile TEXTIN = textin.txt ;\nfile OUTDATA = out_text.har ;\n";
};

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST_F(TextFiles, CoefficientsReadFromATextFileGiveTheMainJobsResults) {
  ASSERT_NO_FATAL_FAILURE(text_input());
  EXPECT_FALSE(test::read_file(file("textin.txt")).empty());
  ASSERT_EQ(run(std::string(kTextInput)), 0) << terminal;
  ASSERT_EQ(model.writes.size(), 11u);
  for (const ModelWrite& w : model.writes) {
    const test::LabelledArray main = test::labelled_array(file("out_outdata.har"), w.header);
    const test::LabelledArray text = test::labelled_array(file("out_text.har"), w.header);
    ASSERT_TRUE(main.found && text.found) << w.header;
    EXPECT_EQ(text.sizes, main.sizes) << w.header;
    EXPECT_TRUE(same_bits(text.values, main.values)) << w.header;
  }
}

TEST_F(TextFiles, ABadTextFileEndsTheRun) {
  ASSERT_NO_FATAL_FAILURE(text_input());
  std::string text = test::read_file(file("textin.txt"));
  const std::size_t values = text.find("real row_order;");
  const std::size_t at = text.find("0.0000000", values);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 9, "1.2.3");
  test::write_file(file("textin.txt"), text);
  EXPECT_EQ(run(std::string(kTextInput)), 1);
  EXPECT_TRUE(in_order(terminal, {"\n    1.2.3 ", "\n    ?\n", " Expecting one or more real numbers.\n",
                                  "(E-Unexpected input in non-recovery mode)", "(ERROR RETURN FROM ROUTINE: QGSCRS)",
                                  "(ERROR RETURN FROM ROUTINE: Main Program)",
                                  "(The program terminated with an error.)"}));
  test::write_file(file("textin.txt"), "! Comment lines only\n!\n   ! and nothing else\n");
  EXPECT_EQ(run(std::string(kTextInput)), 1);
  EXPECT_TRUE(in_order(terminal, {" There is no \"how much data\" information on the file.",
                                  "(E-Stop because of RWR7TX error)", "(ERROR RETURN FROM ROUTINE: Main Program)",
                                  "(The program terminated with an error.)"}));
}

// The set tables of one array as its labelling on a Header Array file
// gives them: one set per argument, with its element names.
struct Labels {
  explicit Labels(const test::LabelledArray& a) {
    const auto n = static_cast<std::size_t>(a.arguments);
    setnam.resize(12, std::max<std::size_t>(n, 1));
    setcod.resize(1, std::max<std::size_t>(n, 1));
    std::vector<std::string> all;
    for (std::size_t k = 0; k < n; ++k) {
      setnam(k + 1) = std::string_view(a.sets[k]);
      setcod(k + 1) = "k";
      sets[k] = static_cast<i4>(k + 1);
      setpos.push_back(static_cast<i4>(all.size()) + 1);
      all.insert(all.end(), a.elements[k].begin(), a.elements[k].end());
    }
    elnams.resize(12, std::max<std::size_t>(all.size(), 1));
    for (std::size_t k = 0; k < all.size(); ++k) elnams(k + 1) = std::string_view(all[k]);
    nnames = static_cast<i4>(all.size());
  }
  CharArray setnam, setcod, elnams;
  std::vector<i4> setpos;
  std::array<i4, 7> sets{};
  i4 nnames = 0;
};

// RWR7TX on a file of the test: reading without known sizes, or writing.
bool rwr7tx(std::string_view action, const std::string& path, const test::LabelledArray& a, Labels& l,
            std::vector<float>& values, std::array<i4, 7>& sizes) {
  Text<70> err;
  i4 unit = 0;
  KLUNIT("new", unit, err);
  i4 width = unit;
  KLUNIT("w" + std::to_string(kTextFileWidth), width, err);
  rt::OpenOptions o;
  o.status = action == "r" ? rt::OpenStatus::Old : rt::OpenStatus::Replace;
  if (rt::open(unit, path, o) != 0) return false;
  const std::array<i4, 7> ones{1, 1, 1, 1, 1, 1, 1}, fixed{};
  Text<3> order("row");
  bool done = false;
  RWR7TX({action, unit, "v", action == "w", false, a.arguments, ones, {}, ones, static_cast<i4>(values.size()), "DWA",
          values, 1, sizes, order, " ", false, 0, false, true, Text<12>(a.coefficient).view(), l.sets, fixed,
          a.arguments, l.setnam.ref(), l.setcod.ref(), l.setpos, l.nnames, l.elnams.ref(), false, done, false, " ",
          " "},
         err);
  rt::close(unit);
  KLUNIT("end", unit, err);
  return done && !err.is_error();
}

TEST_F(TextFiles, ResultsWrittenToATextFileAsThePartsLayThemOut) {
  std::string text = test::read_file(kSource + "/tools/keldrovan.model");
  ASSERT_TRUE(replace_line(text, "file OUTDATA new", "file OUTDATA new text"));
  ASSERT_NO_FATAL_FAILURE(main_job_then(text));
  test::write_file(file("out_text.txt"), "");
  ASSERT_EQ(run("file INDATA = indata.har ;\nfile OUTDATA = out_text.txt ;\n"), 0) << terminal;
  const std::string written = test::read_file(file("out_text.txt"));
  const std::string n = std::to_string(set_size(2)), m = std::to_string(set_size(1));
  EXPECT_TRUE(in_order(written, {"\n ! Values of TPD_HAT(GOODS,REGION) - an array of size " + n + "x" + m + "\n",
                                 " !" + std::string(32, '-') + "\n !\n \n",
                                 " ! (Entries are written one \"row\" at a time - maximum of 4 per line.)\n \n \n",
                                 " " + n + " " + m + "  real row_order;\n \n"}));

  test::Terminal term;
  quiet_run_state();
  std::size_t from = 0;
  int determined = 0, open = 0;
  for (const ModelWrite& w : model.writes) {
    const std::string name = model.coefficients[static_cast<std::size_t>(w.coefficient) - 1].name;
    SCOPED_TRACE(name);
    const test::LabelledArray main = test::labelled_array(file("out_outdata.har"), w.header);
    ASSERT_TRUE(main.found);
    // The array's lines: from behind its heading to the next heading.
    const std::size_t heading = written.find("\n ! Values of " + name + "(", from);
    ASSERT_NE(heading, std::string::npos);
    std::size_t begin = written.find("\n !\n", written.find("\n !-", heading) + 1) + 4;
    if (written.compare(begin, 25, " ! This array is of size ") == 0) begin = written.find("\n !\n", begin) + 4;
    std::size_t end = written.find("\n \n !\n ! Values of ", begin);
    end = end == std::string::npos ? written.size() : end + 1;
    const std::string lines = written.substr(begin, end - begin);
    from = end;

    // Each number field is the edit of the main job's value, in row order
    // matrix by matrix (a single dimension as one column).
    std::vector<i4> s;
    for (i4 k : main.sizes)
      if (k != 1) s.push_back(k);
    if (s.empty()) s.push_back(1);
    std::vector<std::size_t> order;
    const std::size_t s1 = static_cast<std::size_t>(s[0]), s2 = s.size() > 1 ? static_cast<std::size_t>(s[1]) : 1;
    for (std::size_t base = 0; base < main.values.size(); base += s1 * s2)
      for (std::size_t i = 0; i < (s.size() > 1 ? s1 : 1); ++i)
        for (std::size_t j = 0; j < (s.size() > 1 ? s2 : s1); ++j) order.push_back(base + (s.size() > 1 ? j * s1 + i : j));
    std::vector<std::string> fields;
    std::size_t line = lines.find(";\n") + 2;
    while (line < lines.size()) {
      const std::size_t stop = lines.find('\n', line);
      const std::string l = lines.substr(line, stop - line);
      line = stop + 1;
      if (l.rfind(" !", 0) == 0 || l == " ") continue;
      // Fields of 15 in columns 2-16, 18-32 ...; the last without its trailing blanks.
      const std::string values = l.substr(0, l.find(" !"));
      for (std::size_t p = 1; p < values.size(); p += 16) {
        std::string f = values.substr(p, 15);
        f.resize(15, ' ');
        fields.push_back(f);
      }
    }
    ASSERT_EQ(fields.size(), main.values.size());
    for (std::size_t k = 0; k < fields.size(); ++k) ASSERT_EQ(fields[k], g15(main.values[order[k]])) << k;

    // Read back: the real nearest the digits, the main job's value where the
    // digits determine it. Written again: the same lines.
    test::write_file(file("one.txt"), lines);
    Labels labels(main);
    std::vector<float> back(main.values.size(), -1.0f);
    std::array<i4, 7> sizes{};
    ASSERT_TRUE(rwr7tx("r", file("one.txt"), main, labels, back, sizes));
    EXPECT_EQ(std::vector<i4>(sizes.begin(), sizes.end()), main.sizes);
    for (std::size_t k = 0; k < fields.size(); ++k) {
      const float value = back[order[k]];
      EXPECT_EQ(value, std::strtof(fields[k].c_str(), nullptr)) << k;
      if (value == main.values[order[k]])
        ++determined;
      else
        ++open;
      EXPECT_EQ(g15(value), fields[k]);
    }
    ASSERT_TRUE(rwr7tx("w", file("again.txt"), main, labels, back, sizes));
    EXPECT_EQ(test::read_file(file("again.txt")), lines);
  }
  EXPECT_GT(determined, 0);
  EXPECT_GT(open, 0) << "some values are not pinned by eight digits";
}

}  // namespace
}  // namespace kel
