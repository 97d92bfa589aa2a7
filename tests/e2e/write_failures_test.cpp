// Whole runs on a full disk: the n-th write, flush or close of each file the
// run writes (data file, log, Report, SIF, element scratch file) fails with
// "No space left on device". The run then always ends with status 1, never
// says "completed without error" unless it goes on to name the file it
// could not complete, and leaves no incomplete data file that it does not
// announce as retained.
//
// Faults are armed inside the process, so the program runs as a copy of
// this test program, whose hidden child test arms the fault named in the
// environment and runs the main program.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "platform/fault.h"
#include "platform/system.h"
#include "run/main/main_program.h"
#include "support/test_support.h"

namespace kel {
namespace {

// The setting "<op> <file> <nth>": op 0 write, 1 flush, 2 close.
TEST(WriteFailureChild, DISABLED_Run) {
  std::istringstream in(test::hidden_test_setting());
  int op = 0, nth = 0;
  std::string name;
  ASSERT_TRUE(in >> op >> name >> nth);
  const rt::FaultOp ops[] = {rt::FaultOp::Write, rt::FaultOp::Flush, rt::FaultOp::Close};
  rt::arm_file_fault(ops[op], name, nth, ENOSPC);
  const char* argv[] = {"keldrovan", "-sti", "run.sti"};
  rt::set_command_line(3, argv);
  MAIN__();
}

class WriteFailures : public test::MainJob {
 protected:
  void SetUp() override {
    test::MainJob::SetUp();
    use_test_program();
    std::string cmf;
    for (const ModelFile& f : model.files)
      cmf += "file " + f.name + " = " + (f.old ? test::input_name(f) : "out.har") + " ;\n";
    test::write_file(file("run.cmf"), cmf + "log file = run.log ;\n");
    test::write_file(file("run.sti"), "rpt\nrun.rpt\nsif\nrun.sif\ncmf\nrun.cmf\n");
  }
  // The run with the fault armed; the exit status.
  int run_with_fault(int op, const std::string& name, int nth) {
    for (const std::string& made : files())
      if (made == "out.har" || made == "run.log" || made == "run.rpt" || made == "run.sif" || made.starts_with("klxx"))
        std::filesystem::remove(file(made));
    const std::string setting = std::to_string(op) + " " + name + " " + std::to_string(nth);
    return run_hidden_test("WriteFailureChild.DISABLED_Run", setting);
  }
};

TEST_F(WriteFailures, AFailedWriteIsNeverSuccess) {
  ASSERT_EQ(run_with_fault(0, "none", 1), 0) << terminal;
  ASSERT_NE(terminal.find("(The program has completed without error.)"), std::string::npos) << terminal;
  // The stamps of a data file are of fixed length: a whole one has this size.
  const std::size_t whole = test::read_file(file("out.har")).size();

  const std::vector<std::string> kinds = {"out.har", "run.log", "run.rpt", "run.sif", "run.el2"};
  const char* op_names[] = {"write", "flush", "close"};
  for (const std::string& name : kinds)
    for (int op = 0; op < 3; ++op)
      for (int nth : {1, 2, 5}) {
        SCOPED_TRACE(std::string(op_names[op]) + " " + std::to_string(nth) + " of " + name);
        const int status = run_with_fault(op, name, nth);
        if (terminal.find("[  SKIPPED") != std::string::npos) continue;
        const bool hit = status != 0;
        // The Report file says "Status = ok" only for a run that exits with 0.
        const std::string report = test::read_file(file("run.rpt"));
        EXPECT_EQ(report.find("Status = ok") != std::string::npos, !hit) << report;
        const std::size_t verdict = terminal.find("(The program has completed without error.)");
        if (!hit) {
          // The operation was never reached as often: the run is a good one.
          EXPECT_NE(verdict, std::string::npos) << terminal;
          continue;
        }
        EXPECT_EQ(status, 1) << terminal;
        if (verdict != std::string::npos) {
          EXPECT_NE(terminal.find(" file could not be completed.", verdict), std::string::npos) << terminal;
        } else if (test::file_exists(file("out.har")) && test::read_file(file("out.har")).size() != whole) {
          EXPECT_NE(terminal.find("Retained (possibly incomplete) file"), std::string::npos) << terminal;
        }
      }
}

// The number of the first line of content that begins with start; 0 when none.
std::size_t line_number(const std::string& content, std::string_view start) {
  std::size_t number = 1;
  for (std::size_t at = 0; at < content.size(); ++number) {
    if (std::string_view(content).substr(at).starts_with(start)) return number;
    const std::size_t end = content.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return 0;
}

// Lines whose status no caller asks for (the log's copy of a file-name line,
// the Report's file-name lines) and the stop's own lines around its verdict,
// on a full disk: the write-error report at once, then the error exit, or,
// after the verdict, the line that names the file left incomplete. The
// Report file, written last, gives the error, or, when it is the file that
// failed, has no status line at all.
TEST_F(WriteFailures, ALineThatNoCallerChecksIsNeverLostUnseen) {
  ASSERT_EQ(run_with_fault(0, "none", 1), 0) << terminal;
  const std::string log = test::read_file(file("run.log"));
  const std::string report = test::read_file(file("run.rpt"));
  const std::size_t whole = test::read_file(file("out.har")).size();
  const std::size_t verdict = line_number(log, " (The program has completed without error.)");
  const std::vector<std::string_view> error_exit = {"** ERROR during write to unit number", "(IOSTAT value is ",
                                               "Is the disk full?", "No space left on device", "(E-WRITE ERROR)",
                                               "(ERROR RETURN FROM ROUTINE: Main Program)",
                                               "(The program terminated with an error.)"};
  const std::vector<std::string_view> log_incomplete = {"(The program has completed without error.)",
                                                        " %% The log file could not be completed."};
  // The n-th write of a file is its line n - 1: the opener's trial write comes first.
  struct Case {
    std::string name;
    std::size_t line;
    std::vector<std::string_view> lines;
    std::string error;  // the Report's error text; empty: the Report has no status line
  };
  const std::vector<Case> cases = {
      {"run.log", line_number(log, " (Opened new file 'out.har'.)"), error_exit, "E-WRITE ERROR"},
      {"run.rpt", line_number(report, "Log file = "), error_exit, "E-WRITE ERROR"},
      // The blank line before the verdict: the verdict is an error.
      {"run.log", verdict - 1,
       {"Is the disk full?", "(ERROR RETURN FROM ROUTINE: KLSTOP)", "(E-WRITE ERROR)",
        "(The program terminated with an error.)"},
       "E-WRITE ERROR"},
      // The verdict itself and the last lines.
      {"run.log", verdict, log_incomplete, "E-Log file could not be completed"},
      {"run.log", line_number(log, " This run ended "), log_incomplete, "E-Log file could not be completed"},
      {"run.rpt", line_number(report, "Status = ok"),
       {"(The program has completed without error.)", " %% The Report file could not be completed."}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " line " + std::to_string(c.line));
    ASSERT_GT(c.line, 0u);
    EXPECT_EQ(run_with_fault(0, c.name, static_cast<int>(c.line + 1)), 1) << terminal;
    EXPECT_TRUE(test::in_order(terminal, c.lines)) << terminal;
    const std::string failed = test::read_file(file("run.rpt"));
    if (c.error.empty()) {
      EXPECT_EQ(failed.find("Status ="), std::string::npos) << failed;
    } else {
      EXPECT_TRUE(failed.ends_with("\nStatus = error\nError = " + c.error + "\n")) << failed;
    }
    if (test::file_exists(file("out.har")) && test::read_file(file("out.har")).size() != whole) {
      EXPECT_NE(terminal.find("Retained (possibly incomplete) file"), std::string::npos) << terminal;
    }
  }
}

}  // namespace
}  // namespace kel
