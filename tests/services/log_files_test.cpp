// The temporary log, the log file, the Report file's name lines, "<cmf>" in
// names, and the memory probe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/sanitizer.h"
#include "platform/status.h"
#include "services/log_files.h"
#include "services/memory_probe.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "start_of_run.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class LogFilesTest : public test::start_of_run::Fixture {
 protected:
  i4 log_unit() {
    Text<1> mode;
    i4 unit = 0;
    Text<70> err;
    KLLOG(mode, unit, err);
    return mode[0] == 'n' ? 0 : unit;
  }
  // A new formatted file on a unit of the table.
  i4 open_new(const std::string& name) {
    i4 unit = 0;
    Text<70> err;
    KLUNIT("new", unit, err);
    rt::OpenOptions options;
    options.status = rt::OpenStatus::New;
    EXPECT_EQ(rt::open(unit, name, options), 0);
    return unit;
  }
};

TEST_F(LogFilesTest, TheTemporaryLogIsCopiedIntoTheLogFileAndDeleted) {
  test::write_file("klxx1.log", "someone else's");
  Text<70> err;
  KLTLOG("keldrovan identification text", err);
  ASSERT_FALSE(err.is_error()) << err.str();
  EXPECT_TRUE(test::file_exists("klxx2.log"));
  EXPECT_EQ(test::read_file("klxx1.log"), "someone else's");
  KLTO(" A line for the log.", err);

  const i4 unit = open_new("run.log");
  KLPLOG(unit, err);
  ASSERT_FALSE(err.is_error()) << err.str();
  EXPECT_FALSE(test::file_exists("klxx2.log"));
  rt::close(unit);
  const std::string log = test::read_file("run.log");
  EXPECT_THAT(log, StartsWith(" \n This KALIDOR log file was created at "));
  EXPECT_THAT(log, HasSubstr(" by the program\n  keldrovan identification text\n which accesses some of the routines in"
                             " the KALIDOR software release\n  <KALIDOR  Release 8.0-001   October 2003>\n"));
  EXPECT_THAT(log, HasSubstr("  A line for the log.\n"));
  EXPECT_THAT(log, Not(HasSubstr("$$$XYXYXY$$$")));
}

TEST_F(LogFilesTest, EndingAPendingTemporaryLogDeletesItUnlessKept) {
  Text<70> err;
  KLTLOG("id", err);
  i4 pending = 1;
  KLTLG(pending, 0, err);
  EXPECT_FALSE(err.is_error()) << err.str();
  EXPECT_EQ(pending, 0);
  EXPECT_FALSE(test::file_exists("klxx1.log"));
  EXPECT_EQ(log_unit(), 0);

  KLTLOG("id", err);
  pending = 1;
  KLTLG(pending, 1, err);
  EXPECT_EQ(pending, 0);
  KLTO(" Still logged.", err);
  rt::flush(log_unit());
  EXPECT_THAT(test::read_file("klxx1.log"), HasSubstr(" Still logged."));

  // Pending with the log mode no longer on the temporary log: internal error.
  KLSLOG(false, 0, " ", err);
  pending = 1;
  KLTLG(pending, 0, err);
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected TLOGCH");
}

TEST_F(LogFilesTest, ReportLinesNameTheFilesOpen) {
  Text<70> err;
  KLFNRP("bcv file", 5, err);  // no Report file: nothing, never a failure
  EXPECT_FALSE(err.is_error());

  const i4 report = open_new("run.rpt");
  KLSRPT(true, report);
  const i4 data = open_new("in.har");
  KLFNRP("data file", data, err);
  EXPECT_FALSE(err.is_error());
  KLTLOG("id", err);
  KLLFRP(err);
  EXPECT_FALSE(err.is_error());
  rt::flush(report);
  EXPECT_EQ(test::read_file("run.rpt"), "data file = in.har\nLog file = klxx1.log\n");

  KLFNRP("nothing", 88, err);
  EXPECT_EQ(trimmed(err.view()), "E-INQUIRE ERROR");
  EXPECT_THAT(out(), HasSubstr("   ** INQUIRE ERROR on unit number 88."));
  err = "E-earlier";
  KLFNRP("nothing", 88, err);
  EXPECT_EQ(trimmed(err.view()), "E-earlier");
  EXPECT_EQ(out(), "");
}

// The Report file's log line on the way out of a failure, or while the run
// stops: the line is written when it can be, and a failure that is not the
// routine's own adds no trace line and keeps the caller's text.
TEST_F(LogFilesTest, TheLogLineAddsNoTraceForAFailureItWasHanded) {
  const i4 report = open_new("run.rpt");
  KLSRPT(true, report);
  Text<70> err;
  KLTLOG("id", err);
  out();
  err = "E-Error in command file input";
  KLLFRP(err);
  EXPECT_EQ(trimmed(err.view()), "E-Error in command file input");
  EXPECT_EQ(out(), "");
  // The log's unit gone while stopping: the query fails quietly.
  err = " ";
  KLSSTP(true);
  rt::close(log_unit());
  KLLFRP(err);
  EXPECT_THAT(out(), Not(HasSubstr("KLLFRP")));
  rt::flush(report);
  EXPECT_EQ(test::read_file("run.rpt"), "Log file = klxx1.log\n");
}

// No temporary log can be made (a directory the run cannot write in): the
// last name tried and the system's reason come before the failure.
TEST_F(LogFilesTest, ATemporaryLogThatCannotBeMadeNamesTheFileAndTheReason) {
  // Each of the 200 tries makes its name (the claim) and then opens it.
  for (int k = 0; k < 400; ++k) rt::arm_fault(rt::FaultOp::Open, -1, 1, EACCES);
  Text<70> err;
  KLTLOG("id", err);
  EXPECT_EQ(trimmed(err.view()), "E-Unable to open temporary log file");
  const std::string text = out();
  const std::size_t unable = text.find(" **UNABLE TO OPEN NEW FILE 'klxx");
  const std::size_t iostat = text.find("(IOSTAT value is " + std::to_string(EACCES) + ".)");
  const std::size_t reason = text.find(std::string(rt::status_text(EACCES)));
  const std::size_t failure = text.find("(E-Unable to open temporary log file)");
  EXPECT_LT(unable, iostat) << text;
  EXPECT_LT(iostat, reason) << text;
  EXPECT_LT(reason, failure) << text;
  EXPECT_NE(failure, std::string::npos) << text;
}

TEST_F(LogFilesTest, ReplacesCmfInNames) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"<cmf>.har", "run1.har"},
      {"\"out/<CMF>-<cmf>.sl4\"", "out/run1-run1.sl4"},
      {"a<b>c<cmf", "a<b>c<cmf"},
      {"plain.har", "plain.har"},
  };
  for (const Case& c : cases) {
    Text<512> name(c.in);
    Text<70> err;
    KLREPS("cmf", 1, "run1", name, err);
    EXPECT_FALSE(err.is_error());
    EXPECT_EQ(trimmed(name.view()), c.out);
  }
  Text<512> name("<cmf>.har");
  Text<70> err;
  KLREPS("cmf", 0, "job", name, err);
  EXPECT_EQ(trimmed(err.view()), "E-<cmf> replacement not allowed here");
  EXPECT_THAT(out(), HasSubstr("%% You are not allowed to use \"<cmf>\" as a replacement string in your\n"
                               "   Command file since its name does not end with \".cmf\""));
}

TEST_F(LogFilesTest, AReplacedNameThatOutgrowsItsTextIsRefusedNotCut) {
  const std::string root(300, 'r');
  Text<512> name("<cmf>-<cmf>.har");
  Text<70> err;
  KLREPS("cmf", 1, root, name, err);
  EXPECT_EQ(trimmed(err.view()), "E-Parameter value problem");
  EXPECT_EQ(trimmed(name.view()), "<cmf>-<cmf>.har");
  // Refused at the piece that overflows: the second root.
  EXPECT_THAT(out(), HasSubstr("(Current value is 512 but should be at least 601.)"));
  // The same replacement fits a longer text.
  Text<1024> wide("<cmf>-<cmf>.har");
  err = " ";
  KLREPS("cmf", 1, root, wide, err);
  EXPECT_FALSE(err.is_error());
  EXPECT_EQ(trimmed(wide.view()), root + "-" + root + ".har");
}

TEST_F(LogFilesTest, TheMemoryProbeCountsTheBlocksThatCouldBeAllocated) {
  float amount = -1.0f;
  Text<70> err;
  rt::arm_fault(rt::FaultOp::Alloc, -1, 3, rt::kNoMemory);
  KLHMEM("at the start", amount, err);
  EXPECT_EQ(amount, 0.4f);
  EXPECT_THAT(out(), HasSubstr("(Are approx   0.40Mb of allocatable memory available\n  at the start.)"));

  rt::arm_fault(rt::FaultOp::Alloc, -1, 1, rt::kNoMemory);
  KLHMEM("at the end", amount, err);
  EXPECT_EQ(amount, 0.0f);
  EXPECT_THAT(out(), HasSubstr("(Are approx   0.00"));
  EXPECT_FALSE(err.is_error());

#if !KEL_ADDRESS_CHECKED  // a thousand blocks of up to 200 MB are slow under the address checker
  rt::disarm_faults();
  KLHMEM("at the end", amount, err);
  EXPECT_EQ(amount, 200.0f);
  EXPECT_THAT(out(), HasSubstr("(Are approx 200.00Mb"));
#endif
}

}  // namespace
}  // namespace kel
