/*
 * Builds the Command files for runs with extra statements and the exact terminal text their fault
 * reports should produce. run_extra puts three statements first, so extra statement i of a list is
 * statement i + 4 of the file. report_at picks the window of a long statement that report lays
 * out, report_of finds the faulty text in a row, and expect_reports_alone joins every row's report
 * with kStop and looks for the whole block in the terminal.
 */
#include "extra_statements_fixture.h"

#include <algorithm>

namespace kel::test {

int ExtraStatementsRun::run_extra(const std::vector<std::string>& statements) {
  // Three statements, so the first extra one is statement 4.
  std::string cmf = "file INDATA = indata.har ;\nfile OUTDATA = out_outdata.har ;\nlog file = yes ;\n";
  for (const std::string& s : statements) cmf += s + "\n";
  return run(cmf);
}

bool ExtraStatementsRun::exists(const std::string& name) const {
  const std::vector<std::string> names = files();
  return std::find(names.begin(), names.end(), name) != names.end();
}

::testing::AssertionResult ExtraStatementsRun::no_scratch_files() const {
  for (const char* name : {"run.exs", "run.inx", "run.el2"})
    if (exists(name)) return ::testing::AssertionFailure() << name << " remains";
  return ::testing::AssertionSuccess();
}

std::string ExtraStatementsRun::size_of(const std::string& name) const {
  const std::string head = "\n Set '" + name + "'\n";
  std::size_t at = terminal.find(head);
  if (at == std::string::npos) return "";
  at = terminal.find("[Set has size ", at);
  if (at == std::string::npos) return "";
  // Skips the 14 characters of "[Set has size "; "[Set has size 3." gives "3".
  at += 14;
  return terminal.substr(at, terminal.find('.', at) - at);
}

std::string report(std::string shown, int column, const std::string& kind, int n, int k,
                   const std::vector<std::string>& lines) {
  // Trailing blanks are dropped so the text matches what the terminal shows.
  shown.erase(shown.find_last_not_of(' ') + 1);  // the terminal drops trailing blanks
  std::string r = "  \n  " + shown + "\n  " + std::string(static_cast<std::size_t>(column - 1), ' ') + "?\n  %% " +
                  kind + " error in Command file statement number " + std::to_string(n) +
                  " near\n       character number " + std::to_string(k) + ".\n";
  for (const std::string& l : lines) r += " " + l + "\n";
  return r;
}

std::string report_at(const std::string& statement, const std::string& kind, int n, int k,
                      const std::vector<std::string>& lines) {
  const int length = static_cast<int>(statement.size());
  if (length <= 76) return report(statement, k, kind, n, k, lines);
  // For length 100: k = 50 gives from 12 and "?" at 38; k = 90 gives 100 - 90 < 39, so from = 24;
  // k = 20 gives k - 1 < 39, so from = 0.
  int from = k - 1 - 37;  // 37 before and 38 after
  if (length - k < 39) from = length - 76;
  if (k - 1 < 39) from = 0;
  return report(statement.substr(static_cast<std::size_t>(from), 76), k - from, kind, n, k, lines);
}

const char* const kStop =
    "  \n  %% Stopping because errors have been found in\n"
    "   the \"extra\" QUELT-like statements on the Command file.\n"
    "  \n (ERROR RETURN FROM ROUTINE: QGPEND)\n"
    " (E-Errors found in \"extra\" statements on Command file)\n"
    " (ERROR RETURN FROM ROUTINE: QGPEAC)\n";

std::vector<std::string> statements_of(const std::vector<FaultRow>& rows) {
  std::vector<std::string> statements;
  for (const FaultRow& r : rows) statements.push_back(r.statement);
  return statements;
}

std::string report_of(const std::vector<FaultRow>& rows, std::size_t i) {
  const FaultRow& r = rows[i];
  if (r.kind.empty()) return "";
  // The search starts at the first blank, so text that also occurs in the keyword is not matched
  // there; the result is 0-based, hence at + 1.
  const std::size_t at = r.statement.find(r.at, r.statement.find(' '));
  if (at == std::string::npos) {
    ADD_FAILURE() << "no '" << r.at << "' in " << r.statement;
    return "";
  }
  return report_at(r.statement, r.kind, static_cast<int>(i) + 4, static_cast<int>(at) + 1, r.lines);
}

void ExtraStatementsRun::expect_reports_alone(const std::vector<FaultRow>& rows) {
  std::string expected;
  for (std::size_t i = 0; i < rows.size(); ++i) expected += report_of(rows, i);
  expected += kStop;
  EXPECT_EQ(run_extra(statements_of(rows)), 1);
  EXPECT_NE(terminal.find(expected), std::string::npos) << "expected:\n" << expected << "\nterminal:\n" << terminal;
  EXPECT_EQ(terminal.find("A fatal error has occurred"), std::string::npos);
  EXPECT_TRUE(no_scratch_files());
}

}  // namespace kel::test
