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

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "platform/fault.h"
#include "support/test_support.h"

namespace kel {
namespace {

// The setting "<op> <file> <nth> [<argument> ...]": op 0 write, 1 flush, 2
// close; the program's arguments, -sti run.sti when none are given.
TEST(WriteFailureChild, DISABLED_Run) {
  std::istringstream in(test::hidden_test_setting());
  int op = 0, nth = 0;
  std::string name;
  ASSERT_TRUE(in >> op >> name >> nth);
  const rt::FaultOp ops[] = {rt::FaultOp::Write, rt::FaultOp::Flush, rt::FaultOp::Close};
  rt::arm_file_fault(ops[op], name, nth, ENOSPC);
  test::run_main_program(in, {"-sti", "run.sti"});
}

class WriteFailures : public test::MainJob {
 protected:
  void SetUp() override {
    test::MainJob::SetUp();
    use_test_program();
    for (const ModelFile& f : model.files)
      data_files += "file " + f.name + " = " + (f.old ? test::input_name(f) : "out.har") + " ;\n";
    test::write_file(file("run.cmf"), data_files + "log file = run.log ;\n");
    test::write_file(file("run.sti"), "rpt\nrun.rpt\nsif\nrun.sif\ncmf\nrun.cmf\n");
  }
  std::string data_files;  // the Command file's statements of the data files
  // The run with the fault armed, given the program's arguments (-sti
  // run.sti when none); the exit status.
  int run_with_fault(int op, const std::string& name, int nth, const std::vector<std::string>& args = {}) {
    for (const std::string& made : files())
      if (made == "out.har" || made.ends_with(".log") || made == "run.rpt" || made == "run.sif" ||
          made.starts_with("klxx"))
        std::filesystem::remove(file(made));
    std::string setting = std::to_string(op) + " " + name + " " + std::to_string(nth);
    for (const std::string& a : args) setting += " " + a;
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
// the Report's file-name lines) on a full disk: the write-error report at
// once, then the error exit. The Report file, written last, gives the error.
TEST_F(WriteFailures, ALineThatNoCallerChecksIsNeverLostUnseen) {
  ASSERT_EQ(run_with_fault(0, "none", 1), 0) << terminal;
  const std::string log = test::read_file(file("run.log"));
  const std::string report = test::read_file(file("run.rpt"));
  const std::size_t whole = test::read_file(file("out.har")).size();
  const std::vector<std::string_view> error_exit = {"** ERROR during write to unit number", "(IOSTAT value is ",
                                               "Is the disk full?", "No space left on device", "(E-WRITE ERROR)",
                                               "(ERROR RETURN FROM ROUTINE: Main Program)",
                                               "(The program terminated with an error.)"};
  // The n-th write of a file is its line n - 1: the opener's trial write comes first.
  struct Case {
    std::string name;
    std::size_t line;
  };
  const std::vector<Case> cases = {
      {"run.log", line_number(log, " (Opened new file 'out.har'.)")},
      {"run.rpt", line_number(report, "Log file = ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " line " + std::to_string(c.line));
    ASSERT_GT(c.line, 0u);
    EXPECT_EQ(run_with_fault(0, c.name, static_cast<int>(c.line + 1)), 1) << terminal;
    EXPECT_TRUE(test::in_order(terminal, error_exit)) << terminal;
    const std::string failed = test::read_file(file("run.rpt"));
    EXPECT_TRUE(failed.ends_with("\nStatus = error\nError = E-WRITE ERROR\n")) << failed;
    if (test::file_exists(file("out.har")) && test::read_file(file("out.har")).size() != whole) {
      EXPECT_NE(terminal.find("Retained (possibly incomplete) file"), std::string::npos) << terminal;
    }
  }
}

// The run's last lines on a full disk, with the log file named in the
// Command file or on the command line ("-lon", "-log"): the log file fails
// at one of its last lines (the blank line before the verdict, the verdict,
// the line of the end time) or at its close, or the Report file fails its
// status line. The terminal's verdict, the exit status and the Report's
// status agree: the file that was not completed is named just before the
// verdict, which is then a failed run's, and the Report gives the log's
// failure (a Report that failed holds no status). With no fault the
// terminal's last lines are a good run's.
TEST_F(WriteFailures, TheTerminalsVerdictAgreesWithTheExitStatusAndTheReport) {
  test::write_file(file("plain.cmf"), data_files);
  test::write_file(file("yes.cmf"), data_files + "log file = yes ;\n");
  test::write_file(file("plain.sti"), "rpt\nrun.rpt\ncmf\nplain.cmf\n");
  test::write_file(file("yes.sti"), "rpt\nrun.rpt\ncmf\nyes.cmf\n");
  struct Source {
    std::string name;
    std::vector<std::string> args;
    std::string log;
  };
  const Source sources[] = {
      {"log file = yes", {"-sti", "yes.sti"}, "yes.log"},
      {"-lon", {"-sti", "plain.sti", "-lon", "run.log"}, "run.log"},
      {"-log", {"-sti", "plain.sti", "-log", "run.log"}, "run.log"},
  };
  // The terminal's last lines: the failure named, then the verdict.
  const auto last_lines = [](const std::string& failure, const std::string& log) {
    return "  \n" + (failure.empty() ? " (The program has completed without error.)\n"
                                      : " " + failure + "\n (The program terminated with an error.)\n") +
           "  \n  \n (Output has also been written to log file '" + log + "'.)\n";
  };
  const std::string log_failure = " %% The log file could not be completed.";
  const std::string log_error = "Status = error\nError = E-Log file could not be completed\n";
  for (const Source& s : sources) {
    SCOPED_TRACE(s.name);
    ASSERT_EQ(run_with_fault(0, "none", 1, s.args), 0) << terminal;
    EXPECT_TRUE(terminal.ends_with(last_lines("", s.log))) << terminal;
    EXPECT_TRUE(test::read_file(file("run.rpt")).ends_with("\nStatus = ok\n"));
    const std::string log = test::read_file(file(s.log));
    const std::size_t verdict = line_number(log, " (The program has completed without error.)");
    const std::size_t end_time = line_number(log, " This run ended ");
    ASSERT_GT(verdict, 1u);
    ASSERT_GT(end_time, verdict);
    const std::string report = test::read_file(file("run.rpt"));
    const std::size_t status = line_number(report, "Status = ok");
    struct Fault {
      std::string name;
      int op;  // 0 write, 2 close
      std::string file;
      std::size_t nth;
      std::string failure;
      std::string report_end;  // empty: no status line
    };
    // The n-th write of a file is its line n - 1, its n-th close the n - 1-th
    // after its open: the opener's trial write and its close come first.
    const Fault faults[] = {
        {"the blank line before the verdict", 0, s.log, verdict, log_failure, log_error},
        {"the verdict", 0, s.log, verdict + 1, log_failure, log_error},
        {"the line of the end time", 0, s.log, end_time + 1, log_failure, log_error},
        {"the close", 2, s.log, 2, log_failure, log_error},
        {"the Report's status", 0, "run.rpt", status + 1, " %% The Report file could not be completed.", ""},
    };
    for (const Fault& f : faults) {
      SCOPED_TRACE(f.name);
      EXPECT_EQ(run_with_fault(f.op, f.file, static_cast<int>(f.nth), s.args), 1) << terminal;
      EXPECT_TRUE(terminal.ends_with(last_lines(f.failure, s.log))) << terminal;
      EXPECT_EQ(terminal.find("(The program has completed without error.)"), std::string::npos) << terminal;
      if (f.op == 0 && f.file == s.log) {
        // The log holds the lines before the one it did not take.
        const std::string cut = test::read_file(file(s.log));
        EXPECT_EQ(static_cast<std::size_t>(std::count(cut.begin(), cut.end(), '\n')), f.nth - 2) << cut;
      }
      const std::string failed = test::read_file(file("run.rpt"));
      if (f.report_end.empty()) {
        EXPECT_EQ(failed.find("Status ="), std::string::npos) << failed;
      } else {
        EXPECT_TRUE(failed.ends_with("\n" + f.report_end)) << failed;
      }
    }
  }
}

}  // namespace
}  // namespace kel
