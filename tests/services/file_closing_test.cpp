/*
 * Checks closing, rewinding, backspacing, end-of-file positioning and truncation of sequential
 * files. Each test opens a small text file on a fresh unit through open_lines. Failures come from
 * rt::arm_fault, which makes a chosen platform operation on that unit report a given status. The
 * routines follow one recurring rule: when err already holds an error, they take a quiet exit
 * path. On that path the file is closed and kept, nothing or only a short note is written, and the
 * earlier error text survives.
 */
#include "services/file_closing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "file_services_fixture.h"
#include "platform/fault.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/file_positioning.h"

namespace kel {
namespace {

using test::FileServicesTest;

// Adds to the file-service fixture a helper that writes a numbered text file and opens it.
class ClosingTest : public FileServicesTest {
 protected:
  // A formatted file of the given lines, open on a new unit.
  i4 open_lines(const std::string& name, int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\n";
    test::write_file(dir.file(name), text);
    const i4 u = new_unit();
    rt::OpenOptions o;
    // Old status requires the file to exist, as it was just written.
    o.status = rt::OpenStatus::Old;
    EXPECT_EQ(rt::open(u, name, o), 0);
    return u;
  }
};

TEST_F(ClosingTest, CloseKeepsOrDeletes) {
  i4 u = open_lines("a.txt", 1);
  CLSEQ(u, "keep", err);
  EXPECT_TRUE(test::file_exists(dir.file("a.txt")));
  EXPECT_FALSE(rt::is_connected(u));
  u = open_lines("b.txt", 1);
  // The status is also accepted in a longer blank-padded field.
  CLSEQ(u, Text<8>("delete"), err);
  EXPECT_FALSE(test::file_exists(dir.file("b.txt")));
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(out(), "");
}

TEST_F(ClosingTest, StatusMustBeLowerCase) {
  const i4 u = open_lines("a.txt", 1);
  // Only the lower-case words are accepted; the unit stays connected, and the trace names both
  // CLFILE and CLSEQ.
  CLSEQ(u, "KEEP", err);
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected status");
  EXPECT_TRUE(rt::is_connected(u));
  const std::string o = out();
  EXPECT_NE(o.find(" Status must be lowercase 'keep' or 'delete'"), std::string::npos);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: CLFILE)"), std::string::npos);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: CLSEQ )"), std::string::npos);

  // On the way out of a failure the file is closed and kept.
  Text<70> earlier("E-earlier");
  // With an earlier error, the upper-case status is not refused: the file is closed with 'keep'
  // and only the two-line note is written.
  CLSEQ(u, "KEEP", earlier);
  EXPECT_FALSE(rt::is_connected(u));
  EXPECT_TRUE(test::file_exists(dir.file("a.txt")));
  EXPECT_EQ(trimmed(earlier.view()), "E-earlier");
  EXPECT_EQ(out(), "  (In subroutine CLFILE,\n   status set to 'keep' for file in fatal error situation.)\n");
}

TEST_F(ClosingTest, FailedCloseAndRewindAreReported) {
  i4 u = open_lines("a.txt", 1);
  rt::arm_fault(rt::FaultOp::Close, u, 1, 5);
  CLFILE(u, "keep", err);
  EXPECT_EQ(trimmed(err.view()), "E-Error closing unit");
  EXPECT_NE(out().find("   ** ERROR closing file attached to unit number " + std::string(5, ' ') + std::to_string(u) +
                       "."),
            std::string::npos);

  u = open_lines("b.txt", 1);
  rt::arm_fault(rt::FaultOp::Rewind, u, 1, 5);
  Text<70> e2;
  // CLSEQ rewinds before it closes, so a failed rewind stops it short of the close.
  CLSEQ(u, "keep", e2);
  EXPECT_EQ(trimmed(e2.view()), "E-ERROR REWINDING FILE");
  EXPECT_TRUE(rt::is_connected(u));  // not closed after a failed rewind
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: KLREW )"), std::string::npos);

  // Quiet on the way out of a failure, and still closed.
  rt::arm_fault(rt::FaultOp::Rewind, u, 1, 5);
  Text<70> earlier("E-earlier");
  CLSEQ(u, "keep", earlier);
  EXPECT_EQ(out(), "");
  EXPECT_FALSE(rt::is_connected(u));
  EXPECT_EQ(trimmed(earlier.view()), "E-earlier");
}

// What a file still holds is written out before it is rewound or closed: a
// failure there (a full disk) is a write error, with its report.
TEST_F(ClosingTest, AFailedFlushAtACloseIsAWriteError) {
  // The same rules are checked for CLSEQ and for CLFILE.
  for (const bool sequential : {true, false}) {
    SCOPED_TRACE(sequential ? "CLSEQ" : "CLFILE");
    const i4 u = open_lines(sequential ? "a.txt" : "b.txt", 1);
    rt::arm_fault(rt::FaultOp::Flush, u, 1, ENOSPC);
    Text<70> e;
    if (sequential)
      CLSEQ(u, "keep", e);
    else
      CLFILE(u, "keep", e);
    EXPECT_EQ(trimmed(e.view()), "E-WRITE ERROR");
    const std::string o = out();
    EXPECT_NE(o.find("  ** ERROR during write to unit number"), std::string::npos) << o;
    EXPECT_NE(o.find("  Is the disk full?"), std::string::npos) << o;
    EXPECT_NE(o.find(sequential ? "(ERROR RETURN FROM ROUTINE: CLSEQ )" : "(ERROR RETURN FROM ROUTINE: CLFILE)"),
              std::string::npos)
        << o;
    // A failed flush leaves the unit connected, just as a failed rewind does.
    EXPECT_TRUE(rt::is_connected(u));
    // On the way out of a failure the file is closed and kept, quietly.
    rt::arm_fault(rt::FaultOp::Flush, u, 1, ENOSPC);
    // e still holds the write error, so this call takes the quiet way out and closes the file.
    CLSEQ(u, "keep", e);
    EXPECT_FALSE(rt::is_connected(u));
    EXPECT_EQ(out(), "");
  }
}

TEST_F(ClosingTest, BackspaceByRecords) {
  const i4 u = open_lines("a.txt", 5);
  std::string line;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(rt::read_line(u, line), 0);
  KLBSP(u, 0, err);
  ASSERT_EQ(rt::read_line(u, line), 0);
  EXPECT_EQ(line, "line 4");
  KLBSP(u, 4, err);
  ASSERT_EQ(rt::read_line(u, line), 0);
  EXPECT_EQ(line, "line 1");
  EXPECT_TRUE(err.blank());

  rt::arm_fault(rt::FaultOp::Backspace, u, 1, 5);
  KLBSP(u, 1, err);
  EXPECT_EQ(trimmed(err.view()), "E-ERROR backspacing file");
  EXPECT_NE(out().find("** ERROR backspacing file attached to unit number " + std::to_string(u) + "."),
            std::string::npos);
}

TEST_F(ClosingTest, EndOfSequentialFileThenAppend) {
  const i4 u = open_lines("a.txt", 5);
  bool done = false;
  // The type is matched without regard to case, so "Formatted" is accepted.
  ENDSEQ(u, "Formatted", done, err);
  EXPECT_TRUE(done);
  ASSERT_EQ(rt::write_line(u, "line 6"), 0);
  CLSEQ(u, "keep", err);
  EXPECT_EQ(test::read_file(dir.file("a.txt")), "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\n");

  // Unformatted records, and an empty file.
  const i4 v = new_unit();
  rt::OpenOptions o;
  o.status = rt::OpenStatus::New;
  o.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(v, "r.bin", o), 0);
  // On a new, empty file the end is found at once and done is still set.
  ENDSEQ(v, "header", done, err);
  EXPECT_TRUE(done);
  for (i4 i = 1; i <= 2; ++i) {
    rt::RecordWriter w(v);
    ASSERT_EQ(w.put_int(i).finish(), 0);
  }
  // The position is now after the two records, so the third is appended and the reread finds 1, 2,
  // 3 in order.
  ENDSEQ(v, "unformatted", done, err);
  rt::RecordWriter w(v);
  ASSERT_EQ(w.put_int(3).finish(), 0);
  ASSERT_EQ(rt::rewind(v), 0);
  for (i4 i = 1; i <= 3; ++i) {
    rt::RecordReader r(v);
    i4 got = 0;
    ASSERT_TRUE(r.get_int(got));
    EXPECT_EQ(got, i);
  }
  EXPECT_TRUE(err.blank());
}

TEST_F(ClosingTest, EndOfSequentialFileRefusesOtherTypes) {
  const i4 u = open_lines("a.txt", 2);
  // "print" is not a type ENDSEQ handles, and the trailing blank in "formatted " makes it
  // unmatched too.
  for (std::string_view type : {std::string_view("print"), std::string_view("formatted ")}) {
    Text<70> e;
    bool done = true;
    ENDSEQ(u, type, done, e);
    EXPECT_FALSE(done);
    EXPECT_EQ(trimmed(e.view()), "E-UNEXPECTED FILE TYPE");
  }
  rt::arm_fault(rt::FaultOp::Read, u, 2, 5);
  bool done = true;
  ENDSEQ(u, "formatted", done, err);
  EXPECT_FALSE(done);
  EXPECT_EQ(trimmed(err.view()), "E-Read error");
  EXPECT_NE(out().find("**STOP since error during read from unit number " + std::to_string(u) + "."),
            std::string::npos);
}

TEST_F(ClosingTest, EndOfFileMark) {
  const i4 u = open_lines("a.txt", 3);
  std::string line;
  ASSERT_EQ(rt::read_line(u, line), 0);
  KLWNDF(u, err);
  EXPECT_TRUE(err.blank());
  CLSEQ(u, "keep", err);
  EXPECT_EQ(test::read_file(dir.file("a.txt")), "line 1\n");

  const i4 v = open_lines("b.txt", 1);
  rt::arm_fault(rt::FaultOp::Endfile, v, 1, 5);
  KLWNDF(v, err);
  EXPECT_EQ(trimmed(err.view()), "E-ENDFILE error");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: KLWNDF)"), std::string::npos);
}

}  // namespace
}  // namespace kel
