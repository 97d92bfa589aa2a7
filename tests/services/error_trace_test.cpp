/*
 * Checks the error-reporting routines by the exact text they write to the captured terminal
 * output. Covered are the routine-return trace lines, the fatal internal-error notice, the read,
 * write, end-of-file and allocation reports, and the parameter and setting reports. Each reporter
 * also sets a fixed error text in its err argument, which the tests compare as well. The log test
 * connects a file through KLSLOG, so the same trace lines can be read back from disk once the unit
 * is closed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/unit_table.h"
#include "services_fixture.h"

namespace kel {
namespace {

using test::ServicesTest;

// Connects a formatted file to a unit taken from the unit table.
i4 open_text_unit(const std::string& name) {
  // KLUNIT("new") returns an unused unit number in unit, and Replace creates or overwrites the
  // file.
  Text<70> err;
  i4 unit = 0;
  KLUNIT("new", unit, err);
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Replace;
  EXPECT_EQ(rt::open(unit, name, o), 0);
  return unit;
}

std::string close_and_read(i4 unit, const std::string& name) {
  rt::close(unit);
  return test::read_file(name);
}

TEST_F(ServicesTest, PeretmWritesItsTraceToTheTerminalAndTheLog) {
  const i4 log = open_text_unit("run.log");
  Text<70> err;
  // Once KLSLOG connects the log on this unit, trace lines go to both the terminal and the log.
  KLSLOG(true, log, "b", err);
  PERETM("KLSSTI", "E-Unexpected ISSTI");
  // A trace is a blank line, then the return line naming the routine, then the error text in
  // parentheses.
  const std::string expected = "  \n (ERROR RETURN FROM ROUTINE: KLSSTI)\n (E-Unexpected ISSTI)\n";
  EXPECT_EQ(out(), expected);
  EXPECT_EQ(close_and_read(log, "run.log"), expected);
}

TEST_F(ServicesTest, TraceLinesKeepTheNameAtItsPassedLength) {
  // The trailing blank of "KLREC " stays before the closing parenthesis, and a wholly blank
  // message still prints as "( )".
  PERET("KLREC ");
  PERETM("KLTEST", std::string(70, ' '));
  EXPECT_EQ(out(),
            " (ERROR RETURN FROM ROUTINE: KLREC )\n"
            "  \n (ERROR RETURN FROM ROUTINE: KLTEST)\n ( )\n");
}

TEST_F(ServicesTest, TraceLinesTooLongForTheirBufferAreReplaced) {
  // 77 characters of error text still fit between the parentheses; 78 do not.
  PERETM("KLTEST", std::string(77, 'x'));
  EXPECT_EQ(out(), "  \n (ERROR RETURN FROM ROUTINE: KLTEST)\n (" + std::string(77, 'x') + ")\n");
  // The two trailing blanks do not count, so this is 78 characters of text, one too many, and the
  // internal-write notice replaces the line.
  PERETM("KLTEST", std::string(78, 'x') + "  ");
  EXPECT_EQ(out(), "  \n (ERROR RETURN FROM ROUTINE: KLTEST)\n  **ERROR during internal write in PERETM.\n");
  // " (ERROR RETURN FROM ROUTINE: " is 29 characters, so a 51-character name plus ")" would need
  // 81 columns.
  PERET(std::string(51, 'N'));
  EXPECT_EQ(out(), "  **ERROR during internal write in PERET.\n");
  PERETM(std::string(51, 'N'), "E-x");
  EXPECT_EQ(out(), "  **ERROR during internal write in PERETM.\n");
}

TEST_F(ServicesTest, InternalErrorNoticeLines) {
  KLPGER(0, "E-anything");
  // The frame line is three blanks and 56 percent signs, written above and below the notice.
  const std::string rule = "   " + std::string(56, '%');
  const std::string o = out();
  const std::string head = "  \n" + rule +
                           "\n   A fatal error has occurred while running this program.\n"
                           "  This is probably the result of an internal program error.\n"
                           "  Please notify the suppliers of the code\n";
  const std::string tail = "  Please keep a copy of all relevant files EXACTLY as they\n"
                           "   are now in case they are needed to reproduce the error.\n"
                           "   (Ideally ZIP them into a single ZIP file now.)\n" +
                           rule + "\n  \n";
  EXPECT_EQ(o.substr(0, head.size()), head);
  ASSERT_GE(o.size(), tail.size());
  EXPECT_EQ(o.substr(o.size() - tail.size()), tail);
  // Only the opening line of the contact section is checked; the 14-line count covers the rest.
  EXPECT_NE(o.find("\n  To do this, please send email to either address\n"), std::string::npos);
  int lines = 0;
  for (char c : o) lines += c == '\n';
  EXPECT_EQ(lines, 14);
}

TEST_F(ServicesTest, ReadAndWriteErrorReportersDescribeTheUnit) {
  Text<70> err;
  i4 unit = 0;
  Text<6> desc("RDUN");
  // KLUNI2 records the description with the unit, and the report shows it padded to six characters
  // as "RDUN  ".
  KLUNI2("new", unit, desc, err);
  KLRERR(unit, rt::kBadFraming, err);
  EXPECT_EQ(err, "E-Read error");
  std::string o = out();
  EXPECT_NE(o.find("  \n   **STOP since error during read from unit number 1.\n      (IOSTAT value is 5002.)\n"
                   "   [Unit is RDUN  ]\n"),
            std::string::npos)
      << o;
  EXPECT_NE(o.find(" %% Lahey error message is:\n"), std::string::npos);
  EXPECT_NE(o.find(std::string(rt::status_text(rt::kBadFraming))), std::string::npos);

  err = "";
  // This status adds the "Is the disk full?" hint and sets KLRUN.rcon(25) to 'y'.
  KLWERR(unit, 28, err);
  EXPECT_EQ(err, "E-WRITE ERROR");
  EXPECT_EQ(KLRUN.rcon(25), 'y');
  o = out();
  EXPECT_NE(o.find("   ** ERROR during write to unit number 1.\n      (IOSTAT value is 28.)\n  Is the disk full?\n  \n"),
            std::string::npos)
      << o;

  err = "";
  KLEOFE(unit, err);
  EXPECT_EQ(err, "E--END OF FILE DURING READ");
  EXPECT_EQ(out(), "  \n   **STOP since end of file reached during\n     a read statement from unit number 1.\n");
}

TEST_F(ServicesTest, FixedReportersSetTheirTexts) {
  Text<70> err("E-first error");
  // KLEFER leaves an earlier error text in place but still writes its report.
  KLEFER(7, 5, err);  // keeps an earlier error
  EXPECT_EQ(err, "E-first error");
  EXPECT_NE(out().find("   **STOP since error putting ENDFILE record on unit number 7."), std::string::npos);
  err = "";
  KLEFER(7, 5, err);
  EXPECT_EQ(err, "E-ENDFILE error");

  err = "";
  KLIWER(rt::kInternalRecordTooLong, err);
  EXPECT_EQ(err, "E-Internal write error");
  err = "";
  KLAERR(rt::kNoMemory, err);
  EXPECT_EQ(err, "E-Insufficient memory");
  EXPECT_NE(out().find(" %% Unable to allocate sufficient memory. (IOSTAT value is 5013.)"), std::string::npos);
  err = "";
  KLDERR(3, err);
  EXPECT_EQ(err, "E-Deallocation error");
}

TEST_F(ServicesTest, ParameterAndSettingReports) {
  Text<70> err;
  // The first argument is the least value needed and the second is the current one; equal values
  // pass silently.
  INCPAR(100, 100, "MMLEN", err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out(), "");
  INCPAR(120, 100, "MMLEN", err);
  EXPECT_EQ(err, "E-Parameter value problem");
  std::string o = out();
  const std::string report =
      "  \n  (Parameter problem with 'MMLEN'.)\n  (Current value is 100 but should be at least 120.)\n  \n";
  EXPECT_EQ(o.substr(0, report.size()), report);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: INCPAR)"), std::string::npos);

  err = "";
  KLNCAL("QGXYZ", err);
  EXPECT_EQ(err, "E-Routine should not be called");
  o = out();
  EXPECT_NE(o.find("  Subroutine 'QGXYZ' should not be called in this setting."), std::string::npos);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLNCAL)"), std::string::npos);
}

TEST_F(ServicesTest, StatusWithoutMessageWritesNothing) {
  // Neither zero nor an unknown status has a message, so nothing is written.
  KLTIOS(0);
  KLTIOS(424242);
  EXPECT_EQ(out(), "");
}

}  // namespace
}  // namespace kel
