/*
 * Replays the extra statements stored on the extra statement file (unit QGUN1(26)) from its start,
 * one kind record at a time. "ss" subsets, "tr" transfers, "3t" read, write or display statements
 * and "st" set statements are each passed to their engine routine, and "dn" ends the replay. Each
 * handler leaves any error in ERRMES and returns the ExitEntry to take. The first non-none entry,
 * an unknown kind, an end of file or a read failure stops the loop.
 */
#include "run/main/pass_steps.h"

#include <algorithm>
#include <memory>

#include "engine/auxiliary/statement_file.h"
#include "engine/auxiliary/statement_records.h"
#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc5.h"
#include "engine/blocks/dxinc6.h"
#include "engine/statements/set_statement.h"
#include "engine/statements/statement_frame.h"
#include "engine/tables/growth.h"
#include "extra/extra_statements.h"
#include "model/statement_blocks.h"
#include "platform/status.h"
#include "run/blocks/qgext.h"
#include "run/blocks/qgextc.h"
#include "run/blocks/qgexti.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpsi.h"
#include "run/blocks/qgun1.h"
#include "services/error_trace.h"
#include "services/file_positioning.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// A subset or transfer group, carried out by the statement engine.
ExitEntry carried_out(MainState& s) {
  auto& t = DXINC5;
  auto& c = QGEXTC;
  // The subset and transfer routine is given the tables of DXINC5, DXINC3 and DXINC6 along with
  // the read and write file state of the main program.
  const QgdeacArgs a{.exsun = QGUN1(26), .actp = s.ACTP.view(), .fstpas = s.FSTPAS, .dowr = s.DOWR,
                     .doud = s.DOUD, .echo1 = s.ECHO1, .rdun = QGUN1.RDUN(), .wrun = QGUN1.WRUN(),
                     .lfnord = s.LFNORD, .lfnowr = s.LFNOWR, .lffowr = s.LFFOWR, .rdfsno = s.RDFSNO,
                     .wrfsno = s.WRFSNO, .lowmem = s.LOWMEM, .mmel = DXINC3.MMEL, .stel = DXINC3.stel(),
                     .mmnst = t.MMNST, .numst = t.NUMST, .ssz = t.SSZ, .szub = t.SZUB, .stnm = t.STNM.ref(),
                     .stist = t.STIST, .elad = t.ELAD, .stelhd = t.STELHD.ref(), .stelfn = t.STELFN,
                     .mmnfl = t.MMNFL, .numfl = s.NUMFL, .afn = t.afn(), .afs = t.afs(), .fllnam = t.FLLNAM.ref(),
                     .flfm = t.FLFM.ref(), .fltyp = t.FLTYP.ref(), .fludst = t.FLUDST.ref(), .flntru = t.FLNTRU,
                     .mmnss = t.MMNSS, .numss = t.NUMSS, .ssmpst = t.SSMPST, .ssios = t.SSIOS,
                     .ssenhd = t.SSENHD.ref(), .ssenfn = t.SSENFN, .dssmp = DXINC6.DSSMP, .ssmp = DXINC6.ssmp(),
                     .mmnrd = kMmnrd, .numrd = s.NUMRD, .rdhd = c.rdhd(), .rdfln = QGEXTI.RDFLN, .mmnwr = t.MMNWR,
                     .numwr = t.NUMWR, .wrhd = t.WRHD.ref(), .wrfln = t.WRFLN, .mmntr = t.MMNTR, .numtr = t.NUMTR,
                     .trhd = t.TRHD.ref(), .trfln1 = t.TRFLN1, .trfln2 = t.TRFLN2};
  QGDEAC(a, s.ERRMES);
  // Any error left in ERRMES becomes the ordinary exit, since the callee has already reported it.
  return s.ERRMES.is_error() ? ExitEntry::ordinary : ExitEntry::none;
}

// The one read, write or display statement that follows, carried out with
// the extra statement file as the statement file and the arguments the
// model's blocks give SSSCRS.
ExitEntry read_write_display(MainState& s, i4 exsun) {
  BlockWorkWords work;
  // The arguments come from the model's blocks, and AXSUN is then pointed at the extra statement
  // file, so the statement is read from there.
  SsscrsArgs a = block_ssscrs_args(model_block_args(s), work);
  a.AXSUN = exsun;
  SSSCRS(a, s.ERRMES);
  return s.ERRMES.is_error() ? ExitEntry::ordinary : ExitEntry::none;
}

// The set statement whose description record follows.
ExitEntry set_statement(MainState& s, i4 exsun) {
  auto& t = DXINC5;
  // SSST writes the set number through this pointer. It is a local value and is not read
  // afterwards.
  i4 setno = 0;
  SsstArgs a;
  a.caller = "dx";
  a.AXSUN = exsun;
  a.SETNO = &setno;
  a.MMNST = t.MMNST;
  a.NUMST = t.NUMST;
  a.SSZ = t.SSZ;
  a.SZUB = t.SZUB;
  a.STIST = t.STIST;
  a.ELAD = t.ELAD;
  a.STNM = t.STNM.ref();
  a.MMNFL = t.MMNFL;
  a.AFN = t.afn();
  a.AFS = t.afs();
  a.LFNORD = &s.LFNORD;
  a.RDFSNO = s.RDFSNO;
  a.RDUN = QGUN1.RDUN();
  a.FSTPAS = s.FSTPAS;
  a.MMNCS = kMmncs;
  a.CSPOS = QGEXT.CSPOS;
  a.DSSMP = DXINC6.DSSMP;
  a.SSMP = DXINC6.SSMP;
  a.MMNSS = t.MMNSS;
  a.SSMPST = t.SSMPST;
  a.SERTAB = s.SERSTY;
  SSST(a, s.ERRMES);
  return s.ERRMES.is_error() ? ExitEntry::ordinary : ExitEntry::none;
}

// A subset: in the preliminary pass its map gets room in SSMP, unless it is
// intertemporal; then, in every pass, it is carried out.
ExitEntry subset_action(MainState& s) {
  Chars err = s.ERRMES;
  auto& t = DXINC5;
  if (QGPREI.PRELIM) {
    // QGRSSI reads the subset's number, set type, set number and letter from the extra statement
    // file.
    QGRSSI(QGUN1(26), true, s.SSNO, s.SETTP, s.LITSN, s.SSLET2, err);
    if (err.is_error()) return ExitEntry::ordinary;
    // The numbers come from a file: a subset or set the tables do not hold
    // is refused before either table is touched.
    if (s.SSNO < 1 || s.SSNO > t.NUMSS || s.LITSN < 1 || s.LITSN > t.NUMST ||
        static_cast<std::size_t>(s.SSNO) > t.SSMPST.size() || static_cast<std::size_t>(s.LITSN) > t.SSZ.size()) {
      err = "E-Unexpected SSNO or LITSN on EXS file";
      return ExitEntry::internal;
    }
    if (text_eq(s.SSLET2.view(), "C") || text_eq(s.SETTP.view(), "n")) {
      // Room is taken at the end of the map and DSSMP grows to cover it. For example, NSSMP 10 and
      // size 4 start the map at 11 and make NSSMP 14. An empty set asks for 11, one cell past,
      // because of max(1, size).
      const i4 size = t.SSZ[static_cast<std::size_t>(s.LITSN - 1)];
      t.SSMPST[static_cast<std::size_t>(s.SSNO - 1)] = QGTPSI.NSSMP + 1;
      QGTPSI.NSSMP += size;
      QGINCP(QGTPSI.NSSMP + std::max(1, size) - size, DXINC6.DSSMP, "DSSMP", err);
      if (err.is_error()) return ExitEntry::ordinary;
    }
  }
  return carried_out(s);
}

}  // namespace

ExitEntry extra_actions(MainState& s) {
  // Without extra statements nothing is read.
  if (!s.EXTRST) return ExitEntry::none;
  Chars err = s.ERRMES;
  const i4 exsun = QGUN1(26);
  // The file is rewound so each call replays the statements from the start.
  KLREW(exsun, err);
  if (err.is_error()) return ExitEntry::ordinary;
  for (;;) {
    KindRecord k;
    const i4 st = read_kind_record(exsun, k);
    // An end of file before the "dn" record stops the run with a message.
    if (st == rt::kEndOfFile) {
      KLTO1("\\n **STOP since end of file reached during\\n%s", "  a read statement from the extra statement file.",
            0, err);
      if (err.is_error()) return ExitEntry::ordinary;
      err = "E-END OF FILE DURING READ";
      return ExitEntry::message;
    }
    if (st != rt::kOk) {
      KLTO2("\\n **STOP since error during read from extra %s", "statement file.\\n  (IOSTAT value is %i.)", " ",
            " ", st, 0, err);
      if (err.is_error()) return ExitEntry::ordinary;
      err = "E-READ ERROR";
      return ExitEntry::message;
    }
    s.ACTP = k.kind.view();
    ExitEntry e = ExitEntry::none;
    if (s.ACTP == "dn") {
      return ExitEntry::none;
    } else if (s.ACTP == "ss") {
      e = subset_action(s);
    } else if (s.ACTP == "tr") {
      e = carried_out(s);
    } else if (s.ACTP == "3t") {
      e = read_write_display(s, exsun);
    } else if (s.ACTP == "st") {
      e = set_statement(s, exsun);
    } else {
      err = "E-Unexpected ACTP on extra (EXS) file";
      return ExitEntry::internal;
    }
    // The first handler that does not return none ends the replay with its entry.
    if (e != ExitEntry::none) return e;
  }
}

}  // namespace kel
