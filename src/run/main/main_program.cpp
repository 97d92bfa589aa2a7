// The main program: its stretches in order, the end of a good run and the
// single error exit. Every run ends in KLSTOP.
#include "run/main/main_program.h"

#include <new>
#include <stdexcept>

#include "engine/blocks/dxcomp.h"
#include "engine/blocks/dxinc5.h"
#include "engine/statements/range_warnings.h"
#include "run/blocks/dolevl.h"
#include "run/blocks/qgdebg.h"
#include "run/blocks/qgpf1.h"
#include "run/blocks/qgrcw1.h"
#include "run/blocks/qgun1.h"
#include "run/blocks/rdti.h"
#include "run/blocks/sgnz2.h"
#include "run/files/data_file_closing.h"
#include "run/files/main_file_closing.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/date_time.h"
#include "services/log_files.h"
#include "services/memory_probe.h"
#include "services/message_formatter.h"
#include "services/startup_block.h"
#include "services/stop.h"

namespace kel {

namespace {

// A main-file name cut to the length the run-control statements set for it.
std::string_view cut(const Text<512>& name, i4 len) {
  const std::size_t n = len > 0 ? std::min<std::size_t>(static_cast<std::size_t>(len), name.size()) : 0;
  return name.view().substr(0, n);
}

// Closes the main files and lists the files produced; its failure is not
// trapped here.
void close_main_files(MainState& s) {
  QGCMF(QgcmfArgs{s.CWKSW,
                  s.DOEQ,
                  s.EQCAP,
                  QGPF1(17) != 0,
                  s.MSTSIM,
                  s.MSTSIF,
                  s.UDCAP,
                  s.DODS,
                  QGPF1(13) != 0,
                  s.USECMF,
                  KLBAS1.cmf_name.view(),
                  cut(s.EQFNAM, s.EQFLEN),
                  cut(s.DSPNAM, s.DSPLN),
                  cut(s.SLNNAM, s.SLNLEN),
                  s.METHOD.view(),
                  s.COPSW2,
                  s.EQONLY,
                  s.DELBCV,
                  RDTI.RDTUN,
                  RDTI.open,
                  DOLEVL.word1,
                  false,
                  QGPF1(2),
                  QGPF1(7),
                  DXINC5.STEPS,
                  DXCOMP.NUMCMP,
                  QGRCW1.auto_accuracy,
                  kDebugLimit,
                  QGDEBG.all()},
        s.ERRMES);
}

}  // namespace

ExitEntry end_of_run(MainState& s) {
  Chars err = s.ERRMES;
  KLCPU(s.CPUEND, err);
  if (err.is_error()) return ExitEntry::ordinary;
  if (QGPF1(11) != 0) {
    const float total = s.CPUEND - s.CPUST;
    KLTOG("t", 0, " [Total CPU is %r seconds.]", "\\x", "\\x", " ", " ", " ", 0, 0, total, 0.0f, err);
    if (err.is_error()) return ExitEntry::ordinary;
  }
  if (s.MSTSIM) {
    KLTO2("\\n (Minimum values for successful completion seem to be:", "\\n   MMNZ=%i and MMNZ1=%i.)\\n%s\\n%s",
          "  (But if you reset these parameters,", "   ideally set them a few percent higher.)", SGNZ2.mmnz,
          SGNZ2.mmnz1, err);
    if (err.is_error()) return ExitEntry::ordinary;
  }
  QGERWA(err);
  if (err.is_error()) return ExitEntry::ordinary;
  close_main_files(s);
  if (QGDEBG.at(95)) {
    KLHMEM("at the end", s.HMEMMB, err);
    if (err.is_error()) return ExitEntry::ordinary;
  }
  return ExitEntry::none;
}

namespace {

// An allocation of a standard container that failed where no routine
// catches it: reported as every failed allocation is, then the error exit,
// so that the process still ends only in KLSTOP.
ExitEntry escaped_allocation(MainState& s) {
  Chars err = s.ERRMES;
  err = " ";
  KLAERR(rt::kNoMemory, err);
  return ExitEntry::ordinary;
}

}  // namespace

void error_exit(MainState& s, ExitEntry entry) {
  Chars err = s.ERRMES;
  if (entry == ExitEntry::internal) KLPGER(0, err);
  if (!s.TLGEND) KLLFRP(err);
  if (entry == ExitEntry::ordinary)
    PERET("Main Program");
  else
    PERETM("Main Program", err);
  if (s.AFSSET) {
    auto& t = DXINC5;
    QGCDFE(QgcdfeArgs{t.MMNFL, s.NUMFL, t.afn(), t.FLTYP.ref(), t.FLFM.ref(), t.afs(), t.FLUDST.ref(),
                      QGUN1.RDUN(), s.LFNORD, QGUN1.WRUN(), s.LFNOWR, s.RDFSNO, s.WRFSNO, s.EXTIF, s.SEVSOL,
                      QGUN1.UXUN(1), QGUN1.UXUN(2), QGUN1.UXUN(3), QGUN1.UXUN(4), kDebugLimit, QGDEBG.all()},
           err);
  }
  // A run that stops before the element names are loaded deletes the
  // element scratch file too: it lives only within the run.
  if (s.EL2UN != 0) CLFILE(s.EL2UN, "delete", err);
  close_main_files(s);
  KLSTOP(err);
}

void MAIN__() {
  MainState& s = MAINST;
  ExitEntry entry = ExitEntry::none;
  try {
    entry = start_up(s);
    if (entry == ExitEntry::none) entry = model_tables(s);
    if (entry == ExitEntry::none) entry = prepare_passes(s);
    if (entry == ExitEntry::none) entry = run_passes(s);
    if (entry == ExitEntry::none) entry = end_of_run(s);
  } catch (const std::bad_alloc&) {
    entry = escaped_allocation(s);
  } catch (const std::length_error&) {
    entry = escaped_allocation(s);
  }
  if (entry != ExitEntry::none) error_exit(s, entry);
  KLSTOP(s.ERRMES);
}

}  // namespace kel
