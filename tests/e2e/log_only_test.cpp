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
// the line gives the error text).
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
    EXPECT_EQ(errors, c.errors);
    for (const std::string& name : files())
      EXPECT_TRUE(!name.starts_with("klxx") || name == c.kept) << name;
    if (c.status == 0) {
      EXPECT_EQ(out, "");
      EXPECT_TRUE(test::in_order(test::read_file(file("run.log")), {"(The program has completed without error.)"}));
    } else if (!c.kept.empty()) {
      EXPECT_EQ(out, "");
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

}  // namespace
}  // namespace kel
