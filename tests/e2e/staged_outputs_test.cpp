// Whole runs whose log, Report or SIF file is named before the inputs are
// known and cannot be made at its name or cannot take it. A name that no
// file can have is refused when it is given, as the open of a new file
// refuses it; one whose hidden name would not fit is written under its own
// name. A file whose name came to hold what a new file does not replace, or
// whose folder took no new name, stops the run with its error exit and a
// line that says where its content is kept; nothing ends in silence.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

class StagedOutputsRun : public MainJob {
 protected:
  void SetUp() override {
    MainJob::SetUp();
    test::write_file(file("run.cmf"), "file INDATA = indata.har ;\nfile OUTDATA = out.har ;\n");
  }
  // The hidden files left in the folder (path from the run's directory).
  std::vector<std::string> hidden_in(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(file(folder)))
      if (e.path().filename().string().starts_with(".kl-"))
        names.push_back((folder == "." ? "" : folder + "/") + e.path().filename().string());
    return names;
  }
};

TEST_F(StagedOutputsRun, ANameNoFileCanHaveIsRefusedWhenGiven) {
  const std::string too_long(256, 'R');
  const std::string no_room_for_hidden(250, 'S');
  const std::vector<std::string> refused = {"(IOSTAT value is 36.)", "File name too long",
                                            " **UNABLE TO OPEN NEW FILE", "(E-Unexpected input in non-recovery mode)",
                                            "(The program terminated with an error.)"};
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::string answers;  // of the Stored-input file r.sti, when given
    int status;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"Report", {"-sti", "r.sti"}, "rpt\n" + too_long + "\ncmf\nrun.cmf\n", 1, refused},
      {"SIF", {"-sti", "r.sti"}, "sif\n" + too_long + "\ncmf\nrun.cmf\n", 1, refused},
      {"log", {"-lon", too_long, "-cmf", "run.cmf"}, "", 1, refused},
      {"Report written at its own name",
       {"-sti", "r.sti"},
       "rpt\n" + no_room_for_hidden + "\ncmf\nrun.cmf\n",
       0,
       {"(Existing file", "has been deleted.)", "(The program has completed without error.)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::write_file(file(no_room_for_hidden), "earlier\n");
    test::write_file(file("r.sti"), c.answers);
    const int status = test::run_program(dir_.path(), file("keldrovan"), c.args, "", file("terminal.txt"));
    terminal = test::read_file(file("terminal.txt"));
    EXPECT_EQ(status, c.status) << terminal;
    const std::vector<std::string_view> lines(c.lines.begin(), c.lines.end());
    EXPECT_TRUE(in_order(terminal, lines)) << terminal;
    EXPECT_TRUE(hidden_in(".").empty());
    if (c.status == 0) {
      EXPECT_TRUE(in_order(test::read_file(file(no_room_for_hidden)), {"[Result]", "Status = ok"}));
    }
  }
}

// What the name of the file comes to hold while the run waits at the menu.
struct NameChange {
  std::string what;
  std::function<void(const std::string& path)> make;
};

// A typed run names a file in the menu; while it waits for the next choice
// the name changes; then the Command file is named (the files settle once
// it is read) or the answers end (the stop settles them).
struct TypedCase {
  std::string code;
  std::string name;
  std::string opened;  // what the menu says once the file is open
  std::string kind;    // as the line names it
  NameChange change;
  bool at_stop;
  std::vector<std::string> held;  // lines the hidden file holds, in order
};

class NameNotTakenRun : public StagedOutputsRun {
 protected:
  // Runs the case: the run ends with status 1, the line names the hidden
  // file, which holds what the file was given, and the name holds what it
  // came to hold.
  void run_case(const TypedCase& c) {
    SCOPED_TRACE(c.code + " " + c.name + ", then " + c.change.what + (c.at_stop ? ", at the stop" : ""));
    for (const char* made : {"r.rpt", "s.sif", "r.log", "sub", "elsewhere", "out.har"})
      std::filesystem::remove_all(file(made));
    for (const std::string& h : hidden_in(".")) std::filesystem::remove(file(h));
    std::filesystem::create_directory(file("sub"));
    {
      test::TypedRun run(dir_.path(), file("keldrovan"), {}, file("terminal.txt"), {}, 120);
      ASSERT_TRUE(run.wait_for("Your selection >"));
      run.type(c.code);
      run.type(c.name);
      ASSERT_TRUE(run.wait_for(c.opened));
      ASSERT_TRUE(run.wait_for("Your selection >"));
      c.change.make(file(c.name));
      if (c.at_stop) {
        run.end_answers();
      } else {
        run.type("cmf");
        // With a log file, the Command file's choice asks where output goes.
        if (c.code == "log") run.type("b");
        run.type("run.cmf");
      }
      const int status = run.wait();
      terminal = test::read_file(file("terminal.txt"));
      ASSERT_TRUE(WIFEXITED(status)) << terminal;
      EXPECT_EQ(WEXITSTATUS(status), 1) << terminal;
    }
    ::chmod(file("sub").c_str(), 0755);
    const std::vector<std::string> kept = hidden_in(c.name.starts_with("sub/") ? "sub" : ".");
    ASSERT_EQ(kept.size(), 1u) << terminal;
    EXPECT_TRUE(in_order(terminal, {" %% The " + c.kind + " could not take its name '" + c.name + "';",
                                    "its content is kept in '" + kept.front() + "'.",
                                    "(The program terminated with an error.)"}))
        << terminal;
    const std::vector<std::string_view> held(c.held.begin(), c.held.end());
    const std::string content = test::read_file(file(kept.front()));
    EXPECT_TRUE(in_order(content, held)) << content;
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file(c.name))));
  }
  const std::string report = "Writing a report file";
};

TEST_F(NameNotTakenRun, ANameThatCameToHoldWhatAFileDoesNotReplace) {
  const NameChange folder{"a folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); }};
  const NameChange fifo{"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }};
  const NameChange link{"a link to a folder", [this](const std::string& p) {
                          std::filesystem::create_directory(file("elsewhere"));
                          ASSERT_EQ(::symlink("elsewhere", p.c_str()), 0);
                        }};
  const std::string sif = "Storing inputs on a file", log = "Sending output to a log file";
  const std::vector<TypedCase> cases = {
      {"rpt", "r.rpt", report, "Report file", folder, false, {"[Result]", "Status = error", "Error = E-File not opened"}},
      {"rpt", "r.rpt", report, "Report file", fifo, true,
       {"[Result]", "Status = error", "Error = E--END OF FILE DURING READ"}},
      {"sif", "s.sif", sif, "SIF file", link, false, {"bat  !  This runs the program in \"batch\" mode", "run.cmf"}},
      {"log", "r.log", log, "log file", fifo, false, {"This KALIDOR log file was created", "(E-File not opened)",
                                                       "(The program terminated with an error.)", "This run ended"}},
      {"log", "r.log", log, "log file", folder, true, {"This KALIDOR log file was created", "This run ended"}},
  };
  for (const TypedCase& c : cases) run_case(c);
}

// Root renames in a folder it may not write: the run is then a user's.
TEST_F(NameNotTakenRun, AFolderThatTakesNoNewName) {
  if (::geteuid() == 0) GTEST_SKIP() << "root renames in a read-only folder";
  const NameChange read_only{"its folder read-only", [](const std::string& p) {
                               const std::string folder = std::filesystem::path(p).parent_path();
                               ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
                             }};
  run_case({"rpt", "sub/r.rpt", report, "Report file", read_only, false, {"[Result]", "Status = error"}});
}

}  // namespace
}  // namespace kel
