// The tail of the main program's error exit: the data files closed, the main
// files closed, the stop; run in a child process after the run's files were
// made by the run-control and data-file steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "run/blocks/qgdebg.h"
#include "run/files/data_file_closing.h"
#include "run/files/data_files.h"
#include "run/files/main_file_closing.h"
#include "run_control_fixture.h"
#include "run_files_fixture.h"
#include "services/stop.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Drives a run's error exit from start to finish. QGONDF first opens the main files with displays
// on, which makes run.dis and the RDT scratch file. open_data_files then names and opens the data
// files, including the new file OUT. A child process runs QGCDFE on the data files, QGCMF on the
// main files and KLSTOP, in that order, all sharing one error text. The parent checks the child's
// exit status, the lines written and which files are left on disk.
class ErrorExit : public test::run_files::Fixture {
 protected:
  // The data files named and opened (the new one created), as before the first pass.
  void open_data_files() {
    Dxinc5Module& m = DXINC5;
    const std::array<i4, 3> steps{1, 0, 0};
    const QgoadfArgs a{.mmnfl = m.MMNFL,  .numfl = numfl,     .afn = m.afn(),          .afs = m.afs(),
                       .rdun = rdun,      .wrun = wrun,       .dowr = true,            .steps = steps,
                       .method = "      ", .banner = "keldrovan", .lfnord = lfnord,    .lfnowr = lfnowr,
                       .lffowr = lffowr,  .flrls = m.FLRLS,   .mmcmch = KLCM.MMCMCH,   .cmch = KLCM.CMCH,
                       .mmcm = KLCM.MMCM, .cmst = KLCM.CMST,  .cmen = KLCM.CMEN,       .numcm = KLCM.NUMCM,
                       .flsm = m.FLSM.span(), .fltyp = m.FLTYP.ref(), .flstat = m.FLSTAT.ref(),
                       .flfm = m.FLFM.ref(), .fllnam = m.FLLNAM.ref(), .flanam = m.FLANAM.ref(),
                       .fludst = m.FLUDST.ref(), .flntru = m.FLNTRU, .sui = sui, .finame = finame};
    Text<70> err;
    // QGIAFS is given the afs array before QGOADF reads it through the same arguments, and the
    // shared err carries a failure of either into the assertion.
    QGIAFS(m.MMNFL, m.afs(), err);
    QGOADF(a, err);
    // The captured terminal text is appended so that a failure shows what the routine wrote.
    ASSERT_FALSE(err.is_error()) << err.str() << out();
  }
  i4 rdun = 0, wrun = 0, lfnord = 0, lfnowr = 0;
  Text<1> lffowr;
  bool sui = false;
  Text<512> finame;
};

TEST_F(ErrorExit, KeepsTheDisplayAndTheNewDataFilesAndDeletesTheScratchFile) {
  logical_files({{.lname = "OUT", .type = "new"}});
  command_file("run.cmf", "file OUT = out.har ;\n");
  test::RunControlVars v;
  v.displays = true;
  v.autoacc = v.several = false;
  Text<70> err;
  QGONDF(v.args(), err);
  ASSERT_FALSE(err.is_error()) << err.str() << out();
  open_data_files();
  ASSERT_TRUE(QGLG1(5) && RDTI.open);
  std::string rdt;
  ASSERT_TRUE(rt::unit_name(RDTI.RDTUN, rdt));
  ASSERT_TRUE(test::file_exists(rdt));
  // Takes the text the set-up wrote so far, which no check below needs.
  out();

  Dxinc5Module& m = DXINC5;
  // KLSTOP ends the process it runs in, so the exit sequence runs in a child and the test reads
  // that child's exit status.
  const int status = test::run_in_child([&] {
    // A non-blank incoming error text is what selects the error-exit form of the closing lines.
    Text<70> e("E-x");
    QGCDFE({m.MMNFL, numfl, m.afn(), m.FLTYP.ref(), m.FLFM.ref(), m.afs(), m.FLUDST.ref(), rdun, lfnord, wrun,
            lfnowr, 1, 1, false, v.several, QGUN1.UXUN(1), QGUN1.UXUN(2), QGUN1.UXUN(3), QGUN1.UXUN(4),
            kDebugOptions, QGDEBG.all()},
           e);
    // The tenth argument is true here, so the Command file is named in the closing lines checked
    // below, in the plain form the error exit uses.
    QGCMF({v.cwk, v.eqflag, v.eqcap, v.usoebc != 0, v.simulation, v.sim_capable, v.update, v.displays, false, true,
           KLBAS1.cmf_name.view(), v.eqfile, v.dspfile, v.slnfile, v.method, false, v.eqnamed, v.delbcv, RDTI.RDTUN,
           RDTI.open, true, false, v.nsubint, v.nsol, v.steps, 0, v.autoacc, kDebugOptions, QGDEBG.all()},
          e);
    KLSTOP(e);
  });
  // Status 1 goes with the termination line checked below.
  EXPECT_EQ(status, 1);
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("(%%Information. Retained (possibly incomplete) file 'out.har'.)"));
  EXPECT_THAT(shown, HasSubstr("(Display file is 'run.dis'.)\n  \n Inputs have been taken from the Command file\n run.cmf\n"));
  EXPECT_THAT(shown, HasSubstr("(The program terminated with an error.)"));
  EXPECT_TRUE(test::file_exists("run.dis"));
  EXPECT_TRUE(test::file_exists("out.har"));
  // Only the RDT scratch file is deleted; the retained data file is announced above and the
  // Display file is kept silently.
  EXPECT_FALSE(test::file_exists(rdt));
}

}  // namespace
}  // namespace kel
