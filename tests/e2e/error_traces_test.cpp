// Whole runs that fail while the output still goes to the temporary log,
// with a Report file open: the error trace names only the routines that
// failed, and the Report file ends with the run's error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;

class ErrorTraces : public test::MainJob {};

TEST_F(ErrorTraces, OnlyTheRoutinesThatFailedAreNamed) {
  // A directory of the log file's name: it cannot be opened.
  std::filesystem::create_directory(file("bad.log"));
  struct Case {
    std::string statement;
    std::vector<std::string_view> trace;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"bogus statement ;",
       {"(ERROR RETURN FROM ROUTINE: QGRCMF)", "(E-Error in command file input)",
        "(ERROR RETURN FROM ROUTINE: Main Program)"},
       "Error = E-Error in command file input"},
      {"log file = yes ;",
       {" **UNABLE TO OPEN NEW FILE 'bad.log'.", "(ERROR RETURN FROM ROUTINE: QGOPCF)",
        "(E-Unable to open log file)", "(ERROR RETURN FROM ROUTINE: Main Program)"},
       "Error = E-Unable to open log file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    test::write_file(file("bad.cmf"), "file INDATA = indata.har ;\nfile OUTDATA = out.har ;\n" + c.statement + "\n");
    test::write_file(file("answers.sti"), "rpt\nrun.rpt\ncmf\nbad.cmf\n");
    const int status = test::run_program(dir_.path(), file("keldrovan"), {"-sti", "answers.sti"}, "",
                                         file("terminal.txt"));
    terminal = test::read_file(file("terminal.txt"));
    EXPECT_EQ(status, 1) << terminal;
    EXPECT_TRUE(in_order(terminal, c.trace));
    EXPECT_EQ(terminal.find("KLLFRP"), std::string::npos) << terminal;
    // After the error exit's own trace line no routine fails.
    const std::size_t exit_line = terminal.find("(ERROR RETURN FROM ROUTINE: Main Program)");
    EXPECT_EQ(terminal.find("(ERROR RETURN FROM ROUTINE:", exit_line + 1), std::string::npos) << terminal;
    EXPECT_TRUE(in_order(test::read_file(file("run.rpt")), {"[Result]", "Status = error", c.error}));
  }
}

}  // namespace
}  // namespace kel
