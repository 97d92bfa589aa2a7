#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/interrupts.h"
#include "platform/records.h"
#include "platform/status.h"
#include "platform/system.h"
#include "support/test_support.h"
#include "unit_fixture.h"

namespace kel::rt {
namespace {

using Files = UnitTest;

OpenOptions with_status(OpenStatus s) {
  OpenOptions o;
  o.status = s;
  return o;
}

TEST_F(Files, OpenStatusesAndRefusals) {
  test::write_file(dir.file("old.txt"), "old content\n");
  ::mkdir(dir.file("sub").c_str(), 0755);
  OpenOptions read_new = with_status(OpenStatus::New);
  read_new.action = Action::Read;
  OpenOptions direct_without_length;
  direct_without_length.access = Access::Direct;
  struct Case {
    const char* what;
    i4 unit;
    std::string name;
    OpenOptions options;
    i4 status;
  };
  const std::vector<Case> cases = {
      {"old, missing", 10, "missing.txt", with_status(OpenStatus::Old), kNoFile},
      {"new, existing", 10, "old.txt", with_status(OpenStatus::New), kFileExists},
      {"read-only new", 10, "n.txt", read_new, kWrongAccess},
      {"direct without a record length", 10, "d.bin", direct_without_length, kWrongAccess},
      {"unit below the table", -1, "x.txt", OpenOptions(), kBadUnit},
      {"unit above the table", 1000, "x.txt", OpenOptions(), kBadUnit},
      {"a directory", 10, "sub", OpenOptions(), kNotRegular},
      {"an empty name", 10, "   ", OpenOptions(), ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(open(c.unit, c.name, c.options), c.status);
    EXPECT_FALSE(is_connected(10));
  }
  EXPECT_FALSE(test::file_exists(dir.file("n.txt")));
  EXPECT_EQ(test::read_file(dir.file("old.txt")), "old content\n");

  // Trailing blanks of a fixed-length name are not part of the file's name.
  ASSERT_EQ(open(10, "new.txt     ", with_status(OpenStatus::New)), kOk);
  std::string name;
  ASSERT_TRUE(unit_name(10, name));
  EXPECT_EQ(name, "new.txt");
  ASSERT_EQ(close(10), kOk);
  EXPECT_TRUE(test::file_exists(dir.file("new.txt")));

  ASSERT_EQ(open(10, "old.txt", with_status(OpenStatus::Replace)), kOk);
  EXPECT_EQ(unit_file_size(10), 0);
}

TEST_F(Files, OldReadOnlyReadsAndKeepsTheFile) {
  test::write_file(dir.file("in.txt"), "line\n");
  ::chmod(dir.file("in.txt").c_str(), 0444);
  OpenOptions o = with_status(OpenStatus::Old);
  o.action = Action::Read;
  ASSERT_EQ(open(11, "in.txt", o), kOk);
  std::string line;
  ASSERT_EQ(read_line(11, line), kOk);
  EXPECT_EQ(line, "line");
  EXPECT_EQ(write_line(11, "more"), kWrongAccess);
  ASSERT_EQ(close(11), kOk);
  EXPECT_EQ(test::read_file(dir.file("in.txt")), "line\n");
}

TEST_F(Files, AFileConnectsToOneUnitOnly) {
  ASSERT_EQ(open(12, "a.txt", OpenOptions()), kOk);
  ASSERT_EQ(::symlink("a.txt", dir.file("link.txt").c_str()), 0);
  for (const char* other : {"a.txt", "./a.txt", "link.txt", "a.txt  "}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(open(13, other, OpenOptions()), kAlreadyConnected);
    EXPECT_EQ(unit_of_file(other), 12);
  }
  EXPECT_FALSE(is_connected(13));
  EXPECT_TRUE(same_file("link.txt", dir.file("a.txt")));
  EXPECT_FALSE(same_file("a.txt", "missing.txt"));
  EXPECT_EQ(unit_of_file("missing.txt"), -1);
  // Opening again on its own unit is allowed.
  EXPECT_EQ(open(12, "./a.txt", OpenOptions()), kOk);
}

TEST_F(Files, ReopeningAUnitClosesItsFileFirst) {
  ASSERT_EQ(open(14, "first.txt", OpenOptions()), kOk);
  ASSERT_EQ(write_line(14, "kept"), kOk);
  ASSERT_EQ(open(14, "second.txt", OpenOptions()), kOk);
  EXPECT_EQ(test::read_file(dir.file("first.txt")), "kept\n");
  EXPECT_EQ(unit_of_file("first.txt"), -1);
  EXPECT_EQ(unit_of_file("second.txt"), 14);
}

TEST_F(Files, CloseKeepsOrDeletes) {
  ASSERT_EQ(open(15, "keep.txt", OpenOptions()), kOk);
  ASSERT_EQ(write_line(15, "x"), kOk);
  ASSERT_EQ(close(15), kOk);
  EXPECT_EQ(test::read_file(dir.file("keep.txt")), "x\n");
  ASSERT_EQ(open(15, "keep.txt", with_status(OpenStatus::Old)), kOk);
  ASSERT_EQ(close(15, true), kOk);
  EXPECT_FALSE(test::file_exists(dir.file("keep.txt")));
  EXPECT_FALSE(is_connected(15));
  EXPECT_EQ(close(15), kOk);  // not connected: nothing to do
  EXPECT_EQ(close(1000), kBadUnit);
  // Standard units are flushed, never closed or deleted.
  EXPECT_EQ(close(kStdOut, true), kOk);
  EXPECT_TRUE(is_connected(kStdOut));
}

// A work file is noted for the signal handler as the open makes it; only
// the making notes it: an existing file opened, or a new output, is not. A
// work file that cannot be noted is not made, and its open fails.
TEST_F(Files, AWorkFileIsNotedAsItIsMadeOrIsNotMadeAtAll) {
  OpenOptions work = with_status(OpenStatus::New);
  work.work = true;
  OpenOptions existing = with_status(OpenStatus::Old);
  existing.work = true;
  test::write_file(dir.file("old.exs"), "made before\n");
  ASSERT_EQ(open(20, "run.exs", work), kOk);
  ASSERT_EQ(open(21, "out.har", with_status(OpenStatus::New)), kOk);
  ASSERT_EQ(open(22, "old.exs", existing), kOk);
  EXPECT_TRUE(test::noted_for_interrupt("run.exs"));
  EXPECT_FALSE(test::noted_for_interrupt("out.har"));
  EXPECT_FALSE(test::noted_for_interrupt("old.exs"));

  // Every note taken: the work file is not made; an output still opens.
  ino_t taken = 0;
  while (taken < 100000 && note_interrupt_removal("taken" + std::to_string(taken), 0, taken + 1)) ++taken;
  EXPECT_EQ(open(23, "full.exs", work), kNoInterruptNote);
  EXPECT_FALSE(is_connected(23));
  EXPECT_FALSE(test::file_exists(dir.file("full.exs")));
  EXPECT_EQ(open(23, "full.har", with_status(OpenStatus::New)), kOk);
}

TEST_F(Files, InquiriesAndRemoval) {
  test::write_file(dir.file("here.txt"), "");
  ::mkdir(dir.file("sub").c_str(), 0755);
  EXPECT_TRUE(file_exists("here.txt"));
  EXPECT_TRUE(file_exists("here.txt   "));
  EXPECT_FALSE(file_exists("sub"));
  EXPECT_FALSE(file_exists("gone.txt"));
  std::string name;
  EXPECT_FALSE(unit_name(16, name));
  EXPECT_TRUE(unit_name(kStdIn, name));
  EXPECT_EQ(unit_file_size(16), -1);
  // Only a file the run made or wrote is removed by name.
  EXPECT_EQ(remove_file("here.txt"), kNotMade);
  EXPECT_TRUE(file_exists("here.txt"));
  ASSERT_EQ(open(16, "here.txt", OpenOptions()), kOk);
  ASSERT_EQ(close(16), kOk);
  EXPECT_EQ(remove_file("here.txt"), kOk);
  EXPECT_FALSE(file_exists("here.txt"));
  EXPECT_EQ(remove_file("here.txt"), ENOENT);
}

// A close with delete unlinks the name only while it is still the file the
// unit holds; whatever took the name meanwhile stays, a symbolic link too,
// even one to the unit's own file. Removal by name deletes only a file the
// run made or wrote.
TEST_F(Files, AFileThatTookTheNameMeanwhileIsKept) {
  test::write_file(dir.file("other.txt"), "other\n");
  const auto link = [&](const char* target, const std::string& name) {
    ASSERT_EQ(::symlink(target, dir.file(name).c_str()), 0);
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& name)> take;  // done to the name while the unit holds it
    FileKind kind;                                       // of the name after the close
    const char* content;                                 // read through the name, when it is there
  };
  const Case cases[] = {
      {"nothing", [](const std::string&) {}, FileKind::None, ""},
      {"a file renamed onto it",
       [&](const std::string& name) {
         test::write_file(dir.file("new.txt"), "new\n");
         ASSERT_EQ(::rename(dir.file("new.txt").c_str(), dir.file(name).c_str()), 0);
       },
       FileKind::Regular, "new\n"},
      {"a link to another file",
       [&](const std::string& name) {
         ASSERT_EQ(::unlink(dir.file(name).c_str()), 0);
         link("other.txt", name);
       },
       FileKind::Link, "other\n"},
      {"a link to the unit's file, moved away",
       [&](const std::string& name) {
         ASSERT_EQ(::rename(dir.file(name).c_str(), dir.file("moved.txt").c_str()), 0);
         link("moved.txt", name);
       },
       FileKind::Link, "made\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("closed-") + std::to_string(&c - cases) + ".txt";
    ASSERT_EQ(open(16, name, with_status(OpenStatus::New)), kOk);
    ASSERT_EQ(write_line(16, "made"), kOk);
    c.take(name);
    EXPECT_EQ(close(16, true), kOk);
    EXPECT_FALSE(is_connected(16));
    EXPECT_EQ(file_kind(name), c.kind);
    if (c.kind != FileKind::None) {
      EXPECT_EQ(test::read_file(dir.file(name)), c.content);
    }
  }
  EXPECT_EQ(test::read_file(dir.file("other.txt")), "other\n");

  ASSERT_EQ(open(16, "named.txt", with_status(OpenStatus::New)), kOk);
  ASSERT_EQ(close(16), kOk);
  test::write_file(dir.file("new.txt"), "new\n");
  ASSERT_EQ(::rename(dir.file("new.txt").c_str(), dir.file("named.txt").c_str()), 0);
  EXPECT_EQ(remove_file("named.txt"), kNotMade);
  EXPECT_EQ(test::read_file(dir.file("named.txt")), "new\n");
}

TEST_F(Files, EndfileCutsAtThePosition) {
  ASSERT_EQ(open(17, "e.txt", OpenOptions()), kOk);
  for (const char* l : {"a", "b", "c"}) ASSERT_EQ(write_line(17, l), kOk);
  ASSERT_EQ(rewind(17), kOk);
  std::string line;
  ASSERT_EQ(read_line(17, line), kOk);
  ASSERT_EQ(endfile(17), kOk);
  EXPECT_EQ(unit_file_size(17), 2);
  EXPECT_EQ(read_line(17, line), kEndOfFile);
  ASSERT_EQ(write_line(17, "d"), kOk);
  ASSERT_EQ(close(17), kOk);
  EXPECT_EQ(test::read_file(dir.file("e.txt")), "a\nd\n");
}

// A close for last lines that must be whole or absent: they stay only when
// the caller wrote them all and the close succeeds; otherwise the file is
// cut back to what it held before them, whether they were still in the
// unit or already written out, and what came before them is kept.
TEST_F(Files, CloseWholeOrCutKeepsTheLastLinesOnlyWhole) {
  struct Case {
    const char* what;
    bool first_written_out;  // the line before the last ones left the unit before they came
    bool last_written_out;
    bool whole;
    bool close_fails;
    i4 status;
    std::string content;
  };
  const Case cases[] = {
      {"whole", true, false, true, false, kOk, "a\nb\nc\n"},
      {"a failed write, all in the unit", false, false, false, false, kOk, "a\n"},
      {"a failed write, written out", true, true, false, false, kOk, "a\n"},
      {"a failed close", true, false, true, true, EIO, "a\n"},
      {"a failed close, written out", false, true, true, true, EIO, "a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open(21, "last.txt", with_status(OpenStatus::Replace)), kOk);
    ASSERT_EQ(write_line(21, "a"), kOk);
    if (c.first_written_out) {
      ASSERT_EQ(flush(21), kOk);
    }
    const std::int64_t end = unit_file_size(21);
    for (const char* l : {"b", "c"}) ASSERT_EQ(write_line(21, l), kOk);
    if (c.last_written_out) {
      ASSERT_EQ(flush(21), kOk);
    }
    if (c.close_fails) arm_fault(FaultOp::Close, 21, 1, EIO);
    EXPECT_EQ(close_whole_or_cut(21, end, c.whole), c.status);
    EXPECT_FALSE(is_connected(21));
    EXPECT_EQ(test::read_file(dir.file("last.txt")), c.content);
  }
}

TEST_F(Files, CloseAllFlushesEveryUnit) {
  ASSERT_EQ(open(18, "a.txt", OpenOptions()), kOk);
  ASSERT_EQ(open(19, "b.bin", [] {
              OpenOptions o;
              o.form = Form::Unformatted;
              return o;
            }()),
            kOk);
  ASSERT_EQ(write_line(18, "text"), kOk);
  ASSERT_EQ(RecordWriter(19).put_int(5).finish(), kOk);
  close_all();
  EXPECT_FALSE(is_connected(18));
  EXPECT_TRUE(is_connected(kStdOut));
  EXPECT_EQ(test::read_file(dir.file("a.txt")), "text\n");
  EXPECT_EQ(test::read_file(dir.file("b.bin")).size(), 12u);
}

TEST_F(Files, InjectedOpenFailure) {
  arm_fault(FaultOp::Open, 20, 1, EACCES);
  EXPECT_EQ(open(20, "f.txt", OpenOptions()), EACCES);
  EXPECT_FALSE(is_connected(20));
  EXPECT_FALSE(test::file_exists(dir.file("f.txt")));
  EXPECT_EQ(open(20, "f.txt", OpenOptions()), kOk);
}

TEST_F(Files, TerminalRedirectedToFiles) {
  test::write_file(dir.file("answers.txt"), "first\r\nsecond\n");
  redirect_terminal(dir.file("answers.txt"), dir.file("screen.txt"));
  ASSERT_EQ(write_line(kStdOut, "prompt"), kOk);
  // Standard output is buffered, but written out before standard input is read.
  EXPECT_EQ(test::read_file(dir.file("screen.txt")), "");
  std::string line;
  ASSERT_EQ(read_line(kStdIn, line), kOk);
  EXPECT_EQ(line, "first");
  EXPECT_EQ(test::read_file(dir.file("screen.txt")), "prompt\n");
  ASSERT_EQ(read_line(kStdIn, line), kOk);
  EXPECT_EQ(line, "second");
  EXPECT_EQ(read_line(kStdIn, line), kEndOfFile);
  EXPECT_EQ(read_line(kStdIn, line), kEndOfFile);
  ASSERT_EQ(write_line(kStdOut, "bye"), kOk);
  redirect_terminal("", "");
  EXPECT_EQ(test::read_file(dir.file("screen.txt")), "prompt\nbye\n");
  std::string name;
  ASSERT_TRUE(unit_name(kStdOut, name));
  EXPECT_EQ(name, "stdout");
}

// In a child whose standard output and error share one file.
TEST_F(Files, StandardErrorIsUnbufferedAndExitFlushes) {
  flush(kStdOut);
  const std::string path = dir.file("both.txt");
  auto child = [&](bool exit_properly) {
    return test::run_in_child([&] {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      reset_units();  // the units take the file as they find it (no terminal, even when the test runs at one)
      write_line(kStdOut, "out 1");
      write_line(kStdErr, "err 1");
      write_line(kStdOut, "out 2");
      if (exit_properly) exit_process(3);
      ::_exit(4);
    });
  };
  EXPECT_EQ(child(false), 4);
  EXPECT_EQ(test::read_file(path), "out 1\nerr 1\n");
  EXPECT_EQ(child(true), 3);
  EXPECT_EQ(test::read_file(path), "out 1\nerr 1\nout 2\n");
}

// Standard output is written out where no caller takes the status (before
// standard input is read, after a line to standard error): a failure there
// is kept for its next flush, once, so that it is never lost unseen.
TEST_F(Files, StandardOutputWrittenOutUnaskedKeepsItsFailureForTheFlush) {
  flush(kStdOut);
  test::write_file(dir.file("answers.txt"), "first\n");
  const std::string errors = dir.file("errors.txt");
  const std::string answers = dir.file("answers.txt");
  const int status = test::run_in_child([&] {
    ignore_broken_pipe();
    int ends[2];
    if (::pipe(ends) != 0) ::_exit(9);
    ::close(ends[0]);  // a pipe whose reader has gone
    ::dup2(ends[1], 1);
    ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    ::dup2(::open(answers.c_str(), O_RDONLY), 0);
    int failures = 0;
    std::string line;
    failures += write_line(kStdOut, "lost") != kOk;  // held in the buffer
    failures += write_line(kStdErr, "after standard output") != kOk;
    failures += flush(kStdOut) != EPIPE;
    failures += flush(kStdOut) != kOk;  // told once
    failures += write_line(kStdOut, "lost too") != kOk;
    failures += read_line(kStdIn, line) != kOk || line != "first";
    failures += flush(kStdOut) != EPIPE;
    ::_exit(failures);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(test::read_file(errors), "after standard output\n");
}

// Any unit written out unasked, so that a reader sees the lines written so
// far (here a FIFO whose reader has gone), keeps a failure for the first of
// its next flush, rewind or close, once.
TEST_F(Files, AUnitWrittenOutUnaskedKeepsItsFailureForItsNextFlushRewindOrClose) {
  const std::string fifo = dir.file("progress.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    const char* what;
    std::function<i4()> next;
    i4 then;  // the status of a flush after it
  };
  const std::vector<Case> cases = {
      {"flush", [] { return flush(22); }, kOk},
      {"rewind", [] { return rewind(22); }, kOk},
      {"close", [] { return close(22); }, kNotConnected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flush(kStdOut);
    const int status = test::run_in_child([&] {
      ignore_broken_pipe();
      const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      OpenOptions through;
      through.through = Through::DeviceOrFifo;
      if (reader < 0 || open(22, fifo, through) != kOk) ::_exit(9);
      ::close(reader);
      int failures = 0;
      failures += write_line(22, "lost") != kOk;  // held in the buffer
      write_out(22);
      failures += c.next() != EPIPE;
      failures += flush(22) != c.then;
      ::_exit(failures);
    });
    EXPECT_EQ(status, 0);
  }
}

// A unit not written out for a second (here: never) is written out by the
// check after a line.
TEST_F(Files, AUnitNotWrittenOutForASecondIsWrittenOutWhenDue) {
  ASSERT_EQ(open(23, "progress.txt", OpenOptions()), kOk);
  ASSERT_EQ(write_line(23, "first step"), kOk);
  EXPECT_EQ(test::read_file(dir.file("progress.txt")), "");
  write_out_when_due(23);
  EXPECT_EQ(test::read_file(dir.file("progress.txt")), "first step\n");
}

TEST_F(Files, AChildDoesNotRepeatWhatItsParentHolds) {
  redirect_terminal("", dir.file("screen.txt"));
  ASSERT_EQ(write_line(kStdOut, "parent"), kOk);
  EXPECT_EQ(test::run_in_child([] {
              write_line(kStdOut, "child");
              exit_process(0);
            }),
            0);
  redirect_terminal("", "");
  EXPECT_EQ(test::read_file(dir.file("screen.txt")), "parent\nchild\n");
}

}  // namespace
}  // namespace kel::rt
