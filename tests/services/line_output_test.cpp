#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/system.h"
#include "services/line_output.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "services_fixture.h"

namespace kel {
namespace {

// The report of standard output that failed with "No space left on device",
// and the trace with which KLTOW passes it up.
constexpr std::string_view kFullTerminalLines =
    "   **ERROR during write to unit *\n      (IOSTAT value is           28.)\n  \n %% Lahey error message is:\n"
    " No space left on device\n  \n";
constexpr std::string_view kTerminalWriteTrace =
    "  \n (ERROR RETURN FROM ROUTINE: KLTOW )\n (E-WRITE ERROR in KLTOW)\n";
const std::string kFullTerminalReport = std::string(kFullTerminalLines) + std::string(kTerminalWriteTrace);

class LineOutputTest : public test::ServicesTest {
 protected:
  // A text file on a unit of the table with the given width.
  i4 open_unit(const std::string& name, const char* width_action = nullptr) {
    Text<70> err;
    i4 unit = 0;
    KLUNIT("new", unit, err);
    if (width_action != nullptr) KLUNIT(width_action, unit, err);
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    EXPECT_EQ(rt::open(unit, name, o), 0);
    return unit;
  }
  std::string read(i4 unit, const std::string& name) {
    rt::flush(unit);
    return test::read_file(name);
  }
};

TEST_F(LineOutputTest, TerminalLinesFollowTheLogMode) {
  Text<70> err;
  const i4 log = open_unit("run.log");
  const std::string line = "(The program has completed without error.)" + std::string(37, ' ');
  KLSLOG(true, log, "b", err);
  KLTOWE("t", 0, "x", line);
  EXPECT_EQ(out(), " (The program has completed without error.)\n");
  EXPECT_EQ(read(log, "run.log"), " (The program has completed without error.)\n");

  KLSLOG(true, log, "l", err);
  KLTOWE("u", 0, "a", "  ");  // unit 0 is the terminal; an all-blank line is one blank
  EXPECT_EQ(out(), "");
  EXPECT_EQ(read(log, "run.log"), " (The program has completed without error.)\n \n");

  // Before start-up sets a log mode terminal lines go nowhere, and KLTOW says why.
  KLRUN.rcon(19) = '?';
  KLTOWE("t", 0, "x", "lost");
  EXPECT_EQ(out(), "");
  KLTOW("t", 0, "x", "refused", err);
  EXPECT_EQ(err, "E-Unexpected LOG info in KLRCON(19:19)");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: KLTOW )"), std::string::npos);
}

TEST_F(LineOutputTest, LineWriterWithoutChecksIgnoresUnknownLetters) {
  const i4 unit = open_unit("unit.txt");
  KLTOWE("u", unit, "x", "to the unit");
  KLTOWE("f", unit, "a", std::string(300, 'w'));  // no width is tested
  KLTOWE("b", unit, "a", "never");
  KLTOWE("z", unit, "a", "never");
  KLTOWE("f", unit, "q", "never");
  EXPECT_EQ(read(unit, "unit.txt"), " to the unit\n" + std::string(300, 'w') + "\n");
  EXPECT_EQ(out(), "");
}

// A failed write that no caller asks the status of is reported at once and
// passed up by the next formatted line; when it was the log, the log is
// given up and every line after it reaches the terminal.
TEST_F(LineOutputTest, UncheckedWriteThatFailsIsReportedAndPassedUp) {
  Text<70> err;
  const i4 log = open_unit("run.log");
  KLSLOG(true, log, "l", err);
  KLTOWE("t", 0, "x", "kept");
  rt::arm_fault(rt::FaultOp::Write, log, 1, 28);
  KLTOWE("t", 0, "x", "lost");
  const std::string report = out();
  EXPECT_TRUE(report.find("** ERROR during write to unit number") != std::string::npos &&
              report.find("(IOSTAT value is 28.)") != std::string::npos &&
              report.find("Is the disk full?") != std::string::npos)
      << report;
  KLTOWE("t", 0, "x", "on the terminal");
  EXPECT_EQ(out(), " on the terminal\n");
  EXPECT_EQ(read(log, "run.log"), " kept\n");
  EXPECT_TRUE(write_error_recorded());

  KLTOW("t", 0, "x", "refused", err);
  EXPECT_EQ(err, "E-WRITE ERROR");
  EXPECT_EQ(out(), "  \n (ERROR RETURN FROM ROUTINE: KLTOW )\n (E-WRITE ERROR)\n");
  err = "";
  KLTOW("t", 0, "x", "once", err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out(), " once\n");
}

// Standard output that fails a line no caller checks. With no log file the
// report of a failed terminal write goes to standard error at once, with
// every terminal line after it, and the next formatted line passes the
// failure up, so that the run takes its error exit. While a log file takes
// the terminal's lines, the run ends there, as the run time would end it.
TEST_F(LineOutputTest, UncheckedWriteToTheTerminalThatFails) {
  for (const bool logged : {false, true}) {
    SCOPED_TRACE(logged ? "log file" : "no log file");
    const int status = test::run_in_child([&] {
      ::dup2(::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      Text<70> err;
      if (logged) KLSLOG(true, open_unit("run.log"), "b", err);
      rt::arm_fault(rt::FaultOp::Write, rt::kStdOut, 1, 28);
      KLTOWE("t", 0, "x", "lost");
      KLTOWE("t", 0, "x", "after the failure");
      KLTOW("t", 0, "x", "refused", err);
      const bool passed_up = err == "E-WRITE ERROR in KLTOW" && write_error_recorded();
      err = "";
      KLTOW("t", 0, "x", "once", err);
      rt::exit_process(passed_up && err == "" ? 0 : 2);
    });
    const std::string errors = test::read_file("errors.txt");
    const std::string terminal = out();
    if (logged) {
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(errors.starts_with("\n ** Run ended by a failed write to unit 6 (IOSTAT value is 28).")) << errors;
      EXPECT_EQ(terminal, "");
      continue;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, std::string(kFullTerminalLines) + " after the failure\n" + std::string(kTerminalWriteTrace) +
                          " once\n");
    // Standard output takes lines again, so it gets them too.
    EXPECT_EQ(terminal, std::string(kFullTerminalLines) + " after the failure\n" +
                            std::string(kTerminalWriteTrace) + " once\n");
  }
}

TEST_F(LineOutputTest, CheckedWriterRefusesLinesWiderThanTheUnit) {
  Text<70> err;
  const i4 unit = open_unit("unit.txt");
  struct Case {
    const char* kind;
    std::size_t length;
    bool accepted;
  };
  const Case cases[] = {{"a", 80, true}, {"a", 81, false}, {"x", 79, true}, {"x", 80, false}};
  std::string expected;
  for (const auto& c : cases) {
    err = "";
    // Trailing blanks do not count.
    KLTOW("f", unit, c.kind, std::string(c.length, 'c') + std::string(40, ' '), err);
    if (c.accepted) {
      EXPECT_EQ(err, "") << c.kind << c.length;
      expected += (c.kind[0] == 'x' ? " " : "") + std::string(c.length, 'c') + "\n";
    } else {
      EXPECT_EQ(err, "E - Character string too long") << c.kind << c.length;
    }
  }
  EXPECT_EQ(read(unit, "unit.txt"), expected);
  const std::string o = out();
  EXPECT_NE(o.find("A fatal error has occurred"), std::string::npos);
  EXPECT_NE(o.find("(E - Character string too long)"), std::string::npos);

  // The terminal takes any length; its log copy is held to the log unit's width.
  const i4 log = open_unit("run.log");
  err = "";
  KLTOW("t", 0, "x", std::string(200, 't'), err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out(), " " + std::string(200, 't') + "\n");
  KLSLOG(true, log, "b", err);
  KLTOW("t", 0, "x", std::string(200, 't'), err);
  EXPECT_EQ(err, "E - Character string too long");
  EXPECT_EQ(out().substr(0, 202), " " + std::string(200, 't') + "\n");
  EXPECT_EQ(read(log, "run.log").find(std::string(200, 't')), std::string::npos);
}

TEST_F(LineOutputTest, CheckedWriterRefusesBadLettersAndNarrowUnits) {
  Text<70> err;
  const i4 narrow = open_unit("narrow.txt", "w1");
  KLTOW("z", 0, "x", "text", err);
  EXPECT_EQ(err, "E-Unexpected ACT");
  err = "";
  KLTOW("t", 0, "y", "text", err);
  EXPECT_EQ(err, "E-Unexpected SPACE");
  err = "";
  KLTOW("u", narrow, "a", "t", err);
  EXPECT_EQ(err, "E - Output line length too short");
  err = "";
  KLTOW("f", 93, "a", "t", err);
  EXPECT_EQ(err, "E - LUNIT does not exist");
  const std::string o = out();
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLWIDE)\n (ERROR RETURN FROM ROUTINE: KLTOW )"), std::string::npos);
}

TEST_F(LineOutputTest, FailedWriteIsReportedWithTheDiskFullHint) {
  Text<70> err;
  const i4 unit = open_unit("unit.txt");
  rt::arm_fault(rt::FaultOp::Write, unit, 1, 28);
  KLTOW("b", unit, "a", "both", err);
  EXPECT_EQ(err, "E-WRITE ERROR in KLTOW");
  const std::string o = out();
  EXPECT_EQ(o.substr(0, 5), "both\n");  // the terminal part came first
  EXPECT_NE(o.find("  \n  ?? Is the disk full?\n"), std::string::npos);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLTOW )\n (E-WRITE ERROR in KLTOW)"), std::string::npos);
}

// Terminal lines held for standard output are written out on request; when
// standard output cannot take them the report of a failed terminal write
// reaches the log too, and the error is passed up.
TEST_F(LineOutputTest, TerminalLinesThatStandardOutputCannotTakeAreReported) {
  Text<70> err;
  const i4 log = open_unit("run.log");
  KLSLOG(true, log, "l", err);
  rt::arm_fault(rt::FaultOp::Flush, rt::kStdOut, 1, 28);
  terminal_lines_out(err);  // standard output takes no terminal line: nothing to test
  EXPECT_EQ(err, "");

  KLSLOG(true, log, "b", err);
  KLTOW("t", 0, "x", "values", err);
  terminal_lines_out(err);
  EXPECT_EQ(err, "E-WRITE ERROR in KLTOW");
  const std::string& report = kFullTerminalReport;
  EXPECT_EQ(out(), " values\n" + report);
  EXPECT_EQ(read(log, "run.log"), " values\n" + report);

  // Standard output that takes its lines: nothing is said.
  err = "";
  KLTOW("t", 0, "x", "more values", err);
  terminal_lines_out(err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out(), " more values\n");
}

// Once standard output has failed the terminal's values and no log file
// takes the terminal's lines, the report and every terminal line after it go
// to standard error too, and a later failure of standard output ends nothing:
// the run is on its way to its error exit. With a log file the report goes
// there alone, until the log fails and is given up.
TEST_F(LineOutputTest, AReportThatStandardOutputCannotTakeGoesToStandardError) {
  for (const bool logged : {false, true}) {
    SCOPED_TRACE(logged ? "log file" : "no log file");
    const int status = test::run_in_child([&] {
      ::dup2(::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      Text<70> err;
      const i4 log = logged ? open_unit("run.log") : 0;
      if (logged) KLSLOG(true, log, "b", err);
      rt::arm_fault(rt::FaultOp::Flush, rt::kStdOut, 1, 28);
      KLTOW("t", 0, "x", "values", err);
      terminal_lines_out(err);
      rt::arm_fault(rt::FaultOp::Write, rt::kStdOut, 1, 28);
      KLTOWE("t", 0, "x", "after the failure");
      if (logged) {
        rt::arm_fault(rt::FaultOp::Write, log, 1, 28);
        KLTOWE("t", 0, "x", "the log fails");
        KLTOWE("t", 0, "x", "after the log");
      }
      rt::exit_process(0);
    });
    EXPECT_EQ(status, 0);
    const std::string errors = test::read_file("errors.txt");
    const std::string& report = kFullTerminalReport;
    if (!logged) {
      EXPECT_EQ(errors, report + " after the failure\n");
      continue;
    }
    EXPECT_EQ(test::read_file("run.log"), " values\n" + report + " after the failure\n");
    EXPECT_EQ(errors.find("ERROR during write to unit *"), std::string::npos) << errors;
    // The failed log's report, then the lines after it.
    EXPECT_NE(errors.find("** ERROR during write to unit number"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Is the disk full?"), std::string::npos) << errors;
    EXPECT_TRUE(errors.ends_with("\n after the log\n")) << errors;
  }
}

TEST_F(LineOutputTest, WidthOfAUnit) {
  Text<70> err;
  const i4 unit = open_unit("unit.txt", "w132");
  i4 width = 0;
  KLWIDE(unit, width, err);
  EXPECT_EQ(width, 132);
  width = 7;
  KLWIDE(5, width, err);
  EXPECT_EQ(err, "E - LUNIT does not exist");
  EXPECT_EQ(width, 7);
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: KLUNIT)\n (ERROR RETURN FROM ROUTINE: KLWIDE)"),
            std::string::npos);
}

}  // namespace
}  // namespace kel
