#include "extra/translate/write_driver.h"

#include <algorithm>

#include "extra/encode/set_encoders.h"
#include "extra/encode/token_reader.h"
#include "extra/encode/write_encoder.h"
#include "extra/lexer/parse_errors.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/parse/write_statement.h"
#include "extra/translate/map_places.h"
#include "services/error_trace.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGPE3T";
constexpr i4 kRecords = 50;  // MMREC: the token list of one statement

std::size_t at(i4 i) { return static_cast<std::size_t>(i); }

bool encoded(const Qgpe3tArgs& a, Chars err) {
  if (err.is_error()) {
    PERET(kName);
    return false;
  }
  a.exsact = true;
  return true;
}

// The groups of the sets and subsets the parse added (statement-table
// entries own + 1 to NUMIG), in their order; the sets from numst + 1 and
// the subsets from numss + 1 on.
bool added_groups(const Qgpe3tArgs& a, i4 own, i4 numst, i4 numss, Chars err) {
  const SetTables& t = a.sets;
  for (i4 ig = own + 1; ig <= t.numig; ++ig) {
    a.ncsrig[at(ig) - 1] = 0;
    const std::string_view kind = t.igtype.get(at(ig));
    if (text_eq(kind, "st")) {
      const i4 s = ++numst;
      const std::size_t k = at(s);
      QBCDST({.exsun = a.exsun, .setno = s, .mmnst = t.mmnst, .stnm = t.stnm, .szub = t.szub, .stelst = t.stelst,
              .sttp = t.sttp, .szst = "f", .elfn = t.stelfn[k - 1], .elhd = t.stelhd.get(k), .szcn = 0,
              .iscn = t.stiscn[k - 1], .iecn = t.stiecn[k - 1], .isin = t.stisin[k - 1], .iein = t.stiein[k - 1],
              .stem = t.stistm.get(k)},
             err);
    } else if (text_eq(kind, "ss")) {
      const i4 ss = ++numss;
      if (at(ss) >= a.ssmpst.size()) {
        internal_fault(kName, "E-Unexpected NUMSS", err);
        return false;
      }
      // The new subset's map follows the one before it, as every other
      // subset's does, so that the places the passes count from stay right.
      next_map_start(a.ssmpst, t.ssltsn, t.szub, ss);
      const std::size_t small = at(t.ssltsn[at(ss) - 1]);
      QBCDSS({.exsun = a.exsun, .ssno = ss, .mmnss = t.mmnss, .ssltsn = t.ssltsn, .ssbgsn = t.ssbgsn, .kind = "e",
              .flno = t.ssenfn[at(ss) - 1], .header = t.ssenhd.get(at(ss)), .iscn = t.stiscn[small - 1],
              .iecn = t.stiecn[small - 1], .isin = t.stisin[small - 1], .iein = t.stiein[small - 1],
              .mmnst = t.mmnst, .stnm = t.stnm, .sttp = t.sttp, .stelst = t.stelst, .selection = true},
             err);
    } else {
      internal_fault(kName, "E - Unexpected IGTP", err);
      return false;
    }
    if (!encoded(a, err)) return false;
  }
  return true;
}

}  // namespace

void QGPE3T(const Qgpe3tArgs& a, Chars err) {
  if (!text_eq(a.caller, "qg") && !text_eq(a.caller, "dx")) return internal_fault(kName, "E-unexpected caller", err);
  const bool write = text_eq(a.kind, "wr");
  if (!write && !text_eq(a.kind, "ds")) return internal_fault(kName, "E-Unexpected IGTYPE", err);
  if (!a.src.extras) return internal_fault(kName, "E-Expect EXTRAS true", err);
  const i4 writes = std::min({a.mmnwr, static_cast<i4>(a.wrfln.size()), static_cast<i4>(a.wrhd.count())});
  if (write) {
    INCPAR(a.numwr + 1, writes, "MMNWR", err);
    if (err.is_error()) return PERET(kName);
  }
  const SetTables& t = a.sets;
  const i4 own = t.numig, numst = t.numst, numss = t.numss;

  CharArray list(4, kRecords);
  i4 nrec = 0;
  bool eot = false;
  WriteDisplayResults r;
  QBSRWD({.kind = a.kind, .eot = eot, .mmnwr = writes, .numwr = a.numwr, .wrfln = a.wrfln, .wrhd = a.wrhd,
          .mmntr = a.mmntr, .numtr = a.numtr, .trfln1 = a.trfln1, .trfln2 = a.trfln2, .trhd = a.trhd, .cs = a.cs,
          .mmnvr = a.mmnvr, .numvr = a.numvr, .vrnm = a.vrnm, .sets = t, .mmnfl = a.mmnfl, .numfl = a.numfl,
          .fllnam = a.fllnam, .fltyp = a.fltyp, .flfm = a.flfm, .mmnin = a.mmnin, .nin = a.nin,
          .innames = a.innames, .mmrec = kRecords, .list = list.ref(), .nrec = nrec, .numds = a.numds, .res = r,
          .src = a.src},
         err);
  if (err.is_error()) return PERET(kName);
  if (eot) return internal_fault(kName, "E-EOF encountered", err);
  if (!PFLGL.NOERRS) return;

  if (write) {
    a.wrfln[at(a.numwr) - 1] = r.wrfile;
    a.wrhd(at(a.numwr)) = r.wrhead.view();
  }
  ++a.numrig;
  INCPAR(a.numrig, std::min(a.dcsrig, static_cast<i4>(a.csrig.size())), "DCSRIG", err);
  if (err.is_error()) return PERET(kName);
  a.ncsrig[at(own) - 1] = 1;
  if (!added_groups(a, own, numst, numss, err)) return;
  a.csrig[at(a.numrig) - 1] = write ? r.wrobj : r.dsobj;

  const TokenSpan tokens{0, kRecords, list.ref(), r.last};
  const SetColumns columns{t.mmnst, t.numst, t.stnm, t.sttp, t.stelst, t.szub};
  QBCD3T({.entry = own, .exsun = a.exsun, .kind = a.kind, .first = r.first, .tokens = tokens,
          .wrinfo = r.wrinfo.view(), .dsinfo = r.dsinfo.view(), .cs = a.cs, .mmnfl = a.mmnfl, .numfl = a.numfl,
          .flfm = a.flfm, .fltoo = a.fltoo, .flspsp = a.flspsp, .flrls = a.flrls, .mmnss = t.mmnss,
          .numss = t.numss, .ssltsn = t.ssltsn, .ssbgsn = t.ssbgsn, .sets = columns},
         err);
  encoded(a, err);
}

}  // namespace kel
