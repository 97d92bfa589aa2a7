#include "services/stop.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cfenv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "file_services_fixture.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/staged_files.h"
#include "services/arithmetic_problems.h"
#include "services/end_of_run.h"
#include "services/log_files.h"
#include "services/startup_block.h"

namespace kel {
namespace {

using test::FileServicesTest;

class StopTest : public FileServicesTest {
 protected:
  // Opens a new formatted file on a unit from the table.
  i4 open_new(const std::string& name) {
    const i4 u = new_unit();
    rt::OpenOptions o;
    o.status = rt::OpenStatus::New;
    EXPECT_EQ(rt::open(u, name, o), 0);
    return u;
  }
  // The log and Report files, a file to delete after a good run and one to
  // delete after a failed run, each open on a unit.
  struct RunFiles {
    i4 log, report, ok, error;
  };
  RunFiles open_run_files() {
    return {open_new("run.log"), open_new("run.rpt"), open_new("ok.del"), open_new("error.del")};
  }
  // Puts the run files into the run state, the log in the given mode.
  static void use_run_files(const RunFiles& f, std::string_view log_mode) {
    Text<70> e;
    KLSLOG(true, f.log, log_mode, e);
    KLSRPT(true, f.report);
    bool on = true;
    i4 u = f.ok;
    KLDFRO("so", on, u, Text<512>("ok.del"), e);
    u = f.error;
    KLDFRO("se", on, u, Text<512>("error.del"), e);
  }
  // Runs KLSTOP with the error text in a child after prepare(); its exit status.
  int stop_with(const std::string& text, const std::function<void()>& prepare = [] {}) {
    return test::run_in_child([&] {
      prepare();
      Text<70> e(text);
      KLSTOP(e);
    });
  }
};

// The log's last lines: "  " then " This run ended at hh:mm:ss on DD-MON-YYYY".
bool ends_with_run_ended_line(const std::string& log) {
  const std::string head = "  \n This run ended at ";
  const std::string shape = "99:99:99 on 99-AAA-9999\n";
  if (log.size() < head.size() + shape.size()) return false;
  const std::size_t at = log.size() - head.size() - shape.size();
  if (log.compare(at, head.size(), head) != 0) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = log[at + head.size() + i];
    const char k = shape[i];
    if (k == '9' ? (c < '0' || c > '9') : k == 'A' ? (c < 'A' || c > 'Z') : c != k) return false;
  }
  return true;
}

TEST_F(StopTest, GoodRunEndsWithZero) {
  EXPECT_EQ(stop_with(""), 0);
  EXPECT_EQ(out(), "  \n (The program has completed without error.)\n  \n");
}

TEST_F(StopTest, FailedRunClosesReportAndLogAndDeletesTheErrorFile) {
  const RunFiles files = open_run_files();
  ASSERT_EQ(rt::write_line(files.report, "[Result]"), 0);
  const int status = stop_with("E-x", [&] { use_run_files(files, "b"); });
  EXPECT_EQ(status, 1);
  const std::string o = out();
  EXPECT_NE(o.find("  \n (Ran with error so deleting specified file)\n (Specified file is error.del\n"),
            std::string::npos);
  EXPECT_NE(o.find(" (The program terminated with an error.)\n"), std::string::npos);
  EXPECT_NE(o.find(" (Output has also been written to log file 'run.log'.)"), std::string::npos);
  EXPECT_EQ(o.find("Ran ok"), std::string::npos);
  EXPECT_TRUE(test::file_exists(dir.file("ok.del")));
  EXPECT_FALSE(test::file_exists(dir.file("error.del")));

  EXPECT_EQ(test::read_file(dir.file("run.rpt")), "[Result]\nStatus = error\nError = E-x\n");
  const std::string log_text = test::read_file(dir.file("run.log"));
  EXPECT_NE(log_text.find(" (The program terminated with an error.)\n"), std::string::npos);
  EXPECT_TRUE(ends_with_run_ended_line(log_text)) << log_text;
}

TEST_F(StopTest, GoodRunDeletesTheOkFileAndLogOnlyStaysQuiet) {
  const RunFiles files = open_run_files();
  const int status = stop_with("", [&] {
    use_run_files(files, "l");
    KLSSIL(true);  // "-los": the log file only, from the very start
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out(), "");
  EXPECT_FALSE(test::file_exists(dir.file("ok.del")));
  EXPECT_TRUE(test::file_exists(dir.file("error.del")));
  EXPECT_EQ(test::read_file(dir.file("run.rpt")), "Status = ok\n");
  const std::string log_text = test::read_file(dir.file("run.log"));
  EXPECT_NE(log_text.find(" (Ran ok so deleting specified file)\n (Specified file is ok.del\n"), std::string::npos);
  EXPECT_NE(log_text.find(" (The program has completed without error.)"), std::string::npos);
  EXPECT_EQ(log_text.find("Output has also been written"), std::string::npos);
}

TEST_F(StopTest, LogOnlyModeFromTheOptionsShowsTheEndOnTheTerminal) {
  const i4 log = open_new("run.log");
  EXPECT_EQ(stop_with("", [&] {
              Text<70> e;
              KLSLOG(true, log, "l", e);
            }),
            0);
  const std::string o = out();
  EXPECT_NE(o.find(" (The program has completed without error.)"), std::string::npos);
  EXPECT_NE(o.find(" (Output has also been written to log file 'run.log'.)"), std::string::npos);
}

// Standard output holds the only record of a run without a log file: the
// stop writes it out before its verdict, so that a failure there makes the
// verdict, the Report file and the exit status those of a failed run, with
// the report on standard error. A failure of the lines after the verdict is
// one line on standard error, exit status 1 and a Report that says why.
// With a log file a failure of standard output's last write-out is left to
// the run time.
TEST_F(StopTest, StandardOutputWithoutALogFileIsWrittenOutBeforeTheVerdict) {
  struct Case {
    const char* name;
    bool log;
    int failing_flush;
    int status;
    std::string errors;
    std::string report;
  };
  const Case cases[] = {
      {"before the verdict", false, 1, 1,
       "   **ERROR during write to unit *\n      (IOSTAT value is           28.)\n  \n %% Lahey error message is:\n"
       " No space left on device\n  \n  \n (ERROR RETURN FROM ROUTINE: KLTOW )\n (E-WRITE ERROR in KLTOW)\n"
       " (ERROR RETURN FROM ROUTINE: KLSTOP)\n  \n (The program terminated with an error.)\n  \n",
       "Status = error\nError = E-WRITE ERROR in KLTOW\n"},
      {"after the verdict", false, 2, 1, "  %% The terminal output could not be completed.\n",
       "Status = error\nError = E-Terminal output could not be completed\n"},
      {"log file", true, 1, 0, "", "Status = ok\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const i4 report = open_new("run.rpt");
    const i4 log = c.log ? open_new("run.log") : 0;
    const int status = stop_with("", [&] {
      ::dup2(::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      KLSRPT(true, report);
      Text<70> e;
      if (c.log) KLSLOG(true, log, "b", e);
      rt::arm_fault(rt::FaultOp::Flush, rt::kStdOut, c.failing_flush, 28);
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(test::read_file("errors.txt"), c.errors);
    EXPECT_EQ(test::read_file("run.rpt"), c.report);
    out();
    for (const char* made : {"run.rpt", "run.log"}) std::remove(dir.file(made).c_str());
    rt::reset_units();
  }
}

// The log file, then the Report, take their last lines before the terminal
// shows its own: a log file that does not take its last lines, or its
// close, makes the Report's status lines those of a failed run (the first
// error kept when there is one); a Report that does not take them keeps
// none of them. Either failure is named on the terminal just before the
// verdict, which is then a failed run's, and the run ends with status 1. A
// log-only run shows them on standard error, its standard output empty.
TEST_F(StopTest, TheReportFileAgreesWithTheExitStatus) {
  struct Case {
    const char* name;
    std::string error;  // the error text the stop is called with
    rt::FaultOp op;
    bool on_log;  // else on the Report file
    int nth;
    bool log_only;
    std::string terminal_line;
    std::string report;
    std::string log;
  };
  const std::string good_log = "  \n (The program has completed without error.)\n  \n  \n";
  const std::string log_failed = " %% The log file could not be completed.";
  const std::string report_failed = " %% The Report file could not be completed.";
  const Case cases[] = {
      // The stop's fifth line to the log, after the blank line, the verdict and two blank lines.
      {"the log's last line", "", rt::FaultOp::Write, true, 5, false, log_failed,
       "[Result]\nStatus = error\nError = E-Log file could not be completed\n", good_log},
      {"the log's close", "", rt::FaultOp::Close, true, 1, false, log_failed,
       "[Result]\nStatus = error\nError = E-Log file could not be completed\n", ""},
      {"the log's last line after an error", "E-x", rt::FaultOp::Write, true, 5, false, log_failed,
       "[Result]\nStatus = error\nError = E-x\n", ""},
      {"the Report's status line", "", rt::FaultOp::Write, false, 1, false, report_failed, "[Result]\n", ""},
      {"the Report's error lines", "E-x", rt::FaultOp::Write, false, 2, false, report_failed, "[Result]\n", ""},
      {"the Report's close", "", rt::FaultOp::Close, false, 1, false, report_failed, "[Result]\n", ""},
      {"log only, the log's first line", "", rt::FaultOp::Write, true, 1, true, log_failed,
       "[Result]\nStatus = error\nError = E-Log file could not be completed\n", ""},
      {"log only, the Report's status line", "", rt::FaultOp::Write, false, 1, true, report_failed, "[Result]\n",
       ""},
      {"no log file, the Report's status line", "", rt::FaultOp::Write, false, 1, false, report_failed, "[Result]\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool no_log = std::string_view(c.name).starts_with("no log file");
    const i4 log = open_new("run.log");
    const i4 report = open_new("run.rpt");
    const int status = stop_with(c.error, [&] {
      ::dup2(::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      ASSERT_EQ(rt::write_line(report, "[Result]"), 0);
      KLSRPT(true, report);
      Text<70> e;
      if (!no_log) KLSLOG(true, log, c.log_only ? "l" : "b", e);
      KLSSIL(c.log_only);
      rt::arm_fault(c.op, c.on_log ? log : report, c.nth, 28);
    });
    EXPECT_EQ(status, 1);
    const std::string closing = "  \n " + c.terminal_line + "\n (The program terminated with an error.)\n  \n";
    if (no_log) {
      // Without a log file the Report's status follows the verdict shown,
      // and the terminal's last line tells the exit status.
      EXPECT_EQ(out(), good_log.substr(0, good_log.size() - 3) + " " + c.terminal_line +
                           "\n (The program terminated with an error.)\n");
    } else if (c.log_only) {
      EXPECT_EQ(out(), "");
      EXPECT_EQ(test::read_file("errors.txt"), closing);
    } else {
      EXPECT_EQ(out(), closing + "  \n (Output has also been written to log file 'run.log'.)\n");
    }
    EXPECT_EQ(test::read_file("run.rpt"), c.report);
    if (!c.log.empty()) {
      EXPECT_EQ(test::read_file("run.log"), c.log);
    }
    for (const char* made : {"run.rpt", "run.log", "errors.txt"}) std::remove(dir.file(made).c_str());
    rt::reset_units();
  }
}

// A Report still staged at the stop that cannot take its name (a folder took
// it) fails a run that was going well: the line says where the Report is
// kept, and it holds the status there.
TEST_F(StopTest, AReportThatCannotTakeItsNameAtTheStopFailsTheRun) {
  const int status = stop_with("", [&] {
    rt::stage_new_files(true);
    const i4 report = new_unit();
    rt::OpenOptions o;
    o.status = rt::OpenStatus::New;
    o.staged = true;
    ASSERT_EQ(rt::open(report, "run.rpt", o), 0);
    ASSERT_EQ(rt::write_line(report, "[Result]"), 0);
    KLSRPT(true, report);
    ASSERT_EQ(::mkdir("run.rpt", 0755), 0);
  });
  EXPECT_EQ(status, 1);
  const std::string o = out();
  EXPECT_NE(o.find(" %% The Report file could not take its name 'run.rpt';"), std::string::npos) << o;
  EXPECT_NE(o.find(" (The program terminated with an error.)"), std::string::npos) << o;
  std::string kept;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with(".kl-")) kept = e.path().string();
  EXPECT_EQ(test::read_file(kept), "[Result]\nStatus = error\nError = E-File not opened\n");
}

// A log-only run whose log file could not be opened names on standard error
// the file that holds its report, the temporary log kept in its place; with
// none kept, its closing lines go there and the line gives the error text. A
// run whose log file opened says nothing there.
TEST_F(StopTest, ALogOnlyRunWithoutItsLogFileSaysWhereItsReportIs) {
  struct Case {
    const char* name;
    bool opened;
    bool kept;
    std::string errors;
  };
  const Case cases[] = {
      {"temporary log kept", false, true,
       " (Log file 'nodir/run.log' could not be opened; the run's report is in 'klxx1.log'.)\n"},
      {"no temporary log", false, false,
       "  \n (The program terminated with an error.)\n  \n"
       " (Log file 'nodir/run.log' could not be opened: E-Unable to open log file)\n"},
      {"log file opened", true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const i4 log = c.kept ? open_new("klxx1.log") : 0;
    const int status = stop_with("E-Unable to open log file", [&] {
      ::dup2(::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      KLBAS1.log_name = "nodir/run.log";
      Text<70> e;
      if (c.kept) KLSLOG(true, log, "l", e);
      KLSSIL(true);
      log_file_not_opened() = !c.opened;
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(test::read_file("errors.txt"), c.errors);
    // Standard output shows nothing: with no log, standard error has the lines.
    EXPECT_EQ(out(), "");
    std::remove(dir.file("klxx1.log").c_str());
    rt::reset_units();
  }
}

TEST_F(StopTest, PendingDivisionByZeroFailsTheRun) {
  const i4 report = open_new("run.rpt");
  const int status = stop_with("", [&] {
    KLSRPT(true, report);
    std::feraiseexcept(FE_DIVBYZERO);
  });
  EXPECT_EQ(status, 1);
  const std::string o = out();
  EXPECT_NE(o.find(" %% Have encountered the arithmetic problem:\n  division by zero\n"), std::string::npos);
  EXPECT_NE(o.find(" (The program terminated with an error.)"), std::string::npos);
  EXPECT_EQ(test::read_file(dir.file("run.rpt")), "Status = error\nError = E-Arithmetic problem\n");
}

TEST_F(StopTest, DuplicateHeadersWarnedOnceNamingTheFirstFile) {
  const i4 first = open_new("first.har");
  const i4 second = open_new("second.har");
  const int status = stop_with("", [&] {
    Text<70> e;
    Text<1> policy("w"), occurred("n");
    KLDPHS("s", policy, occurred, 0, e);
    Text<1> yes("y");
    KLDPHS("o", policy, yes, first, e);
    KLDPHS("o", policy, yes, second, e);
    i4 two = 2;
    KLWRN("st", two);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out(),
            "  \n"
            " %%WARNING. There have been duplicate headers on at least one file.\n"
            " First such file is\n"
            " first.har\n"
            " See the LOG file (if is one) for details.\n"
            "  \n"
            "  \n"
            " (The program has completed without error.)\n"
            " (There were         3 warnings.)\n"
            " (If you have a LOG file, search for '%%W' to see them.)\n"
            " (The last was:\n"
            "  'Have been duplicate headers')\n"
            "  \n");
}

TEST_F(FileServicesTest, DuplicateHeaderPolicy) {
  Text<1> policy("k"), occurred(" ");
  KLDPHS("s", policy, occurred, 0, err);
  Text<1> p, o;
  KLDPHS("?", p, o, 0, err);
  EXPECT_EQ(p.str(), "k");
  EXPECT_EQ(o.str(), "n");

  policy = "d";
  Text<1> yes("y");
  KLDPHS("s", policy, occurred, 0, err);
  KLDPHS("o", p, yes, 0, err);
  EXPECT_EQ(trimmed(err.view()), "E-Duplicate headers");
  EXPECT_EQ(p.str(), "d");
  KLDPHS("?", p, o, 0, err);
  EXPECT_EQ(o.str(), "y");
  std::string lines = out();
  EXPECT_NE(lines.find("(ERROR RETURN FROM ROUTINE: KLDPHS)"), std::string::npos);
  EXPECT_EQ(lines.find("A fatal error"), std::string::npos);

  // Letters no setter stores are internal errors and are reset.
  const struct {
    const char* action;
    const char* policy;
    const char* occurred;
    const char* error;
  } bad[] = {{"s", "x", "n", "E-Unexpected DUPFAT value to set"},
             {"s", "w", "q", "E-Unexpected DUPOCC value to set"},
             {"z", "w", "n", "E-Unexpected ACTION=z"}};
  for (const auto& c : bad) {
    Text<70> e;
    Text<1> pp(c.policy), oo(c.occurred);
    KLDPHS(c.action, pp, oo, 0, e);
    EXPECT_EQ(trimmed(e.view()), c.error);
  }
  KLRUN.rcon(16) = '?';
  KLRUN.rcon(18) = '?';
  Text<70> e;
  KLDPHS("?", p, o, 0, e);
  EXPECT_EQ(trimmed(e.view()), "E-Unexpected value in KLRCON(16:16)");
  EXPECT_EQ(p.str(), "d");
  EXPECT_EQ(o.str(), "n");
  EXPECT_NE(out().find("A fatal error has occurred"), std::string::npos);
}

TEST_F(FileServicesTest, DeleteFileRequests) {
  bool on = true;
  i4 unit = 12;
  KLDFRO("se", on, unit, Text<20>("gone.har"), err);
  Text<512> name;
  on = false;
  unit = 0;
  KLDFRO("?e", on, unit, name, err);
  EXPECT_TRUE(on);
  EXPECT_EQ(unit, 12);
  EXPECT_EQ(trimmed(name.view()), "gone.har");
  KLDFRO("?o", on, unit, name, err);
  EXPECT_FALSE(on);
  EXPECT_EQ(unit, -1000);
  EXPECT_TRUE(name.blank());
  EXPECT_TRUE(err.blank());

  KLDFRO("xo", on, unit, name, err);
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected ACTION xo");
}

TEST_F(FileServicesTest, ArithmeticProblemsByName) {
  bool pending = true;
  Text<128> text("old");
  std::feraiseexcept(FE_UNDERFLOW);
  KLAPRB(1, pending, text, err);
  EXPECT_FALSE(pending);
  EXPECT_TRUE(text.blank());

  std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  KLAPRB(1, pending, text, err);
  EXPECT_TRUE(pending);
  EXPECT_EQ(trimmed(text.view()), " arithmetic overflow, division by zero, invalid operation");
  KLAPRB(1, pending, text, err);  // cleared by the first query
  EXPECT_FALSE(pending);
  EXPECT_TRUE(err.blank());
}

TEST_F(FileServicesTest, ArithmeticProblemAroundAFormula) {
  KLAPRW(" before calculating formula for coefficient 'X_L'", " ", err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(out(), "");

  std::feraiseexcept(FE_INVALID);
  KLAPRW(" while calculating formula for coefficient 'X_L'", " ", err);
  EXPECT_EQ(trimmed(err.view()), "E-Arithmetic problem - invalid operation");
  const std::string o = out();
  EXPECT_NE(o.find(" %% Have encountered the following arithmetic problem(s)\n    invalid operation\n"),
            std::string::npos)
      << o;
  EXPECT_NE(o.find("  This problem occurred\n   while calculating formula for coefficient 'X_L'\n"), std::string::npos);
  EXPECT_NE(o.find("See section 15.3 of KLD-3 for details of arithmetic problems"), std::string::npos);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLAPRW)"), std::string::npos);
}

}  // namespace
}  // namespace kel
