// Closing the data files: after a pass, and on the error exit of a failed
// run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/fault.h"
#include "run/blocks/qgdebg.h"
#include "run/files/data_file_closing.h"
#include "run_files_fixture.h"
#include "services/creation_info.h"
#include "services/end_of_run.h"
#include "terminal_text.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

using test::kBlank;
// This is the start of the line announced for each file kept on the error exit; the file's quoted
// name follows it.
constexpr std::string_view kRetained = "(%%Information. Retained (possibly incomplete) file";

// Row 1 is the file read, row 2 the Header Array file written, and row 3 a new text file. kRdun
// and kWrun are the units the closing routines are told hold the file read and the file written.
// Each test sets the open state by hand and then calls one of the two closing routines.
class DataFileClosing : public test::run_files::Fixture {
 protected:
  void SetUp() override {
    test::run_files::Fixture::SetUp();
    logical_files({{"IN"}, {"OUT", "new"}, {"NOTE", "new", 't'}});
    // Every status of every row starts at 'n', so statuses() shows only what a test set and what
    // the routine changed.
    for (i4 i = 1; i <= DXINC5.MMNFL; ++i)
      for (i4 slot = 1; slot <= 9; ++slot) DXINC5.afs(i, slot) = "n";
    // Zero and blank mean that no file is open on the read unit or the write unit.
    lfnord = lfnowr = 0;
    lffowr = " ";
  }
  static void open(i4 unit, const std::string& name, rt::OpenStatus status, rt::Form form) {
    rt::OpenOptions options;
    options.status = status;
    options.form = form;
    ASSERT_EQ(rt::open(unit, name, options), 0) << name;
  }
  // A Header Array file being written on WRUN as the version 1 of logical
  // file 2; with duplicate headers when its Creation Information is written twice.
  void writing_header_array(bool duplicates) {
    open(kWrun, "out.har", rt::OpenStatus::Replace, rt::Form::Unformatted);
    Text<70> e;
    // Writing the Creation Information twice puts its headers on the file twice, which is what the
    // duplicate-header check finds.
    for (int k = 0; k < (duplicates ? 2 : 1); ++k) WRCREF(kWrun, "test data", "header", e);
    ASSERT_FALSE(e.is_error());
    // lfnowr records logical row 2 as open on kWrun, and lffowr 'h' records its form. The matching
    // slot-1 status is 'w'.
    lfnowr = 2;
    lffowr = "h";
    DXINC5.afs(2, 1) = "w";
  }
  // Makes a Header Array file, opens it on kRdun as logical row 1, and sets its status to 'r'.
  void reading(const std::string& name) {
    har_file(name);
    open(kRdun, name, rt::OpenStatus::Old, rt::Form::Unformatted);
    lfnord = 1;
    DXINC5.afs(1, 1) = "r";
  }
  // Sets the run's duplicate-header policy through KLDPHS. The tests use 'w', which keeps the file
  // with a warning, and 'd', which deletes it with an error.
  static void policy(std::string_view letter) {
    Text<1> p(letter), occurred(" ");
    Text<70> e;
    KLDPHS("s", p, occurred, 0, e);
  }
  // Calls QGCDF as at the end of a pass. Any phase other than the default 'c' is refused.
  std::string close_after_pass(std::string_view phase = "c") {
    Text<70> err;
    QGCDF({phase, DXINC5.MMNFL, numfl, DXINC5.afn(), DXINC5.afs(), DXINC5.FLSM.span(), DXINC5.FLTYP.ref(),
           DXINC5.FLFM.ref(), DXINC5.FLUDST.ref(), DXINC5.FLUDH1.ref(), kRdun, lfnord, kWrun, lfnowr, lffowr, 1, 1,
           false, false, kDebugOptions, QGDEBG.all(), false, false, 1, 1},
          err);
    return err.str();
  }
  // Calls QGCDFE with an incoming error text, which these tests expect back unchanged. several
  // selects how the extra versions in slots 5 to 8 are handled.
  std::string close_on_error(std::string_view incoming, bool several = false) {
    Text<70> err(incoming);
    QGCDFE({DXINC5.MMNFL, numfl, DXINC5.afn(), DXINC5.FLTYP.ref(), DXINC5.FLFM.ref(), DXINC5.afs(),
            DXINC5.FLUDST.ref(), kRdun, lfnord, kWrun, lfnowr, 1, 1, false, several, kUx1, kUx2, kUx3, kUx4,
            kDebugOptions, QGDEBG.all()},
           err);
    return err.str();
  }
  // Returns one status letter per logical row for one slot, row 1 first, for example 'rwn'.
  std::string statuses(i4 slot = 1) {
    std::string s;
    for (i4 i = 1; i <= numfl; ++i) s += DXINC5.afs(i, slot).view();
    return s;
  }

  static constexpr i4 kRdun = 31, kWrun = 32, kUx1 = 41, kUx2 = 42, kUx3 = 43, kUx4 = 44;
  i4 lfnord = 0, lfnowr = 0;
  Text<1> lffowr;
};

// Statuses 'r' and 'w' both end as 'k', and both units are released. lfnord, lfnowr and lffowr go
// back to no file, and both files stay on disk.
TEST_F(DataFileClosing, AfterAPassBothUnitsAreClosedAndTheirVersionsKept) {
  reading("in.har");
  writing_header_array(false);
  EXPECT_EQ(close_after_pass(), kBlank);
  EXPECT_FALSE(rt::is_connected(kRdun));
  EXPECT_FALSE(rt::is_connected(kWrun));
  EXPECT_EQ(lfnord, 0);
  EXPECT_EQ(lfnowr, 0);
  EXPECT_EQ(lffowr, " ");
  EXPECT_EQ(statuses(), "kkn");
  EXPECT_TRUE(test::file_exists("in.har") && test::file_exists("out.har"));
}

TEST_F(DataFileClosing, TheHeaderArrayFileWrittenGetsItsDuplicateHeaderCheck) {
  struct Case {
    std::string policy, err;
    bool kept;
  };
  // Policy 'w' turns duplicates into a warning and keeps out.har with status 'k'. Policy 'd' makes
  // them an error: it deletes the file, leaves the status at 'w' and prints the error return.
  for (const Case& c : {Case{"w", "W-Duplicate headers", true}, Case{"d", "E-Duplicate headers", false}}) {
    SCOPED_TRACE(c.policy);
    SetUp();
    policy(c.policy);
    writing_header_array(true);
    EXPECT_THAT(close_after_pass(), StartsWith(c.err));
    const std::string shown = out();
    EXPECT_THAT(shown, HasSubstr("Headers above are on file"));
    EXPECT_EQ(test::file_exists("out.har"), c.kept);
    EXPECT_EQ(shown.find("(ERROR RETURN FROM ROUTINE: QGCDF)") != std::string::npos, !c.kept);
    EXPECT_EQ(statuses(), c.kept ? "nkn" : "nwn");
    // The deleted file is let go too: the error exit does not meet it again.
    EXPECT_EQ(lfnowr, 0);
  }
}

// Even under policy 'd', a text file written with form 't' closes with a blank error and status
// 'k', because its headers are not checked.
TEST_F(DataFileClosing, ATextFileWrittenClosesWithoutTheHeaderCheck) {
  policy("d");
  open(kWrun, "note.txt", rt::OpenStatus::Replace, rt::Form::Formatted);
  lfnowr = 3;
  lffowr = "t";
  DXINC5.afs(3, 1) = "w";
  EXPECT_EQ(close_after_pass(), kBlank);
  EXPECT_EQ(statuses(), "nnk");
  EXPECT_EQ(lffowr, " ");
  EXPECT_TRUE(test::file_exists("note.txt"));
}

// With both unit numbers zero, the routine prints nothing and changes no status.
TEST_F(DataFileClosing, AfterAPassNothingOpenChangesNothing) {
  EXPECT_EQ(close_after_pass(), kBlank);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(statuses(), "nnn");
}

TEST_F(DataFileClosing, AfterAPassAFailedCloseOfTheFileReadLeavesTheOtherOpen) {
  reading("in.har");
  writing_header_array(false);
  // A close failure is armed on the read unit, and it stops the routine before the written file is
  // handled.
  rt::arm_fault(rt::FaultOp::Close, kRdun, 1, 5);
  EXPECT_THAT(close_after_pass(), StartsWith("E-Error closing unit"));
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QGCDF)"));
  EXPECT_TRUE(rt::is_connected(kWrun));
  // Both statuses stay as they were, 'r' and 'w', and lfnowr still holds row 2.
  EXPECT_EQ(statuses(), "rwn");
  EXPECT_EQ(lfnowr, 2);
  EXPECT_EQ(lfnord, 0);  // the failed close let the file read go
}

// The phase 'x' is reported as a fatal error.
TEST_F(DataFileClosing, AnyPhaseButClosingIsAnInternalError) {
  EXPECT_THAT(close_after_pass("x"), StartsWith("E-Unexpected PHASE"));
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("A fatal error has occurred while running this program."));
  EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGCDF)"));
}

TEST_F(DataFileClosing, OnTheErrorExitWithNothingOpenNothingIsWritten) {
  // The incoming 'E-x' comes back untouched, padded with 67 blanks to 70 characters.
  EXPECT_EQ(close_on_error("E-x"), "E-x" + std::string(67, ' '));
  EXPECT_EQ(out(), "");
}

// Files with status 'w' (written) and 'd' (created) are announced as retained and left on disk
// with their bytes unchanged. The file read, with status 'r', is not mentioned, and every status
// is left as it was.
TEST_F(DataFileClosing, OnTheErrorExitEveryFileWrittenOrCreatedIsKeptAndAnnounced) {
  reading("in.har");
  writing_header_array(false);
  // The flush makes the bytes compared afterwards the ones already written.
  rt::flush(kWrun);
  const std::string written = test::read_file("out.har");
  ASSERT_FALSE(written.empty());
  const std::string created = har_file("note.txt");
  // Row 3 is given a created file in slot 1, with status 'd'.
  DXINC5.afn(3, 1) = "note.txt";
  DXINC5.afs(3, 1) = "d";
  EXPECT_EQ(close_on_error("E-x"), "E-x" + std::string(67, ' '));
  const std::string shown = out();
  EXPECT_EQ(shown, test::lines({"", std::string(kRetained) + " 'out.har'.)", "",
                                std::string(kRetained) + " 'note.txt'.)"}));
  EXPECT_THAT(shown, Not(HasSubstr("in.har")));
  EXPECT_EQ(test::read_file("out.har"), written);
  EXPECT_EQ(test::read_file("note.txt"), created);
  for (const i4 unit : {kRdun, kWrun}) EXPECT_FALSE(rt::is_connected(unit));
  EXPECT_EQ(statuses(), "rwd");
}

// Row 1 is open on kRdun but marked 'k', and QGCDFE reports this as an inconsistency. Because the
// incoming text is only a warning, it also reports that a fatal error was expected. After both
// reports it still closes and announces the written file, but it leaves the read unit connected.
TEST_F(DataFileClosing, OnTheErrorExitInconsistenciesAreReportedAndTheOtherFilesStillHandled) {
  reading("in.har");
  DXINC5.afs(1, 1) = "k";
  writing_header_array(false);
  EXPECT_EQ(close_on_error("W-x"), "W-x" + std::string(67, ' '));
  const std::string shown = out();
  EXPECT_EQ(test::count_of(shown, "A fatal error has occurred while running this program."), 2u);
  EXPECT_THAT(shown, HasSubstr("(E-Expect fatal error)"));
  EXPECT_THAT(shown, HasSubstr("(E-Inconsistent LFNORD)"));
  EXPECT_EQ(test::count_of(shown, "(ERROR RETURN FROM ROUTINE: QGCDFE)"), 2u);
  EXPECT_THAT(shown, HasSubstr(std::string(kRetained) + " 'out.har'.)"));
  EXPECT_TRUE(rt::is_connected(kRdun));
  EXPECT_FALSE(rt::is_connected(kWrun));
}

TEST_F(DataFileClosing, OnTheErrorExitOfSeveralSolutionsTheirVersionsAreDeleted) {
  reading("in.har");
  writing_header_array(false);
  har_file("created.har");
  DXINC5.afn(3, 1) = "created.har";
  DXINC5.afs(3, 1) = "d";
  struct Version {
    i4 file, slot, unit;
    std::string status, name;
  };
  // Each version of rows 1 and 2 sits in a slot from 5 to 8, on its own extra unit and with its
  // own status.
  const Version versions[] = {{1, 5, kUx1, "r", "v5.har"}, {2, 6, kUx2, "w", "v6.har"},
                              {1, 7, kUx3, "k", "v7.har"}, {2, 8, kUx4, "w", "v8.har"}};
  for (const Version& v : versions) {
    har_file(v.name);
    open(v.unit, v.name, rt::OpenStatus::Old, rt::Form::Unformatted);
    DXINC5.afs(v.file, v.slot) = v.status;
  }
  // With several true, versions marked 'r' or 'w' are closed and deleted, and the one marked 'k'
  // is kept and left connected. The slot-1 units stay open, and nothing is printed, not even the
  // retained lines.
  EXPECT_EQ(close_on_error("E-x", true), "E-x" + std::string(67, ' '));
  EXPECT_EQ(out(), "");
  EXPECT_TRUE(rt::is_connected(kRdun) && rt::is_connected(kWrun));
  for (const Version& v : versions) {
    SCOPED_TRACE(v.name);
    const bool deleted = v.status != "k";
    EXPECT_EQ(test::file_exists(v.name), !deleted);
    EXPECT_EQ(rt::is_connected(v.unit), !deleted);
  }
}

}  // namespace
}  // namespace kel
