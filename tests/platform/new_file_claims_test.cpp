// A name claimed for a new file is the run's only when the run made the file
// itself; the open that follows uses that very file, and what the run lets
// go of it deletes only while the name is still its file.
#include "platform/new_file_claims.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/fault.h"
#include "platform/interrupts.h"
#include "platform/records.h"
#include "platform/status.h"
#include "support/test_support.h"
#include "unit_fixture.h"

namespace kel::rt {
namespace {

using NewFileClaims = UnitTest;

struct stat claimed_identity(const std::string& name) {
  struct stat st {};
  ::lstat(name.c_str(), &st);
  return st;
}

bool claim_noted(const std::string& name) {
  const struct stat st = claimed_identity(name);
  return noted_for_interrupt_removal(st.st_dev, st.st_ino);
}

// Another process's file takes the name (renamed over it, as a writer that
// replaces files does).
void taken_by_another(const std::string& name) {
  test::write_file("another", "someone else's");
  ASSERT_EQ(::rename("another", name.c_str()), 0);
}

TEST_F(NewFileClaims, ANameHeldByAnyFileIsNotClaimed) {
  struct Holder {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Holder holders[] = {
      {"a file", [](const std::string& n) { test::write_file(n, "someone else's"); }},
      {"a link to nowhere", [](const std::string& n) { ASSERT_EQ(::symlink("nowhere", n.c_str()), 0); }},
      {"a folder", [](const std::string& n) { ASSERT_EQ(::mkdir(n.c_str(), 0755), 0); }},
  };
  int k = 0;
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.what);
    const std::string name = "held" + std::to_string(++k) + ".tmp";
    h.make(name);
    const struct stat before = claimed_identity(name);
    EXPECT_EQ(claim_new_file(name), kFileExists);
    EXPECT_FALSE(is_claimed(name));
    EXPECT_EQ(claimed_identity(name).st_ino, before.st_ino);
    EXPECT_FALSE(claim_noted(name));
  }
  EXPECT_EQ(test::read_file("held1.tmp"), "someone else's");

  // A free name is made, empty, and noted for the signal handler.
  EXPECT_EQ(claim_new_file("free.tmp  "), kOk);
  EXPECT_TRUE(is_claimed("free.tmp"));
  EXPECT_EQ(test::read_file("free.tmp"), "");
  EXPECT_TRUE(claim_noted("free.tmp"));
  // A claimed name is held like any other.
  EXPECT_EQ(claim_new_file("free.tmp"), kFileExists);

  // An open fault of the name fails the claim, with nothing made.
  arm_file_fault(FaultOp::Open, "refused.tmp", 1, EROFS);
  EXPECT_EQ(claim_new_file("refused.tmp"), EROFS);
  EXPECT_FALSE(test::file_exists("refused.tmp"));
}

// The open takes the file the claim made, even when another file took the
// name since; deleting it then leaves the other's file and the note goes.
TEST_F(NewFileClaims, TheOpenTakesTheClaimedFileAsItIs) {
  ASSERT_EQ(claim_new_file("mine.tmp"), kOk);
  const struct stat claimed = claimed_identity("mine.tmp");
  OpenOptions fresh;
  fresh.status = OpenStatus::New;
  ASSERT_EQ(open(10, "mine.tmp", fresh), kOk);
  EXPECT_FALSE(is_claimed("mine.tmp"));
  EXPECT_EQ(write_line(10, "written"), kOk);
  EXPECT_EQ(close(10), kOk);
  EXPECT_EQ(test::read_file("mine.tmp"), "written\n");
  EXPECT_EQ(claimed_identity("mine.tmp").st_ino, claimed.st_ino);
  EXPECT_TRUE(noted_for_interrupt_removal(claimed.st_dev, claimed.st_ino));
  // Opened again it is the run's own: the close with delete deletes it.
  ASSERT_EQ(open(10, "mine.tmp", OpenOptions()), kOk);
  EXPECT_EQ(close(10, true), kOk);
  EXPECT_FALSE(test::file_exists("mine.tmp"));
  EXPECT_FALSE(noted_for_interrupt_removal(claimed.st_dev, claimed.st_ino));

  ASSERT_EQ(claim_new_file("taken.tmp"), kOk);
  const struct stat ours = claimed_identity("taken.tmp");
  taken_by_another("taken.tmp");
  ASSERT_EQ(open(10, "taken.tmp", fresh), kOk);
  EXPECT_EQ(write_line(10, "written"), kOk);
  EXPECT_EQ(close(10, true), kOk);
  EXPECT_EQ(test::read_file("taken.tmp"), "someone else's");
  EXPECT_FALSE(noted_for_interrupt_removal(ours.st_dev, ours.st_ino));
}

// Claims no open took are deleted when they are let go, each only while
// its name is still the file the claim made.
TEST_F(NewFileClaims, ClaimsLetGoAreDeletedWhileTheNameIsTheirs) {
  ASSERT_EQ(claim_new_file("unused.tmp"), kOk);
  ASSERT_EQ(claim_new_file("replaced.tmp"), kOk);
  const struct stat unused = claimed_identity("unused.tmp");
  const struct stat replaced = claimed_identity("replaced.tmp");
  taken_by_another("replaced.tmp");
  close_all();
  EXPECT_FALSE(test::file_exists("unused.tmp"));
  EXPECT_EQ(test::read_file("replaced.tmp"), "someone else's");
  EXPECT_FALSE(is_claimed("unused.tmp"));
  EXPECT_FALSE(is_claimed("replaced.tmp"));
  EXPECT_FALSE(noted_for_interrupt_removal(unused.st_dev, unused.st_ino));
  EXPECT_FALSE(noted_for_interrupt_removal(replaced.st_dev, replaced.st_ino));
}

}  // namespace
}  // namespace kel::rt
