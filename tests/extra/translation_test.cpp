// The translation of the extra statements: the extra statement file and the
// information file, the statements handed to their drivers in Command-file
// order, every fault reported before the run stops, and the refusal of a
// model translated without extra statements.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "engine/auxiliary/statement_records.h"
#include "extra/lexer/parse_errors.h"
#include "extra/translate/extra_statement_files.h"
#include "extra/translate/statement_drivers.h"
#include "platform/fault.h"
#include "platform/input_files.h"
#include "platform/status.h"
#include "services/file_closing.h"
#include "translation_fixture.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using test::read_file;
using test::store_statements;
using test::write_file;

// Adds set A (a, b, c) and set B (b) to every test and discards what that prints.
class QgpeacTest : public test::TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    a_ = add_set("A", "f", {"a", "b", "c"});
    b_ = add_set("B", "f", {"b"});
    out();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(name); }
  // The two-character group kind of an IGTP entry, counted from 1.
  std::string kind(std::size_t entry) { return std::string(DXINC5.IGTP.ref().get(entry)); }

  i4 a_ = 0, b_ = 0;
};

TEST_F(QgpeacTest, FilesNamedAfterTheCommandFile) {
  struct Case {
    std::string cmf;
    bool exs_is_input;  // run.exs is one of the run's inputs
    std::string exs, inx;
  };
  // "run.CMF" shows the suffix matched in any case; any other suffix falls back to klxx1 names;
  // when run.exs is already one of the run's inputs, only the extra statement file falls back and
  // that input is left untouched.
  const std::vector<Case> cases = {
      {"run.CMF", false, "run.exs", "run.inx"},
      {"job.txt", false, "klxx1.exs", "klxx1.inx"},
      {"run.cmf", true, "klxx1.exs", "run.inx"},
  };
  for (const Case& c : cases) {
    KLBAS1.cmf_name = c.cmf;
    if (c.exs_is_input) {
      write_file("run.exs", "data");
      rt::note_input_file("run.exs");
    }
    // Reset because each case opens the files anew.
    exsopen = exsact = false;
    translate({"cpu = yes ;"});
    ASSERT_FALSE(err.is_error()) << c.cmf << " " << err.view();
    std::string name;
    ASSERT_TRUE(rt::unit_name(exsun, name));
    EXPECT_EQ(name, c.exs) << c.cmf;
    EXPECT_TRUE(exsopen);
    EXPECT_THAT(out(), HasSubstr("(Opened new file '" + c.inx + "'.)")) << c.cmf;
    // No extra statement: the file stays empty, no "dn", and the
    // information file is gone.
    EXPECT_FALSE(exsact);
    EXPECT_EQ(read_file(c.exs), "");
    EXPECT_FALSE(exists(c.inx)) << c.cmf;
    if (c.exs_is_input) {
      EXPECT_EQ(read_file("run.exs"), "data");
    }
    Text<70> e;
    // Closed with delete so that the next case starts without the file.
    CLSEQ(exsun, "delete", e);
    ASSERT_FALSE(e.is_error());
  }
}

TEST_F(QgpeacTest, OnlyFilesWriteNothing) {
  // "log file = yes ;" is not an extra statement, so only the two xfile statements take group
  // entries.
  translate({"xfile (new) XOUT \"xout.har\" ;", "log file = yes ;", "xfile XIN ;"});
  ASSERT_FALSE(err.is_error()) << err.view();
  EXPECT_EQ(numfl, 2);
  for (std::size_t f : {1u, 2u}) {
    EXPECT_TRUE(DXINC5.FLSM[f - 1]);
    EXPECT_EQ(DXINC5.FLUDST.ref().get(f), "n");
    EXPECT_EQ(kind(f), "fl");
    EXPECT_EQ(DXINC5.NCSRIG[f - 1], 0);
  }
  EXPECT_EQ(DXINC5.NUMIG, 2);
  EXPECT_FALSE(exsact);
  EXPECT_TRUE(records().empty());
  EXPECT_FALSE(exists("run.inx"));
}

TEST_F(QgpeacTest, GroupsInStatementOrderThenTheClosingRecord) {
  // The extra statement file gets the groups st, ss, tr, ss in statement order, then dn; the xfile
  // statements take "fl" entries but write no record.
  translate({"xset C (a, c) ;", "xfile (new) XOUT ;", "xsubset B is subset of A ;", "xfile (old) XIN ;",
             "xtransfer \"AB\" from file XIN to file XOUT ;", "xsubset C is subset of A ;"});
  ASSERT_FALSE(err.is_error()) << err.view() << out();
  EXPECT_TRUE(exsact);
  EXPECT_THAT(kinds(), ElementsAre("st", "ss", "tr", "ss", "dn"));
  EXPECT_EQ(records().back(), "    dn");
  EXPECT_EQ(DXINC5.NUMIG, 6);
  EXPECT_EQ(kind(1), "st");
  EXPECT_EQ(kind(2), "fl");
  EXPECT_EQ(kind(3), "ss");
  EXPECT_EQ(kind(4), "fl");
  // The transfer's entry keeps its start values.
  EXPECT_EQ(kind(5), "  ");
  EXPECT_EQ(DXINC5.NCSRIG[4], 0);
  EXPECT_EQ(kind(6), "ss");
  EXPECT_EQ(DXINC5.NUMSS, 2);
  // Each subset's map follows the one before it.
  EXPECT_THAT(std::vector<i4>(DXINC5.SSMPST.begin(), DXINC5.SSMPST.begin() + 3), ElementsAre(1, 2, 4));
  // The file stands at its start.
  KindRecord k;
  // 0 means a record was read, which is the first group because the file was rewound.
  ASSERT_EQ(read_kind_record(exsun, k), 0);
  EXPECT_EQ(k.kind.view(), "st");
  EXPECT_FALSE(exists("run.inx"));
}

// A Command file in a folder that takes no new file: both files take
// temporary names in the current folder; when one of those does not open
// either, the translation stops with its error.
TEST_F(QgpeacTest, FilesThatCannotBeOpened) {
  std::filesystem::create_directory("job");
  KLBAS1.cmf_name = "job/run.cmf";
  // Makes both names in job/ fail to open with EROFS until disarmed, so both files take their
  // klxx1 names.
  const auto refuse_the_folder = [] {
    for (const char* name : {"job/run.exs", "job/run.inx"})
      rt::arm_lasting_file_fault(rt::FaultOp::Open, name, EROFS);
  };
  refuse_the_folder();
  translate({"xset C (a, c) ;"});
  ASSERT_FALSE(err.is_error()) << err.view() << out();
  // The fallback klxx1.exs gets the records, and the information file under klxx1.inx is gone
  // after the run.
  EXPECT_THAT(kinds("klxx1.exs"), ElementsAre("st", "dn"));
  EXPECT_THAT(out(), HasSubstr("**UNABLE TO OPEN NEW FILE 'job/run.inx'."));
  EXPECT_FALSE(exists("klxx1.inx"));
  Text<70> e;
  CLSEQ(exsun, "delete", e);
  // Frees the information file's unit so the next translation can open it again.
  KLUNIT("end", UNITS1.INFUN, e);
  exsopen = false;

  struct Case {
    std::string refused;
    std::string error;
  };
  for (const Case& c :
       {Case{"klxx1.exs", "E-Unable to open EXS file"}, Case{"klxx1.inx", "E-Unable to open INF file"}}) {
    rt::arm_lasting_file_fault(rt::FaultOp::Open, c.refused, EROFS);
    translate({"xfile (new) XOUT ;"});
    EXPECT_EQ(trimmed(err.view()), c.error);
    const std::string said = out();
    EXPECT_THAT(said, HasSubstr("**UNABLE TO OPEN NEW FILE '" + c.refused + "'."));
    EXPECT_THAT(said, HasSubstr("(ERROR RETURN FROM ROUTINE: QGPEBG)\n (" + c.error +
                                 ")\n (ERROR RETURN FROM ROUTINE: QGPEAC)\n"));
    EXPECT_EQ(numfl, 0);
    EXPECT_FALSE(exists("klxx1.inx"));
    EXPECT_TRUE(std::filesystem::is_empty("job"));
    // As the run's error exit: the extra statement file, when open, is deleted.
    if (exsopen) CLSEQ(exsun, "delete", e);
    KLUNIT("end", UNITS1.INFUN, e);
    exsopen = false;
    // disarm_faults also clears the folder refusal, so it is armed again for the next case.
    err = " ";
    rt::disarm_faults();
    refuse_the_folder();
  }
}

TEST_F(QgpeacTest, ClosingRecordThatCannotBeWritten) {
  // The opener's trial write, "    ss", the selection record and the body,
  // then "    dn".
  rt::arm_file_fault(rt::FaultOp::Write, "run.exs", 5, ENOSPC);
  translate({"xsubset B is subset of A ;"});
  EXPECT_EQ(trimmed(err.view()), "E-WRITE ERROR");
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr("Is the disk full?"));
  EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QGPEND)\n (E-WRITE ERROR)\n"
                              " (ERROR RETURN FROM ROUTINE: QGPEAC)\n"));
  // Only the ss group got written before the failure.
  EXPECT_THAT(kinds(), ElementsAre("ss"));
  EXPECT_FALSE(exists("run.inx"));
  // Not rewound: nothing is read from where the file stands.
  rt::disarm_faults();
  KindRecord k;
  EXPECT_NE(read_kind_record(exsun, k), rt::kOk);
}

// A table without room for the statement's entry stops the translation
// before its driver; the information file goes.
TEST_F(QgpeacTest, TablesWithoutRoom) {
  struct Case {
    std::string statement, table;
    i4* capacity;
    i4 count;
  };
  auto& t = DXINC5;
  const std::vector<Case> cases = {
      {"xfile (new) XOUT ;", "MMNIG", &t.MMNIG, 0},
      {"xfile (new) XOUT ;", "MMNFL", &t.MMNFL, numfl},
      {"xset C (a, c) ;", "MMNST", &t.MMNST, t.NUMST},
      {"xsubset B is subset of A ;", "MMNSS", &t.MMNSS, t.NUMSS},
  };
  for (const Case& c : cases) {
    const i4 kept = *c.capacity;
    *c.capacity = c.count;
    // NUMIG is zeroed so that MMNIG at 0 is exactly full.
    t.NUMIG = 0;
    err = " ";
    translate({c.statement});
    *c.capacity = kept;
    EXPECT_EQ(trimmed(err.view()), "E-Parameter value problem") << c.table;
    const std::string term = out();
    // The message gives the current value and count + 1 as the least value needed.
    EXPECT_THAT(term, HasSubstr("(Parameter problem with '" + c.table + "'.)\n  (Current value is " +
                                std::to_string(c.count) + " but should be at least " +
                                std::to_string(c.count + 1) + ".)"));
    EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: INCPAR)\n (E-Parameter value problem)\n"
                                " (ERROR RETURN FROM ROUTINE: QGPEAC)\n"));
    EXPECT_FALSE(exists("run.inx")) << c.table;
    EXPECT_TRUE(records().empty()) << c.table;
    Text<70> e;
    CLSEQ(exsun, "delete", e);
    KLUNIT("end", UNITS1.INFUN, e);
    exsopen = false;
  }
  // Only sets A and B from SetUp remain, and no subset was added.
  EXPECT_EQ(t.NUMST, 2);
  EXPECT_EQ(t.NUMSS, 0);
}

TEST_F(QgpeacTest, ModelWithoutExtraStatements) {
  // With extra statements refused, QGPEAC stops before any of them: no file, no group and no
  // records.
  xsallow = false;
  translate({"cpu = yes ;", "xfile (new) XOUT ;", "xfile (new) X2 ;"});
  EXPECT_EQ(trimmed(err.view()), "E-Extra statements not allowed");
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr("\n  Cannot have \"extra\" statements here.\n"
                              "  \n  (These can only be allowed if you rerun QUELT\n"
                              "   without selecting option NXS at the Code stage.)\n"));
  EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QGPEAC)\n (E-Extra statements not allowed)"));
  EXPECT_EQ(numfl, 0);
  EXPECT_EQ(DXINC5.NUMIG, 0);
  EXPECT_FALSE(exsact);
  EXPECT_TRUE(records().empty());
  EXPECT_FALSE(exists("run.inx"));
}

TEST_F(QgpeacTest, EveryFaultReportedBeforeTheRunStops) {
  // Statement 1 is a syntax fault (the name begins with a digit), statement 3 names the unknown
  // set XYZ, and statement 4 is correct.
  store_statements({"xfile (new) 1OUT ;", "xfile (new) SKIPPED ;", "xsubset XYZ is subset of A ;",
                    "xsubset B is subset of A ;"});
  // Negating the start of statement 2 makes QGPEAC pass it over, so it gets neither an entry nor a
  // report.
  KLCM.CMST[1] = -KLCM.CMST[1];
  QGPEAC(args(), err);
  EXPECT_EQ(trimmed(err.view()), "E-Errors found in \"extra\" statements on Command file");
  const std::string term = out();
  const std::size_t first = term.find("%% Syntax error in Command file statement number 1 near");
  const std::size_t second = term.find("%% Semantic error in Command file statement number 3 near");
  const std::size_t stop = term.find("  %% Stopping because errors have been found in\n"
                                     "   the \"extra\" QUELT-like statements on the Command file.\n");
  ASSERT_NE(first, std::string::npos) << term;
  ASSERT_NE(second, std::string::npos) << term;
  ASSERT_NE(stop, std::string::npos) << term;
  // Both reports come in statement order before the stopping message.
  EXPECT_LT(first, second);
  EXPECT_LT(second, stop);
  EXPECT_THAT(term.substr(stop), HasSubstr("(ERROR RETURN FROM ROUTINE: QGPEND)\n"
                                           " (E-Errors found in \"extra\" statements on Command file)\n"
                                           " (ERROR RETURN FROM ROUTINE: QGPEAC)\n"));
  EXPECT_THAT(term, Not(HasSubstr("statement number 2 ")));
  // The passed-over statement takes no entry; the correct one after the
  // faults is translated, but the file gets no closing record.
  EXPECT_EQ(DXINC5.NUMIG, 3);
  EXPECT_EQ(numfl, 0);
  EXPECT_THAT(kinds(), ElementsAre("ss"));
  EXPECT_FALSE(exists("run.inx"));
}

// QGPEBG opens both files; the hard link keeps the information file's contents after QGPEND
// deletes run.inx, showing that QGPEFL wrote its explanation for 1OUT there.
TEST_F(QgpeacTest, InformationFileHoldsTheExplanationsUntilDeleted) {
  Text<70> e;
  KLUNIT("new", UNITS1.INFUN, e);
  bool infopen = false;
  QGPEBG(exsun, exsopen, UNITS1.INFUN, infopen, err);
  ASSERT_TRUE(infopen);
  // QGPEBG must leave semantic checking on and the no-errors flag set before any statement is
  // parsed.
  ASSERT_TRUE(PFLGL.SEMCHK && PFLGL.NOERRS);
  std::filesystem::create_hard_link("run.inx", "held.inx");
  store({"xfile (new) 1OUT ;"});
  QGPEFL({.mmnfl = DXINC5.MMNFL, .numfl = numfl, .flsm = DXINC5.FLSM.span(), .fltyp = DXINC5.FLTYP.ref(),
          .flfm = DXINC5.FLFM.ref(), .fltoo = DXINC5.FLTOO.ref(), .flspsp = DXINC5.FLSPSP.ref(),
          .fllnam = DXINC5.FLLNAM.ref(), .flanam = DXINC5.FLANAM.ref(), .flstat = DXINC5.FLSTAT.ref(),
          .fludst = DXINC5.FLUDST.ref(), .src = src},
         err);
  ASSERT_FALSE(err.is_error());
  QGPEND(exsun, false, UNITS1.INFUN, infopen, err);
  EXPECT_FALSE(infopen);
  EXPECT_FALSE(exists("run.inx"));
  EXPECT_EQ(read_file("held.inx"), " Logical file names must begin with a letter.\n");
  // The earlier fault in 1OUT makes QGPEND return the Command file error.
  EXPECT_EQ(trimmed(err.view()), "E-Errors found in \"extra\" statements on Command file");
}

}  // namespace
}  // namespace kel
