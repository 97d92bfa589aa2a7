// The run's input files: a file read as an input is never written, cut or
// deleted, under any spelling of its name or through a link; a file the run
// made or wrote itself stays its own.
#include "platform/input_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "support/test_support.h"
#include "unit_fixture.h"

namespace kel::rt {
namespace {

using InputFiles = UnitTest;

constexpr i4 kInputUnit = 20;

OpenOptions options(OpenStatus status, Action action = Action::ReadWrite) {
  OpenOptions o;
  o.status = status;
  o.action = action;
  return o;
}

// Opens and closes the file read-only, as the run reads an input.
void read_once(const std::string& name) {
  ASSERT_EQ(open(kInputUnit, name, options(OpenStatus::Old, Action::Read)), kOk);
  ASSERT_EQ(close(kInputUnit), kOk);
}

TEST_F(InputFiles, AnInputIsNeverWrittenCutOrDeletedWhateverNameReachesIt) {
  const std::string content = "the input\nas it was\n";
  test::write_file(dir.file("in.txt"), content);
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("in.txt", dir.file("soft.txt").c_str()), 0);
  ASSERT_EQ(::link(dir.file("in.txt").c_str(), dir.file("hard.txt").c_str()), 0);
  read_once("in.txt");
  EXPECT_TRUE(is_input_file("in.txt"));

  const std::string names[] = {"in.txt", "./in.txt", "sub/../in.txt", "soft.txt", "hard.txt", dir.file("in.txt")};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(is_input_file(name));
    EXPECT_EQ(open(kInputUnit, name, options(OpenStatus::Old)), kInputFile);
    EXPECT_EQ(open(kInputUnit, name, options(OpenStatus::Replace)), kInputFile);
    EXPECT_EQ(open(kInputUnit, name, options(OpenStatus::Unknown)), kInputFile);
    EXPECT_EQ(remove_file(name), kInputFile);
    // Read-only opens stay allowed; a close that would delete keeps the file.
    ASSERT_EQ(open(kInputUnit, name, options(OpenStatus::Old, Action::Read)), kOk);
    EXPECT_EQ(close(kInputUnit, true), kInputFile);
    EXPECT_FALSE(is_connected(kInputUnit));
    EXPECT_EQ(test::read_file(dir.file("in.txt")), content);
  }
}

TEST_F(InputFiles, FilesTheRunMadeOrWroteAreItsOwn) {
  // Made by the run, written, read back, then deleted and made again.
  ASSERT_EQ(open(kInputUnit, "work.txt", options(OpenStatus::New)), kOk);
  ASSERT_EQ(write_line(kInputUnit, "work"), kOk);
  ASSERT_EQ(close(kInputUnit), kOk);
  read_once("work.txt");
  EXPECT_FALSE(is_input_file("work.txt"));
  ASSERT_EQ(open(kInputUnit, "work.txt", options(OpenStatus::Old, Action::Read)), kOk);
  EXPECT_EQ(close(kInputUnit, true), kOk);
  EXPECT_FALSE(test::file_exists(dir.file("work.txt")));
  ASSERT_EQ(open(kInputUnit, "work.txt", options(OpenStatus::Replace)), kOk);
  EXPECT_EQ(close(kInputUnit), kOk);

  // An existing file opened for writing before it is read.
  test::write_file(dir.file("kept.txt"), "x\n");
  ASSERT_EQ(open(kInputUnit, "kept.txt", options(OpenStatus::Old)), kOk);
  ASSERT_EQ(close(kInputUnit), kOk);
  read_once("kept.txt");
  EXPECT_FALSE(is_input_file("kept.txt"));
  EXPECT_EQ(remove_file("kept.txt"), kOk);
}

TEST_F(InputFiles, NamedInputsAndForgetting) {
  // A named input that does not exist yet is kept by its name.
  note_input_file("missing.txt");
  EXPECT_TRUE(is_input_file("missing.txt"));
  EXPECT_EQ(open(kInputUnit, "missing.txt", options(OpenStatus::New)), kInputFile);
  EXPECT_FALSE(test::file_exists(dir.file("missing.txt")));

  // Named before it is opened, even after the run has written it.
  test::write_file(dir.file("run.cmf"), "statement ;\n");
  ASSERT_EQ(open(kInputUnit, "run.cmf", options(OpenStatus::Old)), kOk);
  ASSERT_EQ(close(kInputUnit), kOk);
  note_input_file("run.cmf   ");  // a fixed-length text: trailing blanks do not count
  EXPECT_TRUE(is_input_file("run.cmf"));
  EXPECT_EQ(remove_file("run.cmf"), kInputFile);
  EXPECT_FALSE(status_text(kInputFile).empty());

  forget_input_files();
  EXPECT_FALSE(is_input_file("run.cmf"));
  ASSERT_EQ(open(kInputUnit, "run.cmf", options(OpenStatus::Old)), kOk);
  EXPECT_EQ(close(kInputUnit, true), kOk);
  EXPECT_FALSE(test::file_exists(dir.file("run.cmf")));
}

// Names are compared by the installation's rule: case ignored unless the
// installation says file names are case-sensitive.
TEST_F(InputFiles, NamesFollowTheInstallationsCaseRule) {
  note_input_file("Data.HAR");
  for (const char* name : {"data.har", "DATA.HAR", "Data.HAR"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(is_input_file(name));
    EXPECT_EQ(open(kInputUnit, name, options(OpenStatus::Unknown)), kInputFile);
  }
  EXPECT_FALSE(is_input_file("data.har2"));
  set_file_name_case(true);
  EXPECT_FALSE(is_input_file("data.har"));
  EXPECT_TRUE(is_input_file("Data.HAR"));
  ASSERT_EQ(open(kInputUnit, "data.har", options(OpenStatus::New)), kOk);
  EXPECT_EQ(close(kInputUnit, true), kOk);
}

// Files that may be inputs are kept from the start; once settled, only
// those whose tag is kept stay inputs. Refused, such a name is a data
// file's, named by its tag, unless it is an input proper too.
TEST_F(InputFiles, PossibleInputsAreKeptUntilSettled) {
  test::write_file(dir.file("in.har"), "in");
  test::write_file(dir.file("out.har"), "old results");
  test::write_file(dir.file("run.cmf"), "file X = run.cmf ;\n");
  ASSERT_EQ(::symlink("in.har", dir.file("link.har").c_str()), 0);
  note_input_file("run.cmf");
  note_possible_input("in.har", "INDATA");
  note_possible_input("out.har", "OUTDATA");
  note_possible_input("gone.har", "OTHER");
  note_possible_input("OUT.har", "SECOND");
  note_possible_input("./run.cmf", "X");
  struct Case {
    const char* name;
    i4 status;
    const char* logical;
  };
  const Case cases[] = {{"in.har", kDataFileName, "INDATA"}, {"link.har", kDataFileName, "INDATA"},
                        {"out.har", kDataFileName, "OUTDATA"}, {"gone.har", kDataFileName, "OTHER"},
                        {"run.cmf", kInputFile, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(is_input_file(c.name));
    std::string logical = "?";
    EXPECT_EQ(input_file_status(c.name, logical), c.status);
    EXPECT_EQ(logical, c.logical);
    const i4 refused = open(kInputUnit, c.name, options(OpenStatus::Replace));
    EXPECT_EQ(refused, c.status);
    // Looked up again, whatever was looked up since the open.
    for (const char* other : {"gone.har", "out.har", "in.har"}) EXPECT_TRUE(is_input_file(other));
    EXPECT_EQ(open_status_text(refused, c.name),
              c.status == kDataFileName ? "File has the name of data file '" + std::string(c.logical) + "' of this run"
                                        : "File is an input of this run");
  }
  EXPECT_EQ(status_text(kDataFileName), "File has the name of a data file of this run");
  EXPECT_EQ(open_status_text(kDataFileName, "elsewhere.har"), status_text(kDataFileName));
  EXPECT_EQ(open_status_text(kNoFile, "in.har"), status_text(kNoFile));
  settle_possible_inputs([](std::string_view tag) { return tag == "INDATA"; });
  EXPECT_TRUE(is_input_file("in.har"));
  EXPECT_TRUE(is_input_file("link.har"));
  // Settled as read, the data file is an input like any other.
  EXPECT_EQ(remove_file("link.har"), kInputFile);
  EXPECT_FALSE(is_input_file("out.har"));
  EXPECT_FALSE(is_input_file("gone.har"));
  ASSERT_EQ(open(kInputUnit, "out.har", options(OpenStatus::Replace)), kOk);
  EXPECT_EQ(close(kInputUnit), kOk);
  EXPECT_EQ(test::read_file(dir.file("in.har")), "in");
}

}  // namespace
}  // namespace kel::rt
