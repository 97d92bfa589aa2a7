// Whole runs whose standard output cannot take the terminal's lines: the
// values a write statement sends to the terminal are never lost unseen, and
// a run started without standard output lets no file take its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "main_job_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;

class TerminalOutputRun : public test::MainJob {
 protected:
  // The Command file's run with standard output closed; the exit status.
  int run_output_closed(const std::string& cmf) {
    test::write_file(file("run.cmf"), cmf);
    return test::run_program_output_closed(dir_.path(), file("keldrovan"), {"-cmf", "run.cmf"}, "",
                                           file("errors.txt"));
  }
  // The log without the lines that name the time of the run.
  std::string timeless_log() const {
    std::string kept;
    const std::string log = test::read_file(file("run.log"));
    for (std::size_t at = 0; at < log.size();) {
      std::size_t end = log.find('\n', at);
      end = end == std::string::npos ? log.size() : end + 1;
      const std::string line = log.substr(at, end - at);
      if (line.find("created") == std::string::npos && line.find("This run ended") == std::string::npos &&
          line.find("CPU") == std::string::npos && line.find("elapsed") == std::string::npos)
        kept += line;
      at = end;
    }
    return kept;
  }
};

TEST_F(TerminalOutputRun, ValuesThatStandardOutputCannotTakeEndTheRun) {
  const std::string cmf = test::main_job_statements(model) + "xwrite FACTSUPPLY to terminal ;\n";
  ASSERT_EQ(run(cmf), 0) << terminal;
  const std::size_t values = terminal.find("FACTSUPPLY");
  ASSERT_NE(values, std::string::npos) << terminal;

  EXPECT_EQ(run_output_closed(cmf), 1) << test::read_file(file("errors.txt"));
  const std::string log = test::read_file(file("run.log"));
  EXPECT_TRUE(in_order(log, {"   **ERROR during write to unit *", "      (IOSTAT value is            9.)",
                             " %% Lahey error message is:", " Bad file descriptor",
                             " (ERROR RETURN FROM ROUTINE: KLTOW )", " (E-WRITE ERROR in KLTOW)",
                             " (ERROR RETURN FROM ROUTINE: QGSCRS)", " (ERROR RETURN FROM ROUTINE: Main Program)",
                             " (The program terminated with an error.)"}))
      << log;
}

// Without a write to the terminal, the terminal's lines keep their handling:
// the run ends well, and its log is the log of a run with standard output.
TEST_F(TerminalOutputRun, ARunWithoutStandardOutputKeepsItsFilesWhole) {
  const std::string cmf = test::main_job_statements(model);
  ASSERT_EQ(run(cmf), 0) << terminal;
  const std::string log = timeless_log();
  const std::string data = test::read_file(file("out_outdata.har"));
  for (const char* made : {"run.log", "out_outdata.har"}) std::filesystem::remove(file(made));
  EXPECT_EQ(run_output_closed(cmf), 0) << test::read_file(file("errors.txt"));
  EXPECT_EQ(timeless_log(), log);
  EXPECT_EQ(test::read_file(file("out_outdata.har")).size(), data.size());
}

}  // namespace
}  // namespace kel
