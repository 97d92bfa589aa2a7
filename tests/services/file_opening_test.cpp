/*
 * Checks the routines that open files. It covers direct-access files and their fixed-length
 * records, removing an existing file before a new one takes its name, the report for a refused
 * open, the file-handle notice, and the sequential opener OPSEQ2 with its record lengths, statuses
 * and failure reasons. Failures come from rt::arm_fault. Names are marked as run inputs with
 * rt::note_input_file or rt::note_possible_input, and the openers consult these before deleting or
 * replacing anything. Sequential results are read back from OSEQ's status and reason fields and
 * from the unit width that KLUNIT reports.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "file_services_fixture.h"
#include "platform/fault.h"
#include "platform/input_files.h"
#include "platform/records.h"
#include "services/direct_access.h"
#include "services/error_trace.h"
#include "services/sequential_open.h"
#include "services/special_files.h"
#include "services/temporary_names.h"

namespace kel {
namespace {

using test::FileServicesTest;

TEST_F(FileServicesTest, DirectAccessRecordsRoundTrip) {
  // The file exists beforehand, so the new open has to delete it first.
  test::write_file(dir.file("el.tmp"), "old content");
  const i4 u = new_unit();
  bool opened = false;
  // Record length is 12, and with the two zeros a record holds only its 12 characters.
  OPDPFN(u, Text<20>("el.tmp"), "new", "unformatted", 12, 0, 0, opened, err);
  ASSERT_TRUE(opened);
  const std::string o = out();
  EXPECT_NE(o.find("  (Existing file 'el.tmp' has been deleted.)"), std::string::npos);
  EXPECT_NE(o.find(" (Opened new file 'el.tmp'.)"), std::string::npos);
  QBPTRC(u, 3, Text<12>("FIRSTELEMENT"), err);
  QBPTRC(u, 1, Text<12>("elem1"), err);
  Text<12> rec;
  QBGTRC(u, 3, rec, err);
  EXPECT_EQ(rec.str(), "FIRSTELEMENT");
  rt::close(u);
  // Writing record 3 makes the file three 12-byte records, 36 bytes in all, even though record 2
  // was never written.
  EXPECT_EQ(test::read_file(dir.file("el.tmp")).size(), 36u);  // 12-byte records

  // Status and form are matched without regard to case.
  OPDPFN(u, Text<20>("el.tmp"), "OLD", "Unformatted", 12, 0, 0, opened, err);
  ASSERT_TRUE(opened);
  QBGTRC(u, 1, rec, err);
  // A short text is padded with blanks to the record length.
  EXPECT_EQ(rec.str(), "elem1       ");
  EXPECT_TRUE(err.blank());

  // Only three records exist, so record 9 cannot be read.
  QBGTRC(u, 9, rec, err);
  EXPECT_EQ(trimmed(err.view()), "E--READ ERROR");
  EXPECT_NE(out().find(" [Attempting to read record number 9 of direct access file.]"), std::string::npos);
}

TEST_F(FileServicesTest, DirectAccessOpenFailures) {
  const i4 u = new_unit();
  bool opened = true;
  // "old " with a trailing blank is not a status OPDPFN accepts.
  OPDPFN(u, "old ", "old ", "formatted", 12, 0, 0, opened, err);
  EXPECT_EQ(trimmed(err.view()), "E-UNEXPECTED STATUS OR TYPE");

  Text<70> e;
  // A missing old file is not an error: opened is false, err stays blank, and the possible reasons
  // are written.
  OPDPFN(u, Text<20>("missing.tmp"), "old", "formatted", 12, 0, 0, opened, e);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(e.blank());
  const std::string o = out();
  EXPECT_NE(o.find(" **UNABLE TO OPEN FILE 'missing.tmp'."), std::string::npos);
  EXPECT_NE(o.find(" This may be because this file does not exist, or"), std::string::npos);
  EXPECT_NE(o.find("   for one of several other reasons."), std::string::npos);
  EXPECT_NE(o.find("     (IOSTAT value is "), std::string::npos);

  // Unformatted records hold the characters and the counted 4-byte numbers.
  OPDPFN(u, Text<20>("w.tmp"), "new", "unformatted", 8, 1, 2, opened, e);
  ASSERT_TRUE(opened);
  QBPTRC(u, 2, "abc", e);
  rt::close(u);
  EXPECT_EQ(test::read_file(dir.file("w.tmp")).size(), 40u);

  // The comma operator opens the file first and then tests opened.
  ASSERT_TRUE((OPDPFN(u, Text<20>("w.tmp"), "old", "unformatted", 8, 1, 2, opened, e), opened));
  rt::arm_fault(rt::FaultOp::Write, u, 1, 28);
  QBPTRC(u, 1, "abc", e);
  EXPECT_EQ(trimmed(e.view()), "E-WRITE ERROR");
  EXPECT_NE(out().find(" [Attempting to write record number 1 of direct access file.]"), std::string::npos);
}

TEST_F(FileServicesTest, DirectAccessNewFileNeverReplacesAnInput) {
  test::write_file(dir.file("run.cmf"), "statement ;\n");
  rt::note_input_file("run.cmf");
  const i4 u = new_unit();
  bool opened = true;
  // "./run.cmf" names the noted input run.cmf, so nothing is deleted and the open is refused.
  OPDPFN(u, Text<20>("./run.cmf"), "new", "unformatted", 12, 0, 0, opened, err);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(err.blank());
  const std::string o = out();
  EXPECT_EQ(o.find("has been deleted"), std::string::npos) << o;
  EXPECT_NE(o.find(" **UNABLE TO OPEN FILE './run.cmf'."), std::string::npos) << o;
  EXPECT_EQ(test::read_file(dir.file("run.cmf")), "statement ;\n");
}

// The existing version of a new file's name, as both openers take it away:
// a regular file is deleted (opened in the other form when the caller's
// fails), a link removed itself (what it names kept); a FIFO stays
// untouched, an input or a file open on another unit cannot be opened to be
// deleted, and a close that fails leaves the file there.
TEST_F(FileServicesTest, TheOldVersionOfANewFilesNameGoesOnlyWhereItMay) {
  test::write_file(dir.file("target.txt"), "kept\n");
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  const i4 u = new_unit();
  const i4 other = new_unit();
  const auto file = [&](const char* name) { test::write_file(dir.file(name), "old\n"); };
  struct Case {
    const char* name;
    std::function<void()> before;
    OldVersionRemoval result;
    rt::FileKind after;
  };
  const Case cases[] = {
      {"none.txt", [] {}, OldVersionRemoval::Nothing, rt::FileKind::None},
      {"old.txt", [&] { file("old.txt"); }, OldVersionRemoval::Gone, rt::FileKind::None},
      {"other-form.txt",
       [&] {
         file("other-form.txt");
         rt::arm_fault(rt::FaultOp::Open, u, 1, EACCES);  // not in the caller's form
       },
       OldVersionRemoval::Gone, rt::FileKind::None},
      {"link.txt", [&] { ASSERT_EQ(::symlink("target.txt", dir.file("link.txt").c_str()), 0); },
       OldVersionRemoval::Gone, rt::FileKind::None},
      {"fifo", [] {}, OldVersionRemoval::Nothing, rt::FileKind::Fifo},
      {"input.txt",
       [&] {
         file("input.txt");
         rt::note_input_file("input.txt");
       },
       OldVersionRemoval::Untouched, rt::FileKind::Regular},
      {"held.txt",
       [&] {
         file("held.txt");
         rt::OpenOptions o;
         o.status = rt::OpenStatus::Old;
         ASSERT_EQ(rt::open(other, "held.txt", o), rt::kOk);
       },
       OldVersionRemoval::Untouched, rt::FileKind::Regular},
      {"failing.txt",
       [&] {
         file("failing.txt");
         rt::arm_fault(rt::FaultOp::Close, u, 1, EIO);
       },
       OldVersionRemoval::StillThere, rt::FileKind::Regular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    // Whatever the result, each case leaves the unit unconnected.
    EXPECT_EQ(remove_old_version(u, c.name, rt::Form::Formatted), c.result);
    EXPECT_FALSE(rt::is_connected(u));
    // file_kind reports what is left under the name afterwards; the link's target is checked after
    // the loop.
    EXPECT_EQ(rt::file_kind(c.name), c.after);
    if (c.after == rt::FileKind::Regular) {
      EXPECT_EQ(test::read_file(dir.file(c.name)), "old\n");
    }
  }
  EXPECT_EQ(test::read_file(dir.file("target.txt")), "kept\n");
}

// A refused open names the data file whose name it has by its logical name,
// looked up again when the report is written: a temporary-name probe that
// looks up another data file's name since then does not change it.
TEST_F(FileServicesTest, ARefusedOpenNamesTheDataFileOfItsName) {
  const std::string line = "File has the name of data file 'XG' of this run";
  Text<30> probe;
  // The probe's name is then noted as the possible input SCRATCH, and x.txt as the data file XG.
  KLTMN2(".tmp", " ", probe, err);
  rt::note_possible_input(trimmed(probe.view()), "SCRATCH");
  rt::note_possible_input("x.txt", "XG");
  const i4 u = new_unit();
  i4 acrec = 0;
  bool opened = true;
  // A new file under a noted data-file name is refused with status kDataFileName.
  OPSEQ2(u, Text<20>("x.txt"), "new", "formatted", 0, acrec, opened, false, err);
  EXPECT_FALSE(opened);
  EXPECT_EQ(OSEQ.status, rt::kDataFileName);
  EXPECT_NE(out().find(line), std::string::npos);

  Text<30> next;
  KLTMN2(".tmp", " ", next, err);
  // The probe's name is now a noted input, so KLTMN2 passes over it.
  EXPECT_NE(next.view(), probe.view());  // the probe found SCRATCH's name taken
  // Reporting again looks the name up afresh and still names XG.
  report_open_status("x.txt", OSEQ.status);
  const std::string o = out();
  EXPECT_NE(o.find(line), std::string::npos) << o;
  EXPECT_EQ(o.find("SCRATCH"), std::string::npos) << o;
  EXPECT_TRUE(err.blank());
}

TEST_F(FileServicesTest, NoFileHandlesNamedOnlyForOlderCompilers) {
  // Before the two KLRUN settings below, status 141 draws no notice.
  OPNOFH("a.har", 5, 141, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(out(), "");
  // With these two settings, the notice appears for 141 but not for 62.
  KLRUN.rcon(27) = 'L';
  KLRUN.rcon(28) = '9';
  OPNOFH("a.har", 5, 62, err);
  EXPECT_TRUE(err.blank());
  OPNOFH("a.har", 5, 141, err);
  EXPECT_EQ(trimmed(err.view()), "E - Not enough file handles");
  const std::string o = out();
  EXPECT_NE(o.find(" %% Unable to open file a.har"), std::string::npos);
  EXPECT_NE(o.find(" Not enough file handles (IOSTAT = 141, LF90)"), std::string::npos);
  EXPECT_NE(o.find("(usually found in    C:\\WINNT\\\n SYSTEM32), reboot and try running again."), std::string::npos)
      << o;
}

class SequentialOpenTest : public FileServicesTest {
 protected:
  // Wraps OPSEQ2 with the fixture's unit and err; quiet suppresses the status lines of a refused
  // open.
  bool open(std::string_view name, std::string_view status, std::string_view form, i4 recl, i4& acrec,
            bool quiet = false) {
    bool opened = false;
    OPSEQ2(unit, Text<40>(name), status, form, recl, acrec, opened, quiet, err);
    return opened;
  }
  i4 width() {
    // KLUNIT("width") takes the unit number in w and returns that unit's width in the same
    // variable.
    i4 w = unit;
    Text<70> e;
    KLUNIT("width", w, e);
    return w;
  }
  void SetUp() override {
    FileServicesTest::SetUp();
    unit = new_unit();
  }
  i4 unit = 0;
};

TEST_F(SequentialOpenTest, NewOverAnExistingFileDeletesItFirst) {
  test::write_file(dir.file("out.txt"), "user data\n");
  i4 acrec = -1;
  ASSERT_TRUE(open("out.txt", "new", "formatted", 0, acrec));
  // With record length 0, acrec comes back 0.
  EXPECT_EQ(acrec, 0);
  // The deletion notice is written, and the new empty file replaces the old content.
  EXPECT_EQ(out(), "  \n   (Existing file 'out.txt' has been deleted.)\n");
  EXPECT_EQ(test::read_file(dir.file("out.txt")), "");
  ASSERT_EQ(rt::write_line(unit, "line"), 0);
  rt::close(unit);
  EXPECT_EQ(test::read_file(dir.file("out.txt")), "line\n");

  // A file that exists in the other form only is deleted just the same.
  test::write_file(dir.file("u.bin"), "not records");
  // "nwk" also creates a new file, and the deletion notice appears even with quiet set.
  ASSERT_TRUE(open("u.bin", "nwk", "unformatted", 0, acrec, true));
  EXPECT_NE(out().find("(Existing file 'u.bin' has been deleted.)"), std::string::npos);
  EXPECT_TRUE(err.blank());
}

// A symbolic link of a new file's name is itself deleted and replaced by the
// new file; what it names, a regular file or a FIFO, stays as it was.
TEST_F(SequentialOpenTest, ALinkIsReplacedAndWhatItNamesKept) {
  test::write_file(dir.file("target.txt"), "kept\n");
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  const struct {
    const char* link;
    const char* target;
    bool direct;
  } cases[] = {{"a.txt", "target.txt", false}, {"b.txt", "fifo", false}, {"c.el2", "fifo", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    ASSERT_EQ(::symlink(c.target, dir.file(c.link).c_str()), 0);
    i4 acrec = 0;
    bool opened = false;
    if (c.direct)
      OPDPFN(unit, Text<20>(c.link), "new", "unformatted", 12, 0, 0, opened, err);
    else
      opened = open(c.link, "new", "formatted", 0, acrec);
    ASSERT_TRUE(opened);
    EXPECT_NE(out().find("(Existing file '" + std::string(c.link) + "' has been deleted.)"), std::string::npos);
    rt::close(unit);
    // The name now holds a regular file of its own, while the link's target stays as it was.
    EXPECT_EQ(rt::file_kind(c.link), rt::FileKind::Regular);
  }
  EXPECT_EQ(test::read_file(dir.file("target.txt")), "kept\n");
  EXPECT_EQ(rt::file_kind("fifo"), rt::FileKind::Fifo);
  EXPECT_TRUE(err.blank());
}

TEST_F(SequentialOpenTest, RecordLengthSetsTheUnitWidth) {
  const struct {
    const char* form;
    i4 recl, acrec, width;
  } cases[] = {{"formatted", 20, 80, 80},      {"formatted", 5000, 5000, 999}, {"formatted", 50000, 32000, 999},
               {"formatted", 612, 612, 612},   {"unformatted", 500, 0, 80}};
  for (const auto& c : cases) {
    i4 reset = unit;
    // w80 resets the width before each case, so no result depends on the case before it.
    KLUNIT("w80", reset, err);
    i4 acrec = -1;
    ASSERT_TRUE(open("r.txt", "new", c.form, c.recl, acrec)) << c.recl;
    EXPECT_EQ(acrec, c.acrec) << c.recl;
    EXPECT_EQ(width(), c.width) << c.recl;
    rt::close(unit);
  }
  i4 set = unit;
  // With record length 0, the width set beforehand, 132, is kept.
  KLUNIT("w132", set, err);
  i4 acrec = -1;
  ASSERT_TRUE(open("r.txt", "new", "formatted", 0, acrec));
  EXPECT_EQ(width(), 132);
  EXPECT_TRUE(err.blank());
}

TEST_F(SequentialOpenTest, OldAndReadWriteFiles) {
  i4 acrec = 0;
  // A missing old file is refused silently, with reason 0.
  EXPECT_FALSE(open("missing.txt", "old", "formatted", 0, acrec));
  EXPECT_EQ(OSEQ.reason, 0);
  EXPECT_EQ(out(), "");
  // A blank name opens nothing and creates no file.
  EXPECT_FALSE(open(" ", "new", "formatted", 0, acrec));
  EXPECT_FALSE(test::file_exists(dir.file(" ")));

  test::write_file(dir.file("a.txt"), "one\ntwo\n");
  ASSERT_TRUE(open("a.txt", "old", "formatted", 0, acrec));
  std::string line;
  ASSERT_EQ(rt::read_line(unit, line), 0);
  EXPECT_EQ(line, "one");
  // A file opened with old status is read only.
  EXPECT_NE(rt::write_line(unit, "x"), 0);  // read only

  // a.txt, read as an old file, is an input now: another file is written.
  test::write_file(dir.file("b.txt"), "one\ntwo\n");
  // "WRO" opens an existing file for reading and writing from its start, so writing after one line
  // replaces what followed it.
  ASSERT_TRUE(open("b.txt", "WRO", "formatted", 0, acrec));
  ASSERT_EQ(rt::read_line(unit, line), 0);
  EXPECT_EQ(line, "one");
  ASSERT_EQ(rt::write_line(unit, "2"), 0);
  rt::close(unit);
  EXPECT_EQ(test::read_file(dir.file("b.txt")), "one\n2\n");
  EXPECT_TRUE(err.blank());

  // Both a trailing blank in the status and the form "print" are refused by OPSEQ.
  for (const auto& [status, form] : {std::pair<const char*, const char*>{"old ", "formatted"}, {"old", "print"}}) {
    Text<70> e;
    bool opened = true;
    OPSEQ(unit, "a.txt", status, form, 0, acrec, opened, e);
    EXPECT_EQ(trimmed(e.view()), "E-Unexpected STATUS or FORM");
  }
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: OPSEQ )"), std::string::npos);
}

TEST_F(SequentialOpenTest, FailuresLeaveAReason) {
  i4 acrec = 0;
  // The trial write of a new file fails.
  rt::arm_fault(rt::FaultOp::Write, unit, 1, 28);
  EXPECT_FALSE(open("t.txt", "new", "formatted", 0, acrec));
  // Reason 3 means the trial write of the new file failed.
  EXPECT_EQ(OSEQ.reason, 3);

  // A refused open: the status line, unless quiet.
  rt::arm_fault(rt::FaultOp::Open, unit, 1, 13);
  EXPECT_FALSE(open("t.txt", "new", "formatted", 0, acrec));
  // Reason 0 means the open itself was refused; its status is shown unless quiet is set.
  EXPECT_EQ(OSEQ.reason, 0);
  EXPECT_NE(out().find("     (IOSTAT value is 13.)"), std::string::npos);
  rt::arm_fault(rt::FaultOp::Open, unit, 1, 13);
  EXPECT_FALSE(open("t.txt", "new", "formatted", 0, acrec, true));
  EXPECT_EQ(out(), "");

  // A file open on another unit is neither deleted nor replaced.
  test::write_file(dir.file("in.txt"), "input\n");
  const i4 other = new_unit();
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Old;
  ASSERT_EQ(rt::open(other, "in.txt", o), 0);
  EXPECT_FALSE(open("in.txt", "new", "formatted", 0, acrec));
  // Reason 2 means the name is open on another unit, so the file is left as it was.
  EXPECT_EQ(OSEQ.reason, 2);
  EXPECT_EQ(test::read_file(dir.file("in.txt")), "input\n");
  EXPECT_TRUE(err.blank());
}

}  // namespace
}  // namespace kel
