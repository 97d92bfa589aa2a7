// Whole runs of extra write statements to every destination: a whole
// coefficient, its parts, one set and all sets to a Header Array, text or
// GAMS file and to the terminal, beside displays and transfers. Each is
// carried out or refused with its own report, never with the internal-error
// notice; a set's elements go to a text file of any form as a list of names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "extra_statements_fixture.h"
#include "support/header_array_files.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::ExtraStatementsRun;

const char* const kWritesNotice = "A fatal error has occurred while running this program.";

// What a write of one set's elements puts on a text file: an empty line (a
// line of one blank), the two comment lines that name the set, an empty
// line, the how-much-data line of strings of length 12, then the names one a
// line.
std::string set_elements_lines(const std::string& set, const std::vector<std::string>& names) {
  std::string lines = " \n! Elements of the set '" + set + "'\n! -------------------------\n \n " +
                      std::to_string(names.size()) + " strings length 12 ;\n";
  for (const std::string& n : names) lines += n + "\n";
  return lines;
}

// The same lines as the terminal shows them, behind its blank column.
std::string on_the_terminal(const std::string& lines) {
  std::string shown;
  for (std::size_t from = 0; from < lines.size();) {
    const std::size_t end = lines.find('\n', from) + 1;
    shown += " " + lines.substr(from, end - from);
    from = end;
  }
  return shown;
}

// A new text file's lines after its Creation Information (an empty line,
// four comment lines from " ! This file was created", an empty line); a
// note when the file does not begin so.
std::string after_creation_information(const std::string& text) {
  if (text.rfind(" \n ! This file was created ", 0) != 0) return "(no Creation Information)";
  std::size_t at = 0;
  for (int line = 0; line < 5; ++line) {
    at = text.find('\n', at);
    if (at == std::string::npos) return "(Creation Information cut short)";
    ++at;
  }
  if (text.compare(at, 2, " \n") != 0) return "(no empty line after the Creation Information)";
  return text.substr(at + 2);
}

const std::vector<std::string> kFactorNames = {"Labour", "Capital", "Land"};

// A set of each kind (listed, computed, read when the program runs, made by
// an xset statement) after FACTORS and REGION on a text file of each form,
// with and without a separator: the same lines whatever the form.
TEST_F(ExtraStatementsRun, OneSetsElementsOnATextFileOfEachForm) {
  const std::vector<std::string> regions = test::array_on_file(file("indata.har"), "REGN").strings;
  const std::vector<std::string> goods = test::array_on_file(file("indata.har"), "GOOD").strings;
  const std::vector<std::string> margins = test::array_on_file(file("indata.har"), "MARG").strings;
  ASSERT_EQ(regions.size(), static_cast<std::size_t>(set_size(1)));
  ASSERT_FALSE(goods.empty());
  ASSERT_FALSE(margins.empty());
  // SECTORS: GOODS then INVEST; NONMARGIN: the goods not used as margins.
  std::vector<std::string> sectors = goods;
  sectors.push_back("CapGoods");
  std::vector<std::string> nonmargin;
  for (const std::string& g : goods)
    if (std::find(margins.begin(), margins.end(), g) == margins.end()) nonmargin.push_back(g);
  struct Form {
    std::string qualifiers, set;
    std::vector<std::string> names;
  };
  const std::vector<Form> forms = {{"new,text", "MOBILE", {"Labour", "Capital"}},
                                   {"new,text,col_order", "SECTORS", sectors},
                                   {"new,text,spreadsheet", "NONMARGIN", nonmargin},
                                   {"new,text,spreadsheet,separator = \";\"", "XFAC", {"Labour", "Land"}}};
  for (const Form& f : forms) {
    SCOPED_TRACE(f.qualifiers);
    ASSERT_EQ(run_extra({"xset XFAC (Labour, Land) ;", "xfile (" + f.qualifiers + ") TX \"tx.txt\" ;",
                         "xwrite (set) FACTORS to file TX ;", "xwrite (set) REGION to file TX ;",
                         "xwrite (set) " + f.set + " to file TX ;"}),
              0)
        << terminal;
    EXPECT_EQ(terminal.find(kWritesNotice), std::string::npos);
    EXPECT_EQ(after_creation_information(test::read_file(file("tx.txt"))),
              set_elements_lines("FACTORS", kFactorNames) + set_elements_lines("REGION", regions) +
                  set_elements_lines(f.set, f.names));
    EXPECT_TRUE(no_scratch_files());
  }
}

// One report of a refused statement: its kind, the text at whose first
// character it is shown (found after the statement's keyword), its lines.
struct WriteRefusal {
  std::string kind, at;
  std::vector<std::string> lines;
};

// Each object to each destination, two displays and two transfers: the
// statements carried out in one run, the refused ones reported in another.
TEST_F(ExtraStatementsRun, EveryObjectToEveryDestination) {
  enum { kWhole, kAtListedElement, kAtRunTimeElement, kThroughSubset, kOneSet, kAllSets, kObjects };
  const std::string objects[kObjects] = {"FACTSUPPLY",
                                         "(all,r,REGION) FACTSUPPLY(\"Labour\",r)",
                                         "(all,f,FACTORS) FACTSUPPLY(f,\"reg2\")",
                                         "(all,f,MOBILE)(all,r,REGION) FACTSUPPLY(f,r)",
                                         "(set) FACTORS",
                                         "(allsets)"};
  enum { kHeaderArray, kRow, kCol, kSpreadsheet, kGams, kTerminal, kDestinations };
  const std::vector<std::string> declarations = {
      "xfile (new) XH \"xh.har\" ;",
      "xfile (new) XA \"xa.har\" ;",
      "xfile (new,text) TR \"tr.txt\" ;",
      "xfile (new,text,col_order) TC \"tc.txt\" ;",
      "xfile (new,text,spreadsheet) TS \"ts.txt\" ;",
      "xfile (new,gams) XG \"xg.gms\" ;",
      "xfile (new) XT \"xt.har\" ;"};
  const auto destination = [](int object, int to) -> std::string {
    switch (to) {
      case kHeaderArray:  // all sets need a file of their own
        return object == kAllSets ? "file XA" : "file XH header \"HAR" + std::to_string(object) + "\"";
      case kRow: return "file TR";
      case kCol: return "file TC";
      case kSpreadsheet: return "file TS";
      case kGams: return "file XG";
      default: return "terminal";
    }
  };
  const WriteRefusal no_quantifiers = {"Semantic", ";", {" No ALL quantifiers are allowed in WRITEs to a GAMS file."}};
  const auto not_header_array = [](const std::string& name) {
    return WriteRefusal{"Semantic", name + " ;", {" Header Array file expected."}};
  };
  const std::map<std::pair<int, int>, std::vector<WriteRefusal>> refused = {
      {{kAtListedElement, kGams}, {no_quantifiers}},
      {{kAtRunTimeElement, kGams},
       {no_quantifiers,
        {"Semantic", "\"reg2", {" Elements of run-time sets are not allowed in WRITEs to a GAMS file."}}}},
      {{kThroughSubset, kGams}, {no_quantifiers}},
      {{kAllSets, kRow}, {not_header_array("TR")}},
      {{kAllSets, kCol}, {not_header_array("TC")}},
      {{kAllSets, kSpreadsheet}, {not_header_array("TS")}},
      {{kAllSets, kGams}, {not_header_array("XG")}},
      // The terminal is refused, then the clause still expects its file.
      {{kAllSets, kTerminal},
       {{"Syntax", "terminal", {" Header Array file required here."}},
        {"Syntax", "terminal", {" Expecting 'FILE' or 'TERMINAL'."}}}},
  };
  std::vector<std::string> carried_out = declarations, refusing = declarations;
  std::string reports;
  for (int object = 0; object < kObjects; ++object)
    for (int to = 0; to < kDestinations; ++to) {
      const std::string statement = "xwrite " + objects[object] + " to " + destination(object, to) + " ;";
      const auto found = refused.find({object, to});
      if (found == refused.end()) {
        carried_out.push_back(statement);
        continue;
      }
      refusing.push_back(statement);
      const int number = static_cast<int>(refusing.size()) + 3;
      for (const WriteRefusal& r : found->second) {
        const std::size_t at = statement.find(r.at, statement.find(' '));
        ASSERT_NE(at, std::string::npos) << r.at << " in " << statement;
        reports += test::report_at(statement, r.kind, number, static_cast<int>(at) + 1, r.lines);
      }
    }
  carried_out.insert(carried_out.end(), {"xdisplay FACTSUPPLY ;", "xdisplay (all,r,REGION) FACTSUPPLY(\"Land\",r) ;",
                                         "xtransfer \"FSUP\" from file INDATA to file XT ;",
                                         "xtransfer \"REGN\" from file INDATA to file XT ;"});

  EXPECT_EQ(run_extra(refusing), 1);
  EXPECT_NE(terminal.find(reports + test::kStop), std::string::npos)
      << "expected:\n" << reports << "\nterminal:\n" << terminal;
  EXPECT_EQ(terminal.find(kWritesNotice), std::string::npos);
  EXPECT_TRUE(no_scratch_files());

  ASSERT_EQ(run_extra(carried_out), 0) << terminal;
  EXPECT_EQ(terminal.find(kWritesNotice), std::string::npos);
  EXPECT_EQ(terminal.find("error in Command file statement"), std::string::npos);
  const std::vector<std::string> on_xh = test::headers_of(file("xh.har"));
  for (const char* h : {"HAR0", "HAR1", "HAR2", "HAR3", "HAR4"})
    EXPECT_NE(std::find(on_xh.begin(), on_xh.end(), h), on_xh.end()) << h;
  EXPECT_EQ(test::array_on_file(file("xa.har"), "REGN").strings,
            test::array_on_file(file("indata.har"), "REGN").strings);
  // Each text file: the four parts of the coefficient, each under its
  // heading, then the set's names.
  const std::string factors = set_elements_lines("FACTORS", kFactorNames);
  for (const char* name : {"tr.txt", "tc.txt", "ts.txt"}) {
    SCOPED_TRACE(name);
    const std::string text = test::read_file(file(name));
    std::size_t headings = 0;
    for (std::size_t at = text.find(" ! Values of FACTSUPPLY("); at != std::string::npos;
         at = text.find(" ! Values of FACTSUPPLY(", at + 1))
      ++headings;
    EXPECT_EQ(headings, 4u);
    EXPECT_TRUE(text.ends_with(factors)) << text;
  }
  const std::string gams = test::read_file(file("xg.gms"));
  EXPECT_TRUE(test::in_order(gams, {"PARAMETER FACTSUPPLY(", "SET FACTORS /"})) << gams;
  EXPECT_NE(terminal.find("\n Writing elements of set 'FACTORS'\n" + on_the_terminal(factors)), std::string::npos)
      << terminal;
  EXPECT_TRUE(test::in_order(test::read_file(file("run.dis")),
                             {"Display of (all of) 'FACTSUPPLY(FACTORS,REGION)'.",
                              "Display of the FACTSUPPLY(\"Land\",REGION) part of"}));
  const int regions = set_size(1);
  EXPECT_EQ(test::real_array(file("xt.har"), "FSUP", {3, regions}),
            test::real_array(file("indata.har"), "FSUP", {3, regions}));
  EXPECT_EQ(test::array_on_file(file("xt.har"), "REGN").strings,
            test::array_on_file(file("indata.har"), "REGN").strings);
  EXPECT_TRUE(no_scratch_files());
}

// An extra write to the model's own output file under a header the model
// writes there too: the file's close finds the duplicate and deletes the
// file, or keeps it under "duplicate headers = keep", and the run ends at
// that report; the error exit meets no file that close let go (no INQUIRE
// or rewind failure, no file announced as retained).
TEST_F(ExtraStatementsRun, ADuplicateHeaderOnTheModelsOutputEndsTheRunAtItsReport) {
  struct Case {
    std::string policy;  // a statement of the policy, or none for the default
    std::string verdict;
    bool kept;
  };
  const Case cases[] = {
      {"", "This new Header Array file deleted because of the above errors.", false},
      {"duplicate headers = keep ;", "This new Header Array file kept despite the above errors.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verdict);
    std::vector<std::string> statements = {"xfile (new) X \"out_outdata.har\" ;",
                                           "xwrite TO_HAT to file X header \"TOHT\" ;"};
    if (!c.policy.empty()) statements.push_back(c.policy);
    EXPECT_EQ(run_extra(statements), 1) << terminal;
    EXPECT_TRUE(test::in_order(terminal, {"(Headers above are on file 'out_outdata.har'.)", "(E-Duplicate headers)",
                                          c.verdict, "(ERROR RETURN FROM ROUTINE: CLNWHF)",
                                          "(ERROR RETURN FROM ROUTINE: QGCDF)",
                                          "(ERROR RETURN FROM ROUTINE: Main Program)",
                                          "(The program terminated with an error.)"}))
        << terminal;
    const std::string after = terminal.substr(std::min(terminal.find(c.verdict), terminal.size()));
    for (const char* stray : {"INQUIRE", "rewinding", "IOSTAT", "Retained"})
      EXPECT_EQ(after.find(stray), std::string::npos) << stray << " in\n" << after;
    EXPECT_EQ(exists("out_outdata.har"), c.kept);
    if (c.kept) {
      const std::vector<std::string> headers = test::headers_of(file("out_outdata.har"));
      EXPECT_EQ(std::count(headers.begin(), headers.end(), "TOHT"), 2);
    }
    EXPECT_TRUE(no_scratch_files());
  }
}

}  // namespace
}  // namespace kel
