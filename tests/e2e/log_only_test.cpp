// Whole runs with "-los": the terminal's lines go to the log file only. A run
// whose log file cannot be opened has no other reader, so it names on
// standard error the file that holds its report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

class LogOnlyRun : public test::MainJob {
 protected:
  // Runs keldrovan with args, standard output and standard error apart; the
  // exit status.
  int run_apart(const std::vector<std::string>& args) {
    const int status =
        test::run_program_apart(dir_.path(), file("keldrovan"), args, "", file("out.txt"), file("errors.txt"));
    out = test::read_file(file("out.txt"));
    errors = test::read_file(file("errors.txt"));
    for (const char* name : {"out.txt", "errors.txt"}) std::filesystem::remove(file(name));
    return status;
  }
  std::string out;
  std::string errors;
};

// The main job's file statements, without a log file of its own.
std::string data_file_statements(const ModelDescription& m) {
  std::string s;
  for (const ModelFile& f : m.files)
    s += "file " + f.name + " = " + (f.old ? test::input_name(f) : test::output_name(f)) + " ;\n";
  return s;
}

// The log file asked for that opens, that cannot be opened (its report in
// the temporary log kept in its place), and that is given back once the
// Command file shows it named a data file (no temporary log is left then:
// the report goes to standard error, and the line gives the error text).
// Standard output shows nothing.
TEST_F(LogOnlyRun, ALogFileThatCannotBeOpenedIsNamedOnStandardError) {
  std::string output;
  for (const ModelFile& f : model.files)
    if (!f.old) output = test::output_name(f);
  test::write_file(file("run.cmf"), data_file_statements(model));
  test::write_file(file("run.sti"), "cmf\nrun.cmf\n");
  struct Case {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string errors;
    std::string kept;  // the temporary log that holds the report
  };
  const std::vector<Case> cases = {
      {"opened", {"-cmf", "run.cmf", "-los", "run.log"}, 0, "", ""},
      {"no such folder",
       {"-cmf", "run.cmf", "-los", "nodir/run.log"},
       1,
       " (Log file 'nodir/run.log' could not be opened; the run's report is in 'klxx1.log'.)\n",
       "klxx1.log"},
      {"the name of a data file",
       {"-sti", "run.sti", "-los", output},
       1,
       " (Log file '" + output + "' could not be opened: E-Unable to open log file)\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : files())
      if (name.starts_with("klxx") || name == "run.log") std::filesystem::remove(file(name));
    test::write_file(file(output), "earlier results\n");
    EXPECT_EQ(run_apart(c.args), c.status) << out << errors;
    EXPECT_EQ(out, "");
    if (c.status == 0 || !c.kept.empty()) {
      EXPECT_EQ(errors, c.errors);
    } else {
      EXPECT_TRUE(test::in_order(errors, {"%% The log file cannot be '" + output + "',", "(E-Unable to open log file)",
                                          "(The program terminated with an error.)"}))
          << errors;
      EXPECT_TRUE(errors.ends_with("\n" + c.errors)) << errors;
    }
    for (const std::string& name : files())
      EXPECT_TRUE(!name.starts_with("klxx") || name == c.kept) << name;
    if (c.status == 0) {
      EXPECT_TRUE(test::in_order(test::read_file(file("run.log")), {"(The program has completed without error.)"}));
    } else if (!c.kept.empty()) {
      EXPECT_TRUE(test::in_order(test::read_file(file(c.kept)),
                                 {" **UNABLE TO OPEN NEW FILE 'nodir/run.log'.",
                                  "(E-Unexpected input in non-recovery mode)",
                                  "(The program terminated with an error.)"}));
    } else {
      // The data file the log was named after is as it was.
      EXPECT_EQ(test::read_file(file(output)), "earlier results\n");
    }
  }
}

// A log-only run whose temporary log cannot be made (every name it tries
// refused, as in a folder that takes no new file) has no log at all: its
// report goes to standard error, none of it to standard output.
TEST_F(LogOnlyRun, WithoutATemporaryLogTheReportGoesToStandardError) {
  test::write_file(file("run.cmf"), data_file_statements(model));
  use_test_program();
  // A refused name is passed over for the next and then tried again.
  const std::string setting = "klxx1.log klxx2.log -- -cmf run.cmf -los run.log";
  EXPECT_EQ(run_hidden_test("RefusedOpensChild.DISABLED_Run", setting, file("errors.txt")), 1) << terminal;
  errors = test::read_file(file("errors.txt"));
  EXPECT_TRUE(test::in_order(errors, {"**UNABLE TO OPEN NEW FILE 'klxx", "(E-Unable to open temporary log file)",
                                      "(ERROR RETURN FROM ROUTINE: Main Program)",
                                      "(The program terminated with an error.)"}))
      << errors;
  // Standard output holds the test program's own lines only.
  EXPECT_EQ(terminal.find("UNABLE TO OPEN"), std::string::npos) << terminal;
  EXPECT_EQ(terminal.find("(The program terminated with an error.)"), std::string::npos) << terminal;
  for (const std::string& name : files()) EXPECT_FALSE(name.starts_with("klxx") || name == "run.log") << name;
}

}  // namespace
}  // namespace kel
