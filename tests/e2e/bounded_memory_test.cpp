// Whole runs on damaged or endless input: each ends at once with its
// message and exit status 1, in a child whose address space is limited to
// 256 MB, and its peak memory stays under 100 MB.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/auxiliary/auxiliary_writer.h"
#include "header_array/ha_support.h"
#include "main_job_fixture.h"
#include "platform/files.h"
#include "platform/records.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

constexpr std::size_t kLimit = std::size_t{256} << 20;
constexpr long kPeakKb = 100 << 10;

class BoundedRun : public MainJob {
 protected:
  // Runs keldrovan with args and stdin from input ("" for none) under the
  // limit; the exit status, the terminal kept in terminal.
  int run_bounded(const std::vector<std::string>& args, const std::string& input = "") {
    const test::BoundedRun r = test::run_program_bounded(dir_.path(), file("keldrovan"), args, input,
                                                          file("terminal.txt"), kLimit);
    terminal = test::read_file(file("terminal.txt"));
    EXPECT_LT(r.peak_kb, kPeakKb);
    return r.status;
  }
  int run_cmf(const std::string& cmf) {
    test::write_file(file("run.cmf"), cmf);
    return run_bounded({"-cmf", "run.cmf"});
  }
  std::string input_data() const {
    for (const ModelFile& f : model.files)
      if (f.old) return test::input_name(f);
    return "";
  }
};

TEST_F(BoundedRun, ACommandFileLineLongerThanMemoryIsRefused) {
  // 600 characters, then a hole of 300 MB that the file system keeps sparse.
  test::write_file(file("run.cmf"), std::string(600, 'x'));
  ASSERT_EQ(::truncate(file("run.cmf").c_str(), std::int64_t{300} << 20), 0);
  EXPECT_EQ(run_bounded({"-cmf", "run.cmf"}), 1);
  EXPECT_TRUE(in_order(terminal, {"%% This line of the Command file is too long.", "(E-Line too long)",
                                  "(ERROR RETURN FROM ROUTINE: Main Program)",
                                  "(The program terminated with an error.)"}));
}

TEST_F(BoundedRun, AnEndlessAnswerEndsTheRun) {
  // Standard input is a pipe fed without end, and without a line feed.
  ASSERT_EQ(::mkfifo(file("endless").c_str(), 0600), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    const int fd = ::open(file("endless").c_str(), O_WRONLY);
    const std::string chunk(1 << 16, 'x');
    while (fd >= 0 && ::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    ::_exit(0);
  }
  EXPECT_EQ(run_bounded({}, file("endless")), 1);
  // The reader is gone: the writer ends on its next write.
  int status = 0;
  ::waitpid(writer, &status, 0);
  EXPECT_TRUE(in_order(terminal, {"%% Problem reading input from terminal (or STI file).",
                                  "(E-Terminal input too long)", "(The program terminated with an error.)"}));
}

TEST_F(BoundedRun, ANumberOfNamesTheFileCannotHoldIsRefused) {
  // The first array of the input file: a set's names whose description
  // states far more names of 12 characters than the file holds, its one data
  // record 4 of them; then the whole of the good file.
  const std::string data = input_data();
  const std::string good = test::read_file(file(data));
  const std::string header = good.substr(4, 4);
  for (const i4 names : {100000000, 400000000, 2000000000}) {
    SCOPED_TRACE(names);
    constexpr i4 kUnit = 61;
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    o.form = rt::Form::Unformatted;
    ASSERT_EQ(rt::open(kUnit, file(data), o), rt::kOk);
    Text<70> err;
    const std::array<i4, 2> dims{names, 12};
    ASSERT_TRUE(ha::write_heading("TEST", kUnit, header, "1C", Text<70>("names").view(), dims, err));
    rt::RecordWriter rec(kUnit);
    rec.put_text("    ").put_int(1).put_int(4).put_int(4).put_text(std::string(48, 'a'));
    ASSERT_EQ(rec.finish(), rt::kOk);
    ASSERT_EQ(rt::close(kUnit), rt::kOk);
    test::write_file(file(data), test::read_file(file(data)) + good);
    EXPECT_EQ(run_cmf(test::main_job_statements(model)), 1);
    EXPECT_TRUE(in_order(terminal, {"(ERROR RETURN FROM ROUTINE: HAHMD1)", "(E-UNEXPECTED SIZE OF DATA)",
                                    "(ERROR RETURN FROM ROUTINE: Main Program)",
                                    "(The program terminated with an error.)"}));
  }
}

TEST_F(BoundedRun, AnElementRangeOfMoreNamesThanASetMayHaveIsRefusedBeforeTheyAreMade) {
  const std::string cmf = test::main_job_statements(model) + "xset XS (c1 - c2000000000) ;\n";
  for (const bool bounded : {false, true}) {
    SCOPED_TRACE(bounded ? "under the limit" : "without a limit");
    EXPECT_EQ(bounded ? run_cmf(cmf) : run(cmf), 1);
    EXPECT_TRUE(in_order(terminal, {"Semantic error in Command file statement number",
                                    " This set would have more than 1000000 elements.",
                                    "%% Stopping because errors have been found in",
                                    "(E-Errors found in \"extra\" statements on Command file)",
                                    "(The program terminated with an error.)"}));
    EXPECT_EQ(terminal.find("Unable to allocate"), std::string::npos);
  }
}

TEST_F(BoundedRun, CountsTheAuxiliaryFilesCannotHoldAreRefused) {
  // A head of the Auxiliary Statement file whose counts are those of a far
  // larger model: the run ends before the tables are allocated.
  struct Case {
    const char* what;
    void (*damage)(StatementFileHead&);
  };
  const Case cases[] = {
      {"statements", [](StatementFileHead& h) { h.benf.rec3[0] = 50000000; }},
      {"coefficient entries", [](StatementFileHead& h) { h.benf.rec3[1] = 50000000; }},
      {"logical files", [](StatementFileHead& h) { h.bpnf.rec2[3] = 5000000; }},
      {"sets", [](StatementFileHead& h) { h.bpnf.rec2[4] = 13; }},
      {"writes", [](StatementFileHead& h) { h.bpnf.rec2[7] = 50000000; }},
      {"transfers", [](StatementFileHead& h) { h.bpnf.rec2[13] = 50000000; }},
      {"complementarities", [](StatementFileHead& h) { h.bpnf.rec2[14] = 50000000; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatementFileHead head = statement_file_head(model);
    c.damage(head);
    constexpr i4 kUnit = 61;
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    o.form = rt::Form::Unformatted;
    ASSERT_EQ(rt::open(kUnit, file("keldrovan.ziz"), o), rt::kOk);
    ASSERT_EQ(write_statement_head(head, kUnit), rt::kOk);
    ASSERT_EQ(rt::close(kUnit), rt::kOk);
    EXPECT_EQ(run_cmf(test::main_job_statements(model)), 1);
    EXPECT_TRUE(in_order(terminal, {"(ERROR RETURN FROM ROUTINE: Main Program)", "(E-Incompatible Auxiliary files)",
                                    "(The program terminated with an error.)"}));
    EXPECT_EQ(terminal.find("Unable to allocate"), std::string::npos);
  }
}

}  // namespace
}  // namespace kel
