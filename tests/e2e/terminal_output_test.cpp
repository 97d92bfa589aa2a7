// Whole runs whose standard output cannot take the terminal's lines: the
// values a write statement sends to the terminal are never lost unseen, the
// report of their failure reaches a reader (the log file, else standard
// error), and a run started without standard output lets no file take its
// place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "main_job_fixture.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;

class TerminalOutputRun : public test::MainJob {
 protected:
  // The Command file's run with standard output closed; the exit status.
  int run_output_closed(const std::string& cmf) {
    test::write_file(file("run.cmf"), cmf);
    return test::run_program_output_closed(dir_.path(), file("keldrovan"), {"-cmf", "run.cmf"}, "",
                                           file("errors.txt"));
  }
  // The same with standard output a pipe whose reader has gone.
  int run_output_broken(const std::string& cmf) {
    test::write_file(file("run.cmf"), cmf);
    return test::run_program_output_broken(dir_.path(), file("keldrovan"), {"-cmf", "run.cmf"}, "",
                                           file("errors.txt"));
  }
  // The log without the lines that name the time of the run.
  std::string timeless_log() const {
    std::string kept;
    const std::string log = test::read_file(file("run.log"));
    for (std::size_t at = 0; at < log.size();) {
      std::size_t end = log.find('\n', at);
      end = end == std::string::npos ? log.size() : end + 1;
      const std::string line = log.substr(at, end - at);
      if (line.find("created") == std::string::npos && line.find("This run ended") == std::string::npos &&
          line.find("CPU") == std::string::npos && line.find("elapsed") == std::string::npos)
        kept += line;
      at = end;
    }
    return kept;
  }
};

TEST_F(TerminalOutputRun, ValuesThatStandardOutputCannotTakeEndTheRun) {
  const std::string cmf = test::main_job_statements(model) + "xwrite FACTSUPPLY to terminal ;\n";
  ASSERT_EQ(run(cmf), 0) << terminal;
  const std::size_t values = terminal.find("FACTSUPPLY");
  ASSERT_NE(values, std::string::npos) << terminal;

  EXPECT_EQ(run_output_closed(cmf), 1) << test::read_file(file("errors.txt"));
  const std::string log = test::read_file(file("run.log"));
  EXPECT_TRUE(in_order(log, {"   **ERROR during write to unit *", "      (IOSTAT value is            9.)",
                             " %% Lahey error message is:", " Bad file descriptor",
                             " (ERROR RETURN FROM ROUTINE: KLTOW )", " (E-WRITE ERROR in KLTOW)",
                             " (ERROR RETURN FROM ROUTINE: QGSCRS)", " (ERROR RETURN FROM ROUTINE: Main Program)",
                             " (The program terminated with an error.)"}))
      << log;
}

// Without a write to the terminal, the terminal's lines keep their handling:
// the run ends well, and its log is the log of a run with standard output.
TEST_F(TerminalOutputRun, ARunWithoutStandardOutputKeepsItsFilesWhole) {
  const std::string cmf = test::main_job_statements(model);
  ASSERT_EQ(run(cmf), 0) << terminal;
  const std::string log = timeless_log();
  const std::string data = test::read_file(file("out_outdata.har"));
  for (const char* made : {"run.log", "out_outdata.har"}) std::filesystem::remove(file(made));
  EXPECT_EQ(run_output_closed(cmf), 0) << test::read_file(file("errors.txt"));
  EXPECT_EQ(timeless_log(), log);
  EXPECT_EQ(test::read_file(file("out_outdata.har")).size(), data.size());
}

// The main job's statements without its log file.
std::string statements_without_log(const ModelDescription& m) {
  std::string cmf = test::main_job_statements(m);
  const std::string log = "log file = yes ;\n";
  const std::size_t at = cmf.find(log);
  if (at != std::string::npos) cmf.erase(at, log.size());
  return cmf;
}

// The report of a terminal write that failed with status, to the end of the
// run: passed up to the main program, which takes its error exit, or met by
// the stop itself.
std::vector<std::string> failed_write_report(int status, std::string_view passed_to = "Main Program") {
  char iostat[64];
  std::snprintf(iostat, sizeof iostat, "      (IOSTAT value is %12d.)", status);
  return {"   **ERROR during write to unit *",
          iostat,
          " %% Lahey error message is:",
          " " + std::string(std::strerror(status)),
          " (ERROR RETURN FROM ROUTINE: KLTOW )",
          " (E-WRITE ERROR in KLTOW)",
          " (ERROR RETURN FROM ROUTINE: " + std::string(passed_to) + ")",
          " (The program terminated with an error.)"};
}

::testing::AssertionResult holds_report(const std::string& text, int status,
                                        std::string_view passed_to = "Main Program") {
  const std::vector<std::string> lines = failed_write_report(status, passed_to);
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return in_order(text, views);
}

// Standard output that fails the values of a write statement while no log
// file is open: the report, the error trace and the last line go to
// standard error, and the run takes its error exit (its temporary files
// deleted, a data file it leaves announced as retained). With a log file the
// report goes there alone. Without a write to the terminal the failure is
// met when the stop writes out standard output before its verdict: the
// report on standard error, and the run a failed one.
TEST_F(TerminalOutputRun, AFailedTerminalWriteIsReportedWhereSomeoneReadsIt) {
  struct Case {
    const char* name;
    bool broken_pipe;  // else closed
    bool log;
    bool terminal_write;
  };
  const Case cases[] = {
      {"pipe without reader, no log file", true, false, true},
      {"pipe without reader, log file", true, true, true},
      {"closed, no log file", false, false, true},
      {"pipe without reader, no terminal write", true, false, false},
  };
  std::vector<std::string> inputs = files();
  inputs.push_back("run.cmf");
  const std::set<std::string> before(inputs.begin(), inputs.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : files())
      if (!before.contains(name)) std::filesystem::remove(file(name));
    const std::string cmf = (c.log ? test::main_job_statements(model) : statements_without_log(model)) +
                            (c.terminal_write ? "xwrite FACTSUPPLY to terminal ;\n" : "");
    const int status = c.broken_pipe ? run_output_broken(cmf) : run_output_closed(cmf);
    const std::string errors = test::read_file(file("errors.txt"));
    const std::string log = test::read_file(file("run.log"));
    EXPECT_EQ(test::file_exists(file("run.log")), c.log);
    // Nothing but the run's own outputs is left behind.
    for (const std::string& name : files())
      EXPECT_TRUE(before.contains(name) || name == "run.log" || name == "out_outdata.har" || name == "errors.txt")
          << name;
    EXPECT_EQ(status, 1) << errors;
    const std::string& report = c.log ? log : errors;
    EXPECT_TRUE(holds_report(report, c.broken_pipe ? EPIPE : EBADF, c.terminal_write ? "Main Program" : "KLSTOP"))
        << report;
    if (!c.terminal_write) {
      // The run's files are whole: nothing is retained as possibly incomplete.
      EXPECT_TRUE(test::file_exists(file("out_outdata.har")));
      EXPECT_EQ(errors.find("Retained"), std::string::npos) << errors;
    } else if (test::file_exists(file("out_outdata.har"))) {
      EXPECT_TRUE(in_order(report, {"Retained (possibly incomplete) file 'out_outdata.har'",
                                    " (The program terminated with an error.)"}))
          << report;
    }
    if (c.log) {
      EXPECT_EQ(errors.find("**ERROR during write to unit *"), std::string::npos) << errors;
    } else {
      // Only what follows the failure goes to standard error.
      const std::size_t first = std::min(errors.find_first_not_of(" \n"), errors.size());
      EXPECT_TRUE(std::string_view(errors).substr(first).starts_with("**ERROR during write to unit *")) << errors;
    }
  }
}

// In the copy of this test program run below: the n-th write or flush of
// standard output (a file here) fails, standard output taking every other
// line. The setting: "write" or "flush", n, and the program's arguments.
TEST(StandardOutputFaultChild, DISABLED_Run) {
  std::istringstream in(test::hidden_test_setting());
  std::string op;
  int nth = 0;
  ASSERT_TRUE(in >> op >> nth);
  rt::redirect_terminal("", "stdout.txt");
  rt::arm_fault(op == "write" ? rt::FaultOp::Write : rt::FaultOp::Flush, rt::kStdOut, nth, ENOSPC);
  test::run_main_program(in);
}

// The number of the line of text that starts at offset at.
std::size_t line_at(const std::string& text, std::size_t at) {
  return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
}

// Standard output that fails with no log file and no write to the terminal:
// closed or a pipe without reader (met when the stop writes out standard
// output before its verdict), or one line that fails part way, a line no
// caller checks (the notice of an opened file). The report reaches standard
// error, the run's temporary files go, a data file that the error exit
// leaves is announced as retained, and the verdict, the Report file and the
// exit status are those of a failed run.
TEST_F(TerminalOutputRun, StandardOutputThatFailsWithoutALogFileFailsTheRun) {
  enum class Output { Closed, BrokenPipe, LineFault };
  struct Case {
    const char* name;
    Output output;
    bool report;
    int status;
    std::string_view passed_to;
  };
  const Case cases[] = {
      {"closed", Output::Closed, false, EBADF, "KLSTOP"},
      {"closed, Report file", Output::Closed, true, EBADF, "KLSTOP"},
      {"pipe without reader, Report file", Output::BrokenPipe, true, EPIPE, "KLSTOP"},
      // Last: the run's program is replaced by a copy of this test program.
      {"a line part way, Report file", Output::LineFault, true, ENOSPC, "Main Program"},
  };
  test::write_file(file("run.cmf"), statements_without_log(model));
  test::write_file(file("run.sti"), "rpt\nrun.rpt\ncmf\nrun.cmf\n");
  const std::vector<std::string> with_report = {"-sti", "run.sti"};
  const std::vector<std::string> without = {"-cmf", "run.cmf"};

  // The line that fails part way: the notice of the input file opened for the reads.
  ASSERT_EQ(test::run_program(dir_.path(), file("keldrovan"), with_report, "", file("good.txt")), 0);
  const std::string good = test::read_file(file("good.txt"));
  std::string input;
  for (const ModelFile& f : model.files)
    if (f.old && input.empty()) input = test::input_name(f);
  const std::size_t notice = good.find("\n (Opened existing file '" + input + "'.)\n Reading '");
  ASSERT_NE(notice, std::string::npos) << good;
  const std::size_t failing_line = line_at(good, notice + 1);
  for (const char* made : {"good.txt", "run.rpt", "out_outdata.har"}) std::filesystem::remove(file(made));

  const std::vector<std::string> kept = files();
  const std::set<std::string> before(kept.begin(), kept.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : files())
      if (!before.contains(name)) std::filesystem::remove(file(name));
    const std::vector<std::string>& args = c.report ? with_report : without;
    int status = 0;
    std::string errors;
    if (c.output == Output::LineFault) {
      use_test_program();
      std::string setting = "write " + std::to_string(failing_line);
      for (const std::string& a : args) setting += " " + a;
      status = run_hidden_test("StandardOutputFaultChild.DISABLED_Run", setting);
      errors = terminal;
      // The notice is the line lost; the report follows the lines before it.
      EXPECT_TRUE(test::read_file(file("stdout.txt"))
                      .starts_with(good.substr(0, notice + 1) + "   **ERROR during write to unit *\n"));
    } else {
      status = c.output == Output::Closed
                   ? test::run_program_output_closed(dir_.path(), file("keldrovan"), args, "", file("errors.txt"))
                   : test::run_program_output_broken(dir_.path(), file("keldrovan"), args, "", file("errors.txt"));
      errors = test::read_file(file("errors.txt"));
    }
    EXPECT_EQ(status, 1) << errors;
    EXPECT_TRUE(holds_report(errors, c.status, c.passed_to)) << errors;
    EXPECT_EQ(test::file_exists(file("run.rpt")), c.report);
    if (c.report) {
      const std::string report = test::read_file(file("run.rpt"));
      EXPECT_TRUE(report.ends_with("\nStatus = error\nError = E-WRITE ERROR in KLTOW\n")) << report;
    }
    // A data file left by the error exit is announced; one the run completed is not.
    const bool retained = errors.find("Retained (possibly incomplete) file 'out_outdata.har'") != std::string::npos;
    EXPECT_EQ(retained, c.passed_to == "Main Program" && test::file_exists(file("out_outdata.har"))) << errors;
    // Nothing but the run's own outputs is left behind.
    for (const std::string& name : files())
      EXPECT_TRUE(before.contains(name) || name == "run.rpt" || name == "out_outdata.har" || name == "errors.txt" ||
                  name == "stdout.txt")
          << name;
  }
}

// The Report file is written after the terminal's last lines are out: when
// standard output does not take them (the stop's last write-out of it, its
// second in a run with no log file and no write to the terminal), the
// Report says the run failed, as the exit status does; with no such fault
// there is no later write-out and the run is a good one.
TEST_F(TerminalOutputRun, TheReportFileSaysWhatTheExitStatusSays) {
  struct Case {
    int flush;  // the failing write-out of standard output
    int status;
    std::string report_end;
  };
  const Case cases[] = {
      {2, 1, "\nStatus = error\nError = E-Terminal output could not be completed\n"},
      {3, 0, "\nStatus = ok\n"},
  };
  use_test_program();
  test::write_file(file("run.cmf"), statements_without_log(model));
  test::write_file(file("run.sti"), "rpt\nrun.rpt\ncmf\nrun.cmf\n");
  for (const Case& c : cases) {
    SCOPED_TRACE("flush " + std::to_string(c.flush));
    for (const char* made : {"run.rpt", "out_outdata.har", "stdout.txt"}) std::filesystem::remove(file(made));
    const std::string setting = "flush " + std::to_string(c.flush) + " -sti run.sti";
    EXPECT_EQ(run_hidden_test("StandardOutputFaultChild.DISABLED_Run", setting), c.status) << terminal;
    const std::string report = test::read_file(file("run.rpt"));
    EXPECT_TRUE(report.ends_with(c.report_end)) << report;
    EXPECT_EQ(terminal.find("  %% The terminal output could not be completed.\n") != std::string::npos, c.status == 1)
        << terminal;
    const std::string out = test::read_file(file("stdout.txt"));
    EXPECT_NE(out.find(" (The program has completed without error.)\n"), std::string::npos) << out;
  }
}

// A fault on standard output with no log file: the report reaches standard
// error, and standard output too, which takes lines again.
TEST_F(TerminalOutputRun, AFaultOnStandardOutputIsReportedOnStandardError) {
  use_test_program();
  test::write_file(file("run.cmf"), statements_without_log(model) + "xwrite FACTSUPPLY to terminal ;\n");
  // The flush of the terminal's values fails.
  EXPECT_EQ(run_hidden_test("StandardOutputFaultChild.DISABLED_Run", "flush 1 -cmf run.cmf"), 1) << terminal;
  EXPECT_TRUE(holds_report(terminal, ENOSPC)) << terminal;
  const std::string out = test::read_file(file("stdout.txt"));
  EXPECT_TRUE(in_order(out, {"FACTSUPPLY", "**ERROR during write to unit *"})) << out;
  EXPECT_TRUE(holds_report(out, ENOSPC)) << out;
}

}  // namespace
}  // namespace kel
