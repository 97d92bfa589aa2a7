// Whole runs in which a file the run would create is one of its inputs,
// named as it is, spelt another way or reached through a link: the run ends
// through its error exit and the input is kept byte for byte.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

class InputFilesRun : public MainJob {
 protected:
  // "file ... = ... ;" for the model's files, the output file named out.
  std::string files_statements(const std::string& out) const {
    std::string s;
    for (const ModelFile& f : model.files) s += "file " + f.name + " = " + (f.old ? test::input_name(f) : out) + " ;\n";
    return s;
  }
  std::string input_data() const {
    for (const ModelFile& f : model.files)
      if (f.old) return test::input_name(f);
    return "";
  }
  // Runs keldrovan with args, the terminal's input from the file stdin_name
  // ("" for none); the exit status.
  int run_with(const std::vector<std::string>& args, const std::string& stdin_name = "") {
    const int status = test::run_program(dir_.path(), file("keldrovan"), args, stdin_name.empty() ? "" : file(stdin_name),
                                         file("terminal.txt"));
    terminal = test::read_file(file("terminal.txt"));
    std::filesystem::remove(file("terminal.txt"));
    return status;
  }
};

TEST_F(InputFilesRun, ANewFileOfTheCommandFileNeverReplacesAnInput) {
  ASSERT_EQ(::symlink("run.cmf", file("alias.log").c_str()), 0);
  const std::string data = input_data();
  struct Case {
    std::string statements;  // after the file statements
    std::string output;      // the output data file's name
    std::string input;       // the input at stake
    std::string refused;     // the name the opener refuses
    std::string error;
  };
  const std::vector<Case> cases = {
      {"", "run.cmf", "run.cmf", "run.cmf", "(E-File not opened)"},
      {"", "keldrovan.ziz", "keldrovan.ziz", "keldrovan.ziz", "(E-File not opened)"},
      {"log file = alias.log ;\n", "out.har", "run.cmf", "alias.log", "(E-Unable to open log file)"},
      {"log only = ./keldrovan.vuv ;\n", "out.har", "keldrovan.vuv", "./keldrovan.vuv", "(E-Unable to open log file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output + " " + c.statements);
    const std::string cmf = files_statements(c.output) + c.statements;
    const std::string before = c.input == "run.cmf" ? cmf : test::read_file(file(c.input));
    const std::string data_before = test::read_file(file(data));
    EXPECT_EQ(run(cmf), 1) << terminal;
    EXPECT_TRUE(in_order(terminal, {" **UNABLE TO OPEN NEW FILE '" + c.refused + "'.", c.error,
                                    "(ERROR RETURN FROM ROUTINE: Main Program)",
                                    "(The program terminated with an error.)"}));
    EXPECT_EQ(terminal.find("has been deleted.)", terminal.find("UNABLE")), std::string::npos) << terminal;
    EXPECT_EQ(test::read_file(file(c.input)), before);
    EXPECT_EQ(test::read_file(file(data)), data_before);
  }
}

// The log file of the command line is made before the Command file and the
// Auxiliary files are opened: they, and the program itself, are inputs
// from the start.
TEST_F(InputFilesRun, ALogFileOfTheCommandLineNeverReplacesAnInput) {
  const std::string cmf = files_statements("out.har");
  test::write_file(file("run.cmf"), cmf);
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  const std::vector<Case> cases = {
      {{"-cmf", "run.cmf", "-log", "run.cmf"}, "run.cmf"},
      {{"-lon", "./run.cmf", "-cmf", "run.cmf"}, "run.cmf"},
      {{"-cmf", "run.cmf", "-log", "keldrovan.vuv"}, "keldrovan.vuv"},
      {{"-cmf", "run.cmf", "-log", "keldrovan"}, "keldrovan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[3]);
    const std::string before = test::read_file(file(c.input));
    EXPECT_EQ(run_with(c.args), 1) << terminal;
    EXPECT_TRUE(in_order(terminal, {" **UNABLE TO OPEN NEW FILE '", "(ERROR RETURN FROM ROUTINE: KLSTRT)",
                                    "(ERROR RETURN FROM ROUTINE: Main Program)"}));
    EXPECT_EQ(test::read_file(file(c.input)), before);
  }
}

// Answers taken from a file on standard input: a Report file of that name is
// refused, another name is offered, and the run goes on.
TEST_F(InputFilesRun, AReportFileNeverReplacesTheTerminalsInputFile) {
  test::write_file(file("run.cmf"), files_statements("out.har"));
  const std::string answers = "rpt\nanswers.txt\nn\ncmf\nrun.cmf\n";
  test::write_file(file("answers.txt"), answers);
  EXPECT_EQ(run_with({}, "answers.txt"), 0) << terminal;
  EXPECT_TRUE(in_order(terminal, {"FILE TO WRITE REPORTS TO", " **UNABLE TO OPEN NEW FILE 'answers.txt'.",
                                  "Do you wish to enter a different file name?", "(Not writing a report file)",
                                  "(The program has completed without error.)"}));
  EXPECT_EQ(test::read_file(file("answers.txt")), answers);
}

}  // namespace
}  // namespace kel
