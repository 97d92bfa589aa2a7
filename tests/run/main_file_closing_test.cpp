// Closing the main files at both ends of a run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "run/blocks/cvlopn.h"
#include "run/blocks/qgdebg.h"
#include "run/files/main_file_closing.h"
#include "run_files_fixture.h"
#include "terminal_text.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using test::kBlank;

// A main file: its open flag (a QGLG1 word), its QGUN1 slot and its name.
struct MainFile {
  // Tests QGCMF, which closes a run's main files at its normal end and at its error exit. Each
  // test opens real files on units and records them where QGCMF looks: the QGLG1 flag and QGUN1
  // slot, or the RDTI, E2WK, QGSLC1 and CVLOPN blocks. It then calls close_all, which hands the
  // fixture's flags and an incoming error text to QGCMF; a blank text stands for the normal end
  // and "E-x" for the error exit. The checks cover the text handed back, the lines written, the
  // files left on disk, and whether units are disconnected and flags cleared.
  int flag, slot;
  std::string name;
};

class MainFileClosing : public test::run_files::Fixture {
 protected:
  // Looping tests call this again on each pass so that every case starts from the same flags and
  // Command file name.
  void SetUp() override {
    test::run_files::Fixture::SetUp();
    usoebc = simulation = update = usecmf = false;
    cmfname = "run.cmf";
  }
  // Creates the file and opens it on the unit 60 + slot.
  static i4 open(i4 unit, const std::string& name) {
    test::write_file(name, "contents\n");
    rt::OpenOptions options;
    // Old status works because the file was written just above.
    options.status = rt::OpenStatus::Old;
    EXPECT_EQ(rt::open(unit, name, options), 0) << name;
    return unit;
  }
  static void open(const MainFile& f) {
    // Each slot maps to unit 60 + slot; for example, slot 10 (a.cwk) opens on unit 70, so the
    // slots used here stay within units 61 to 86.
    QGUN1(f.slot) = open(60 + f.slot, f.name);
    QGLG1(f.flag) = true;
  }
  std::string close_all(std::string_view incoming = " ") {
    // In the tests here the text comes back unchanged unless a close inside QGCMF fails.
    Text<70> err(incoming);
    const std::array<i4, 3> steps{1, 0, 0};
    QGCMF({false, false, false, usoebc, simulation, false, update, false, false, usecmf, cmfname, " ", " ", " ",
           "      ", false, false, false, RDTI.RDTUN, RDTI.open, true, false, 1, 1, steps, 0, false, kDebugOptions,
           QGDEBG.all()},
          err);
    return err.str();
  }
  bool usoebc = false, simulation = false, update = false, usecmf = false;
  Text<512> cmfname;
};

// The work and scratch files, deleted silently, and the Auxiliary files, kept.
const std::vector<MainFile> kWorkFiles = {{4, 10, "a.cwk"},  {6, 17, "a.dwk"},  {14, 11, "a.swk"},
                                          {25, 25, "a.pwk"}, {26, 26, "a.exs"}, {11, 18, "a.xac"},
                                          {9, 23, "a.iwk"},  {8, 13, "a.ewk"}};
const std::vector<MainFile> kAuxiliaryFiles = {{1, 8, "keldrovan.ziz"}, {2, 9, "keldrovan.vuv"}};

TEST_F(MainFileClosing, OnBothEndsTheDisplayFileIsAnnouncedAndTheWorkFilesDeleted) {
  for (const bool failed : {false, true}) {
    SCOPED_TRACE(failed ? "error exit" : "normal end");
    SetUp();
    usecmf = true;
    for (const MainFile& f : kWorkFiles) open(f);
    for (const MainFile& f : kAuxiliaryFiles) open(f);
    open({5, 3, "run.dis"});
    RDTI.RDTUN = open(90, "a.rdt");
    RDTI.open = true;
    E2WK.E2KUN = open(91, "a.e2k");
    E2WK.open = true;
    const std::string err = close_all(failed ? "E-x" : " ");
    // The error text is a Text<70>, so "E-x" comes back padded with 67 blanks.
    EXPECT_EQ(err, failed ? "E-x" + std::string(67, ' ') : kBlank);
    const std::string display = test::lines({"", "(Display file is 'run.dis'.)"});
    // The error exit names the Command file on lines of its own, while the normal end uses one
    // parenthesised line.
    EXPECT_EQ(out(), failed ? display + test::lines({" ", "Inputs have been taken from the Command file", "run.cmf"})
                            : display + test::lines({"", " (Inputs have been taken from the Command file 'run.cmf')"}));
    for (const MainFile& f : kWorkFiles) EXPECT_FALSE(test::file_exists(f.name)) << f.name;
    for (const std::string name : {"a.rdt", "a.e2k"}) EXPECT_FALSE(test::file_exists(name)) << name;
    for (const std::string name : {"keldrovan.ziz", "keldrovan.vuv", "run.dis"})
      EXPECT_TRUE(test::file_exists(name)) << name;
    // Units 61 to 91 cover the slot units plus 90 and 91, the units of the RDT and E2K files.
    for (i4 unit = 61; unit <= 91; ++unit) EXPECT_FALSE(rt::is_connected(unit)) << unit;
    // Every word from 1 to 29 is cleared except 14, 25 and 26, the flags of a.swk, a.pwk and
    // a.exs, which stay set even though those files are deleted.
    for (int word = 1; word <= 29; ++word)
      EXPECT_EQ(QGLG1(word), word == 14 || word == 25 || word == 26) << word;
    EXPECT_FALSE(RDTI.open || E2WK.open);
  }
}

TEST_F(MainFileClosing, NewEquationsAndBcvFilesAreDeletedExistingOnesKept) {
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "existing" : "new");
    SetUp();
    // New Equations and BCV files are deleted with a message. Files that existed before the run
    // (usoebc) are kept, and nothing is written about them.
    usoebc = existing;
    open({7, 1, "m.eq"});
    open({3, 5, "m.bcv"});
    close_all("E-x");
    EXPECT_EQ(out(), existing ? ""
                              : test::lines({"(Incomplete new Equations file has been deleted.)",
                                             "(Incomplete new BCV file has been deleted.)"}));
    EXPECT_EQ(test::file_exists("m.eq"), existing);
    EXPECT_EQ(test::file_exists("m.bcv"), existing);
    EXPECT_FALSE(QGLG1(7) || QGLG1(3));
  }
}

TEST_F(MainFileClosing, TheSolutionFileOnlyInASimulationOrAnUpdate) {
  open({10, 12, "m.sl4"});
  // In a run that is neither a simulation nor an update, the Solution file stays connected and
  // flagged. The second call, made with update set, deletes it.
  close_all("E-x");
  EXPECT_TRUE(rt::is_connected(QGUN1(12)));
  EXPECT_TRUE(QGLG1(10));
  update = true;
  close_all("E-x");
  EXPECT_FALSE(test::file_exists("m.sl4"));
  EXPECT_FALSE(QGLG1(10));
}

TEST_F(MainFileClosing, AnSlcFileItsWriterDidNotFinishIsDeletedSilently) {
  QGSLC1.unit = open(70, "m.slc");
  QGSLC1.open = true;
  // An open SLC file is deleted without a line, and the blank text is untouched.
  EXPECT_EQ(close_all(), kBlank);
  EXPECT_EQ(out(), "");
  EXPECT_FALSE(test::file_exists("m.slc"));
  EXPECT_FALSE(QGSLC1.open);
}

TEST_F(MainFileClosing, ACvlFileLeftUnfinishedIsKeptAndAnnounced) {
  for (const bool finished : {false, true}) {
    SCOPED_TRACE(finished ? "finished" : "unfinished");
    SetUp();
    QGSLC1.unit = open(70, "run.cvl");
    CVLOPN = {true, QGSLC1.unit, Text<512>("run.cvl")};
    // Closing the file first stands for a writer that finished. Only a CVL file that is still
    // connected draws the retention notice, and the file is kept either way.
    if (finished) rt::close(QGSLC1.unit);
    close_all("E-x");
    EXPECT_EQ(out(), finished ? "" : test::lines({"", "(%%Information. Retained (possibly incomplete) file 'run.cvl'.)"}));
    EXPECT_TRUE(test::file_exists("run.cvl"));
    EXPECT_FALSE(rt::is_connected(QGSLC1.unit));
    EXPECT_FALSE(CVLOPN.opened);
  }
}

TEST_F(MainFileClosing, AFailedCloseOnTheNormalEndGivesThePlainLines) {
  usecmf = true;
  // The trailing blanks are trimmed in the name that is shown.
  cmfname = "run.cmf   ";
  open({5, 3, "run.dis"});
  rt::arm_fault(rt::FaultOp::Close, QGUN1(3), 1, 5);
  // A failed close of the Display unit replaces the blank text. Even at a normal end, the closing
  // lines then take the plain form, and flag 5 is still cleared.
  EXPECT_THAT(close_all(), StartsWith("E-Error closing unit"));
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("(Display file is 'run.dis'.)"));
  EXPECT_THAT(shown, HasSubstr(test::lines({" ", "Inputs have been taken from the Command file", "run.cmf"})));
  EXPECT_FALSE(QGLG1(5));
}

TEST_F(MainFileClosing, NothingOpenAndNoCommandFileWritesNothing) {
  // With usecmf false and no file open, QGCMF writes nothing and leaves the blank text as it is.
  EXPECT_EQ(close_all(), kBlank);
  EXPECT_EQ(out(), "");
}

}  // namespace
}  // namespace kel
