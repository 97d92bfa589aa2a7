// The main program's second stretch: the extra statements, the element
// names, the action switches, the banner and what the program can do, the
// main and data files, and the counters of the first pass.
#include <algorithm>

#include "engine/blocks/dxinc5.h"
#include "engine/blocks/rdlnm.h"
#include "engine/blocks/rdtxor.h"
#include "engine/auxiliary/element_scratch_file.h"
#include "engine/statements/range_warnings.h"
#include "engine/tables/positions.h"
#include "extra/extra_statements.h"
#include "run/blocks/cd9077.h"
#include "run/blocks/cplog1.h"
#include "run/blocks/qgdebg.h"
#include "run/blocks/qgext.h"
#include "run/blocks/qgextc.h"
#include "run/blocks/qgexti.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgpf1.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgrcw1.h"
#include "run/blocks/qgrcw2.h"
#include "run/blocks/qgtpei.h"
#include "run/blocks/qgtpsi.h"
#include "run/blocks/qgun1.h"
#include "run/blocks/rdti.h"
#include "run/command_file/closure_detection.h"
#include "run/command_file/run_switches.h"
#include "run/command_file/start_with.h"
#include "run/command_file/statement_store.h"
#include "run/files/auto_accuracy_check.h"
#include "run/files/data_files.h"
#include "run/files/run_control.h"
#include "run/main/main_program.h"
#include "run/passes/capabilities.h"
#include "platform/input_files.h"
#include "services/command_file.h"
#include "services/log_files.h"
#include "services/message_formatter.h"

namespace kel {

void translate_extra_statements(MainState& s) {
  auto& m = KLCM;
  auto& t = DXINC5;
  auto& x = QGEXT;
  auto& c = QGEXTC;
  // A 15-by-1 text array stands in for the variable names; it is passed with numvr 0 and mmnvr 1.
  CharArray variables(15, 1);  // this model has no variables
  const QgpeacArgs a{.exsun = QGUN1(26), .exsopen = QGLG1(26), .exsact = s.EXTRST, .xsallow = s.XSALLOW,
                     .mmnig = t.MMNIG, .numig = t.NUMIG, .igtype = t.IGTP.ref(), .mmnfl = t.MMNFL,
                     .numfl = s.NUMFL, .flsm = t.FLSM.span(), .fltyp = t.FLTYP.ref(), .flfm = t.FLFM.ref(),
                     .fltoo = t.FLTOO.ref(), .flspsp = t.FLSPSP.ref(), .fllnam = t.FLLNAM.ref(),
                     .flanam = t.FLANAM.ref(), .flstat = t.FLSTAT.ref(), .flrls = t.FLRLS, .fludst = t.FLUDST.ref(),
                     .mmnst = t.MMNST, .numst = t.NUMST, .stnm = t.STNM.ref(), .elad = t.ELAD, .szub = t.SZUB,
                     .stelst = t.STELST.ref(), .stlb = t.STLB.ref(), .sttp = t.STTP.ref(), .stelhd = t.STELHD.ref(),
                     .stiscn = t.STISCN, .stiecn = t.STIECN, .stisin = t.STISIN, .stiein = t.STIEIN,
                     .stistm = t.STISTM.ref(), .stelfn = t.STELFN, .neluse = QGTPEI.NELUSE, .mmnss = t.MMNSS,
                     .numss = t.NUMSS, .ssltsn = t.SSLTSN, .ssbgsn = t.SSBGSN, .ssmpst = t.SSMPST,
                     .ssenfn = t.SSENFN, .ssenhd = t.SSENHD.ref(), .mmncs = kMmncs, .numcs = s.NUMCS,
                     .csnm = c.csnam(), .cnin = x.CSNIND, .csstrt = x.CSSTRT, .cstn = x.CSSTN, .cstp = c.cstp(),
                     .csas = c.csas(), .csmd = x.CSMPDM, .csmc = x.CSMPCD, .csow = x.CSOW, .cspos = x.CSPOS,
                     .notpar = x.CSDI, .mmnvr = 1, .numvr = 0, .vrnm = variables.ref(), .mmnrd = kMmnrd,
                     .numrd = s.NUMRD, .rdfln = QGEXTI.RDFLN, .rdhd = c.rdhd(), .mmnwr = t.MMNWR, .numwr = t.NUMWR,
                     .wrfln = t.WRFLN, .wrhd = t.WRHD.ref(), .numds = s.NUMDS, .mmcm = m.MMCM, .cmbeg = m.CMST,
                     .cmend = m.CMEN, .numcm = m.NUMCM, .mmcmch = m.MMCMCH, .cmch = m.CMCH, .extras = true,
                     .ncsrig = t.NCSRIG, .dcsrig = t.DCSRIG, .csrig = t.CSRIG, .numrig = s.NUMRIG, .mmntr = t.MMNTR,
                     .numtr = t.NUMTR, .trhd = t.TRHD.ref(), .trfln1 = t.TRFLN1, .trfln2 = t.TRFLN2,
                     .el2un = s.EL2UN};
  // The letter of the first pseudo-entry after the logical files, which the
  // files the statements add write over; it follows them.
  CharArrayRef fludst = t.FLUDST.ref();
  const i4 room = static_cast<i4>(fludst.count());
  // The letter at row NUMFLF+1 is saved before QGPEAC adds files over that row; it is blank when
  // the row is past the array.
  const Text<1> pseudo(s.NUMFLF + 1 <= room ? fludst.get(static_cast<std::size_t>(s.NUMFLF + 1)) : " ");
  QGPEAC(a, s.ERRMES);
  if (s.ERRMES.is_error()) return;
  // NSSMP becomes the SSMPST entry at index NUMSS less 1, when that index lies inside the array.
  if (t.NUMSS + 1 <= static_cast<i4>(t.SSMPST.size()))
    QGTPSI.NSSMP = t.SSMPST[static_cast<std::size_t>(t.NUMSS)] - 1;
  // The saved letter moves to the row after the last file. For example, with NUMFLF 3 and NUMFL 5,
  // row 4's letter goes to row 6 and rows 4 and 5 become "n".
  if (s.NUMFL + 1 <= room) fludst(static_cast<std::size_t>(s.NUMFL + 1)) = pseudo.view();
  for (i4 i = s.NUMFLF + 1; i <= std::min(s.NUMFL, room); ++i) fludst(static_cast<std::size_t>(i)) = "n";
}

namespace {

// Once the model's and the extra statements' logical files are known, the
// data files that the Command file names stay inputs of the run only for
// the logical files read.
void settle_command_file_inputs(const MainState& s) {
  auto& t = DXINC5;
  // The loop is bounded by NUMFL and by both column lengths, so a short column is never read past
  // its end.
  const i4 files = std::min<i4>(s.NUMFL, static_cast<i4>(std::min(t.FLLNAM.ref().count(), t.FLTYP.ref().count())));
  rt::settle_possible_inputs([&](std::string_view lname) {
    for (i4 i = 1; i <= files; ++i) {
      const auto row = static_cast<std::size_t>(i);
      // Case ignored: an extra statement keeps the case it was written in.
      if (text_eq_any_case(t.FLLNAM.ref().get(row), lname)) return text_eq(t.FLTYP.ref().get(row), "old");
    }
    return false;
  });
}

void action_switches(MainState& s) {
  // QGPOP sets the action switches (DOEQ, DODS, DOWR, DOAS and the others) from the options and
  // counts, including those the extra statements changed.
  QGPOP(QgpopArgs{s.DOEQ, s.DODS, s.DOWR, s.MSTSIM, s.UDCAP, s.DOAS, s.OPTNEQ, s.OPTNDS, s.OPTNWR, s.NOSIM,
                  s.OPTNUD, s.EAAANS, s.DOUD, s.ECHALL, s.EQONLY, s.OPTNAS, s.NUMDS, s.NUMDSF, s.NDSCNT,
                  DXINC5.NUMWR, s.NUMWRF, s.NWRCNT, s.NUMAS, s.NUMASF, s.NASCNT, DXINC5.NUMTR},
       s.ERRMES);
}

void run_control_statements(MainState& s) {
  const StatementStore store = klcm_store();
  QGONDF(QgondfArgs{kCaller,     s.DOEQ,      s.DODS,      s.SIMFLG[0], s.MSTSIM,    s.MSTSIF,    s.EQONLY,
                    s.NEWTON,    s.UDCAP,     s.EQCAP,     s.CWKSW,     kBanner,     s.DSPWID,    s.EQFNAM,
                    s.QGOF15,    s.DSPNAM,    s.QGOF17,    s.BCVNAM,    s.CWKNAM,    s.SWKNAM,    s.SLNNAM,
                    s.DWKNAM,    s.EWKNAM,    s.UWKNAM,    s.QGOT25,    s.MMRDR,     s.EQFLEN,    s.QGOL28,
                    s.DSPLN,     s.QGOL30,    s.BCVLEN,    s.SLNLEN,    s.METHOD,    3,           QGPF1(7),
                    DXINC5.STEPS, s.SEVSOL,   QGPF1(17),   QGPF1(2),    s.MODNAM,    s.MODVER,    s.MODIDT,
                    store,       QGPF1(8),    QGPF1(9),    QGPF1(10),   kDebugLimit, QGDEBG.all(),
                    QGRCW1.auto_accuracy,     s.ACCFIG,    s.ACCPCT,    s.ACCCRT,    s.MINSUB,    s.MINSBF,
                    QGRCW2.updated,           QGRCW2.initial,           s.SCALEQ,    s.EWKSW,     s.AXSROOT,
                    RDTI.RDTUN,  RDTI.open,   s.SVIFIL,    s.DELBCV,    0,           s.SLCNAM,    s.CVLFIL,
                    s.CVLNAM,    s.UDCFIL,    s.UDCUN,     s.UDCNAM,    s.AVCFIL,    s.AVCUN,     s.AVCNAM,
                    s.SYSCOF,    s.APRXRN},
         s.ERRMES);
}

void data_files(MainState& s) {
  auto& t = DXINC5;
  auto& m = KLCM;
  QgoadfArgs a{t.MMNFL,      s.NUMFL,          t.afn(),          t.afs(),          QGUN1.RDUN(),
               QGUN1.WRUN(), QGUN1.AXTUN(),    s.UDCAP,          s.DOUD,           s.DOWR,
               s.MSTSIM,     QGPF1(17) != 0,   3,                QGPF1(7),         t.STEPS,
               s.METHOD,     kBanner,          s.LFNORD,         s.LFNOWR,         s.LFFOWR,
               t.FLRLS,      m.MMCMCH,         m.CMCH,           m.MMCM,           m.CMST,
               m.CMEN,       m.NUMCM,          t.FLSM.span(),    t.FLTYP.ref(),    t.FLSTAT.ref(),
               t.FLFM.ref(), t.FLLNAM.ref(),   t.FLANAM.ref(),   t.FLUDST.ref(),   t.FLNTRU,
               s.QGOA36,     s.EXTIF,          QGPF1(2),         QGRCW1.auto_accuracy,
               s.LOWMEM,     s.OPTSUI,         s.QGOA42,         s.QGOA43};
  QGOADF(a, s.ERRMES);
}

// Per read statement, the text order letter and the long name kept from
// the array read start blank.
void blank_read_marks(i4 numrd) {
  // Both stores grow to at least kMmnrd before blanking, and the loop is bounded by NUMRD and the
  // shorter store.
  if (RDTXOR.MMNRD < kMmnrd) RDTXOR.allocate(kMmnrd);
  if (RDLNM.MMNRD < kMmnrd) RDLNM.allocate(kMmnrd);
  CharArrayRef marks = RDTXOR.rdtxor();
  CharArrayRef names = RDLNM.rdlnm();
  const i4 n = std::min<i4>(numrd, static_cast<i4>(std::min(marks.count(), names.count())));
  for (i4 i = 1; i <= n; ++i) {
    marks(static_cast<std::size_t>(i)) = " ";
    names(static_cast<std::size_t>(i)) = " ";
  }
}

// The pass counters: every subinterval, solution and pass count 1; the first
// pass is the preliminary one (0) when one is wanted, else pass 1.
void first_pass_counters(MainState& s) {
  // Entries 7, 6, 4 and 1 of QGPF1, and later 2 and 5, all start at 1.
  for (int w : {7, 6, 4, 1}) QGPF1(w) = 1;
  s.KSTEP = 1;
  QGPF1(2) = 1;
  QGPF1(5) = 1;
  s.NPASS = 1;
  s.SOLSKP = false;
  // A preliminary pass is wanted only in solution 1, step 1, when QGPREI asks for it and
  // CPLOG1.word1 is off.
  const bool preliminary = QGPF1(6) == 1 && s.KSTEP == 1 && QGPREI.wanted && !CPLOG1.word1;
  s.FSTPNO = preliminary ? 0 : 1;
  // KPASS and QGPF1(3) start one below FSTPNO, because one_pass adds one to each before using
  // them; for example, FSTPNO 0 gives -1 and then 0.
  s.KPASS = s.FSTPNO - 1;
  QGPF1(3) = s.FSTPNO - 1;
}

}  // namespace

ExitEntry prepare_passes(MainState& s) {
  Chars err = s.ERRMES;
  constexpr ExitEntry failed = ExitEntry::ordinary;
  auto& t = DXINC5;
  auto& m = KLCM;

  // The extra statement switches are cleared first, so that without a Command file no extra
  // statement is seen as translated.
  QGLG1(26) = false;
  s.EXTRST = false;
  if (s.USECMF) {
    translate_extra_statements(s);
    if (err.is_error()) return failed;
  }
  // This must follow the translation, since the extra statements can add logical files.
  settle_command_file_inputs(s);
  QGTEM(t.MMNST, t.NUMST, t.STELST.ref(), t.ELAD, t.SZUB, 1, CharArrayRef(s.WRKNAM.data(), s.WRKNAM.size(), 1),
        s.EL2UN, err);
  if (err.is_error()) return failed;
  // After QGTEM the element scratch file no longer exists, and a unit of 0 records that.
  s.EL2UN = 0;  // the element scratch file is gone
  action_switches(s);
  if (err.is_error()) return failed;
  QGMELS(t.MMNST, t.NUMST, t.STELST.ref(), err);
  if (err.is_error()) return failed;
  // Each count whose action is off is zeroed, so QBCDPD reports none for it.
  if (!s.DOEQ) s.NUMEQ = 0;
  if (!s.DODS) s.NDSCNT = 0;
  if (!s.DOWR) s.NWRCNT = 0;
  if (!s.DOAS) s.NASCNT = 0;
  s.CLSTMT = false;
  s.SHSTMT = false;
  // Closure detection runs only with a Command file and both simulation counts above zero;
  // otherwise CLSTMT and SHSTMT stay off.
  if (s.SIMCT2 > 0 && s.USECMF && s.SIMCT1 > 0) {
    QGCLOS(s.CLSTMT, s.SHSTMT, s.FLSTMT, m.MMCMCH, m.CMCH, m.MMCM, m.CMST, m.CMEN, m.NUMCM, err);
    if (err.is_error()) return failed;
  }

  KLTOG("t", 0, "\\n++++++++++++++++++++++++++++++++++++++++++++++++++",
        "\\n This program was written by the KALIDOR program QUELT ",
        "\\n as described in the Information file\\n '%t'", s.INFNAM, " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (err.is_error()) return failed;
  KLTO("\\n This run of the QUELT-generated program", err);
  if (err.is_error()) return failed;
  // stop_idle is on when neither closure statements nor an SVI file are in use.
  const bool stop_idle = !s.CLSTMT && !s.SVIFIL;
  QBCDPD(0, s.NUMEQ, s.NCOND, s.SIMCT2, s.NDSCNT, s.NWRCNT, s.NASCNT, t.NUMTR, s.EQCAP, s.MSTSIM, stop_idle, err);
  if (err.is_error()) return failed;
  KLTO("\\n++++++++++++++++++++++++++++++++++++++++++++++++++", err);
  if (err.is_error()) return failed;
  // The echo starts from the echo-all option; pass_switches sets it again for each pass.
  s.ECHO1 = s.ECHALL;

  run_control_statements(s);
  if (err.is_error()) return failed;
  // When NUMIG grew past the count read from the Auxiliary Statement file, the extra statements
  // added items, and that cannot be combined with an existing BCV file. The run ends with the
  // message exit and this error text.
  if (t.NUMIG > s.NUMIGF && QGPF1(17) != 0) {
    KLTO1("\\n Using existing BCV file is not compatible with\\n%s",
          " extra QUELT-like statements on Command file.", 0, err);
    if (err.is_error()) return failed;
    err = "E-BCV and extra statements not compatible";
    return ExitEntry::message;
  }
  if (QGRCW1.auto_accuracy) {
    QGCAA(s.NEWTON, s.CWKSW, s.LMSW, s.EWKSW, s.LOWMEM, QGPF1(17) != 0, s.QGOA36, s.DOUD, s.OPTSSL, s.OPTSUP, err);
    if (err.is_error()) return failed;
  }
  // Approximate runs are kept only for a simulation.
  if (!s.MSTSIM) s.APRXRN = false;
  data_files(s);
  if (err.is_error()) return failed;
  // When settle_new_files reports failure, the run takes the message exit.
  if (!settle_new_files(s)) return ExitEntry::message;
  QGNTDS(t.MMNFL, s.NUMFL, t.afn(), t.FLLNAM.ref(), t.FLTYP.ref(), QGLG1(5), s.DSPNAM, s.DSPLN, err);
  if (err.is_error()) return failed;
  QGSNZ(CD9077.newer, s.MMNZ, s.MMNZ1, m.MMCMCH, m.CMCH, m.MMCM, m.CMST, m.CMEN, m.NUMCM, err);
  if (err.is_error()) return failed;
  QGIRWA(err);
  if (err.is_error()) return failed;
  blank_read_marks(s.NUMRD);
  // KLTLG takes the pending temporary-log switch as 1 or 0 and may change it; the result is turned
  // back into TMPLOG.
  i4 pending = s.TMPLOG ? 1 : 0;
  KLTLG(pending, s.KEEPTL ? 1 : 0, err);
  s.TMPLOG = pending != 0;
  if (err.is_error()) return failed;
  s.TLGEND = true;
  // The pass counters are set last, just before run_passes reads them.
  first_pass_counters(s);
  return ExitEntry::none;
}

}  // namespace kel
