// The main program's stretches run in-process: start-up and the model's
// tables on the good run's Command file, and the reading of the extra
// statement file. Stretches that end the process, and those that change the
// process's run state, run in a child process; the child writes what it
// found into a file that the test then reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/blocks/dxinc5.h"
#include "engine/tables/allocation.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "platform/system.h"
#include "run/blocks/qgchel.h"
#include "run/blocks/qgincf.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgun1.h"
#include "run/main/main_program.h"
#include "run/main/pass_steps.h"
#include "services/services_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

const std::string kBuild = KEL_BINARY_DIR;

class MainProgram : public test::ServicesTest {
 protected:
  // Runs fn in a child process; what it appends to found comes back.
  std::string in_child(const std::function<void(std::string& found)>& fn, int* status = nullptr) {
    const std::string path = dir.file("found.txt");
    const int st = test::run_in_child([&] {
      std::string found;
      fn(found);
      test::write_file(path, found);
      rt::close_all();
      _exit(0);
    });
    if (status != nullptr) *status = st;
    return test::read_file(path);
  }
  // An extra statement file of the given records (each a list of pieces).
  void extra_statement_file(const std::vector<std::vector<std::string>>& records) {
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    o.form = rt::Form::Unformatted;
    ASSERT_EQ(rt::open(kUnit, dir.file("run.exs"), o), rt::kOk);
    for (const auto& pieces : records) {
      rt::RecordWriter w(kUnit);
      for (const std::string& p : pieces) {
        if (p.size() == 5 && p[0] == '#') {  // "#nnnn": a 4-byte integer
          w.put_int(std::stoi(p.substr(1)));
        } else {
          w.put_text(p);
        }
      }
      ASSERT_EQ(w.finish(), rt::kOk);
    }
    ASSERT_EQ(rt::rewind(kUnit), rt::kOk);
    QGUN1(26) = kUnit;
    MAINST.EXTRST = true;
  }
  static constexpr i4 kUnit = 40;
  test::TempDir dir;
};

// Run by the next test in a copy of this program named keldrovan, with the
// Auxiliary files beside it (they are found from the program's own path).
TEST_F(MainProgram, DISABLED_TwoStretchesOfTheGoodRun) {
  test::write_file(dir.file("run.cmf"), "file INDATA = indata.har ;\nfile OUTDATA = out.har ;\nlog file = yes ;\n");
  const char* argv[] = {"keldrovan", "-cmf", "run.cmf"};
  rt::set_command_line(3, argv);
  MainState& s = MAINST;
  ASSERT_EQ(start_up(s), ExitEntry::none) << s.ERRMES.str();
  ASSERT_EQ(model_tables(s), ExitEntry::none) << s.ERRMES.str();
  EXPECT_TRUE(QGINCF.fill);
  EXPECT_EQ(QGINCF.value, 0.0f);
  EXPECT_EQ(s.DSPWID, 80);
  EXPECT_EQ(s.DSPLEN, 58);
  EXPECT_EQ(s.DSPDEC, 6);
  EXPECT_EQ(QGCHEL.levels.str(), "wfnn");
  const Dxinc5Module& t = DXINC5;
  EXPECT_EQ(t.NUMST, 12);
  EXPECT_EQ(t.MMNST, t.NUMST + 50);
  EXPECT_EQ(t.NUMSS, 12);
  EXPECT_EQ(t.MMNSS, t.NUMSS + 50);
  EXPECT_GE(t.NUMIG, 138);
  EXPECT_EQ(t.MMNIG, t.NUMIG + 100);
  EXPECT_GE(s.NUMFL, 1);
  EXPECT_EQ(t.MMNFL, s.NUMFL + 3);
}

TEST_F(MainProgram, StartUpAndModelTablesLeaveTheDefaultsAndTheTableSizes) {
  std::string self;
  ASSERT_TRUE(rt::program_path(self));
  std::filesystem::copy_file(self, dir.file("keldrovan"));
  for (const char* name : {"keldrovan.ziz", "keldrovan.vuv"}) std::filesystem::copy_file(kBuild + "/" + name, dir.file(name));
  const int status = test::run_program(
      dir.path(), dir.file("keldrovan"),
      {"--gtest_also_run_disabled_tests", "--gtest_filter=MainProgram.DISABLED_TwoStretchesOfTheGoodRun"}, "",
      dir.file("child.out"));
  const std::string child = test::read_file(dir.file("child.out"));
  EXPECT_EQ(status, 0) << child;
  EXPECT_NE(child.find("[  PASSED  ] 1 test."), std::string::npos) << child;
}

TEST_F(MainProgram, ExtraStatementFileEndingAtOnce) {
  extra_statement_file({{"    ", "dn"}, {"    ", "zz"}});
  EXPECT_EQ(extra_actions(MAINST), ExitEntry::none);
  EXPECT_TRUE(MAINST.ERRMES.blank());
  EXPECT_EQ(out(), "");
}

TEST_F(MainProgram, ExtraStatementFileFailures) {
  struct Case {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> lines;  // in this order on the terminal
  };
  const std::vector<Case> cases{
      {{{"    ", "zz"}},
       {"A fatal error has occurred", "(ERROR RETURN FROM ROUTINE: Main Program)",
        "(E-Unexpected ACTP on extra (EXS) file)"}},
      {{},  // the file ends before its "dn" record
       {"**STOP since end of file reached during", "a read statement from the extra statement file.",
        "(ERROR RETURN FROM ROUTINE: Main Program)", "(E-END OF FILE DURING READ)"}},
      {{{"    ", "ss"}, {"    ", "#0013", "n", "#0002", " "}, {"    ", "dn"}},
       {"A fatal error has occurred", "(ERROR RETURN FROM ROUTINE: Main Program)",
        "(E-Unexpected SSNO or LITSN on EXS file)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    extra_statement_file(c.records);
    Text<70> err;
    DXINC5.reset();
    ALLST("p", 14, err);
    ALLSS("p", 14, err);
    ASSERT_FALSE(err.is_error()) << err.str();
    DXINC5.NUMST = DXINC5.NUMSS = 12;
    QGPREI.PRELIM = true;
    int status = 0;
    in_child(
        [](std::string&) {
          const ExitEntry e = extra_actions(MAINST);
          if (e != ExitEntry::none) error_exit(MAINST, e);
        },
        &status);
    EXPECT_EQ(status, 1);
    const std::string o = out();
    std::size_t from = 0;
    for (const std::string& line : c.lines) {
      const std::size_t at = o.find(line, from);
      EXPECT_NE(at, std::string::npos) << line << "\n" << o;
      if (at != std::string::npos) from = at + line.size();
    }
    EXPECT_NE(o.find("(The program terminated with an error.)", from), std::string::npos) << o;
    MAINST.reset();
  }
}

}  // namespace
}  // namespace kel
