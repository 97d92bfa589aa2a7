// Whole runs with extra statements on the Command file after the main job's
// own: translated before the first pass, every fault reported before the
// run stops, and the statements carried out in every pass beside the
// model's. Neither the extra statement file nor its information file
// outlives a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "support/header_array_files.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

class ExtraStatementsRun : public MainJob {
 protected:
  // The main job's three statements, then the extra statements (statements 4 on).
  int run_extra(const std::vector<std::string>& statements) {
    std::string cmf = "file INDATA = indata.har ;\nfile OUTDATA = out_outdata.har ;\nlog file = yes ;\n";
    for (const std::string& s : statements) cmf += s + "\n";
    return run(cmf);
  }
  bool exists(const std::string& name) const {
    const std::vector<std::string> names = files();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // The translation's scratch files are gone.
  ::testing::AssertionResult no_scratch_files() const {
    for (const char* name : {"run.exs", "run.inx", "run.el2"})
      if (exists(name)) return ::testing::AssertionFailure() << name << " remains";
    return ::testing::AssertionSuccess();
  }
  // The size the run gives set name, as it announces it ("" when not announced).
  std::string size_of(const std::string& name) const {
    const std::string head = "\n Set '" + name + "'\n";
    std::size_t at = terminal.find(head);
    if (at == std::string::npos) return "";
    at = terminal.find("[Set has size ", at);
    if (at == std::string::npos) return "";
    at += 14;
    return terminal.substr(at, terminal.find('.', at) - at);
  }
};

// The report of a fault in statement n: the statement (or its window) with
// "?" under column, the kind and character k, then the lines after it, each
// as the terminal shows it (behind its blank column).
std::string report(const std::string& shown, int column, const std::string& kind, int n, int k,
                   const std::vector<std::string>& lines) {
  std::string r = "  \n  " + shown + "\n  " + std::string(static_cast<std::size_t>(column - 1), ' ') + "?\n  %% " +
                  kind + " error in Command file statement number " + std::to_string(n) +
                  " near\n       character number " + std::to_string(k) + ".\n";
  for (const std::string& l : lines) r += " " + l + "\n";
  return r;
}

const char* const kStop =
    "  \n  %% Stopping because errors have been found in\n"
    "   the \"extra\" QUELT-like statements on the Command file.\n"
    "  \n (ERROR RETURN FROM ROUTINE: QGPEND)\n"
    " (E-Errors found in \"extra\" statements on Command file)\n"
    " (ERROR RETURN FROM ROUTINE: QGPEAC)\n";

TEST_F(ExtraStatementsRun, EveryFaultIsReportedBeforeTheRunStops) {
  struct Row {
    std::string statement;  // as typed
    std::string kind;       // "" for an accepted statement or no report
    int k;
    std::vector<std::string> lines;
    std::string shown = "";  // the stored statement when it differs
    int column = 0;          // of "?" when a window is shown
  };
  const std::vector<Row> rows = {
      {"xfile (new) XOUT \"xout.har\" ;", "", 0, {}},
      {"xfile (old,new) F1 ;", "Semantic", 12, {" File origin [OLD/NEW] has already been specified."}},
      {"xfile (for_updates) FU ;", "Semantic", 8,
       {" File qualifier FOR_UPDATES is not allowed in \"extra\" statements."}},
      {"xfile (new) 1OUT ;", "Syntax", 13, {" Logical file names must begin with a letter."}},
      {"xfile (new) X%Y ;", "Syntax", 14,
       {" Unexpected character '%'.", "   [ICHAR value is 37.]", " Expected actual file name, information or ';'."}},
      {"xfile (new) A!!B ;", "Syntax", 14,
       {" QUELT-like comments are not allowed in \"extra\" statements.",
        " Expected actual file name, information or ';'."},
       "xfile (new) A!B ;"},
      {"xfile (new) Q2 #info ;", "Syntax", 16, {" Expected '#'.", " Expected actual file name, information or ';'."}},
      {"xfile (new) 12.5.3 ;", "Syntax", 17, {" Two decimal points.", " Expected logical file name."}},
      {"xsubset XYZ is subset of FACTORS ;", "Semantic", 9, {" Unknown set."}},
      {"xsubset FACTORS is subset of MOBILE ;", "Semantic", 30,
       {" Element 'Land' of the first set is not in this set."}},
      {"xsubset MOBILE is subset of FACTORS ;", "Semantic", 37, {" This subset declaration has been made before."}},
      {"xsubset (by_numbers) FOCUS is subset of REGION read element numbers from file INDATA header \"FOCN\" ;",
       "Semantic", 41,
       {" Cannot be 'BY_NUMBERS' as both sets have elements specified."},
       "bset (by_numbers) FOCUS is subset of REGION read element numbers from file I", 38},
      {"xtransfer FSUP from file INDATA to file XOUT ;", "Syntax", 11,
       {" Expecting header or \"UNREAD\" or \"UNWRITTEN\"."}},
      {"xtransfer \"TOHT\" from file INDATA to file OUTDATA ;", "Semantic", 51,
       {" A previous WRITE statement writes to the", "  same header \"TOHT\" on this file 'OUTDATA'."}},
      {"xtransfer unread from file INDATA to updated file ;", "", 0,
       {"%% Semantic problem. Nothing on file 'INDATA' is being", "   updated, so updated version of this file is  .",
        "  Hence transferring to updated version is not allowed."}},
  };
  std::vector<std::string> statements;
  std::string expected;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    statements.push_back(r.statement);
    const int n = static_cast<int>(i) + 4;
    if (!r.kind.empty()) {
      const std::string shown = r.shown.empty() ? r.statement : r.shown;
      expected += report(shown, r.column > 0 ? r.column : r.k, r.kind, n, r.k, r.lines);
    } else {
      for (const std::string& l : r.lines) expected += " " + l + "\n";
    }
  }
  expected += kStop;
  EXPECT_EQ(run_extra(statements), 1);
  EXPECT_NE(terminal.find(expected), std::string::npos) << "expected:\n" << expected << "\nterminal:\n" << terminal;
  EXPECT_EQ(terminal.find("Beginning the preliminary pass"), std::string::npos);
  EXPECT_TRUE(no_scratch_files());
  EXPECT_FALSE(exists("xout.har"));
}

TEST_F(ExtraStatementsRun, ASubsetIsCarriedOutInThePreliminaryPass) {
  EXPECT_EQ(run_extra({"xsubset MARGINS is subset of FOCUS ;"}), 1);
  // Translated without a message.
  EXPECT_EQ(terminal.find("error in Command file statement"), std::string::npos);
  EXPECT_TRUE(in_order(terminal, {"Beginning the preliminary pass", "'MARGINS' as a subset of 'FOCUS'",
                                  "Must stop because set 'MARGINS' is not", "(E-Subset declaration not satisfied)",
                                  "(ERROR RETURN FROM ROUTINE: QGDEAC)", "(The program terminated with an error.)"}));
  EXPECT_EQ(terminal.find("Beginning the reads"), std::string::npos);
  EXPECT_TRUE(no_scratch_files());
}

TEST_F(ExtraStatementsRun, SetsOfExtraStatements) {
  EXPECT_EQ(run_extra({"xset NONMOB = FACTORS - MOBILE ;", "xset ALLFAC = FACTORS union INVEST ;",
                       "xset (intertemporal) YEARS (y[0] - y[4]) ;", "xset TRADED = GOODS - MARGINS ;"}),
            0)
      << terminal;
  EXPECT_EQ(size_of("NONMOB"), "1");
  EXPECT_EQ(size_of("ALLFAC"), "4");
  EXPECT_EQ(size_of("YEARS"), "5");
  ASSERT_NE(size_of("NONMARGIN"), "");
  EXPECT_EQ(size_of("TRADED"), size_of("NONMARGIN"));
  EXPECT_TRUE(in_order(terminal, {"Set 'NONMOB'", "'NONMOB' as a subset of 'FACTORS'", "Set 'ALLFAC'",
                                  "'FACTORS' as a subset of 'ALLFAC'", "'INVEST' as a subset of 'ALLFAC'",
                                  "Set 'YEARS'", "Set 'TRADED'", "Beginning the reads",
                                  "(The program has completed without error.)"}));
  EXPECT_TRUE(no_scratch_files());
}

}  // namespace
}  // namespace kel
