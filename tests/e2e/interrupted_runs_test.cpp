// Whole runs at the terminal that a signal ends while the program waits for
// the next answer, after a Report, SIF or log file was named: whatever the
// name held, it holds still, no input is touched, the run's hidden and
// temporary files are gone (a SIGKILL may leave its hidden file), and the
// run ends by that signal. A run that stops itself before its inputs are
// known leaves each such file at its name. No work file of a run is left by
// a signal, a temporary log the user keeps is, and a signal ignored when
// the program starts stays ignored.
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

class InterruptedRun : public MainJob {
 protected:
  // The run's inputs, by name, and their bytes; the program, too large to
  // read for every run, by its identity, size and time of change.
  std::map<std::string, std::string> inputs() const {
    std::map<std::string, std::string> bytes;
    for (const char* name : {"keldrovan.ziz", "keldrovan.vuv", "indata.har"})
      bytes[name] = test::read_file(file(name));
    struct stat st {};
    ::stat(file("keldrovan").c_str(), &st);
    bytes["keldrovan"] = std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
                         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    return bytes;
  }
  // Files of the run's own kinds left in the folder: hidden or temporary.
  std::vector<std::string> own_files_left() const {
    std::vector<std::string> left;
    for (const std::string& name : files())
      if (name.starts_with(".kl-") || name.starts_with("klxx")) left.push_back(name);
    return left;
  }
  void remove_own_files() {
    for (const std::string& name : own_files_left()) std::filesystem::remove(file(name));
  }
};

constexpr std::string_view kPreviousReport = "[Result]\nStatus = ok\n";

// The menu choice of each kind of file, and what the menu says once the file is open.
struct NamedOutput {
  std::string code;
  std::string opened;
};

TEST_F(InterruptedRun, ASignalAtThePromptLeavesEveryNameAsItWas) {
  const std::vector<NamedOutput> kinds = {
      {"rpt", "Writing a report file"}, {"sif", "Storing inputs on a file"}, {"log", "Sending output to a log file"}};
  const std::vector<std::string> names = {"indata.har", "old.rpt", "new.txt"};
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL};
  const std::map<std::string, std::string> before = inputs();
  for (const int sig : signals) {
    for (const NamedOutput& kind : kinds) {
      for (const std::string& name : names) {
        SCOPED_TRACE(std::string(strsignal(sig)) + " " + kind.code + " " + name);
        test::write_file(file("old.rpt"), kPreviousReport);
        std::filesystem::remove(file("new.txt"));
        remove_own_files();
        test::TypedRun run(dir_.path(), file("keldrovan"), {}, file("terminal.txt"));
        ASSERT_TRUE(run.wait_for("Your selection >"));
        run.type(kind.code);
        run.type(name);
        ASSERT_TRUE(run.wait_for(kind.opened));
        ASSERT_TRUE(run.wait_for("Your selection >"));
        run.send(sig);
        const int status = run.wait();
        terminal = test::read_file(file("terminal.txt"));
        ASSERT_TRUE(WIFSIGNALED(status)) << terminal;
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(inputs(), before);
        EXPECT_EQ(test::read_file(file("old.rpt")), kPreviousReport);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file("new.txt"))));
        const std::vector<std::string> left = own_files_left();
        if (sig == SIGKILL) {
          for (const std::string& f : left) EXPECT_TRUE(f.starts_with(".kl-") || f == "klxx1.log") << f;
        } else {
          EXPECT_TRUE(left.empty()) << left.front();
        }
      }
    }
  }
}

// A run that stops itself before its inputs are known (the answers end
// after the file is named): the file takes its name as the replacement the
// user asked for, a Report with its status; turned off first, the file is
// dropped and the name keeps what it held. Nothing hidden is left.
TEST_F(InterruptedRun, AnEarlyStopLeavesEachFileAtItsName) {
  struct Case {
    std::string answers;
    std::string name;
    std::vector<std::string> holds;  // lines the name holds then, in order; none: as it was
  };
  const std::vector<Case> cases = {
      {"rpt\nold.rpt\n", "old.rpt", {"[Result]", "Status = error", "Error = E--END OF FILE DURING READ"}},
      {"rpt\nnew.txt\n", "new.txt", {"[Result]", "Status = error"}},
      {"log\nold.rpt\n", "old.rpt",
       {"This KALIDOR log file was created", "(E--END OF FILE DURING READ)", "This run ended"}},
      {"sif\nold.rpt\n", "old.rpt", {"bat  !  This runs the program in \"batch\" mode"}},
      {"rpt\nold.rpt\n-rpt\n", "old.rpt", {}},
      {"sif\nindata.har\n-sif\n", "indata.har", {}},
  };
  const std::map<std::string, std::string> before = inputs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    test::write_file(file("old.rpt"), kPreviousReport);
    std::filesystem::remove(file("new.txt"));
    remove_own_files();
    test::write_file(file("answers.txt"), c.answers);
    EXPECT_EQ(test::run_program(dir_.path(), file("keldrovan"), {}, file("answers.txt"), file("terminal.txt")), 1);
    terminal = test::read_file(file("terminal.txt"));
    EXPECT_TRUE(in_order(terminal, {"(E--END OF FILE DURING READ)", "(The program terminated with an error.)"}));
    const std::string held = test::read_file(file(c.name));
    if (c.holds.empty()) {
      EXPECT_EQ(held, c.name == "old.rpt" ? std::string(kPreviousReport) : before.at(c.name));
    } else {
      const std::vector<std::string_view> lines(c.holds.begin(), c.holds.end());
      EXPECT_TRUE(in_order(held, lines)) << held;
    }
    EXPECT_EQ(inputs(), before);
    for (const std::string& f : own_files_left()) EXPECT_FALSE(f.starts_with(".kl-")) << f;
  }
}

// The prompt for the name of the next data file.
constexpr std::string_view kFileNamePrompt = "Input the full name (INCLUDING suffix) of this file.";
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The temporary log that the user keeps ("klg" in the options menu)
// survives a signal, at the prompt for the first data file and during the
// passes (the run waits in its read of the input data, a FIFO put in the
// file's place once it was named); "klg" turned off again, it goes with the
// run's other temporary files. Kept, it holds what was written out before
// the signal.
TEST_F(InterruptedRun, AKeptTemporaryLogSurvivesTheSignal) {
  enum class Moment { Prompt, Passes };
  struct Case {
    std::vector<std::string> choices;
    Moment moment;
    bool kept;
  };
  const std::vector<Case> cases = {
      {{"klg"}, Moment::Prompt, true},
      {{"klg"}, Moment::Passes, true},
      {{"klg", "-klg"}, Moment::Prompt, false},
  };
  for (const int sig : kEndingSignals) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(strsignal(sig)) + " " + c.choices.back() + (c.moment == Moment::Passes ? " passes" : ""));
      remove_own_files();
      std::filesystem::remove(file("out.har"));
      test::TypedRun run(dir_.path(), file("keldrovan"), {}, file("terminal.txt"));
      ASSERT_TRUE(run.wait_for("Your selection >"));
      for (const std::string& choice : c.choices) {
        run.type(choice);
        ASSERT_TRUE(run.wait_for("Your selection >"));
      }
      run.type("");
      ASSERT_TRUE(run.wait_for(kFileNamePrompt));
      if (c.moment == Moment::Passes) {
        run.type("indata.har");
        ASSERT_TRUE(run.wait_for(kFileNamePrompt));
        std::filesystem::rename(file("indata.har"), file("indata.kept"));
        ASSERT_EQ(::mkfifo(file("indata.har").c_str(), 0644), 0);
        run.type("out.har");
        ASSERT_TRUE(run.hold_input(file("indata.har")));
      }
      run.send(sig);
      const int status = run.wait();
      if (c.moment == Moment::Passes) {
        std::filesystem::remove(file("indata.har"));
        std::filesystem::rename(file("indata.kept"), file("indata.har"));
      }
      terminal = test::read_file(file("terminal.txt"));
      ASSERT_TRUE(WIFSIGNALED(status)) << terminal;
      EXPECT_EQ(WTERMSIG(status), sig);
      const std::vector<std::string> left = own_files_left();
      EXPECT_EQ(left, c.kept ? std::vector<std::string>{"klxx1.log"} : std::vector<std::string>{});
      if (c.kept) {
        // It shows the steps the run finished: the answers given so far.
        const std::string log = test::read_file(file("klxx1.log"));
        EXPECT_NE(log.find(c.moment == Moment::Passes ? "out.har" : "Keeping temporary log file"), std::string::npos)
            << log;
      }
    }
  }
}

// A run from a Command file that a signal ends while it waits in the read
// of its data file (a FIFO that the test holds open): the work files it
// made by then, the extra statement file named after the Command file and
// the temporary log and RDT file, are gone; the old version of the extra
// statement file, which the run deleted when it made its own, stays deleted.
TEST_F(InterruptedRun, ASignalLeavesNoWorkFileOfTheRun) {
  test::write_file(file("work.cmf"), "file INDATA = indata.fifo ;\nfile OUTDATA = out.har ;\n"
                                     "xset XFAC # Factors fixed in supply # (Labour, Land) ;\n");
  ASSERT_EQ(::mkfifo(file("indata.fifo").c_str(), 0644), 0);
  for (const int sig : kEndingSignals) {
    SCOPED_TRACE(strsignal(sig));
    remove_own_files();
    test::write_file(file("work.exs"), "an old version\n");
    test::TypedRun run(dir_.path(), file("keldrovan"), {"-cmf", "work.cmf"}, file("terminal.txt"));
    ASSERT_TRUE(run.hold_input(file("indata.fifo")));
    EXPECT_NE(test::read_file(file("work.exs")), "an old version\n");
    run.send(sig);
    const int status = run.wait();
    terminal = test::read_file(file("terminal.txt"));
    ASSERT_TRUE(WIFSIGNALED(status)) << terminal;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_FALSE(std::filesystem::exists(file("work.exs")));
    const std::vector<std::string> left = own_files_left();
    EXPECT_TRUE(left.empty()) << left.front();
  }
}

// A signal ignored when the program starts (nohup ignores SIGHUP, a shell
// runs a background job with SIGINT ignored) stays ignored: sent at the
// prompts, it ends nothing and the run goes on to its end.
TEST_F(InterruptedRun, ASignalIgnoredAtTheStartStaysIgnored) {
  for (const int sig : {SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    std::filesystem::remove(file("out.har"));
    test::TypedRun run(dir_.path(), file("keldrovan"), {}, file("terminal.txt"), {sig});
    ASSERT_TRUE(run.wait_for("Your selection >"));
    run.send(sig);
    run.type("");
    for (const char* name : {"indata.har", "out.har"}) {
      ASSERT_TRUE(run.wait_for(kFileNamePrompt));
      run.send(sig);
      run.type(name);
    }
    const int status = run.wait();
    terminal = test::read_file(file("terminal.txt"));
    ASSERT_TRUE(WIFEXITED(status)) << terminal;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(in_order(terminal, {"Beginning the preliminary pass", "(The program has completed without error.)"}));
    EXPECT_TRUE(std::filesystem::exists(file("out.har")));
  }
}

}  // namespace
}  // namespace kel
