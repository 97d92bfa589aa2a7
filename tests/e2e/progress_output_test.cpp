// Whole runs that a user follows while they work: at a terminal each line
// shows as it is written; with standard output a file, a run that a signal
// ends leaves a log and an output that show the steps it finished. Each run
// is made to wait at a point that no line's write-out passes: the open of a
// FIFO that has no partner yet, or a question at the terminal.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main_job_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

using ProgressOutput = MainJob;

// The log file is a FIFO: the run waits at its open until a reader comes,
// with the lines of its start-up and of the Command file written. They are
// on the terminal then; the rest follows once the log has its reader.
TEST_F(ProgressOutput, ATerminalShowsEachLineAsItIsWritten) {
  ASSERT_EQ(::mkfifo(file("run.log").c_str(), 0644), 0);
  test::write_file(file("run.cmf"), test::main_job_statements(model));
  test::PtyRun run(dir_.path(), file("keldrovan"), {"-cmf", "run.cmf"});
  if (!run.started()) GTEST_SKIP() << "The system gives no pseudo-terminal.";
  ASSERT_TRUE(run.wait_for("--> Reading the Command file.", 60)) << run.shown();
  ASSERT_TRUE(run.wait_for("log file = yes ;", 60)) << run.shown();
  test::FifoDrain log(file("run.log"), file("log.txt"));
  const int status = run.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.shown();
  EXPECT_TRUE(in_order(run.shown(), {"(The program has completed without error.)",
                                     "(Output has also been written to log file 'run.log'.)"}))
      << run.shown();
  EXPECT_TRUE(in_order(log.finish(), {"--> Reading the Command file.", "(The program has completed without error.)"}));
}

// SIGTERM while the run waits: before its data files are read, at the open
// of its input data file, a FIFO with no writer (nothing read from the
// terminal); in the pass of the reads, at the question of a read from the
// terminal (standard output written out before it, as before any
// question). The log and the output (standard output and error in one
// file) hold the lines of the steps done, in order. The model's variant
// reads its last coefficient from a text file, which a user answering the
// questions makes the terminal.
TEST_F(ProgressOutput, ARunEndedByASignalLeavesTheLinesOfTheStepsItFinished) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> typed;  // each answer after its prompt
    std::vector<std::string> waits_at;                       // what the output shows last, in order
    std::string log;
    std::vector<std::string_view> steps;
  };
  const std::string name_it = "Input the full name";
  const std::vector<Case> cases = {
      {"a data file that is a FIFO",
       {"-cmf", "fifo.cmf"},
       {},
       {"(Data file with logical name 'INDATA')"},
       "fifo.log",
       {"--> Reading the Command file.", " This run of the QUELT-generated program",
        "(Data file with logical name 'INDATA')"}},
      {"a question of a read from the terminal",
       {},
       {{"Your selection >", "log"}, {name_it, "run.log"}, {"Your selection >", ""}, {name_it, "indata.har"},
        {name_it, "out.har"}, {"enter a carriage-return to make this the terminal.", ""}},
       {"Reading 'IMPORT_W'", "in column order"},
       "run.log",
       {"--->  Beginning the preliminary pass", "--->  Beginning the reads, formulas (etc).",
        "Reading 'EXPORT_W'", "Reading 'IMPORT_W'"}},
  };
  std::string text = test::read_file(std::string(KEL_SOURCE_DIR) + "/tools/keldrovan.model");
  ASSERT_TRUE(test::replace_line(text, "default \"coefficients are read from INDATA\"", "file TEXTIN old text"));
  ASSERT_TRUE(test::replace_line(text, "read IMPORT_W INDATA IMPW", "read IMPORT_W TEXTIN IMPW"));
  ASSERT_TRUE(use_variant(text));
  ASSERT_TRUE(write_sample_data("variant.model", test::size_arguments(model)));
  ASSERT_EQ(::mkfifo(file("indata.fifo").c_str(), 0644), 0);
  test::write_file(file("fifo.cmf"),
                   "file INDATA = indata.fifo ;\nfile OUTDATA = out.har ;\nfile TEXTIN = textin.txt ;\n"
                   "log file = yes ;\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TypedRun run(dir_.path(), file("keldrovan"), c.args, file("output.txt"));
    for (const auto& [prompt, answer] : c.typed) {
      ASSERT_TRUE(run.wait_for(prompt, 60)) << test::read_file(file("output.txt"));
      run.type(answer);
    }
    for (const std::string& shown : c.waits_at)
      ASSERT_TRUE(run.wait_for(shown, 60)) << test::read_file(file("output.txt"));
    run.send(SIGTERM);
    const int status = run.wait();
    const std::string output = test::read_file(file("output.txt"));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << output;
    EXPECT_TRUE(in_order(output, c.steps)) << output;
    const std::string log = test::read_file(file(c.log));
    EXPECT_TRUE(in_order(log, c.steps)) << log;
  }
}

}  // namespace
}  // namespace kel
