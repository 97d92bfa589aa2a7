// A whole run of a variant of the model that writes a coefficient and a set
// to a file of GAMS form and every set with known elements to a Header Array
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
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

// A 4-byte real in the 20-character exponent field of 12 decimals: the
// exact value rounded once to 9 significant digits (a tie away from zero),
// then three zeros.
std::string exponent_field(float v) {
  std::string field = "0.000000000000E+00";
  if (v != 0.0f) {
    char exact[160];
    std::snprintf(exact, sizeof exact, "%.120e", std::fabs(static_cast<double>(v)));
    const std::string e(exact);
    std::string digits = e.substr(0, 1) + e.substr(2, 8);  // nine significant digits, the tenth at e[10]
    int power = std::stoi(e.substr(e.find('e') + 1)) + 1;
    if (e[10] >= '5') {
      int k = 8;
      while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') digits[static_cast<std::size_t>(k--)] = '0';
      if (k < 0) {
        digits = "1" + digits.substr(0, 8);
        ++power;
      } else {
        ++digits[static_cast<std::size_t>(k)];
      }
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "%c%02d", power < 0 ? '-' : '+', std::abs(power));
    field = std::string(v < 0.0f ? "-" : "") + "0." + digits + "000E" + exp;
  }
  return std::string(20 - field.size(), ' ') + field;
}

TEST(ExponentField, AsTheGamsFilesShowValues) {
  EXPECT_EQ(exponent_field(1.5f), "  0.150000000000E+01");
  EXPECT_EQ(exponent_field(-1.5f), " -0.150000000000E+01");
  EXPECT_EQ(exponent_field(0.1f), "  0.100000001000E+00");
  EXPECT_EQ(exponent_field(0.0f), "  0.000000000000E+00");
  EXPECT_EQ(exponent_field(1234567.125f), "  0.123456713000E+07");  // a tie, away from zero
  EXPECT_EQ(exponent_field(999999999.0f), "  0.100000000000E+10");
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The element names of every set of the model as its set statements make
// them: listed, read from the input file, a union or a complement.
std::vector<std::vector<std::string>> set_elements(const ModelDescription& m, const std::string& input) {
  std::vector<std::vector<std::string>> names;
  auto has = [](const std::vector<std::string>& list, const std::string& n) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& x) { return upper(x) == upper(n); });
  };
  for (const ModelSet& s : m.sets) {
    std::vector<std::string> own;
    if (s.how == "listed") {
      own = s.elements;
    } else if (s.how == "read") {
      own = test::array_on_file(input, s.header).strings;
    } else {
      const auto& a = names[static_cast<std::size_t>(s.operand1 - 1)];
      const auto& b = names[static_cast<std::size_t>(s.operand2 - 1)];
      if (s.how == "union") own = a;
      for (const std::string& n : s.how == "union" ? b : a)
        if (s.how == "union" ? !has(a, n) : !has(b, n)) own.push_back(n);
    }
    names.push_back(own);
  }
  return names;
}

// The variant: a third logical file of GAMS form in place of a statement
// that carries nothing out (so that every statement keeps its number), and
// writes 9 to 11 changed.
TEST_F(MainJob, GamsFileAndAllSetsEndToEnd) {
  std::string text = test::read_file(std::string(KEL_SOURCE_DIR) + "/tools/keldrovan.model");
  ASSERT_TRUE(replace_line(text, "default \"set elements are names of at most 12 characters\"", "file GAMSOUT new gams"));
  ASSERT_TRUE(replace_line(text, "write TXS_HAT OUTDATA TXSH \"Export margin, percent\"",
                           "write TXS_HAT GAMSOUT TXSH \"Export margin, percent\""));
  ASSERT_TRUE(replace_line(text, "write TMS_HAT OUTDATA TMSH \"Import margin, percent\"", "write elements REGION GAMSOUT"));
  ASSERT_TRUE(replace_line(text, "write TMS1_HAT OUTDATA TM1H \"Import margin against the partner sum, percent\"",
                           "write allsets OUTDATA"));
  ASSERT_TRUE(use_variant(text));
  ASSERT_EQ(variant.statements.size(), model.statements.size());
  for (std::size_t k = 0; k < model.statements.size(); ++k)
    if (model.statements[k].kind != "df") {
      EXPECT_EQ(variant.statements[k].kind, model.statements[k].kind) << k + 1;
    }

  ASSERT_EQ(run("file INDATA = indata.har ;\nfile OUTDATA = outdata.har ;\nfile GAMSOUT = out.gms ;\n"
                "Auxiliary files = keldrovan ;\n"),
            0)
      << terminal;
  const ModelDescription& m = variant;
  const i4 region = 1, goods = 2;
  ASSERT_EQ(m.sets[region - 1].name, "REGION");
  ASSERT_EQ(m.sets[goods - 1].name, "GOODS");
  const auto names = set_elements(m, file("indata.har"));
  const std::vector<std::string>& r = names[region - 1];
  const std::vector<std::string>& g = names[goods - 1];
  ASSERT_EQ(static_cast<int>(r.size()), set_size(region));
  ASSERT_EQ(static_cast<int>(g.size()), set_size(goods));

  // The terminal: the three writes, the sets in their order.
  const std::string size = std::to_string(g.size()) + "x" + std::to_string(r.size()) + "x" + std::to_string(r.size());
  EXPECT_TRUE(in_order(terminal, {"Writing 'TXS_HAT'", "(Written real array, size " + size + ".)",
                                  "Writing elements of set 'REGION'", "(Writing all sets with known elements.)"}));
  std::size_t from = terminal.find("(Writing all sets with known elements.)");
  for (const ModelSet& s : m.sets) {
    const std::size_t at = terminal.find("(Set '" + s.name + "')", from);
    ASSERT_NE(at, std::string::npos) << s.name;
    from = at;
  }
  EXPECT_TRUE(in_order(terminal.substr(from), {"(The program has completed without error.)"}));

  // TXS_HAT = 100*(1-X)/X of X = EXPORT_B / EXPORT_W, with 1 for 0/0 and 0
  // for x/0, first index fastest.
  const std::vector<int> sizes{static_cast<int>(g.size()), static_cast<int>(r.size()), static_cast<int>(r.size())};
  const std::vector<float> b = test::real_array(file("indata.har"), "EXPB", sizes);
  const std::vector<float> w = test::real_array(file("indata.har"), "EXPW", sizes);
  ASSERT_EQ(b.size(), g.size() * r.size() * r.size());
  ASSERT_EQ(w.size(), b.size());
  auto q = [](float n, float d) { return d != 0.0f ? n / d : (n == 0.0f ? 1.0f : 0.0f); };
  std::string entries;
  std::size_t p = 0, shown = 0;
  for (const std::string& dest : r)
    for (const std::string& src : r)
      for (const std::string& good : g) {
        const float x = q(b[p], w[p]);
        const float hat = 100.0f * q(1.0f - x, x);
        ++p;
        if (hat == 0.0f && !(p == b.size() && shown == 0)) continue;
        ++shown;
        entries += "\"" + good + "\".\"" + src + "\".\"" + dest + "\"  " + exponent_field(hat) + "\n";
      }
  EXPECT_GT(shown, 1u);
  std::string set_lines;
  for (const std::string& n : r) set_lines += n + "\n";
  const std::string gams = test::read_file(file("out.gms"));
  const std::string head =
      "*\n* In what follows, any part of a line beginning with !\n* is treated as a comment.\n"
      "* [This is the KALIDOR comment style.]\n*\n \n$offeolcom\n$eolcom !\n \n";
  const std::string tail = " \nPARAMETER TXS_HAT( GOODS, REGION, REGION)  /\n \n" + entries + " \n/;\n" +
                           " \nSET REGION /\n \n" + set_lines + " \n/;\n";
  ASSERT_GE(gams.size(), head.size() + tail.size());
  EXPECT_EQ(gams.substr(0, head.size()), head);
  EXPECT_EQ(gams.substr(gams.size() - tail.size()), tail);
  // Between them the Creation Information, as comment lines.
  const std::string info = gams.substr(head.size(), gams.size() - head.size() - tail.size());
  EXPECT_TRUE(in_order(info, {" \n ! This file was created ", " by the program\n !  ",
                              "\n ! which accesses some of the routines in the KALIDOR software release\n !  "}));
  std::size_t line = 0;
  while (line < info.size()) {
    const std::size_t end = info.find('\n', line);
    const std::string l = info.substr(line, end - line);
    EXPECT_TRUE(l == " " || l.rfind(" ! ", 0) == 0) << l;
    line = end + 1;
  }

  // outdata.har: writes 1 to 8, then one array of names per set.
  const std::string out = file("outdata.har");
  std::vector<std::string> want{"XXCR", "XXCD"};
  for (std::size_t k = 0; k < 8; ++k) want.push_back(m.writes[k].header);
  for (std::size_t s = 1; s <= m.sets.size(); ++s) {
    char number[24];
    std::snprintf(number, sizeof number, "%04zu", s);
    const ModelSet& set = m.sets[s - 1];
    const std::string header = set.how == "read" ? set.header : std::string(number);
    want.push_back(header);
    const test::ArrayOnFile a = test::array_on_file(out, header);
    EXPECT_EQ(a.type, "1C") << set.name;
    EXPECT_EQ(a.dim2, 12) << set.name;
    EXPECT_EQ(a.strings, names[s - 1]) << set.name;
    std::string lname = "Set " + set.name + std::string(12 - set.name.size(), ' ') + " " + set.label.substr(0, 53);
    lname.erase(lname.find_last_not_of(' ') + 1);
    EXPECT_EQ(a.lname, lname);
  }
  EXPECT_EQ(test::headers_of(out), want);
}

}  // namespace
}  // namespace kel
