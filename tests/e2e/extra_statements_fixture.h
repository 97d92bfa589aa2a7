// Whole runs with extra statements on the Command file after the main job's
// own, and the reports of their faults as the terminal shows them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_job_fixture.h"

namespace kel::test {

// A statement as typed, the kind of its fault ("" for an accepted
// statement), the text at whose first character the fault is shown, and the
// lines after the report.
struct FaultRow {
  std::string statement;
  std::string kind;
  std::string at;
  std::vector<std::string> lines;
};

class ExtraStatementsRun : public MainJob {
 protected:
  // Runs the rows' statements: the run stops after the translation, with
  // the report of each faulty statement alone, in order, then the stop;
  // no internal-error notice, no scratch file left.
  void expect_reports_alone(const std::vector<FaultRow>& rows);
  // The main job's three statements, then the extra statements (statements 4 on).
  int run_extra(const std::vector<std::string>& statements);
  bool exists(const std::string& name) const;
  // The translation's scratch files are gone.
  ::testing::AssertionResult no_scratch_files() const;
  // The size the run gives set name, as it announces it ("" when not announced).
  std::string size_of(const std::string& name) const;
};

// The report of a fault in statement n: the statement (or its window) with
// "?" under column, the kind and character k, then the lines after it, each
// as the terminal shows it (behind its blank column).
std::string report(std::string shown, int column, const std::string& kind, int n, int k,
                   const std::vector<std::string>& lines);

// The report of a fault at character k of a statement as typed (when the
// Command-file reader stores it so): the whole statement when it has at
// most 76 characters, else a window of 76 around k.
std::string report_at(const std::string& statement, const std::string& kind, int n, int k,
                      const std::vector<std::string>& lines);

// The lines that stop the run after the translation found faults.
extern const char* const kStop;

std::vector<std::string> statements_of(const std::vector<FaultRow>& rows);

// The report of the fault of row i (statement i + 4), "" for an accepted statement.
std::string report_of(const std::vector<FaultRow>& rows, std::size_t i);

}  // namespace kel::test
