// The main files of a run: the Display file, the work and scratch files, the
// coefficient-value files with their identification arrays, and (forced,
// since this model has no equations) the files of a simulation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "header_array/char_arrays.h"
#include "platform/input_files.h"
#include "platform/records.h"
#include "run/blocks/cvlopn.h"
#include "run/files/data_files.h"
#include "run/files/main_files.h"
#include "run/files/run_control.h"
#include "run/files/run_control_stages.h"
#include "run/blocks/qgdebg.h"
#include "run_control_fixture.h"
#include "run_files_fixture.h"
#include "services/text_blocks.h"
#include "services/unit_table.h"

namespace kel {
namespace {

using test::read_file;
using test::write_file;
using test::run_files::array_records;
using test::run_files::headers;
using test::run_files::LogicalFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Exercises QGONDF, which names and opens a run's main files from the run-control variables, the
// Command file and terminal input. run() drives the whole routine. stage() repeats its first steps
// (the recovery flag, the Command-file flag, units and suffixes) into the shared state s and then
// calls a single stage, so a test can first set s by hand, for example a simulation's
// Solution-file stem. The tests check the names written back into v, the QGLG1 flags, the QGUN1
// units, file contents and headers, and which files are noted for deletion on interrupt. kAxtun is
// the unit that table_file opens the Auxiliary Table file on.
constexpr i4 kAxtun = 93;

class MainFilesTest : public test::run_files::Fixture {
 protected:
  void SetUp() override {
    test::run_files::Fixture::SetUp();
    // A run that is not a simulation, with displays, at its defaults.
    v = test::RunControlVars();
    v.displays = true;
    v.sim_capable = v.several = v.autoacc = v.scale = false;
    v.usoebc = 0;
    v.method = " ";
    v.nsol = 1;
    v.steps = {1, 0, 0};
    // The width is read back from the Display unit in the first Display test.
    v.dspwid = 100;
    // No logical data files unless a test declares some.
    logical_files({});
  }

  // An Auxiliary Table file with the arrays the identification copies, open
  // on its unit.
  void table_file() {
    write_file("qbfl.txt", "line one\nline two\n");
    rt::OpenOptions options;
    options.status = rt::OpenStatus::Replace;
    options.form = rt::Form::Unformatted;
    // The table file is opened unformatted with Replace, because PUTCV and KLDT4B below write
    // binary records into it.
    ASSERT_EQ(rt::open(kAxtun, "keldrovan.vuv", options), 0);
    rt::OpenOptions text;
    text.status = rt::OpenStatus::Old;
    ASSERT_EQ(rt::open(kScratchUnit, "qbfl.txt", text), 0);
    Text<70> e;
    KLSEHA("off", e);
    Text<40> stamp("at 16:17:42 on 13-DEC-2005");
    // The stamp written here later shows up as the last XXTT record of the CVL file.
    PUTCV(kAxtun, "DTXT", CharArrayRef(stamp.data(), 40, 1), 1, 1, 1, 40, "Creation stamp", e);
    bool found = false;
    i4 n = 0;
    // KLDT4B is called once for each of NCVR, QBFL and STFL, with the text file on kScratchUnit as
    // source and kAxtun as target.
    for (std::string_view h : {"NCVR", "QBFL", "STFL"}) KLDT4B("tto4b", kScratchUnit, kAxtun, 0, h, found, n, e);
    CharArray tsfn(256, 2);
    tsfn(1) = "the first table file";
    tsfn(2) = "the second table file";
    // Two 256-character records, which the CVL file must carry unchanged.
    PUTCV(kAxtun, "TSFN", tsfn, 2, 1, 2, 256, "Table files", e);
    KLSEHA("on", e);
    ASSERT_FALSE(e.is_error()) << e.str();
    // Closing the text file makes kScratchUnit available again.
    rt::close(kScratchUnit);
    // Rewound so that QGONDF reads the table from its first record; the QGUN1 slot is how QGONDF
    // finds the unit.
    rt::rewind(kAxtun);
    QGUN1.AXTUN() = kAxtun;
  }

  void run() {
    // Cleared first, because QGONDF reports only by writing into err.
    err = " ";
    QGONDF(v.args(), err);
    shown = out();
  }

  // One stage on its own, after the set-up stage, with the state a
  // simulation's Solution file leaves.
  void stage(void (*fn)(const QgondfArgs&, QgondfState&, Chars)) {
    err = " ";
    const QgondfArgs a = v.args();
    KLREC(s.recovery, err);
    KLCMDF(s.usecmf, err);
    qgondf_units_and_suffixes(a, s, err);
    // When set-up fails, this ASSERT returns from the helper only, so fn is skipped and shown is
    // not refreshed.
    ASSERT_FALSE(err.is_error()) << err.str();
    fn(a, s, err);
    shown = out();
  }

  // Fixed-width names are padded with blanks, so they are trimmed before comparison.
  static std::string name(std::string_view t) { return std::string(trimmed(t)); }

  test::RunControlVars v;
  QgondfState s;
  Text<70> err;
  std::string shown;
};

TEST_F(MainFilesTest, FirstCallOfTheRunClearsTheMainFileFlagsButTheLast) {
  QGLG1.words.fill(true);
  QGIPFL();
  // QGIPFL clears words 1 to 29 and leaves word 30 as it was.
  for (int w = 1; w <= 29; ++w) EXPECT_FALSE(QGLG1(w)) << w;
  EXPECT_TRUE(QGLG1(30));
}

TEST_F(MainFilesTest, DisplayFileTakesTheCommandFileRootWithoutASimulation) {
  command_file("model.cmf", "model = m ;");
  report_file();
  run();
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  // The Display file takes the Command file's root plus ".dis", and dsplen is the trimmed length:
  // "model.dis" has 9 characters.
  EXPECT_EQ(name(v.dspfile), "model.dis");
  EXPECT_EQ(v.dsplen, 9);
  EXPECT_TRUE(QGLG1(5) && QGLG1(19));
  EXPECT_EQ(NIOUF.count, 1);
  EXPECT_THAT(shown, HasSubstr("(Display file is 'model.dis'.)"));
  EXPECT_THAT(shown, HasSubstr("(Range test of initial values will produce warnings.)"));
  i4 width = QGUN1.DSPUN();
  // KLUNIT reads the width back from the Display unit, and it matches v.dspwid from SetUp.
  KLUNIT("width", width, err);
  EXPECT_EQ(width, 100);
  // Flushed so that the header lines are on disk before the file is read.
  rt::flush(QGUN1.DSPUN());
  const std::string dis = read_file("model.dis");
  EXPECT_THAT(dis, HasSubstr("! (This Display file is 'model.dis'.)"));
  EXPECT_THAT(dis, HasSubstr("! This file was created"));
  // The chosen name is also recorded in the report file.
  EXPECT_THAT(report(), HasSubstr("display file = model.dis\n"));
  // The RDT scratch file is always made; here under a free temporary name.
  EXPECT_TRUE(RDTI.open);
  EXPECT_TRUE(test::file_exists("klxx1.rdt"));
}

TEST_F(MainFilesTest, DisplayFileNamesFromTheCommandFile) {
  struct Case {
    std::string cmf_name, statement;
    std::string display;  // "" when none is made
    std::string error;
  };
  const std::vector<Case> cases = {
      {"run.cmf", "display file = <cmf>-out.txt ;", "run-out.txt", ""},
      {"model.txt", "model = m ;", "", "E-Display file name not specified"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmf_name + " " + c.statement);
    SetUp();
    command_file(c.cmf_name, c.statement);
    run();
    EXPECT_EQ(std::string(trimmed(err.view())), c.error) << shown;
    EXPECT_EQ(name(v.dspfile), c.display);
    EXPECT_EQ(QGLG1(5), !c.display.empty());
    if (!c.display.empty()) {
      EXPECT_TRUE(test::file_exists(c.display));
    }
    if (!c.error.empty()) {
      EXPECT_THAT(shown, HasSubstr(R"(  "display file = <file_name> ;")"));
      EXPECT_THAT(shown, HasSubstr("Then Display file will be given same root name as the Command file.)"));
    }
  }
}

TEST_F(MainFilesTest, RunFromExistingEquationsAndBcvFilesMakesNoDisplayFile) {
  command_file("run.cmf", "display file = x.dis ;");
  // When existing Equations and BCV files are used, no Display file is made, even though the
  // Command file names one.
  v.usoebc = 1;
  stage(qgondf_result_and_work_files);
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  EXPECT_FALSE(QGLG1(5));
  EXPECT_FALSE(test::file_exists("x.dis"));
}

TEST_F(MainFilesTest, WorkFilesOfARunWithoutSimulation) {
  command_file("run.cmf", "display file = run.dis ;");
  v.cwk = true;
  v.nsubint = 3;
  run();
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  // With no Equations or Solution file to take a root from, the CWK file gets the free temporary
  // name.
  EXPECT_EQ(name(v.cwkfile), "klxx1.cwk");
  EXPECT_TRUE(QGLG1(4));
  EXPECT_EQ(v.mmrdr, 200);
  // The CWK file is direct access with records of MMRDR bytes.
  const char record[200] = {'x'};
  // Record 2 starts at byte 200, so a file length of 400 proves the record size of 200. The array
  // holds 'x' followed by 199 zeros.
  EXPECT_EQ(rt::write_direct(QGUN1.CWKUN(), 2, record, 200), 0);
  rt::flush(QGUN1.CWKUN());
  EXPECT_EQ(read_file("klxx1.cwk").size(), 400u);
  EXPECT_TRUE(test::file_exists("klxx1.rdt"));
  // Several subintervals chosen: the IWK file has the suffix alone, and one
  // subinterval is left.
  EXPECT_TRUE(QGLG1(9));
  EXPECT_TRUE(test::file_exists(".iwk"));
  // The work files go should a signal end the run; the Display file stays.
  for (const char* work : {"klxx1.cwk", "klxx1.rdt", ".iwk"}) EXPECT_TRUE(test::noted_for_interrupt(work)) << work;
  EXPECT_FALSE(test::noted_for_interrupt("run.dis"));
  EXPECT_EQ(v.nsubint, 1);
  EXPECT_FALSE(QGLG1(20));
  EXPECT_FALSE(QGAAL2.made);
}

// The Display file is never created over a data file: its name is checked
// against the names the data files will get before it is made.
TEST_F(MainFilesTest, DisplayFileNamedLikeADataFileIsRefusedBeforeEitherExists) {
  struct Case {
    std::vector<LogicalFile> files;
    std::string cmf;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{{.lname = "A"}}, "file A = a.har ; display file = a.har ;", "original file with logical name 'A'"},
      {{{.lname = "A", .flanam = "./a.har"}}, "display file = a.har ;", "original file with logical name 'A'"},
      {{{.lname = "A"}, {.lname = "C", .type = "new"}}, "file A = a.har ; file C = c.har ; display file = C.HAR ;",
       "output file with logical name 'C'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmf);
    SetUp();
    // The contents of a.har are kept, so the test can prove the refused Display file did not
    // overwrite it.
    const std::string original = har_file("a.har");
    logical_files(c.files);
    command_file("run.cmf", c.cmf);
    run();
    EXPECT_EQ(std::string(trimmed(err.view())), "E-Display file is same as for another file");
    EXPECT_THAT(shown, HasSubstr("%% The name of the " + c.message));
    EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGONDF)"));
    EXPECT_FALSE(QGLG1(5));
    EXPECT_EQ(read_file("a.har"), original);
    EXPECT_FALSE(test::file_exists("c.har"));
    EXPECT_FALSE(test::file_exists("C.HAR"));
  }
}

// The Command file, read and closed, is an input all the same: a Display
// file of its name, another spelling of it or a link to it is refused by the
// opener and the Command file is kept as it was.
TEST_F(MainFilesTest, DisplayFileNamedLikeTheCommandFileIsRefused) {
  // The link is made once, before the loop, and is the third name tried.
  ASSERT_EQ(::symlink("run.cmf", "alias.dis"), 0);
  for (const std::string display : {"run.cmf", "./run.cmf", "alias.dis"}) {
    SCOPED_TRACE(display);
    SetUp();
    const std::string content = "display file = " + display + " ;";
    command_file("run.cmf", content);
    // Registering run.cmf as an input is what makes the opener refuse a Display file that resolves
    // to it.
    rt::note_input_file("run.cmf");
    run();
    EXPECT_EQ(std::string(trimmed(err.view())), "E-Display file not opened");
    EXPECT_THAT(shown, HasSubstr(" **UNABLE TO OPEN NEW FILE '" + display + "'."));
    EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGONDF)"));
    EXPECT_FALSE(QGLG1(5));
    // The Command file must still hold exactly the statement written above.
    EXPECT_EQ(read_file("run.cmf"), content);
  }
}

// At the terminal the name typed is checked before the file is made, and the
// dialogue is the openers': essential outside recovery mode, another name
// offered in it.
TEST_F(MainFilesTest, DisplayFileNamedAtTheTerminal) {
  struct Case {
    std::string what;
    bool recovery;
    std::string typed;
    std::string error;  // "" when the Display file is opened
    std::string message;
  };
  const std::vector<Case> cases = {
      {"opened", false, "d.dis\n", "", "Input the full name (INCLUDING suffix) of this file."},
      {"a data file's name", true, "A.HAR\n", "E-Display file is same as for another file",
       "%% The name of the original file with logical name 'A'"},
      {"blank first, essential", false, " d.dis\n", "E-Unable to open an essential file",
       "Filenames should not begin with a blank character."},
      {"cannot be made, no other name", true, "blocked\nn\n", "E-Display file not opened",
       "Do you wish to enter a different file name?"},
      {"cannot be made, another name", true, "blocked\ny\nd.dis\n", "", "Do you wish to enter a different file name?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::string original = har_file("a.har");
    // This directory is the name the file cannot be made under.
    std::filesystem::create_directory("blocked");
    logical_files({{.lname = "A", .flanam = "a.har"}});
    KLSREC(c.recovery);
    input(c.typed);
    stage(qgondf_result_and_work_files);
    EXPECT_EQ(std::string(trimmed(err.view())), c.error) << shown;
    EXPECT_THAT(shown, HasSubstr(c.message));
    EXPECT_THAT(shown, HasSubstr(" Name of the Display file\n  ------------------------"));
    EXPECT_EQ(read_file("a.har"), original);
    EXPECT_EQ(QGLG1(5), c.error.empty());
    if (c.error.empty()) {
      EXPECT_EQ(name(v.dspfile), "d.dis");
      // dsplen is the length of "d.dis".
      EXPECT_EQ(v.dsplen, 5);
      // A name typed at the terminal is not announced the way a Command-file name is.
      EXPECT_THAT(shown, Not(HasSubstr("(Display file is")));
      rt::flush(QGUN1.DSPUN());
      EXPECT_THAT(read_file("d.dis"), HasSubstr("! (This Display file is 'd.dis'.)"));
    }
  }
}

// A forced updated version named like the Display file but for case is
// found by the check after the data files are named.
TEST_F(MainFilesTest, DisplayCheckFindsAnUpdatedVersionNamedLikeIt) {
  har_file("a.har");
  logical_files({{.lname = "A", .fludst = 'y'}});
  // The check at display time lets RUN.DIS pass because no data file has been named yet. QGNTDS,
  // run after QGOADF, then finds the updated version, whose name matches run.dis apart from case.
  command_file("run.cmf", "file A = a.har ; updated file A = RUN.DIS ; display file = run.dis ;");
  run();
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  Dxinc5Module& m = DXINC5;
  test::run_files::DataFileRun files;
  files.numfl = numfl;
  // Both flags are set so that QGOADF names the updated version of A.
  files.settings.udcap = files.settings.doud = true;
  QGIAFS(m.MMNFL, m.afs(), err);
  QGOADF(files.args(), err);
  ASSERT_FALSE(err.is_error()) << err.str() << out();
  QGNTDS(m.MMNFL, numfl, m.afn(), m.FLLNAM.ref(), m.FLTYP.ref(), QGLG1(5), v.dspfile, v.dsplen, err);
  EXPECT_EQ(std::string(trimmed(err.view())), "E-Display file is same as for another file");
  EXPECT_THAT(out(), HasSubstr("%% The name of the updated file with logical name 'A'"));
}

TEST_F(MainFilesTest, CvlFileCarriesTheIdentificationArraysInOrder) {
  for (const std::string& statement : {std::string("CVL file = yes ;"), std::string("CVL file = out.CVL ;")}) {
    SCOPED_TRACE(statement);
    SetUp();
    table_file();
    command_file("run.cmf", statement + " display file = run.dis ;");
    run();
    ASSERT_FALSE(err.is_error()) << err.str() << shown;
    // "yes" takes the Command file's root, and a name that is given comes back with a lower-case
    // suffix.
    const std::string cvl = statement == "CVL file = yes ;" ? "run.cvl" : "out.cvl";
    EXPECT_EQ(name(v.cvlfile), cvl);
    EXPECT_TRUE(v.wrcvl);
    EXPECT_THAT(shown, HasSubstr("(Will write CVL file)"));
    rt::flush(QGSLC1.unit);
    // The headers must come in this order, and QBFL and TSFN are copied record for record from the
    // table file.
    EXPECT_THAT(headers(cvl), ElementsAre("XXTD", "XXCR", "XXCD", "QBFL", "XXTT", "TSFN", "CMDF", "CMFN"));
    for (const std::string h : {"QBFL", "TSFN"}) EXPECT_EQ(array_records(cvl, h), array_records("keldrovan.vuv", h));
    EXPECT_THAT(array_records(cvl, "XXTT")[1], HasSubstr("when QUELT created MIN,VUV/DXT files"));
    EXPECT_THAT(array_records(cvl, "XXTT").back(), HasSubstr("at 16:17:42 on 13-DEC-2005"));
    // The CMDF array keeps the Command file's statements, and its last record begins with the CVL
    // statement.
    EXPECT_THAT(array_records(cvl, "CMDF").back(), HasSubstr(statement.substr(0, 10)));
    EXPECT_THAT(array_records(cvl, "CMFN")[1], HasSubstr("Name of the Command file"));
    EXPECT_THAT(array_records(cvl, "CMFN").back(), HasSubstr("run.cmf"));
    EXPECT_FALSE(QGSLC1.open);  // only an SLC file is open under that flag
    EXPECT_TRUE(CVLOPN.opened);
    // The CVL file is written on QGSLC1's unit, and CVLOPN records it there.
    EXPECT_EQ(CVLOPN.unit, QGSLC1.unit);
    EXPECT_EQ(name(CVLOPN.name), cvl);
  }
}

// ---------------------------------------------------------------------------
// Forced: the files of a simulation.

TEST_F(MainFilesTest, SimulationIgnoresTheCvlRequestAndMakesAnSlcFile) {
  table_file();
  command_file("run.cmf", "CVL file = yes ;");
  v.simulation = true;
  stage(qgondf_solution_and_value_files);
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  // In a simulation the CVL request is dropped with a notice, and both the Solution and SLC files
  // take the Command file's root.
  EXPECT_THAT(shown, HasSubstr("Ignoring request to write CVL file since are doing simulation."));
  EXPECT_FALSE(v.wrcvl);
  EXPECT_EQ(name(v.slnfile), "run.sl4");
  EXPECT_EQ(name(v.slcfile), "run.slc");
  EXPECT_TRUE(QGSLC1.open && QGLG1(10));
  rt::flush(QGUN1.SLNUN());
  rt::flush(QGSLC1.unit);
  // The Solution file gets a CREI header first, followed by the identification arrays from the
  // table file.
  EXPECT_THAT(headers("run.sl4"),
              ElementsAre("CREI", "XXTD", "NCVR", "QBFL", "STFL", "XXTT", "TSFN", "CMDF", "CMFN"));
  EXPECT_THAT(headers("run.slc"), ElementsAre("XXCR", "XXCD", "XXTD", "XXTT", "TSFN", "CMFN"));
}

TEST_F(MainFilesTest, SimulationFileErrors) {
  struct Case {
    std::string cmf_name, cmf;
    std::string error, message;
  };
  const std::vector<Case> cases = {
      {"run.cmf", "avc file = yes ;", "E-AVC/SLC/UDC problem", "Can only write AVC file if producing both SLC and UDC files."},
      {"run.txt", "model = m ;", "E-Solution file name not specified", R"(  "solution file = <file_name> ;")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    SetUp();
    table_file();
    command_file(c.cmf_name, c.cmf);
    v.simulation = true;
    stage(qgondf_solution_and_value_files);
    EXPECT_EQ(std::string(trimmed(err.view())), c.error);
    EXPECT_THAT(shown, HasSubstr(c.message));
  }
}

TEST_F(MainFilesTest, ExtrapolationAccuracyFileHeadsItsResults) {
  command_file("run.cmf", "extrapolation accuracy file = yes ;");
  v.simulation = true;
  v.displays = false;
  v.several = true;
  v.cwk = true;
  v.mmrdr = 200;
  v.nsol = 3;
  v.steps = {4, 6, 8};
  // This is the stem the Solution stage would have left, set by hand because only the later stage
  // runs.
  s.sln_stem = "run";
  s.sln_stem_length = 3;
  stage(qgondf_result_and_work_files);
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  // The Extrapolation Accuracy file sets flag 11, alongside flags 14 and 25 of the SWK and PWK
  // work files.
  EXPECT_TRUE(QGLG1(11) && QGLG1(14) && QGLG1(25));
  EXPECT_THAT(shown, HasSubstr("(Extrapolation Accuracy file is 'run.xac'.)"));
  rt::flush(QGUN1.SLXUN());
  const std::string xac = read_file("run.xac");
  // Steps 4, 6 and 8 give one column per solution, and then the extrapolated one.
  EXPECT_THAT(xac, HasSubstr(" Results shown in the extrapolation part of this file are\n"
                             "  4-step,  6-step,  8-step  and extrapolated results.\n"));
  EXPECT_THAT(xac, HasSubstr("! (This Extrapolation Accuracy file is 'run.xac'.)"));
  // The EWK and RDT files are named after the Solution stem, not a temporary name.
  EXPECT_EQ(name(v.ewkfile), "run.ewk");
  EXPECT_TRUE(test::file_exists("run.rdt"));
  EXPECT_TRUE(test::file_exists("run.dwk") == false);  // no method: no DWK file
  // The work files go should a signal end the run; the results stay.
  for (const char* work : {"run.swk", "run.pwk", "run.cwk", "run.rdt"})
    EXPECT_TRUE(test::noted_for_interrupt(work)) << work;
  EXPECT_FALSE(test::noted_for_interrupt("run.xac"));
}

// Debug switch 1 offers the file for a single solution too and adds the line
// on partial results.
TEST_F(MainFilesTest, DebugSwitchOneAsksForTheExtrapolationAccuracyFile) {
  struct Case {
    i4 nsol;
    std::array<i4, 3> steps;
    std::string lines;  // the file's lines before its notice
  };
  const std::vector<Case> cases = {
      {1, {4, 0, 0}, " (Partial results from each of the 4 steps are shown here.)\n"},
      {2, {2, 4, 0},
       " Results shown in the extrapolation part of this file are\n  2-step,  4-step  and extrapolated results.\n"
       " (Partial results from each step are also shown here.)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nsol);
    SetUp();
    QGDEBG.at(1) = true;
    command_file("run.cmf", "extrapolation accuracy file = yes ;");
    v.simulation = true;
    v.displays = false;
    v.several = c.nsol > 1;
    v.nsol = c.nsol;
    v.steps = c.steps;
    s.sln_stem = "run";
    s.sln_stem_length = 3;
    stage(qgondf_result_and_work_files);
    ASSERT_FALSE(err.is_error()) << err.str() << shown;
    rt::flush(QGUN1.SLXUN());
    EXPECT_THAT(read_file("run.xac"), ::testing::StartsWith(c.lines + "  \n ! (This Extrapolation Accuracy file is 'run.xac'.)\n"));
  }
}

// The EWK file of automatic accuracy is left out under debug switch 74.
TEST_F(MainFilesTest, DebugSwitchSeventyFourLeavesOutTheEwkFileOfAutomaticAccuracy) {
  for (const bool debug74 : {false, true}) {
    SCOPED_TRACE(debug74);
    SetUp();
    QGDEBG.at(74) = debug74;
    command_file("run.cmf", "display file = run.dis ;");
    v.eqflag = v.autoacc = true;
    stage(qgondf_result_and_work_files);
    ASSERT_FALSE(err.is_error()) << err.str() << shown;
    // Flag 8 is the EWK file, which is opened only when switch 74 is off.
    EXPECT_EQ(QGLG1(8), !debug74);
    EXPECT_EQ(name(v.ewkfile).empty(), debug74);
    EXPECT_TRUE(QGLG1(9));  // automatic accuracy: the IWK file
  }
}

// ---------------------------------------------------------------------------
// Forced: the Equations and BCV files of a run that forms the equations.

TEST_F(MainFilesTest, NewEquationsAndBcvFilesNamedByTheCommandFile) {
  command_file("run.cmf",
               "equations file = <cmf>eq ; model = mymod ; version = 3 ; identifier = first try of it ;");
  v.eqflag = v.eqcap = v.sim_capable = true;
  report_file();
  stage(qgondf_equations_and_bcv_files);
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  EXPECT_EQ(name(v.eqfile), "runeq.eq4");
  EXPECT_EQ(v.eqlen, 9);
  EXPECT_TRUE(v.eqnamed && QGLG1(7) && QGLG1(3));
  // No "BCV file" statement: the Command file's root, deleted at the end.
  EXPECT_EQ(name(v.bcvfile), "run.bcv");
  EXPECT_TRUE(v.delbcv);
  EXPECT_EQ(name(v.ewkfile), "runeq.ewk");
  EXPECT_EQ(name(v.model), "mymod");
  EXPECT_EQ(v.version, 3);
  EXPECT_EQ(name(v.ident), "first try of it");
  EXPECT_THAT(shown, HasSubstr("(New Equations file is 'runeq.eq4'.)"));
  EXPECT_THAT(shown, HasSubstr(" (Model is 'mymod'.   Version number is 3.)"));
  EXPECT_THAT(shown, HasSubstr(" (Model identifier is 'first try of it'.)"));
  EXPECT_THAT(report(), HasSubstr("equations file = runeq.eq4\n"));
  rt::flush(QGUN1.EQSUN());
  rt::flush(QGUN1.BCVUN());
  // Both new files start with a CREI header.
  EXPECT_THAT(headers("runeq.eq4"), ElementsAre("CREI"));
  EXPECT_THAT(headers("run.bcv"), ElementsAre("CREI"));
  // The BCV file of a made-up name is a work file; the Equations file stays.
  EXPECT_TRUE(test::noted_for_interrupt("run.bcv"));
  EXPECT_FALSE(test::noted_for_interrupt("runeq.eq4"));
}

TEST_F(MainFilesTest, ExistingEquationsAndBcvFilesGiveTheModelRecord) {
  rt::OpenOptions options;
  options.status = rt::OpenStatus::Replace;
  options.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(kScratchUnit, "e.eq4", options), 0);
  // The first record holds the header name MODL. The second holds four blanks, an 8-character
  // model name, version 7 and a 60-character identifier, which QGONDF reads back.
  rt::RecordWriter(kScratchUnit).put_text("MODL").finish();
  rt::RecordWriter(kScratchUnit).put_text("    ").put_text("old_mod ").put_int(7).put_text(Text<60>("its id").view()).finish();
  rt::close(kScratchUnit);
  write_file("e.bcv", "");
  command_file("run.cmf", "use equations file e ;");
  v.eqflag = v.eqcap = v.sim_capable = true;
  // Setting this state is how the Command file's "use equations file" request would have been
  // recorded.
  s.use_eqfile = true;
  s.use_eqfile_name = "e";
  stage(qgondf_equations_and_bcv_files);
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  // usoebc becomes 1 once the existing files are accepted, and the BCV file takes the same root,
  // e.
  EXPECT_EQ(v.usoebc, 1);
  EXPECT_EQ(name(v.bcvfile), "e.bcv");
  EXPECT_EQ(std::string(trimmed(v.model.view())), "old_mod");
  EXPECT_EQ(v.version, 7);
  EXPECT_THAT(shown, HasSubstr("(Using existing Equations file 'e.eq4'.)"));
  EXPECT_THAT(shown, HasSubstr("(Using existing Base Coefficient Values file 'e.bcv'.)"));
}

TEST_F(MainFilesTest, NewEquationsFileAskedAtTheTerminal) {
  v.eqflag = v.eqcap = v.sim_capable = v.eqnamed = true;
  // The typed lines are, in order: decline the existing files, the new file's root, the model,
  // version 12, and the identifier.
  input("n\nneweq\nthe model\n12\nmodel of the test\n");
  stage(qgondf_equations_and_bcv_files);
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  EXPECT_THAT(shown, HasSubstr("Do you want to use existing Equations and"));
  EXPECT_THAT(shown, HasSubstr("THE EQUATIONS FILE TO BE CREATED"));
  EXPECT_THAT(shown, HasSubstr(" Version is 12."));
  EXPECT_EQ(name(v.eqfile), "neweq.eq4");
  EXPECT_EQ(name(v.bcvfile), "neweq.bcv");
  // "neweq.bcv" has 9 characters, and the BCV and EWK files take the typed root.
  EXPECT_EQ(v.bcvlen, 9);
  EXPECT_EQ(name(v.ewkfile), "neweq.ewk");
  EXPECT_THAT(shown, HasSubstr("(Base Coefficient Values file is 'neweq.bcv'.)"));
  EXPECT_TRUE(test::file_exists("neweq.eq4") && test::file_exists("neweq.bcv"));
}

TEST_F(MainFilesTest, WorkFilesOfARunThatFormsTheEquations) {
  command_file("run.cmf", "display file = run.dis ;");
  v.eqflag = v.ewk = true;
  // The E2K file is made only when E2WK.wanted is set, and it takes the Command file's root.
  E2WK.wanted = true;
  stage(qgondf_result_and_work_files);
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  // No Equations or Solution file to name it after: a free temporary name.
  EXPECT_EQ(name(v.ewkfile), "klxx1.ewk");
  EXPECT_TRUE(QGLG1(8));
  EXPECT_TRUE(E2WK.open);
  EXPECT_TRUE(test::file_exists("run.e2k"));
  for (const char* work : {"klxx1.ewk", "run.e2k"}) EXPECT_TRUE(test::noted_for_interrupt(work)) << work;
}

TEST_F(MainFilesTest, AalFileIsCreatedEmptyWithAutomaticAccuracy) {
  v.simulation = v.autoacc = true;
  // The AAL file takes the Solution file's root plus ".aal" and is created empty.
  v.slnfile = "sim.sl4";
  stage(qgondf_aal_file);
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  EXPECT_TRUE(QGAAL2.made);
  EXPECT_EQ(std::string(trimmed(QGAAL1.name.view())), "sim.aal");
  EXPECT_EQ(read_file("sim.aal"), "");
  v.simulation = false;
  // Running the stage again without a simulation clears both the flag and the name.
  stage(qgondf_aal_file);
  EXPECT_FALSE(QGAAL2.made);
  EXPECT_EQ(std::string(trimmed(QGAAL1.name.view())), "");
}

}  // namespace
}  // namespace kel
