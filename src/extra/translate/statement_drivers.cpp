/*
 * Runs the xfile, xsubset and xtransfer statements through one pattern. The statement's parser
 * fills the tables, and parsed decides whether to go on. The driver then checks the new table
 * index it will use and completes the entries the parser leaves. For subsets and transfers, the
 * group goes to the extra statement file by QBCDSS or QBCDTR, with EXSACT set. The subset driver
 * also places the new map after the previous one through next_map_start.
 */
#include "extra/translate/statement_drivers.h"

#include "extra/encode/set_encoders.h"
#include "extra/encode/transfer_encoder.h"
#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/parse/file_statement.h"
#include "extra/parse/subset_statement.h"
#include "extra/parse/transfer_statement.h"
#include "extra/translate/map_places.h"
#include "services/error_trace.h"

namespace kel {

namespace {

std::size_t at(i4 i) { return static_cast<std::size_t>(i); }

// The frame after the parse: false when the driver is done, with the
// parser's failure traced, the end of the text an internal error, or the
// statement rejected (its faults already reported).
bool parsed(std::string_view name, bool eot, Chars err) {
  if (err.is_error()) {
    PERET(name);
    return false;
  }
  if (eot) {
    internal_fault(name, "E-EOF error", err);
    return false;
  }
  return QBSDL.STMTOK;
}

}  // namespace

void QGPEFL(const QgpeflArgs& a, Chars err) {
  constexpr std::string_view kName = "QGPEFL";
  bool eoi = false;
  i4 newfl = 0;
  Text<80> info;
  QBSFL({.eoi = eoi, .mmnfl = a.mmnfl, .numfl = a.numfl, .fltyp = a.fltyp, .flfm = a.flfm, .fltoo = a.fltoo,
         .flspsp = a.flspsp, .fllnam = a.fllnam, .flanam = a.flanam, .flstat = a.flstat, .newfl = newfl,
         .info = info, .src = a.src},
        err);
  if (!parsed(kName, eoi, err)) return;
  // NUMFL, raised by the parser, is the new file's entry and must fit FLSM and FLUDST before
  // either is written.
  if (a.numfl < 1 || at(a.numfl) > a.flsm.size() || at(a.numfl) > a.fludst.count())
    return internal_fault(kName, "E-Unexpected NUMFL", err);
  a.flsm[at(a.numfl) - 1] = true;
  // "n" marks the new file as not updated; QGPETR checks this before it allows a transfer to a
  // file's updated version.
  a.fludst(at(a.numfl)) = "n";
}

void QGPESS(const QgpessArgs& a, Chars err) {
  constexpr std::string_view kName = "QGPESS";
  bool eoi = false;
  i4 newss = 0, flno = 0;
  Text<1> kind;
  Text<4> header;
  Text<12> work;
  // The parser receives a one-entry element store held in the 12-character work text, not the set
  // element table.
  QBSSS({.eoi = eoi, .mmnfl = a.mmnfl, .numfl = a.numfl, .fllnam = a.fllnam, .fltyp = a.fltyp, .flfm = a.flfm,
         .mmnss = a.mmnss, .numss = a.numss, .ssltsn = a.ssltsn, .ssbgsn = a.ssbgsn, .mmnst = a.mmnst,
         .numst = a.numst, .stnm = a.stnm, .sttp = a.sttp, .elad = a.elad, .stelst = a.stelst, .szub = a.szub,
         .stistm = a.stistm, .stiscn = a.stiscn, .stiecn = a.stiecn, .stisin = a.stisin, .stiein = a.stiein,
         .newss = newss, .kind = kind.chars(), .flno = flno, .header = header.chars(), .mmstel = 1,
         .stel = CharArrayRef(work.data(), work.size(), 1), .src = a.src},
        err);
  if (!parsed(kName, eoi, err)) return;
  const i4 ss = a.numss;
  // SSMPST needs one place more than the subset count, since next_map_start writes entry ss + 1;
  // hence the strict comparison.
  if (ss < 1 || at(ss) >= a.ssmpst.size() || at(ss) > a.ssenfn.size() || at(ss) > a.ssenhd.count())
    return internal_fault(kName, "E-Unexpected NUMSS", err);
  next_map_start(a.ssmpst, a.ssltsn, a.szub, ss);
  a.ssenfn[at(ss) - 1] = flno;
  a.ssenhd(at(ss)) = header.view();
  // The group carries the index coefficients and names of the subset's smaller set, looked up
  // through SSLTSN.
  const std::size_t small = at(a.ssltsn[at(ss) - 1]);
  QBCDSS({.exsun = a.exsun, .ssno = ss, .mmnss = a.mmnss, .ssltsn = a.ssltsn, .ssbgsn = a.ssbgsn,
          .kind = kind.view(), .flno = flno, .header = header.view(), .iscn = a.stiscn[small - 1],
          .iecn = a.stiecn[small - 1], .isin = a.stisin[small - 1], .iein = a.stiein[small - 1], .mmnst = a.mmnst,
          .stnm = a.stnm, .sttp = a.sttp, .stelst = a.stelst, .selection = true},
         err);
  if (err.is_error()) return PERET(kName);
  a.exsact = true;
}

void QGPETR(const QgpetrArgs& a, Chars err) {
  constexpr std::string_view kName = "QGPETR";
  bool eot = false;
  i4 trno = 0;
  QBSTR({.eot = eot, .mmntr = a.mmntr, .numtr = a.numtr, .trhd = a.trhd, .trfln1 = a.trfln1, .trfln2 = a.trfln2,
         .mmnfl = a.mmnfl, .numfl = a.numfl, .fllnam = a.fllnam, .fltyp = a.fltyp, .flfm = a.flfm,
         .mmnwr = a.mmnwr, .numwr = a.numwr, .wrhd = a.wrhd, .wrfln = a.wrfln, .mmnrd = a.mmnrd, .numrd = a.numrd,
         .rdhd = a.rdhd, .rdfln = a.rdfln, .trno = trno, .src = a.src},
        err);
  if (!parsed(kName, eot, err)) return;
  if (trno < 1 || at(trno) > a.trfln1.size() || at(trno) > a.trfln2.size())
    return internal_fault(kName, "E-Unexpected NUMTR", err);
  const i4 source = a.trfln1[at(trno) - 1];
  // A TRFLN2 equal to minus the source marks a transfer to the updated version of that same file;
  // e.g. TRFLN1 3 with TRFLN2 -3.
  if (a.trfln2[at(trno) - 1] == -source) {
    if (source < 1 || at(source) > a.fludst.count() || at(source) > a.fllnam.count())
      return internal_fault(kName, "E-Unexpected TRFLN1", err);
    // Only a file with FLUDST "y" has an updated version; files declared by xfile start with "n".
    if (!text_eq(a.fludst.get(at(source)), "y")) {
      explain({.p1 = "\\%\\% Semantic problem. Nothing on file '%t' is being",
               .p2 = "\\n   updated, so updated version of this file is %s.",
               .p3 = "\\n  Hence transferring to updated version is not allowed.",
               .t1 = a.fllnam.get(at(source)),
               .t2 = " "},
              err);
      if (err.is_error()) return PERET(kName);
      // The refusal rejects the statement and marks the translation as failed, so QGPEND stops the
      // run.
      QBSDL.STMTOK = false;
      PFLGL.NOERRS = false;
      return;
    }
  }
  // Reached only by a transfer that is not to an updated version, or whose source file is being
  // updated.
  QBCDTR({.exsun = a.exsun, .trno = a.numtr, .mmntr = a.mmntr, .trfln1 = a.trfln1, .trfln2 = a.trfln2,
          .trhd = a.trhd},
         err);
  if (err.is_error()) return PERET(kName);
  a.exsact = true;
}

}  // namespace kel
