// New files staged under a hidden name while the run's inputs are not known:
// the name keeps what it held, every name comparison takes the name as the
// staged file's, and the file takes its name when the staging is settled,
// or is dropped when its name proves to be an input's.
#include "platform/staged_files.h"

#include <limits.h>
#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/input_files.h"
#include "platform/interrupts.h"
#include "platform/records.h"
#include "platform/status.h"
#include "support/test_support.h"
#include "unit_fixture.h"

namespace kel::rt {
namespace {

constexpr i4 kStagedUnit = 30;

class StagedFiles : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    stage_new_files(true);
  }
  // Opens name as a new staged file on unit and writes line into it.
  void stage(i4 unit, const std::string& name, const std::string& line) {
    OpenOptions o;
    o.status = OpenStatus::New;
    o.staged = true;
    ASSERT_EQ(open(unit, name, o), kOk);
    ASSERT_EQ(write_line(unit, line), kOk);
    ASSERT_EQ(flush(unit), kOk);
  }
  // The hidden files in the folder.
  std::vector<std::string> hidden() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with(".kl-")) names.push_back(e.path().filename().string());
    return names;
  }
};

// The name holds what it held, a regular file, a link or nothing; the
// staged file answers to it under every spelling, and a signal would take
// it away.
TEST_F(StagedFiles, TheNameKeepsWhatItHeldAndNamesTheStagedFile) {
  test::write_file(dir.file("old.rpt"), "earlier report\n");
  test::write_file(dir.file("target.txt"), "target\n");
  ASSERT_EQ(::symlink("target.txt", dir.file("link.rpt").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
  const std::vector<std::string> names = {"old.rpt", "link.rpt", "none.rpt"};
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    SCOPED_TRACE(name);
    const i4 unit = kStagedUnit + static_cast<i4>(k);
    stage(unit, name, "new " + name);
    ASSERT_EQ(hidden().size(), k + 1);
    std::string given;
    ASSERT_TRUE(unit_name(unit, given));
    EXPECT_EQ(given, name);
    ASSERT_EQ(::symlink(name.c_str(), dir.file("alias-" + name).c_str()), 0);
    for (const std::string& spelling : {name, "./" + name, "sub/../" + name, dir.file(name), "alias-" + name}) {
      SCOPED_TRACE(spelling);
      EXPECT_EQ(staged_unit_named(spelling), unit);
      EXPECT_EQ(unit_of_file(spelling), unit);
      EXPECT_TRUE(file_exists(spelling));
      EXPECT_EQ(file_kind(spelling), FileKind::Regular);
      EXPECT_TRUE(same_file(spelling, name));
      EXPECT_EQ(replace_status(spelling), kAlreadyConnected);
      OpenOptions old;
      old.status = OpenStatus::Old;
      old.action = Action::Read;
      EXPECT_EQ(open(kStagedUnit + 10, spelling, old), kAlreadyConnected);
    }
    EXPECT_FALSE(same_file(name, "target.txt"));
  }
  EXPECT_EQ(unit_of_file("target.txt"), -1);
  EXPECT_EQ(test::read_file(dir.file("old.rpt")), "earlier report\n");
  EXPECT_EQ(test::read_file(dir.file("link.rpt")), "target\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.file("none.rpt"))));
  // What a signal does: the hidden files go, the names keep what they held.
  remove_noted_files();
  EXPECT_TRUE(hidden().empty());
  EXPECT_EQ(test::read_file(dir.file("old.rpt")), "earlier report\n");
  EXPECT_EQ(test::read_file(dir.file("link.rpt")), "target\n");
}

// At the settling each staged file takes its name (a link replaced itself,
// never what it names), unless an input named so far names it, by its own
// name or another spelling, or reads the file at its name: then it gives
// way and is dropped. The same at the end of the process (close_all).
TEST_F(StagedFiles, EachFileTakesItsNameUnlessTheNameIsAnInputs) {
  struct Case {
    std::string held;    // what the name holds: "file", "link" or "" (nothing)
    std::string input;   // a name noted as an input, "" for none
    bool possible;       // noted as a data file's
    bool read;           // the file at the name is read as an input instead
    bool at_exit;        // settled by close_all
    bool takes;          // the staged file takes its name
    std::string by;      // the name it gives way to
  };
  const std::vector<Case> cases = {
      {"file", "", false, false, false, true, ""},
      {"link", "", false, false, false, true, ""},
      {"", "", false, false, false, true, ""},
      {"", "", false, false, true, true, ""},
      {"file", "r.rpt", false, false, false, false, "r.rpt"},
      {"file", "R.RPT", true, false, false, false, "r.rpt"},
      {"link", "r.rpt", true, false, true, false, "r.rpt"},
      {"", "./r.rpt", true, false, false, false, "./r.rpt"},
      {"", "./r.rpt", false, false, true, false, "./r.rpt"},
      {"file", "", false, true, false, false, "r.rpt"},
      {"file", "other.har", true, false, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held + " " + c.input + (c.at_exit ? " at exit" : ""));
    test::reset_all();
    stage_new_files(true);
    std::filesystem::remove(dir.file("r.rpt"));
    test::write_file(dir.file("target.txt"), "target\n");
    if (c.held == "file") test::write_file(dir.file("r.rpt"), "held\n");
    if (c.held == "link") {
      ASSERT_EQ(::symlink("target.txt", dir.file("r.rpt").c_str()), 0);
    }
    stage(kStagedUnit, "r.rpt", "report");
    if (c.possible) note_possible_input(c.input, "DATA");
    else if (!c.input.empty()) note_input_file(c.input);
    if (c.read) {
      // Through another link to the file at the name: the name itself
      // names the staged file.
      std::filesystem::remove(dir.file("hard.rpt"));
      ASSERT_EQ(::link(dir.file("r.rpt").c_str(), dir.file("hard.rpt").c_str()), 0);
      OpenOptions old;
      old.status = OpenStatus::Old;
      old.action = Action::Read;
      ASSERT_EQ(open(kStagedUnit + 1, "hard.rpt", old), kOk);
    }
    std::vector<std::string> gave_way;
    if (c.at_exit) {
      close_all();
    } else {
      settle_staged_files([&](i4 unit, std::string_view by) {
        EXPECT_EQ(unit, kStagedUnit);
        gave_way.emplace_back(by);
      });
      EXPECT_EQ(is_connected(kStagedUnit), c.takes);
      close(kStagedUnit);
      EXPECT_EQ(gave_way, c.takes ? std::vector<std::string>{} : std::vector<std::string>{c.by});
    }
    EXPECT_TRUE(hidden().empty());
    const std::string before = c.held == "file" ? "held\n" : c.held == "link" ? "target\n" : "";
    EXPECT_EQ(test::read_file(dir.file("r.rpt")), c.takes ? "report\n" : before);
    EXPECT_EQ(test::read_file(dir.file("target.txt")), "target\n");
    if (c.takes) {
      EXPECT_FALSE(std::filesystem::is_symlink(dir.file("r.rpt")));
    } else if (c.held.empty()) {
      EXPECT_FALSE(test::file_exists(dir.file("r.rpt")));
    }
    // Settled, nothing is staged any more.
    EXPECT_EQ(staged_unit_named("r.rpt"), -1);
    EXPECT_FALSE(stages("later.rpt"));
  }
}

// A staged file closed with delete, or removed by its name, is dropped:
// the name keeps what it held. A failed close drops it too. A new file
// that is not staged, and a staged open of a name that holds a folder,
// are made as ever.
TEST_F(StagedFiles, ADroppedFileLeavesTheNameAsItWas) {
  test::write_file(dir.file("r.rpt"), "held\n");
  stage(kStagedUnit, "r.rpt", "first");
  EXPECT_EQ(close(kStagedUnit, true), kOk);
  stage(kStagedUnit, "./r.rpt", "second");
  EXPECT_EQ(remove_file("r.rpt"), kOk);
  EXPECT_EQ(staged_unit_named("r.rpt"), -1);
  close(kStagedUnit);
  stage(kStagedUnit, "r.rpt", "third");
  arm_fault(FaultOp::Close, kStagedUnit, 1, 5);
  EXPECT_EQ(close(kStagedUnit, true), 5);
  EXPECT_TRUE(hidden().empty());
  EXPECT_EQ(test::read_file(dir.file("r.rpt")), "held\n");
  EXPECT_EQ(remove_file("r.rpt"), kNotMade);

  OpenOptions plain;
  plain.status = OpenStatus::New;
  ASSERT_EQ(open(kStagedUnit, "plain.txt", plain), kOk);
  EXPECT_EQ(staged_unit_named("plain.txt"), -1);
  EXPECT_TRUE(test::file_exists(dir.file("plain.txt")));
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
  EXPECT_FALSE(stages("folder"));
  plain.staged = true;
  EXPECT_NE(open(kStagedUnit + 1, "folder", plain), kOk);
  EXPECT_TRUE(hidden().empty());
}

// A name that no file can have is refused as an open of it is, with nothing
// made; one whose hidden name would not fit where it does (its last part, or
// the whole path) is written under its own name. A link that leads to a
// folder or a FIFO is not staged: the open refuses it as it refuses that
// folder or FIFO named itself. A link to a file or to nothing is staged.
TEST_F(StagedFiles, ANameIsStagedOnlyWhereItsHiddenNameFitsAndALinkLeadsToAFile) {
  // A path of exactly bytes bytes through folders of the test's own.
  const auto deep_path = [&](std::size_t bytes, std::size_t last) {
    std::string path;
    while (bytes - path.size() > last + 1) {
      const std::size_t part = std::min<std::size_t>(200, bytes - path.size() - last - 2);
      path += std::string(part, 'd');
      ::mkdir(path.c_str(), 0755);
      path += "/";
    }
    return path + std::string(bytes - path.size(), 'p');
  };
  test::write_file(dir.file("target.txt"), "target\n");
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  for (const auto& [link, target] : {std::pair{"to-file", "target.txt"}, std::pair{"to-nothing", "nowhere"},
                                     std::pair{"to-folder", "folder"}, std::pair{"to-fifo", "fifo"}})
    ASSERT_EQ(::symlink(target, dir.file(link).c_str()), 0);
  struct Case {
    std::string name;
    bool staged;
    i4 status;  // of the staged open
  };
  const std::vector<Case> cases = {
      {"r.rpt", true, kOk},
      {std::string(NAME_MAX + 1, 'R'), false, ENAMETOOLONG},
      {std::string(NAME_MAX - 5, 'R'), false, kOk},
      {deep_path(PATH_MAX, 10), false, ENAMETOOLONG},
      {deep_path(PATH_MAX - 1, 10), false, kOk},
      {"to-file", true, kOk},
      {"to-nothing", true, kOk},
      {"to-folder", false, kNotRegular},
      {"to-fifo", false, kNotRegular},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name.substr(0, 40) + " of " + std::to_string(c.name.size()) + " bytes");
    EXPECT_EQ(stages(c.name), c.staged);
    OpenOptions o;
    o.status = OpenStatus::New;
    o.staged = true;
    const i4 unit = kStagedUnit + static_cast<i4>(k);
    ASSERT_EQ(open(unit, c.name, o), c.status);
    EXPECT_EQ(hidden().size(), c.staged ? 1u : 0u);
    if (c.status == kOk) {
      EXPECT_EQ(staged_unit_named(c.name), c.staged ? unit : -1);
      // Made at its own name when not staged.
      EXPECT_EQ(file_kind(c.name), FileKind::Regular);
    }
    close(unit, true);
  }
  EXPECT_EQ(test::read_file(dir.file("target.txt")), "target\n");
  EXPECT_EQ(file_kind("to-folder"), FileKind::Link);
  EXPECT_EQ(file_kind("to-fifo"), FileKind::Link);
}

// A staged file whose name came to hold what a new file does not replace (a
// folder, a FIFO, a socket, a link to a folder) stays under its hidden name,
// whole, which its unit bears from then on; a signal no longer takes it
// away, and the name keeps what it holds.
TEST_F(StagedFiles, AFileThatCannotTakeItsNameKeepsItsHiddenName) {
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> changes = {
      {"a folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); }},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"a socket",
       [](const std::string& path) {
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         ASSERT_LT(path.size(), sizeof addr.sun_path);
         std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
         ::close(fd);
       }},
      {"a link to a folder",
       [&](const std::string& path) {
         std::filesystem::create_directory(dir.file("folder"));
         ASSERT_EQ(::symlink("folder", path.c_str()), 0);
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    test::reset_all();
    stage_new_files(true);
    std::filesystem::remove_all(dir.file("r.rpt"));
    for (const std::string& h : hidden()) std::filesystem::remove(dir.file(h));
    stage(kStagedUnit, "r.rpt", "report");
    ASSERT_EQ(hidden().size(), 1u);
    const std::string kept = hidden().front();
    change("r.rpt");
    const auto made = std::filesystem::symlink_status(dir.file("r.rpt")).type();
    std::vector<std::string> not_named;
    settle_staged_files({}, [&](i4 unit, std::string_view name) {
      EXPECT_EQ(unit, kStagedUnit);
      not_named.emplace_back(name);
    });
    EXPECT_EQ(not_named, std::vector<std::string>{"r.rpt"});
    std::string name;
    ASSERT_TRUE(unit_name(kStagedUnit, name));
    EXPECT_EQ(name, kept);
    ASSERT_EQ(write_line(kStagedUnit, "status"), kOk);
    ASSERT_EQ(close(kStagedUnit), kOk);
    remove_noted_files();
    EXPECT_EQ(test::read_file(dir.file(kept)), "report\nstatus\n");
    EXPECT_EQ(std::filesystem::symlink_status(dir.file("r.rpt")).type(), made);
  }
}

// A rename that fails (a folder that takes no new name) leaves the file
// under its hidden name. Root renames in such a folder: the child gives up
// the powers that let it, so that the test runs as root too.
TEST_F(StagedFiles, ARenameThatFailsKeepsTheHiddenName) {
  constexpr int kCannotDropPowers = 77;
  const int status = test::run_in_child([&] {
    if (::geteuid() == 0) {
      __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
      __user_cap_data_struct none[2] = {};
      if (::syscall(SYS_capset, &head, none) != 0) ::_exit(kCannotDropPowers);
    }
    stage_new_files(true);
    if (::mkdir("sub", 0755) != 0) ::_exit(2);
    OpenOptions o;
    o.status = OpenStatus::New;
    o.staged = true;
    if (open(kStagedUnit, "sub/r.rpt", o) != kOk || write_line(kStagedUnit, "report") != kOk) ::_exit(3);
    if (::chmod("sub", 0555) != 0) ::_exit(4);
    std::string told;
    settle_staged_files({}, [&](i4, std::string_view name) { told = name; });
    std::string name;
    if (told != "sub/r.rpt" || !unit_name(kStagedUnit, name) || !name.starts_with("sub/.kl-")) ::_exit(5);
    if (close(kStagedUnit) != kOk || test::read_file(name) != "report\n" || test::file_exists("sub/r.rpt")) ::_exit(6);
    ::_exit(0);
  });
  ::chmod(dir.file("sub").c_str(), 0755);
  if (status == kCannotDropPowers) GTEST_SKIP() << "root's powers cannot be given up here";
  EXPECT_EQ(status, 0);
}

// What the name holds may be replaced only where the opener could have
// taken it away: not an input, a file connected to a unit, or a name that
// is not a regular file or a link.
TEST_F(StagedFiles, ReplaceStatusRefusesWhatCannotBeTakenAway) {
  test::write_file(dir.file("in.cmf"), "x\n");
  test::write_file(dir.file("open.txt"), "y\n");
  test::write_file(dir.file("free.txt"), "z\n");
  ASSERT_EQ(::symlink("in.cmf", dir.file("to-input").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
  note_input_file("in.cmf");
  OpenOptions old;
  old.status = OpenStatus::Old;
  ASSERT_EQ(open(kStagedUnit, "open.txt", old), kOk);
  EXPECT_EQ(replace_status("nothing.txt"), kOk);
  EXPECT_EQ(replace_status("free.txt"), kOk);
  EXPECT_EQ(replace_status("in.cmf"), kInputFile);
  EXPECT_EQ(replace_status("to-input"), kInputFile);
  EXPECT_EQ(replace_status("open.txt"), kAlreadyConnected);
  EXPECT_EQ(replace_status("folder"), kNotRegular);
}

}  // namespace
}  // namespace kel::rt
