// Carrying out the subset and transfer groups of the extra statement file in
// a pass: each goes to the statement engine's executor with the caller code
// "dx", which tells it that the group's kind record has been read.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/auxiliary/statement_file.h"
#include "engine/statements/subset_statements.h"
#include "engine/statements/transfer_statement.h"
#include "extra/extra_statements.h"
#include "services/error_trace.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGDEAC";

void internal(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
}

std::size_t at(i4 i) { return static_cast<std::size_t>(i); }

// The subset group: its selection record, then the body by the
// construction and the smaller set's type.
void subset(const QgdeacArgs& a, Chars err) {
  i4 ssno = 0, setno = 0;
  Text<1> settp, construction;
  QGRSSI(a.exsun, false, ssno, settp, setno, construction, err);
  if (err.is_error()) return PERET(kName);
  // The numbers come from a file: a subset or set the tables do not hold is
  // refused before either is used.
  const i4 subsets = std::min({a.numss, a.mmnss, static_cast<i4>(a.ssmpst.size())});
  const i4 sets = std::min({a.numst, a.mmnst, static_cast<i4>(a.ssz.size())});
  if (ssno < 1 || ssno > subsets || setno < 1 || setno > sets)
    return internal("E-Unexpected SSNO or LITSN on EXS file", err);
  if (text_eq(construction.view(), "C")) {
    QGSSC("dx", a.exsun, a.fstpas, a.mmnss, ssno, a.ssmpst, setno, 0, {}, a.mmnst, a.ssz, a.dssmp, "DSSMP", a.ssmp,
          err);
  } else if (text_eq(settp.view(), "n")) {
    const std::int64_t last = std::int64_t{a.ssmpst[at(ssno) - 1]} + a.ssz[at(setno) - 1] - 1;
    INCPAR(static_cast<i4>(std::clamp<std::int64_t>(last, std::numeric_limits<i4>::min(), std::numeric_limits<i4>::max())), a.dssmp, "DSSMP", err);
    if (err.is_error()) return PERET(kName);
    QGNISS("dx", a.exsun, ssno, a.dssmp, a.ssmp, a.mmnst, a.stnm, a.ssz, a.szub, a.elad, a.mmel, a.stel, a.mmnfl,
           a.afn, a.afs, a.lfnord, a.rdfsno, a.rdun, a.fstpas, a.mmnss, a.ssmpst, err);
  } else if (text_eq(settp.view(), "i")) {
    QGISS("dx", a.exsun, ssno, a.mmnss, a.ssios, a.mmnst, a.ssz, a.stist, a.elad, a.mmel, a.stel, a.fstpas, err);
  } else {
    return internal("E-Unexpected SETTP", err);
  }
  if (err.is_error()) PERET(kName);
}

void transfer(const QgdeacArgs& a, Chars err) {
  QGTRHD({.caller = "dx", .AXSUN = a.exsun, .DOWR = a.dowr, .DOUD = a.doud, .FSTPAS = a.fstpas, .ECHO1 = a.echo1,
          .RDUN = a.rdun, .WRUN = a.wrun, .LFNORD = a.lfnord, .LFNOWR = a.lfnowr, .LFFOWR = a.lffowr,
          .MMNFL = a.mmnfl, .NUMFL = a.numfl, .AFN = a.afn, .AFS = a.afs, .FLLNAM = a.fllnam, .FLFM = a.flfm,
          .FLTYP = a.fltyp, .FLUDST = a.fludst, .FLNTRU = a.flntru, .RDFSNO = a.rdfsno, .WRFSNO = a.wrfsno,
          .MMNRD = a.mmnrd, .NUMRD = a.numrd, .RDHD = a.rdhd, .RDFLN = a.rdfln, .MMNWR = a.mmnwr,
          .NUMWR = a.numwr, .WRHD = a.wrhd, .WRFLN = a.wrfln, .MMNTR = a.mmntr, .NUMTR = a.numtr, .TRHD = a.trhd,
          .TRFLN1 = a.trfln1, .TRFLN2 = a.trfln2, .MMNST = a.mmnst, .NUMST = a.numst, .STELHD = a.stelhd,
          .STELFN = a.stelfn, .MMNSS = a.mmnss, .NUMSS = a.numss, .SSENHD = a.ssenhd, .SSENFN = a.ssenfn},
         err);
  if (err.is_error()) PERET(kName);
}

}  // namespace

void QGDEAC(const QgdeacArgs& a, Chars err) {
  if (a.lowmem) return internal("E-Cannot work when LOWMEM is true", err);
  if (a.actp == "ss") return subset(a, err);
  if (a.actp == "tr") return transfer(a, err);
  internal("E-Unexpected ACTP", err);
}

}  // namespace kel
