// Whole runs that write the Coefficient Values (CVL) file: its content after
// pass 1, the memory report of the preliminary pass, and a CVL file whose
// writing fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "platform/fault.h"
#include "platform/system.h"
#include "run/blocks/qgslc1.h"
#include "run/main/main_program.h"
#include "services/stop.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

std::string four_digits(std::size_t n) {
  char h[8];
  std::snprintf(h, sizeof h, "%04zu", n);
  return h;
}

// The text between two lines of the terminal.
std::string between(const std::string& text, std::string_view from, std::string_view to) {
  const std::size_t a = text.find(from);
  const std::size_t b = text.find(to, a);
  if (a == std::string::npos || b == std::string::npos) return "";
  return text.substr(a, b - a);
}

TEST_F(MainJob, TheCvlFileHoldsEveryCoefficientAfterPassOne) {
  ASSERT_EQ(run(test::main_job_statements(model) + "CVL file = yes ;\n"), 0) << terminal;
  const std::string cvl = file("run.cvl");
  std::vector<std::string> expected{"XXTD", "XXCR", "XXCD", "XXTT", "CMDF", "CMFN", "VRNO", "SZUB", "SSZ ",
                                    "SIST", "STNM", "STTP", "ELST", "STLB", "ELAD", "STEL", "SSMP", "SSIO", "SSMS"};
  for (std::size_t k = 1; k <= model.subsets.size(); ++k) expected.push_back("S" + four_digits(k).substr(1));
  for (const char* h : {"SSLS", "SSBS", "RDTX", "RDLN", "LCNH", "CSNM", "CSNI", "CSSN", "CSLB", "CSTP", "CSMD", "CSMC"})
    expected.emplace_back(h);
  for (std::size_t c = 1; c <= model.coefficients.size(); ++c) expected.push_back(four_digits(c));
  ASSERT_EQ(test::headers_of(cvl), expected);

  EXPECT_EQ(test::array_on_file(cvl, "VRNO").ints, std::vector<i4>{3});
  EXPECT_EQ(test::array_on_file(cvl, "LCNH").ints, std::vector<i4>{46});
  EXPECT_EQ(test::array_on_file(cvl, "CSSN").ints.size(), 114u);
  const std::vector<i4> ssz = test::array_on_file(cvl, "SSZ ").ints;
  ASSERT_EQ(ssz.size(), model.sets.size());
  EXPECT_EQ(test::array_on_file(cvl, "SZUB").ints, ssz);
  EXPECT_EQ(test::array_on_file(cvl, "S001").lname, "0     1      2      6 GOODS        subset of SECTORS");

  // Each coefficient is labelled with its sets; those read hold the inputs,
  // those written the outputs.
  std::int64_t values = 0;
  for (std::size_t c = 1; c <= model.coefficients.size(); ++c) {
    const ModelCoefficient& m = model.coefficients[c - 1];
    SCOPED_TRACE(m.name);
    const test::LabelledArray a = test::labelled_array(cvl, four_digits(c));
    ASSERT_TRUE(a.found);
    EXPECT_EQ(a.type, "RE");
    EXPECT_EQ(a.coefficient, m.name);
    EXPECT_EQ(a.lname, m.name);
    std::vector<int> sizes;
    std::int64_t product = 1;
    for (std::size_t j = 0; j < m.sets.size(); ++j) {
      EXPECT_EQ(a.sets.at(j), model.sets[static_cast<std::size_t>(m.sets[j]) - 1].name);
      sizes.push_back(ssz[static_cast<std::size_t>(m.sets[j]) - 1]);
      product *= sizes.back();
    }
    values += product;
    for (const ModelRead& r : model.reads) {
      if (r.coefficient == static_cast<i4>(c)) {
        EXPECT_EQ(a.values, test::real_array(file(test::input_name(model.files[r.file - 1])), r.header, sizes));
      }
    }
    for (const ModelWrite& w : model.writes) {
      if (w.coefficient == static_cast<i4>(c)) {
        EXPECT_EQ(a.values, test::real_array(file(test::output_name(model.files[w.file - 1])), w.header, sizes));
      }
    }
  }

  // The preliminary pass reads and computes nothing and ends with the memory
  // the coefficients need: 4 bytes a value.
  const std::string prelim = between(terminal, "--->  Beginning the preliminary pass (aimed at sets and subsets).",
                                     "--->  Beginning the reads, formulas (etc).");
  ASSERT_FALSE(prelim.empty()) << terminal;
  EXPECT_EQ(prelim.find("Reading '"), std::string::npos) << prelim;
  EXPECT_EQ(prelim.find(" Formula for '"), std::string::npos) << prelim;
  char megabytes[16];
  std::snprintf(megabytes, sizeof megabytes, "%5.2f", static_cast<double>(4 * values) / 1048576.0);
  EXPECT_TRUE(in_order(prelim, {" Memory required for coefficient and sim-related",
                                "  arrays (QGMEM1 part) in this program is",
                                "   approximately " + std::string(megabytes) + " MB (megabytes).",
                                " Memory required for arrays whose size is\n",
                                "   determined by the QUELT file and condensation",
                                "  (the QGMEM2 part) in this program is 19650 bytes."}));
  EXPECT_EQ(terminal.find("MMNZ"), std::string::npos);
  EXPECT_TRUE(in_order(terminal, {"Writing 'TMS1_HAT'", "(CVL (Coefficient Values) file [for Lumivex] is 'run.cvl'.)",
                                  "(Writing the Coefficient Values (CVL) file.)",
                                  "(The program has completed without error.)"}));
  EXPECT_EQ(terminal.find("Retained (possibly incomplete)"), std::string::npos);
}

// The files of simulations are not asked for by a run that cannot simulate:
// their statements are taken and echoed, and change nothing else.
TEST_F(MainJob, StatementsOfSimulationFilesAddNothing) {
  const std::string cvl = test::main_job_statements(model) + "CVL file = yes ;\n";
  const std::vector<std::string> inputs = files();
  ASSERT_EQ(run(cvl), 0) << terminal;
  const std::string plain = terminal;
  const std::vector<std::string> plain_files = files();
  // The second run finds the directory as the first did.
  for (const std::string& f : plain_files)
    if (std::find(inputs.begin(), inputs.end(), f) == inputs.end()) std::filesystem::remove(file(f));
  const std::vector<std::string> more{"UDC file = yes ;", "BCV file = other ;", "slc file = yes ;"};
  ASSERT_EQ(run(cvl + more[0] + "\n" + more[1] + "\n" + more[2] + "\n"), 0) << terminal;
  std::string echoed = terminal;
  for (const std::string& s : more) {
    const std::size_t at = echoed.find(" " + s + "\n");
    ASSERT_NE(at, std::string::npos) << s;
    echoed.erase(at, s.size() + 2);
  }
  EXPECT_EQ(echoed, plain);
  EXPECT_EQ(files(), plain_files);
}

// Run in a copy of this test program named keldrovan (the Auxiliary files
// are found beside it) by the next test: the whole run, with the next write
// to the CVL file failing once the main files are open.
TEST(CvlWriteFault, DISABLED_TheRunWithAFailingWrite) {
  const char* argv[] = {"keldrovan", "-cmf", "run.cmf"};
  rt::set_command_line(3, argv);
  MainState& s = MAINST;
  ExitEntry entry = start_up(s);
  if (entry == ExitEntry::none) entry = model_tables(s);
  if (entry == ExitEntry::none) entry = prepare_passes(s);
  rt::arm_fault(rt::FaultOp::Write, QGSLC1.unit, 1, 28);
  if (entry == ExitEntry::none) entry = run_passes(s);
  if (entry != ExitEntry::none) error_exit(s, entry);
  KLSTOP(s.ERRMES);
}

TEST_F(MainJob, AFailedWriteToTheCvlFileEndsTheRunAndKeepsTheFile) {
  use_test_program();
  test::write_file(file("run.cmf"), test::main_job_statements(model) + "CVL file = yes ;\n");
  EXPECT_EQ(run_hidden_test("CvlWriteFault.DISABLED_TheRunWithAFailingWrite"), 1) << terminal;
  EXPECT_TRUE(in_order(terminal, {"(Writing the Coefficient Values (CVL) file.)", "(E-WRITE ERROR)",
                              "(ERROR RETURN FROM ROUTINE: QGWACV)", "(ERROR RETURN FROM ROUTINE: Main Program)",
                              "(%%Information. Retained (possibly incomplete) file", "run.cvl",
                              "(The program terminated with an error.)"}));
  EXPECT_TRUE(test::file_exists(file("run.cvl")));
  const std::vector<std::string> heads = test::headers_of(file("run.cvl"));
  ASSERT_FALSE(heads.empty());
  EXPECT_EQ(heads.back(), "CMFN");  // the identification arrays are kept
}

}  // namespace
}  // namespace kel
