// Whole runs whose Command file stands in a folder that takes no new file:
// the scratch files named after the Command file (element names, extra
// statements and their information file) take temporary names in the
// current folder, and a run whose temporary name fails too stops with the
// error of that file.
//
// Every open of a refused name fails inside the process, so the program
// runs as a copy of this test program, whose hidden child test arms the
// faults for the names in the environment and runs the main program on
// job/run.cmf.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "platform/fault.h"
#include "support/test_support.h"

namespace kel {
namespace {

// The setting: the refused names, then, after "--", the program's arguments
// (-cmf job/run.cmf when none are given).
TEST(RefusedOpensChild, DISABLED_Run) {
  std::istringstream in(test::hidden_test_setting());
  for (std::string name; in >> name && name != "--";) rt::arm_lasting_file_fault(rt::FaultOp::Open, name, EROFS);
  test::run_main_program(in, {"-cmf", "job/run.cmf"});
}

class ScratchFilesRun : public test::MainJob {
 protected:
  void SetUp() override {
    test::MainJob::SetUp();
    use_test_program();
    std::filesystem::create_directory(file("job"));
    test::write_file(file("job/run.cmf"),
                     "file INDATA = indata.har ;\nfile OUTDATA = out_outdata.har ;\nlog file = run.log ;\n"
                     "xfile (new) XOUT \"xout.har\" ;\nxset XFAC (Labour, Land) ;\n"
                     "xsubset XFAC is subset of FACTORS ;\n"
                     "xwrite (all,f,XFAC)(all,r,REGION) FACTSUPPLY(f,r) to file XOUT header \"XFSP\" ;\n");
  }
  // The run with every open of the names refused; the exit status.
  int run_refusing(const std::string& names) { return run_hidden_test("RefusedOpensChild.DISABLED_Run", names); }
  // No scratch file is left, in the current folder or beside the Command file.
  ::testing::AssertionResult no_scratch_files() const {
    for (const std::string& name : files())
      if (name.starts_with("klxx")) return ::testing::AssertionFailure() << name << " remains";
    for (const auto& e : std::filesystem::directory_iterator(file("job")))
      if (e.path().filename() != "run.cmf") return ::testing::AssertionFailure() << e.path() << " remains";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(ScratchFilesRun, TemporaryNamesInTheCurrentFolder) {
  const std::string folder = "job/run.el2 job/run.exs job/run.inx";
  ASSERT_EQ(run_refusing(folder), 0) << terminal;
  EXPECT_TRUE(test::in_order(terminal, {"**UNABLE TO OPEN FILE 'job/run.el2'.", "(Opened new file 'klxx1.el2'.)",
                                        "**UNABLE TO OPEN NEW FILE 'job/run.exs'.", "(Opened new file 'klxx1.exs'.)",
                                        "**UNABLE TO OPEN NEW FILE 'job/run.inx'.", "(Opened new file 'klxx1.inx'.)",
                                        "(The program has completed without error.)"}))
      << terminal;
  EXPECT_EQ(terminal.find("(ERROR RETURN"), std::string::npos) << terminal;
  EXPECT_EQ(test::real_array(file("xout.har"), "XFSP", {2, set_size(1)}).size(),
            static_cast<std::size_t>(2 * set_size(1)));
  EXPECT_TRUE(no_scratch_files());

  struct Case {
    std::string refused;
    std::string error;
  };
  const Case cases[] = {{"klxx1.el2", "(E-EL2UN not open)"},
                        {"klxx1.exs", "(E-Unable to open EXS file)"},
                        {"klxx1.inx", "(E-Unable to open INF file)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    EXPECT_EQ(run_refusing(folder + " " + c.refused), 1) << terminal;
    EXPECT_TRUE(test::in_order(terminal, {"**UNABLE TO OPEN", "'" + c.refused + "'.", c.error,
                                          "(ERROR RETURN FROM ROUTINE: Main Program)",
                                          "(The program terminated with an error.)"}))
        << terminal;
    EXPECT_TRUE(no_scratch_files());
  }
}

}  // namespace
}  // namespace kel
