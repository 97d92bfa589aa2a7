// The start of a run, each in a child process that starts and then stops
// the run with the terminal's input from a file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system.h"
#include "services/run_state.h"
#include "services/startup.h"
#include "services/startup_block.h"
#include "services/stop.h"
#include "start_of_run.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Program identification passed to KLSTRT; the log file must repeat it word for word.
constexpr std::string_view kId = "keldrovan from keldrovan.tab of 13-DEC-2005";

class StartupTest : public test::start_of_run::Fixture {
 protected:
  // KLSTRT with the command line args, then KLSTOP, in a child process; the
  // exit status. check runs in the child after KLSTRT and may end it with 2.
  int start_and_stop(const std::vector<std::string>& args, bool notice = false,
                     const std::function<bool()>& check = nullptr) {
    // The child keeps KLSTOP's process exit from ending the test, and its exit status is what this
    // returns.
    return test::run_in_child([&] {
      std::vector<const char*> argv = {"keldrovan"};
      for (const std::string& a : args) argv.push_back(a.c_str());
      // argv[0] is the program name, so the options follow it as they would on a real command
      // line.
      rt::set_command_line(static_cast<int>(argv.size()), argv.data());
      Text<70> err;
      KLSTRT(kId, "2005", notice, false, "QGPROG", 32000, err);
      // A failed check exits with 2, a status apart from a good stop (0) and a failed one (1), so
      // the test can tell a wrong run state from a failed run.
      if (check && !check()) rt::exit_process(2);
      KLSTOP(err);
    });
  }
  // Looks in the current directory for a file whose name starts with "klx".
  static bool temporary_logs_left() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().filename().string().rfind("klx", 0) == 0) return true;
    return false;
  }
};

TEST_F(StartupTest, StoredInputAndLogFromTheCommandLine) {
  test::write_file("run.sti", "! answers\n");
  // "-log %sti" takes the log's name from the Stored-input file, so run.sti gives run.log.
  EXPECT_EQ(start_and_stop({"-sti", "run.sti", "-log", "%sti"}), 0);
  const std::string shown = out();
  const std::size_t log = shown.find("(Opening log file 'run.log')");
  const std::size_t sti = shown.find("(Opening Stored-input file 'run.sti')");
  ASSERT_NE(log, std::string::npos) << shown;
  ASSERT_NE(sti, std::string::npos) << shown;
  EXPECT_LT(log, sti);
  EXPECT_THAT(shown, HasSubstr("(Processing command line options.)"));
  // The options come from the command line, so neither the options menu nor its prompt may appear.
  EXPECT_THAT(shown, Not(HasSubstr("OPTIONS")));
  EXPECT_THAT(shown, Not(HasSubstr("Your selection >")));

  const std::string text = test::read_file("run.log");
  EXPECT_THAT(text, HasSubstr("This KALIDOR log file was created"));
  EXPECT_THAT(text, HasSubstr(std::string(kId)));
  EXPECT_THAT(text, HasSubstr("This program accesses some of the routines in the KALIDOR software release"));
  // A long path is wrapped onto lines of its own: compare with the lines joined.
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A newline followed by a blank marks a continued line; dropping both characters joins the
    // wrapped path back together.
    if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == ' ') {
      ++i;
      continue;
    }
    joined += text[i];
  }
  EXPECT_THAT(text, HasSubstr("Full path name of running EXE is:"));
  // /proc/self/exe links to the running executable, here the test binary in the child.
  EXPECT_THAT(joined, HasSubstr(std::filesystem::read_symlink("/proc/self/exe").string()));
  EXPECT_THAT(joined, HasSubstr(dir.path()));
  EXPECT_THAT(text, Not(HasSubstr("$$$XYXYXY$$$")));
  EXPECT_FALSE(temporary_logs_left());
}

// With no options the start-up values hold: recovery on, Command file off, position 8 at 'n', log
// mode 'b', word 15 at the 32000 given to KLSTRT, a current date in words 49 and 50, and both
// paths found.
TEST_F(StartupTest, WithoutKeysNoOptionsAreTakenAndTheTemporaryLogGoesOn) {
  const int status = start_and_stop({}, false, [] {
    bool recovery = false, cmf = true;
    Text<70> err;
    KLREC(recovery, err);
    KLCMDF(cmf, err);
    Text<1> mode;
    i4 unit = 0;
    KLLOG(mode, unit, err);
    return recovery && !cmf && KLRUN.rcon(8) == 'n' && mode == "b" && KLRUN.runi(15) == 32000 &&
           KLRUN.runi(49) > 0 && KLRUN.runi(50) >= 2024 && KLBAS1.exe_path_found == 1 && KLBAS1.cur_dir_found == 1 &&
           !err.is_error();
  });
  EXPECT_EQ(status, 0);
  const std::string shown = out();
  EXPECT_THAT(shown, Not(HasSubstr("(Processing command line options.)")));
  EXPECT_THAT(shown, Not(HasSubstr("Copyright")));
  EXPECT_THAT(shown, HasSubstr("Full path name of running EXE is:"));
}

TEST_F(StartupTest, TheNoticeLineCarriesTheYears) {
  EXPECT_EQ(start_and_stop({}, true), 0);
  EXPECT_THAT(out(), HasSubstr("Copyright 2005"));
}

TEST_F(StartupTest, ACommandLineErrorEndsTheRunWithStatus1) {
  // -log with neither -sti nor a Command file is refused; the error and KLSTRT's trace appear, and
  // the run ends with status 1.
  EXPECT_EQ(start_and_stop({"-log", "x.log"}), 1);
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("(E-log/lon without sti/cmf)"));
  EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: KLSTRT)"));
}

}  // namespace
}  // namespace kel
