// The pass loop: the preliminary pass (aimed at sets and subsets) and pass
// 1. Each pass runs the model's two statement blocks, then the extra
// statements, then closes the pass's data files.
#include <algorithm>

#include "engine/auxiliary/bcv_file.h"
#include "engine/auxiliary/coefficients_needed.h"
#include "engine/blocks/dxcomp.h"
#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc5.h"
#include "engine/blocks/dxinc6.h"
#include "engine/blocks/qgsmvl.h"
#include "engine/blocks/rdlnm.h"
#include "engine/blocks/rdtxor.h"
#include "engine/statements/coefficient_values.h"
#include "engine/tables/allocation.h"
#include "engine/tables/memory_reports.h"
#include "engine/tables/positions.h"
#include "header_array/header_search.h"
#include "run/blocks/dolevl.h"
#include "run/blocks/qgdebg.h"
#include "run/blocks/qgext.h"
#include "run/blocks/qgextc.h"
#include "run/blocks/qgpf1.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgrcw1.h"
#include "run/blocks/qgrcw2.h"
#include "run/blocks/qgslc1.h"
#include "run/blocks/qgtpei.h"
#include "run/blocks/qgtpri.h"
#include "run/blocks/qgtpsi.h"
#include "run/blocks/qgun1.h"
#include "run/files/data_file_closing.h"
#include "run/main/pass_steps.h"
#include "run/main/main_program.h"
#include "run/passes/pass_announcement.h"
#include "services/date_time.h"
#include "services/error_trace.h"
#include "services/line_output.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

// The pass announced; the Newton-correction results it gives are not used
// by a program without equations.
void announce_pass(MainState& s) {
  // offer and ncorr are locals; whatever QGNEWT puts in them is dropped once the call returns.
  bool offer = false;
  i4 ncorr = 0;
  QGNEWT(QgnewtArgs{s.SOLSKP, s.DOEQ, offer, s.NEWTON, s.NWTANS, ncorr, s.KPASS, s.NPASS, s.METHOD.view(),
                    QGPF1(6), QGPF1(7), QGPF1.KSINT(), QGPF1(2), QGPREI.PRELIM, s.MSTSIM, s.EQONLY, 1, 0,
                    CharArrayRef(s.NWTNAM.data(), s.NWTNAM.size(), 1), CharArrayRef(QGEXTC.letter4486.data(), 1, 1)},
         s.ERRMES);
}

// The data files the pass left open, closed.
void close_pass_data_files(MainState& s) {
  auto& t = DXINC5;
  // Mode "c" asks QGCDF to close the files; the read and write version slots set by pass_switches
  // go with it.
  QGCDF(QgcdfArgs{"c", t.MMNFL, s.NUMFL, t.afn(), t.afs(), t.FLSM.span(), t.FLTYP.ref(), t.FLFM.ref(),
                  t.FLUDST.ref(), t.FLUDH1.ref(), QGUN1.RDUN(), s.LFNORD, QGUN1.WRUN(), s.LFNOWR, s.LFFOWR,
                  s.RDFSNO, s.WRFSNO, s.EXTIF, s.LOWMEM, kDebugLimit, QGDEBG.all(), QGRCW1.auto_accuracy, false,
                  QGPF1.KSINT(), QGPF1(2)},
        s.ERRMES);
}

// The pass head's switches: which pass of which subinterval this is, the
// echo, and the version slots of the data files read and written.
void pass_switches(MainState& s) {
  // For example, in pass 2 of subinterval 1: LATPAS is on, and FSTPAS and FSTSTP are off because
  // KPASS is not 1.
  const i4 ksint = QGPF1.KSINT();
  s.LATPAS = ksint > 1 || s.KPASS > 1;
  s.ECHO1 = QGPREI.PRELIM || s.ECHALL;
  s.FSTPAS = s.KPASS == 1 && QGPF1(6) == 1 && ksint == 1;
  s.FSTSTP = s.KPASS == 1 && QGPF1(6) == 1;
  // The read slot is 1 in the first subinterval's first or preliminary pass. Later subintervals
  // alternate between 8 (even) and 9 (odd). Later passes alternate between 3 (even KPASS) and 4
  // (odd KPASS); for example, KPASS 3 reads slot 4.
  if (QGPREI.PRELIM || s.KPASS == 1)
    s.RDFSNO = ksint == 1 ? 1 : (ksint % 2 == 0 ? 8 : 9);
  else
    s.RDFSNO = s.KPASS % 2 == 0 ? 3 : 4;
  // A write slot is given only in pass 1 of solution 1 when no BCV file is in use (QGPF1(17)
  // zero); otherwise it is 0.
  s.WRFSNO = s.KPASS == 1 && QGPF1(6) == 1 && QGPF1(17) == 0 ? 1 : 0;
}

// An existing BCV file supplies the sets, subsets and element names.
ExitEntry bcv_tables(MainState& s) {
  // err shares its text with s.ERRMES, so the checks below also see errors from calls given
  // s.ERRMES directly.
  Chars err = s.ERRMES;
  auto& t = DXINC5;
  const i4 bcvun = QGUN1.BCVUN();
  QGNTB1(bcvun, t.NUMST, t.NUMSS, s.NSTBCV, s.NSSBCV, s.NSMBCV, err);
  if (err.is_error()) return ExitEntry::ordinary;
  // The set store grows only when the BCV file holds more sets than NUMST; INCPAR then checks the
  // count against MMNST.
  if (s.NSTBCV > t.NUMST) ALLST("d", s.NSTBCV, err);
  if (!err.is_error()) INCPAR(s.NSTBCV, t.MMNST, "MMNST", err);
  if (err.is_error()) return ExitEntry::ordinary;
  if (s.NSSBCV > t.NUMSS) {
    ALLSS("d", s.NSSBCV, err);
    if (err.is_error()) return ExitEntry::ordinary;
    // NUMSS takes the BCV count only after the store has grown; NUMST is left as it was.
    t.NUMSS = s.NSSBCV;
  }
  INCPAR(s.NSSBCV, t.MMNSS, "MMNSS", err);
  if (err.is_error()) return ExitEntry::ordinary;
  QGTPSI.NSSMP = s.NSMBCV;
  // The subset-mapping count comes from the BCV file and grows the DSSMP store when it is larger.
  if (QGTPSI.NSSMP > DXINC6.DSSMP) ALLSSM("d", QGTPSI.NSSMP, err);
  if (!err.is_error()) INCPAR(QGTPSI.NSSMP, DXINC6.DSSMP, "DSSMP", err);
  if (err.is_error()) return ExitEntry::ordinary;
  auto& e = DXINC6;
  QGRTB1(Qgrtb1Args{bcvun, t.MMNST, s.NSTBCV, t.SSZ, t.ELAD, t.STELST.ref(), t.STIST, t.STNM.ref(), t.STTP.ref(),
                    t.MMNSS, t.NUMSS, t.SSIOS, t.SSMPST, t.SSLTSN, t.SSBGSN, e.DSSMP, QGTPSI.NSSMP, e.ssmp(), s.ECHO1,
                    s.NELBCV},
         err);
  if (!err.is_error()) QGSZUB("e", t.MMNST, t.NUMST, s.NSTBCV, t.SSZ, t.SZUB, t.ELAD, err);
  // The element store grows to one more than the BCV's element count, and only when that count
  // exceeds NELUSE.
  if (!err.is_error() && s.NELBCV > QGTPEI.NELUSE) ALLEL("d", s.NELBCV + 1, err);
  if (!err.is_error())
    QGRTB2(bcvun, t.MMNST, t.NUMST, t.SSZ, t.SZUB, t.ELAD, t.STELST.ref(), DXINC3.MMEL, DXINC3.stel(), s.ECHO1, err);
  return err.is_error() ? ExitEntry::ordinary : ExitEntry::none;
}

// Which coefficients this pass must read or compute.
void coefficients_needed(MainState& s) {
  auto& t = DXINC5;
  auto& x = QGEXT;
  auto& c = QGEXTC;
  QgrftdArgs a;
  a.doalli = QGDEBG.at(14);
  a.axtun = QGUN1.AXTUN();
  a.rangetest = QGRCW2.initial.view();
  a.counter1 = s.KPASS;
  a.counter2 = QGPF1(6);
  a.counter3 = QGPF1.KSINT();
  a.dowr = s.DOWR;
  a.dods = s.DODS;
  a.doas = s.DOAS;
  a.dws = s.OPTDWS;
  a.simsw = s.MSTSIM;
  a.eqsw = s.DOEQ;
  a.simcap = s.MSTSIF;
  a.bcvname = s.BCVSW;
  a.bcvin = QGPF1(17) != 0;
  a.ownig = s.NUMIGF;
  a.owndods = s.DODSF;
  a.owndowr = s.DOWRF;
  a.owndoas = s.DOASF;
  // All coefficients hold values for a file of them, in the first pass.
  a.valsw = (s.CVLFIL || QGSLC1.open || s.FLSTMT) && s.FSTPAS;
  a.valsw2 = false;
  a.nucs = x.words483[0];
  a.allcs = s.SYSCOF;
  a.mmnvl = 1;
  a.dolevl = DOLEVL.word1;
  a.mmncs = kMmncs;
  a.numcs = s.NUMCS;
  a.csnu = c.csnu();
  a.cscalc = c.cscalc();
  a.csmpdm = x.CSMPDM;
  a.csmpcd = x.CSMPCD;
  a.csow = x.CSOW;
  a.mmnig = t.MMNIG;
  a.numig = t.NUMIG;
  a.igtp = t.IGTP.ref();
  a.ncsrig = t.NCSRIG;
  a.dcsrig = t.DCSRIG;
  a.csrig = t.CSRIG;
  a.doig = t.DOIG.ref();
  QGRFTD(a, s.ERRMES);
}

// The model's statements of this pass: the two statement blocks.
ExitEntry model_statements(MainState& s) {
  Chars err = s.ERRMES;
  const bool bcv = QGPF1(17) != 0;
  // QGRFTD runs in the first pass without a BCV file, in the preliminary pass, and once in the
  // first later pass. RFTDON then keeps it from running in the passes after that one.
  if ((!bcv && s.FSTPAS) || QGPREI.PRELIM || (!s.FSTPAS && !s.RFTDON)) {
    coefficients_needed(s);
    if (err.is_error()) return ExitEntry::ordinary;
    if (!s.FSTPAS) s.RFTDON = true;
  }
  Text<4> work;
  POSFIL(QGUN1.AXSUN(), "BCBC", work, err);
  if (err.is_error()) return ExitEntry::ordinary;
  // CPUSST pairs with the CPUSEN that after_statements reads, to time this pass's statements.
  KLCPU(s.CPUSST, err);
  if (err.is_error()) return ExitEntry::ordinary;
  // The zero-divide defaults and the count of set-mapping values start at zero in each pass,
  // before the blocks run.
  s.ZDDEF1 = 0.0f;
  s.ZDDEF2 = 0.0f;
  QGSMVL.NUMSMV = 0;
  run_model_blocks(s);
  return err.is_error() ? ExitEntry::ordinary : ExitEntry::none;
}

// All coefficient values, with the sets, subsets, reads and coefficient
// descriptions, to the SLC or CVL file.
void coefficient_values(MainState& s) {
  auto& t = DXINC5;
  auto& x = QGEXT;
  auto& c = QGEXTC;
  QGWACV(QgwacvArgs{kCaller,         "w",           QGUN1.CWKUN(),    "slc",           s.UDCUN,
                    s.UDCNAM.view(), QGPF1(6),      QGPF1.KSINT(),    QGUN1.AXTUN(),   x.words483[0],
                    kMmncs,          s.NUMCS,       c.csnam(),        x.CSNIND,        kMmcstn,
                    s.NCSTN,         x.CSSTN,       x.CSOW,           0,               c.cstp(),
                    x.CSPOS,         c.cscalc(),    c.cslb(),         x.CSMPDM,        x.CSMPCD,
                    t.MMNST,         t.NUMST,       t.SSZ,            t.SZUB,          t.STELST.ref(),
                    t.STIST,         t.STNM.ref(),  t.STTP.ref(),     t.STLB.ref(),    t.ELAD,
                    DXINC3.MMEL,     DXINC3.stel(), t.MMNSS,          t.NUMSS,         t.SSIOS,
                    t.SSMPST,        t.SSLTSN,      t.SSBGSN,         kMmnrd,          s.NUMRD,
                    RDTXOR.rdtxor(), RDLNM.rdlnm(), DXINC6.DSSMP,     QGTPSI.NSSMP,    DXINC6.ssmp(),
                    QGPF1(9),        QGPF1(10),     0,                s.ECHO1,         DXCOMP.NUMCMP,
                    s.CVLFIL,        s.CVLNAM.view(), s.SYSCOF},
         s.ERRMES);
}

// After the statements: the pass's data files closed, the CPU message, and
// the coefficient values when asked.
ExitEntry after_statements(MainState& s) {
  Chars err = s.ERRMES;
  close_pass_data_files(s);
  if (err.is_error()) return ExitEntry::ordinary;
  KLCPU(s.CPUSEN, err);
  if (err.is_error()) return ExitEntry::ordinary;
  // The CPU message is shown only when QGPF1(11) is nonzero; for example, CPUSST 2.5 and CPUSEN
  // 4.0 report 1.5 seconds.
  if (QGPF1(11) != 0) {
    const float spent = s.CPUSEN - s.CPUSST;
    KLTOG("t", 0, "[CPU for %t is %r seconds.]", "\\x", "\\x", "reads, formulas etc", " ", " ", 0, 0, spent, 0.0f,
          err);
    if (err.is_error()) return ExitEntry::ordinary;
  }
  // Coefficient values are written only in step 1 of the first pass, and only with a CVL file or a
  // simulation.
  if (s.KSTEP == 1 && s.FSTPAS && (s.CVLFIL || s.MSTSIM)) {
    show_progress();
    coefficient_values(s);
    if (err.is_error()) return ExitEntry::ordinary;
  }
  return ExitEntry::none;
}

// The end of the preliminary pass: storage positions and the memory reports.
ExitEntry after_preliminary_pass(MainState& s) {
  Chars err = s.ERRMES;
  auto& t = DXINC5;
  auto& x = QGEXT;
  QGAPR1(kCaller, QGPREI.PRELIM, QGPREI.assigned, QGTPRI.prelim, QGTPRI.RTOTAL, QGTPRI.ITOTAL, QGTPSI.prelim,
         QGTPSI.NSSMP, t.MMNSS, t.NUMSS, t.SSMPST, kMmncs, s.NUMCS, x.CSPOS, x.CSNIND, x.CSSTRT, QGEXTC.cstp(),
         x.CSSZAS, kMmcstn, x.CSSTN, t.MMNST, t.NUMST, t.SSZ, t.SZUB, err);
  if (err.is_error()) return ExitEntry::ordinary;
  QGMEM1(Qgmem1Args{kCaller, s.MSTSIM, s.SHSTMT, s.METHOD.view(), s.DOEQ, s.DOEQ || s.CLSTMT || s.SVIFIL,
                    QGTPRI.RTOTAL, QGTPRI.ITOTAL, {}, t.NX, kDebugLimit, QGDEBG.all(), s.MEM1BY},
         err);
  if (err.is_error()) return ExitEntry::ordinary;
  // Each count includes the extra statements' additions. For example, NUMFL 4 and NEXFL 1 give 4 +
  // 1 + 3 = 8 files, and the set count adds 2·NEXST to NUMRIG, NEXWR and NEXDS.
  const Qgmem2Args m{kCaller,  s.DOEQ,
                     s.MSTSIM, s.BENF33,
                     t.NUMIG + s.NEXIG,
                     2 * s.NEXST + s.NUMRIG + s.NEXWR + s.NEXDS,
                     t.NUMST + s.NEXST,
                     t.NUMSS + s.NEXSS,
                     s.NUMCS,  s.NCSTN,
                     t.NUMWR + s.NEXWR,
                     s.NUMRD,  s.NUMFL + s.NEXFL + 3,
                     s.SIMCT1, s.MEM2A,
                     s.SIMCT2, s.MEM2B,
                     s.BENF1[8], s.BENF1[10],
                     {},       kDebugLimit,
                     QGDEBG.all(), s.MEM2BY};
  QGMEM2(m, err);
  return err.is_error() ? ExitEntry::ordinary : ExitEntry::none;
}

// One pass, from its head to its end.
ExitEntry one_pass(MainState& s) {
  Chars err = s.ERRMES;
  // first_pass_counters leaves QGPF1(3) one below the first pass number. The increment therefore
  // makes it 0 for the preliminary pass, which is how PRELIM is told apart, and 1 for pass 1.
  ++QGPF1(3);
  QGPREI.PRELIM = QGPF1(3) == 0;
  ++s.KPASS;
  auto& t = DXINC5;
  QGBPRE(QGPREI.PRELIM, QGPF1(17) != 0, QGTPRI.prelim, QGTPRI.RTOTAL, QGTPRI.ITOTAL, kMmncs, s.NUMCS, QGEXT.CSPOS,
         QGTPSI.prelim, QGTPSI.NSSMP, t.MMNSS, t.NUMSS, t.SSMPST, err);
  if (err.is_error()) return ExitEntry::ordinary;
  if (QGPREI.PRELIM) {
    // The preliminary pass starts the subset-mapping and the ALLCOW stores at size 1 (mode "p").
    ALLSSM("p", 1, err);
    if (!err.is_error()) ALLCOW("p", 1, err);
    if (err.is_error()) return ExitEntry::ordinary;
  }
  announce_pass(s);
  if (err.is_error()) return ExitEntry::ordinary;
  show_progress();
  pass_switches(s);
  // The echo is switched by ECHO1, so pass_switches must run before this line.
  KLSEHA(s.ECHO1 ? "on" : "off", err);
  if (err.is_error()) return ExitEntry::ordinary;

  ExitEntry e = ExitEntry::none;
  // When a BCV file is in use, in the preliminary pass or in pass 1 of subinterval 1, the
  // statement blocks are skipped and the tables come from the BCV file, unless they are already
  // assigned. In the preliminary pass no extra actions are carried out and no files are closed.
  const bool bcv_path = QGPF1(17) != 0 && (QGPREI.PRELIM || (QGPF1.KSINT() == 1 && s.KPASS == 1));
  if (bcv_path) {
    if (!QGPREI.assigned) e = bcv_tables(s);
    if (e == ExitEntry::none && !QGPREI.PRELIM) e = extra_actions(s);
    if (e == ExitEntry::none && !QGPREI.PRELIM) e = after_statements(s);
  } else {
    e = model_statements(s);
    if (e == ExitEntry::none) e = extra_actions(s);
    if (e == ExitEntry::none) e = after_statements(s);
  }
  // Storage positions and memory reports follow only the preliminary pass, and only when it ended
  // without an exit.
  if (e == ExitEntry::none && QGPREI.PRELIM) e = after_preliminary_pass(s);
  return e;
}

}  // namespace

ExitEntry run_passes(MainState& s) {
  // The loop runs at least one pass and stops at the first exit other than none. With the QGPF1(5)
  // of 1 set by first_pass_counters, a preliminary pass is followed by pass 1 (0 < 1), and pass 1
  // ends the loop.
  do {
    const ExitEntry e = one_pass(s);
    if (e != ExitEntry::none) return e;
  } while (QGPF1(3) < QGPF1(5));
  return ExitEntry::none;
}

}  // namespace kel
