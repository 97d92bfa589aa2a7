// A run ended by a signal removes the files it noted, and only while the
// name is still the file it made; the signal then ends the process as its
// default action would.
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/new_file_claims.h"
#include "platform/staged_files.h"
#include "support/test_support.h"

namespace kel::rt {
namespace {

struct stat identity(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

// Runs body in a child that has the handler installed and waits for it:
// the raw wait status.
int wait_status_of_child(void (*body)(const test::TempDir&), const test::TempDir& dir) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    install_interrupt_handlers();
    body(dir);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(InterruptRemovals, EachSignalRemovesTheNotedFilesAndEndsTheProcessByThatSignal) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(sig);
    test::TempDir dir;
    static int raised;
    raised = sig;
    const int status = wait_status_of_child(
        [](const test::TempDir& d) {
          test::write_file(d.file("own.tmp"), "scratch");
          test::write_file(d.file("taken.tmp"), "made by the run");
          const struct stat own = identity(d.file("own.tmp"));
          const struct stat taken = identity(d.file("taken.tmp"));
          note_interrupt_removal(d.file("own.tmp"), own.st_dev, own.st_ino);
          note_interrupt_removal(d.file("taken.tmp"), taken.st_dev, taken.st_ino);
          // Another file took the second name since: it is not the run's
          // (made while the run's file still holds its inode).
          test::write_file(d.file("other"), "someone else's");
          ::rename(d.file("other").c_str(), d.file("taken.tmp").c_str());
          ::raise(raised);
        },
        dir);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_FALSE(test::file_exists(dir.file("own.tmp")));
    EXPECT_EQ(test::read_file(dir.file("taken.tmp")), "someone else's");
  }
}

// A signal at the very moment a file of the run is made, or is to be
// deleted once its note is forgotten, waits until the file and its note
// agree: the handler then removes the file, or finds it gone.
TEST(InterruptRemovals, ASignalBetweenAFileAndItsNoteLeavesNoFile) {
  struct Window {
    const char* what;
    void (*body)(const test::TempDir&);
  };
  constexpr i4 kUnit = 30;
  static const auto raise_term = [](std::string_view) { ::raise(SIGTERM); };
  const Window windows[] = {
      {"a claim made",
       [](const test::TempDir& d) {
         arm_interrupt_window(raise_term);
         claim_new_file(d.file("klxx1.tmp"));
       }},
      {"a staged file made",
       [](const test::TempDir& d) {
         stage_new_files(true);
         OpenOptions staged;
         staged.status = OpenStatus::New;
         staged.staged = true;
         arm_interrupt_window(raise_term);
         open(kUnit, d.file("new.rpt"), staged);
       }},
      {"a claimed file closed with deletion",
       [](const test::TempDir& d) {
         claim_new_file(d.file("klxx1.tmp"));
         open(kUnit, d.file("klxx1.tmp"), OpenOptions());
         arm_interrupt_window(raise_term);
         close(kUnit, true);
       }},
      {"a claimed file removed after its close",
       [](const test::TempDir& d) {
         claim_new_file(d.file("klxx1.tmp"));
         open(kUnit, d.file("klxx1.tmp"), OpenOptions());
         close(kUnit);
         arm_interrupt_window(raise_term);
         remove_file(d.file("klxx1.tmp"));
       }},
      {"a claim let go",
       [](const test::TempDir& d) {
         claim_new_file(d.file("klxx1.tmp"));
         arm_interrupt_window(raise_term);
         drop_claims();
       }},
      {"a work file made",
       [](const test::TempDir& d) {
         OpenOptions work;
         work.status = OpenStatus::New;
         work.work = true;
         arm_interrupt_window(raise_term);
         open(kUnit, d.file("run.exs"), work);
       }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.what);
    test::TempDir dir;
    const int status = wait_status_of_child(w.body, dir);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
  }
}

TEST(InterruptRemovals, AFileForgottenIsKept) {
  test::TempDir dir;
  for (const char* name : {"kept", "scratch"}) test::write_file(dir.file(name), name);
  const struct stat kept = identity(dir.file("kept"));
  const struct stat scratch = identity(dir.file("scratch"));
  ASSERT_TRUE(note_interrupt_removal(dir.file("kept"), kept.st_dev, kept.st_ino));
  ASSERT_TRUE(note_interrupt_removal(dir.file("scratch"), scratch.st_dev, scratch.st_ino));
  forget_interrupt_removal(kept.st_dev, kept.st_ino);
  EXPECT_FALSE(noted_for_interrupt_removal(kept.st_dev, kept.st_ino));
  remove_noted_files();
  EXPECT_TRUE(test::file_exists(dir.file("kept")));
  EXPECT_FALSE(test::file_exists(dir.file("scratch")));
  EXPECT_FALSE(noted_for_interrupt_removal(scratch.st_dev, scratch.st_ino));
}

TEST(InterruptRemovals, NotesAreBoundedAndRefusedWhenFull) {
  // Every path the system takes (shorter than PATH_MAX) fits.
  EXPECT_FALSE(note_interrupt_removal(std::string(kInterruptPathRoom, 'a'), 1, 1));
  EXPECT_TRUE(note_interrupt_removal(std::string(PATH_MAX - 1, 'a'), 1, 1));
  forget_interrupt_removals();
  EXPECT_FALSE(note_interrupt_removal("", 1, 1));
  for (std::size_t i = 0; i < kInterruptNotes; ++i)
    EXPECT_TRUE(note_interrupt_removal("f" + std::to_string(i), 7, static_cast<ino_t>(i + 1)));
  EXPECT_FALSE(note_interrupt_removal("one-more", 7, kInterruptNotes + 1));
  // Noting a noted identity again only changes its path.
  EXPECT_TRUE(note_interrupt_removal("again", 7, 1));
  forget_interrupt_removals();
  EXPECT_FALSE(noted_for_interrupt_removal(7, 1));
}

// A file the run would make while no note is free is not made: a staged
// open and a claim fail with kNoInterruptNote, and so does the writing open
// of the name whose claim was refused. Once a note is free again both go on.
TEST(InterruptRemovals, AFileThatCannotBeNotedIsNotMade) {
  test::reset_all();
  test::TempDir dir;
  constexpr i4 kUnit = 30;
  for (std::size_t i = 0; i < kInterruptNotes; ++i)
    ASSERT_TRUE(note_interrupt_removal("f" + std::to_string(i), 7, static_cast<ino_t>(i + 1)));
  stage_new_files(true);
  OpenOptions staged;
  staged.status = OpenStatus::New;
  staged.staged = true;
  EXPECT_EQ(open(kUnit, "r.rpt", staged), kNoInterruptNote);
  EXPECT_EQ(claim_new_file("klxx1.tmp"), kNoInterruptNote);
  OpenOptions fresh;
  fresh.status = OpenStatus::New;
  EXPECT_EQ(open(kUnit, "klxx1.tmp", fresh), kNoInterruptNote);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  forget_interrupt_removal(7, 1);
  forget_interrupt_removal(7, 2);
  ASSERT_EQ(open(kUnit, "r.rpt", staged), kOk);
  EXPECT_EQ(claim_new_file("klxx1.tmp"), kOk);
  test::reset_all();
}

}  // namespace
}  // namespace kel::rt
