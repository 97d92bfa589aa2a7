// Whole runs of keldrovan on sample data: a good run with its terminal, log
// and results, the CPU report, and the runs that end through the error exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

const std::string kPlusLine(50, '+');

// The header of the read of coefficient number csno, and the header and file
// of the write of coefficient number csno, from the model description.
const ModelRead* read_of(const ModelDescription& m, i4 csno) {
  for (const ModelRead& r : m.reads)
    if (r.coefficient == csno) return &r;
  return nullptr;
}
const ModelWrite* write_of(const ModelDescription& m, i4 csno) {
  for (const ModelWrite& w : m.writes)
    if (w.coefficient == csno) return &w;
  return nullptr;
}

TEST_F(MainJob, AGoodRunWritesTheResultsAndItsLog) {
  ASSERT_EQ(run(test::main_job_statements(model)), 0) << terminal;
  EXPECT_TRUE(in_order(terminal, {kPlusLine, "This program was written by the KALIDOR program QUELT",
                                  "as described in the Information file", model.info,
                                  "This run of the QUELT-generated program", "o can carry out 11 WRITEs", kPlusLine,
                                  "(Range test of initial values will produce warnings.)",
                                  "--->  Beginning the preliminary pass (aimed at sets and subsets).",
                                  "--->  Beginning the reads, formulas (etc).",
                                  "(Inputs have been taken from the Command file 'run.cmf')",
                                  "(The program has completed without error.)"}));
  // Nothing before or between the formulas leaves an arithmetic problem up.
  EXPECT_EQ(terminal.find("arithmetic problem"), std::string::npos);
  const std::string log = test::read_file(file("run.log"));
  EXPECT_TRUE(in_order(log, {"This program was written by the KALIDOR program QUELT",
                             "--->  Beginning the preliminary pass (aimed at sets and subsets).",
                             "--->  Beginning the reads, formulas (etc).",
                             "(Inputs have been taken from the Command file 'run.cmf')",
                             "(The program has completed without error.)", "This run ended"}));
  EXPECT_EQ(log.find("This run ended"), log.rfind("This run ended"));
  EXPECT_TRUE(log.find('\n', log.find("This run ended")) + 1 >= log.size()) << "the log ends with its last line";

  // Every output file opens with its Creation Information and holds the
  // model's writes to it.
  for (std::size_t f = 0; f < model.files.size(); ++f) {
    if (model.files[f].old) continue;
    const std::vector<std::string> heads = test::headers_of(file(test::output_name(model.files[f])));
    ASSERT_GE(heads.size(), 2u);
    EXPECT_EQ(heads[0], "XXCR");
    EXPECT_EQ(heads[1], "XXCD");
    for (const ModelWrite& w : model.writes) {
      if (w.file == static_cast<i4>(f + 1)) {
        EXPECT_NE(std::find(heads.begin(), heads.end(), w.header), heads.end()) << w.header;
      }
    }
  }

  // TPD_HAT: 100*(1-X)/X of X = TPD_L, coefficient 6 over coefficient 15,
  // both over sets 2 and 1, with 1.0 for 0/0 and 0.0 for x/0.
  const std::vector<int> sizes{set_size(2), set_size(1)};
  ASSERT_GT(sizes[0] * sizes[1], 1);
  const std::string in = file(test::input_name(model.files[read_of(model, 6)->file - 1]));
  const std::vector<float> a = test::real_array(in, read_of(model, 6)->header, sizes);
  const std::vector<float> b = test::real_array(in, read_of(model, 15)->header, sizes);
  const ModelWrite* w = write_of(model, 30);
  ASSERT_NE(w, nullptr);
  const std::vector<float> hat = test::real_array(file(test::output_name(model.files[w->file - 1])), w->header, sizes);
  ASSERT_EQ(a.size(), static_cast<std::size_t>(sizes[0] * sizes[1]));
  ASSERT_EQ(hat.size(), a.size());
  auto q = [](float n, float d) { return d != 0.0f ? n / d : (n == 0.0f ? 1.0f : 0.0f); };
  int zero_by_zero = 0, nonzero_by_zero = 0;
  for (std::size_t p = 0; p < a.size(); ++p) {
    zero_by_zero += a[p] == 0.0f && b[p] == 0.0f;
    nonzero_by_zero += a[p] != 0.0f && b[p] == 0.0f;
    const float x = q(a[p], b[p]);
    const float one_less = 1.0f - x;
    EXPECT_EQ(hat[p], 100.0f * q(one_less, x)) << p;
  }
  EXPECT_GE(zero_by_zero, 1);  // the sample data holds both kinds
  EXPECT_GE(nonzero_by_zero, 1);

  // Nothing but the inputs, the outputs and the log remains.
  std::vector<std::string> expected{"keldrovan", "keldrovan.vuv", "keldrovan.ziz", "run.cmf", "run.log"};
  for (const ModelFile& f : model.files) expected.push_back(f.old ? test::input_name(f) : test::output_name(f));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files(), expected);
}

// The README's main job: its Command file as it stands in examples/.
TEST_F(MainJob, TheMainJobOfTheExamples) {
  const std::string cmf = test::read_file(std::string(KEL_SOURCE_DIR) + "/examples/main_job.cmf");
  ASSERT_FALSE(cmf.empty());
  ASSERT_EQ(run(cmf, "main_job.cmf"), 0) << terminal;
  EXPECT_TRUE(in_order(test::read_file(file("main_job.log")),
                       {"--->  Beginning the reads, formulas (etc).", "(The program has completed without error.)",
                        "This run ended"}));
  for (const ModelWrite& w : model.writes) {
    const std::vector<std::string> heads = test::headers_of(file("outdata.har"));
    EXPECT_NE(std::find(heads.begin(), heads.end(), w.header), heads.end()) << w.header;
  }
}

// The README's example of the extra statements: it stays valid, and every
// file it names is written.
TEST_F(MainJob, TheExtraStatementsOfTheExamples) {
  const std::string cmf = test::read_file(std::string(KEL_SOURCE_DIR) + "/examples/extra_statements.cmf");
  ASSERT_FALSE(cmf.empty());
  ASSERT_EQ(run(cmf, "extra_statements.cmf"), 0) << terminal;
  EXPECT_EQ(terminal.find("%%"), std::string::npos) << terminal;
  EXPECT_TRUE(in_order(test::read_file(file("extra.dis")), {"Display of (all of) 'TO_L(ACCOUNTS,REGION)'",
                                                            "Display of the FACTSUPPLY(FACTORS,S@reg1) part"}));
  EXPECT_EQ(test::headers_of(file("extra.har")), (std::vector<std::string>{"XXCR", "XXCD", "XFSP", "FSUP"}));
  EXPECT_FALSE(test::headers_of(file("extra_sets.har")).empty());
  EXPECT_NE(test::read_file(file("extra.txt")).find("Values of VDM(GOODS,REGION)"), std::string::npos);
  EXPECT_NE(test::read_file(file("extra.gms")).find("PARAMETER FACTSUPPLY( FACTORS, REGION)"), std::string::npos);
  for (const std::string& f : files())
    EXPECT_FALSE(f.ends_with(".exs") || f.ends_with(".inx") || f.ends_with(".el2")) << f;
}

TEST_F(MainJob, CpuTimesAfterEachPassAndAtTheEnd) {
  ASSERT_EQ(run(test::main_job_statements(model) + "CPU = yes ;\n"), 0) << terminal;
  EXPECT_TRUE(in_order(terminal, {"Beginning the preliminary pass", "[CPU for reads, formulas etc is",
                                  "Beginning the reads, formulas (etc).", "[CPU for reads, formulas etc is",
                                  "[Total CPU is", "(The program has completed without error.)"}));
  EXPECT_EQ(terminal.find("[Total CPU is"), terminal.rfind("[Total CPU is"));
}

TEST_F(MainJob, NothingToDoEndsBeforeAnyPass) {
  ASSERT_EQ(run(test::main_job_statements(model) + "NWR = yes ;\n"), 1) << terminal;
  EXPECT_TRUE(in_order(terminal, {"o can carry out no actions (as yet)",
                                  "%% Stopping because are no actions to carry out.",
                                  "(E-No actions to carry out)", "(ERROR RETURN FROM ROUTINE: Main Program)",
                                  "(The program terminated with an error.)"}));
  const std::string main = "(ERROR RETURN FROM ROUTINE: Main Program)";
  EXPECT_EQ(terminal.find("ERROR RETURN FROM ROUTINE", terminal.find(main) + main.size()), std::string::npos);
  EXPECT_EQ(terminal.find(kPlusLine, terminal.find("no actions (as yet)")), std::string::npos);
  EXPECT_EQ(terminal.find("Beginning"), std::string::npos);
  for (const std::string& f : files()) EXPECT_FALSE(f.starts_with("out_")) << f;
}

// Runs that fail after start-up: each ends with status 1, "Main Program"
// last in the trace; a failure after the data files are opened keeps the
// new ones and says so.
TEST_F(MainJob, FailuresEndThroughTheErrorExit) {
  const std::string good = test::main_job_statements(model);
  struct Case {
    std::string statement;
    std::string error;  // the error text just before "Main Program"
    bool files_opened;
  };
  const std::vector<Case> cases{
      {"display width = 69 ;", "(E-Unexpected input in non-recovery mode)", false},
      {"start with MMNZ2 = 1 ;", "(E-Unexpected \"start with\" statement)", true},
  };
  const std::string trace = "(ERROR RETURN FROM ROUTINE: Main Program)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(run(good + c.statement + "\n"), 1);
    EXPECT_TRUE(in_order(terminal, {c.error, trace, "(The program terminated with an error.)"}));
    EXPECT_EQ(terminal.find("ERROR RETURN FROM ROUTINE", terminal.find(trace) + trace.size()), std::string::npos);
    for (const ModelFile& f : model.files) {
      if (f.old) continue;
      EXPECT_EQ(test::file_exists(file(test::output_name(f))), c.files_opened);
      if (c.files_opened) {
        EXPECT_TRUE(in_order(terminal, {"(%%Information. Retained (possibly incomplete) file", test::output_name(f),
                                        "Inputs have been taken from the Command file", "run.cmf"}));
      }
    }
  }
}

TEST_F(MainJob, AuxiliaryFilesOfAnotherStampAreRefusedUnlessAsked) {
  // The Auxiliary Table file's stamp is a text on the file: change one digit of it.
  std::string vuv = test::read_file(file("keldrovan.vuv"));
  const std::size_t at = vuv.find(model.stamp);
  ASSERT_NE(at, std::string::npos);
  vuv[at + 3] = vuv[at + 3] == '1' ? '2' : '1';
  test::write_file(file("keldrovan.vuv"), vuv);
  const std::string good = test::main_job_statements(model);
  EXPECT_EQ(run(good), 1);
  EXPECT_TRUE(in_order(terminal, {"E-AX date problem", "(ERROR RETURN FROM ROUTINE: Main Program)"})) << terminal;
  EXPECT_EQ(run(good + "debug options = 26 ;\n"), 0) << terminal;
}

// A damaged Auxiliary Statement file whose count of sets is negative, or so
// large that the set tables' size does not fit a 4-byte integer, is refused
// before any table is allocated.
TEST_F(MainJob, CountsThatCannotSizeTheTablesAreRefused) {
  const std::string original = test::read_file(file("keldrovan.ziz"));
  const std::string bpnf = std::string("\4\0\0\0", 4) + "BPNF" + std::string("\4\0\0\0", 4);
  const std::size_t at = original.find(bpnf);
  ASSERT_NE(at, std::string::npos);
  // After the section's header record and its first record (4 blanks and 17
  // logicals), the number of sets is the fifth integer of the second record,
  // after its 4 blanks.
  const std::size_t numst = at + bpnf.size() + (4 + 4 + 17 * 4 + 4) + 4 + 4 + 4 * 4;
  for (const std::int32_t count : {-1, 2147483600}) {
    SCOPED_TRACE(count);
    std::string ziz = original;
    std::memcpy(ziz.data() + numst, &count, 4);
    test::write_file(file("keldrovan.ziz"), ziz);
    EXPECT_EQ(run(test::main_job_statements(model)), 1);
    EXPECT_TRUE(in_order(terminal, {"(ERROR RETURN FROM ROUTINE: Main Program)", "(E-Incompatible Auxiliary files)",
                                    "(The program terminated with an error.)"}));
    EXPECT_EQ(terminal.find("Unable to allocate"), std::string::npos);
  }
}

TEST_F(MainJob, AnInputWithoutAHeaderTheModelReads) {
  // The input file of the sample without its last read array: a copy in which
  // that header is renamed.
  const std::string header = model.reads.back().header;
  const std::string path = file(test::input_name(model.files[model.reads.back().file - 1]));
  std::string in = test::read_file(path);
  const std::string length("\4\0\0\0", 4);
  const std::size_t at = in.find(length + header + length);
  ASSERT_NE(at, std::string::npos);
  in.replace(at + 4, 4, "ZZZZ");
  test::write_file(path, in);
  EXPECT_EQ(run(test::main_job_statements(model)), 1);
  EXPECT_TRUE(in_order(terminal, {"(ERROR RETURN FROM ROUTINE: M00001)", "(ERROR RETURN FROM ROUTINE: Main Program)",
                                  "(The program terminated with an error.)"}))
      << terminal;
}

}  // namespace
}  // namespace kel
