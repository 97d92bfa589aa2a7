// Temporary files (klxxN): runs at once in one folder never take each
// other's. A name is the run's only once the run has made the file of that
// name itself; the opener then uses that file as it is.
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "file_services_fixture.h"
#include "platform/fault.h"
#include "platform/interrupts.h"
#include "platform/status.h"
#include "services/direct_access.h"
#include "services/file_closing.h"
#include "services/file_name_dialogue.h"
#include "services/startup_block.h"
#include "services/temporary_names.h"

namespace kel {
namespace {

using test::FileServicesTest;
using ::testing::HasSubstr;
using ::testing::Not;

// A temporary file's opener, as the run opens each kind.
struct TemporaryOpener {
  std::string suffix;
  std::function<void(i4 unit, std::string_view name, bool& opened, Chars err)> open;
};

std::vector<TemporaryOpener> temporary_openers() {
  return {
      {".rdt", [](i4 u, std::string_view n, bool& o, Chars e) { OPFLPN(u, n, "new", "header", o, e); }},
      {".inx", [](i4 u, std::string_view n, bool& o, Chars e) { OPFLPN(u, n, "new", "formatted", o, e); }},
      {".el2", [](i4 u, std::string_view n, bool& o, Chars e) { OPDPFN(u, n, "new", "unformatted", 12, 0, 0, o, e); }},
  };
}

// Another run makes the name after it was chosen and before the file is
// made: this run goes on to the next number and leaves the other's file be.
TEST_F(FileServicesTest, ATemporaryNameTakenMeanwhileGoesToTheNextNumber) {
  for (const TemporaryOpener& t : temporary_openers()) {
    SCOPED_TRACE(t.suffix);
    const std::string first = "klxx1" + t.suffix;
    const std::string second = "klxx2" + t.suffix;
    rt::arm_name_taken(first, "another run's\n");
    Text<512> name;
    KLTMPN(t.suffix, name, err);
    // A second name of the file made for the run: the opener uses that file.
    ASSERT_EQ(::link(second.c_str(), "made"), 0);
    const i4 unit = new_unit();
    bool opened = false;
    t.open(unit, trimmed(name.view()), opened, err);
    ASSERT_TRUE(opened) << out();
    EXPECT_TRUE(err.blank()) << err.view();
    EXPECT_EQ(trimmed(name.view()), second);
    EXPECT_EQ(test::read_file(dir.file(first)), "another run's\n");
    const std::string said = out();
    EXPECT_THAT(said, Not(HasSubstr("Existing file")));
    EXPECT_THAT(said, Not(HasSubstr("UNABLE")));
    EXPECT_EQ(test::read_file(dir.file(second)), "");
    EXPECT_TRUE(rt::same_file(second, "made"));
    rt::close(unit, true);
    EXPECT_FALSE(test::file_exists(dir.file(second)));
    std::remove("made");
    rt::disarm_faults();
  }
}

// A claimed file that fails the trial record is deleted, as the run made it.
TEST_F(FileServicesTest, AClaimedFileThatFailsItsTrialIsDeleted) {
  Text<512> name;
  KLTMPN(".log", name, err);
  const i4 unit = new_unit();
  rt::arm_fault(rt::FaultOp::Rewind, unit, 1, EIO);
  i4 acrec = 0;
  bool opened = true;
  OPSEQ2(unit, name.view(), "nwk", "formatted", 0, acrec, opened, true, err);
  EXPECT_FALSE(opened);
  EXPECT_EQ(OSEQ.reason, 3);
  EXPECT_FALSE(rt::is_connected(unit));
  EXPECT_FALSE(test::file_exists(std::string(trimmed(name.view()))));
  EXPECT_TRUE(err.blank()) << err.view();
}

// A claimed temporary file is noted for the signal handler from its making
// until the run deletes it, whichever way it does.
TEST_F(FileServicesTest, AClaimedTemporaryFileIsNotedUntilItIsDeleted) {
  struct Deletion {
    const char* how;
    std::function<void(i4 unit, const std::string& name)> remove;  // the file opened on unit
  };
  const Deletion deletions[] = {
      {"closed with delete", [](i4 unit, const std::string&) { Text<70> e; CLSEQ(unit, "delete", e); }},
      {"closed, then removed by name",
       [](i4 unit, const std::string& name) {
         rt::close(unit);
         EXPECT_EQ(rt::remove_file(name), rt::kOk);
       }},
      {"never opened, at the end of the process", nullptr},
  };
  for (const Deletion& d : deletions) {
    SCOPED_TRACE(d.how);
    Text<512> text;
    KLTMPN(".rdt", text, err);
    const std::string name(trimmed(text.view()));
    struct stat made {};
    ASSERT_EQ(::lstat(name.c_str(), &made), 0);
    EXPECT_TRUE(rt::noted_for_interrupt_removal(made.st_dev, made.st_ino));
    if (d.remove) {
      const i4 unit = new_unit();
      bool opened = false;
      OPFLPN(unit, name, "new", "header", opened, err);
      ASSERT_TRUE(opened);
      EXPECT_TRUE(rt::noted_for_interrupt_removal(made.st_dev, made.st_ino));
      d.remove(unit, name);
    } else {
      rt::close_all();
    }
    EXPECT_FALSE(test::file_exists(name));
    EXPECT_FALSE(rt::noted_for_interrupt_removal(made.st_dev, made.st_ino));
  }
  EXPECT_TRUE(err.blank()) << err.view();
}

// A scratch file named after the Command file is the run's own work file
// too: noted for the signal handler as it is made (its old version deleted
// first, as for any new file).
TEST_F(FileServicesTest, AScratchFileNamedAfterTheCommandFileIsNoted) {
  KLBAS1.cmf_name = "run.cmf";
  for (const TemporaryOpener& t : temporary_openers()) {
    SCOPED_TRACE(t.suffix);
    const std::string name = "run" + t.suffix;
    test::write_file(dir.file(name), "an old version\n");
    const i4 unit = new_unit();
    bool opened = false;
    open_scratch_file(
        t.suffix, [&](std::string_view n, bool& o, Chars e) { t.open(unit, n, o, e); }, opened, err);
    ASSERT_TRUE(opened) << out();
    EXPECT_THAT(out(), HasSubstr("(Existing file 'run" + t.suffix + "' has been deleted.)"));
    EXPECT_TRUE(test::noted_for_interrupt(name));
    rt::close(unit);
  }
  EXPECT_TRUE(err.blank()) << err.view();
}

}  // namespace
}  // namespace kel
