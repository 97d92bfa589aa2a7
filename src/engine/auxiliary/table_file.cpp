#include "engine/auxiliary/table_file.h"

#include <algorithm>

#include "engine/auxiliary/auxiliary_damage.h"
#include "engine/auxiliary/coefficients_needed.h"
#include "engine/tables/positions.h"
#include "header_array/char_arrays.h"
#include "header_array/matrix_read.h"
#include "services/error_trace.h"
#include "services/run_state.h"

namespace kel {

namespace {

// The reads of QGRXT1 on one unit; each failure is traced once.
class Loader {
 public:
  Loader(i4 unit, Chars err) : unit_(unit), err_(err) {}

  // nstr strings of length len into arr, whose room is cap.
  bool cv(std::string_view header, CharArrayRef arr, i4 cap, i4 nstr, i4 len) {
    cap = std::min<i4>(cap, static_cast<i4>(arr.count()));
    GETCVC(unit_, header, arr, cap, 1, nstr, len, lname_, err_);
    return traced();
  }
  // An nrows x ncols integer matrix into arr, declared dim1 x dim2.
  bool im(std::string_view header, std::span<i4> arr, i4 dim1, i4 dim2, i4 nrows, i4 ncols) {
    if (static_cast<std::size_t>(std::max(dim1, 0)) * static_cast<std::size_t>(std::max(dim2, 0)) > arr.size())
      dim1 = dim2 > 0 ? static_cast<i4>(arr.size()) / dim2 : 0;
    GETIMC(unit_, header, arr, dim1, dim2, nrows, ncols, lname_, err_);
    return traced();
  }
  // A single integer.
  bool one(std::string_view header, i4& v) {
    std::array<i4, 1> w{};
    if (!im(header, w, 1, 1, 1, 1)) return false;
    v = w[0];
    return true;
  }
  // A fault found in what the file holds.
  bool fault(std::string_view text) {
    fault_in_records(unit_, "QGRXT1", text, err_);
    return false;
  }

 private:
  bool traced() {
    if (!err_.is_error()) return true;
    PERET("QGRXT1");
    return false;
  }
  i4 unit_;
  Chars err_;
  Text<70> lname_;
};

// Total of the first n entries (n bounded by the array), or -1 when one is negative.
i4 total(std::span<const i4> v, i4 n) {
  i4 t = 0;
  for (i4 k = 0; k < n && static_cast<std::size_t>(k) < v.size(); ++k) {
    if (v[k] < 0) return -1;
    t += v[k];
  }
  return t;
}

// What the tables say of one another and the letters the passes rely on,
// checked once here: no statement entry without its coefficient, no argument
// without its set, no coefficient of a type that has no memory, no file that
// is neither old nor new, no new text file of an order other than the three
// (which the extra statements' writes to it take).
bool cross_references(const QgrxtArgs& a, Loader& ld) {
  std::string_view fault =
      statement_entries_fault(a.numig, a.igtp, a.ncsrig, a.ncsrig_total, a.csrig, a.numcs);
  if (fault.empty() && a.numcs > 0) {
    fault = argument_sets_fault(a.numcs, a.csnind, a.csstrt, a.ncsstn, a.csstn, a.numst);
    for (i4 c = 1; fault.empty() && c <= a.numcs; ++c)
      if (!text_eq(a.cstp.get(c), "r") && !text_eq(a.cstp.get(c), "i")) fault = "E-Unexpected CSTP";
  }
  for (i4 f = 1; fault.empty() && f <= a.numfl; ++f)
    if (!text_eq(a.fltyp.get(f), "old") && !text_eq(a.fltyp.get(f), "new")) fault = "E-Unexpected FLTYP";
  for (i4 f = 1; fault.empty() && f <= a.numfl; ++f) {
    const std::string_view order = a.fltoo.get(f);
    if (text_eq(a.fltyp.get(f), "new") && text_eq(a.flfm.get(f), "t") && !text_eq(order, "row") &&
        !text_eq(order, "col") && !text_eq(order, "sso"))
      fault = "E-Unexpected TXOO";
  }
  return fault.empty() || ld.fault(fault);
}

bool load(const QgrxtArgs& a, Loader& ld) {
  const i4 ncs = a.numcs;
  if (!ld.cv("DTXT", a.stamp, 1, 1, 40)) return false;
  if (!ld.cv("IGTP", a.igtp, a.mmnig, a.numig, 2)) return false;
  if (!ld.im("NCSR", a.ncsrig, a.mmnig, 1, a.numig, 1)) return false;
  if (!ld.im("CSRI", a.csrig, a.dcsrig, 1, a.ncsrig_total, 1)) return false;
  // Every statement's entries must lie within the list before any is taken.
  if (total(a.ncsrig, a.numig) != a.ncsrig_total) return ld.fault("E-Unexpected NCSR total");
  if (ncs > 0) {
    if (!ld.cv("CSNM", a.csnam, a.mmncs, ncs, 12)) return false;
    if (!ld.im("CNIN", a.csnind, a.mmncs, 1, ncs, 1)) return false;
    if (!ld.im("CSTN", a.csstn, a.dcsstn, 1, a.ncsstn, 1)) return false;
    if (total(a.csnind, ncs) != a.ncsstn) return ld.fault("E-Unexpected CNIN total");
    i4 start = 1;
    for (i4 c = 1; c <= ncs; ++c) {
      a.csstrt[c - 1] = start;
      start += a.csnind[c - 1];
    }
    // The CSOW letters pass through the CSTP table, which "CSTP" then overwrites.
    if (!ld.cv("CSOW", a.cstp, a.mmncs, ncs, 1)) return false;
    for (i4 c = 1; c <= ncs; ++c) {
      const char l = a.cstp.get(c)[0];
      if (l != 'y' && l != 'n') return ld.fault("E-Unexpected CSOW");
      a.csow[c - 1] = l == 'y';
    }
    if (!ld.cv("CSTP", a.cstp, a.mmncs, ncs, 1)) return false;
    if (!ld.im("CSPS", a.cspos, a.mmncs, 1, ncs, 1)) return false;
    if (!ld.cv("CSAS", a.csas, a.mmncs, ncs, 1)) return false;
    if (!ld.cv("CSNU", a.csnu, a.mmncs, ncs, 1)) return false;
    if (!ld.im("CSMD", a.csmpdm, a.mmncs, 1, ncs, 1)) return false;
    if (!ld.im("CSMC", a.csmpcd, a.mmncs, 1, ncs, 1)) return false;
    if (!ld.im("CSDI", a.csdi, a.mmncs, 1, ncs, 1)) return false;
    if (!ld.cv("CSLB", a.cslb, a.mmncs, ncs, 80)) return false;
    if (!ld.im("CSRP", a.csrp, a.mmncs, 1, ncs, 1)) return false;
    i4 ncsrt = 0;
    if (!ld.one("TPCR", ncsrt)) return false;
    if (a.ncsrt != nullptr) *a.ncsrt = ncsrt;
    if (!ld.cv("CSRT", a.csrt, a.dcsrt, ncsrt, 1)) return false;
    if (!ld.im("DWKP", a.dwkp, a.mmncs, 1, ncs, 1)) return false;
    i4 nucs = 0;
    if (!ld.one("NUCS", nucs)) return false;
    if (a.nucs != nullptr) *a.nucs = nucs;
  }
  const i4 nst = a.numst;
  if (nst > 0) {
    if (!ld.cv("STNM", a.stnm, a.mmnst, nst, 12)) return false;
    if (!ld.im("SZUB", a.szub, a.mmnst, 1, nst, 1)) return false;
    if (!ld.im("ELAD", a.elad, a.mmnst, 1, nst, 1)) return false;
    if (!ld.cv("STLB", a.stlb, a.mmnst, nst, 80)) return false;
    if (!ld.cv("STEH", a.stelhd, a.mmnst, nst, 4)) return false;
    if (!ld.im("STEF", a.stelfn, a.mmnst, 1, nst, 1)) return false;
    if (!ld.cv("ELST", a.stelst, a.mmnst, nst, 1)) return false;
    if (!ld.cv("STTP", a.sttp, a.mmnst, nst, 1)) return false;
    if (!ld.im("STIS", a.stiscn, a.mmnst, 1, nst, 1)) return false;
    if (!ld.im("STIE", a.stiecn, a.mmnst, 1, nst, 1)) return false;
    if (!ld.im("STSI", a.stisin, a.mmnst, 1, nst, 1)) return false;
    if (!ld.im("STEI", a.stiein, a.mmnst, 1, nst, 1)) return false;
    if (!ld.cv("STTM", a.stistm, a.mmnst, nst, 6)) return false;
  }
  const i4 nss = a.numss;
  if (!ld.im("SSLS", a.ssltsn, a.mmnss, 1, nss, 1)) return false;
  if (!ld.im("SSBS", a.ssbgsn, a.mmnss, 1, nss, 1)) return false;
  if (!ld.im("SSEF", a.ssenfn, a.mmnss, 1, nss, 1)) return false;
  if (!ld.cv("SSEH", a.ssenhd, a.mmnss, nss, 4)) return false;
  if (!ld.im("SSMS", a.ssmpst, a.mmnss + 1, 1, nss + 1, 1)) return false;
  const i4 nfl = a.numfl;
  if (nfl > 0) {
    // The FLSM letters pass through the FLSTAT table, which "FLST" then overwrites.
    if (!ld.cv("FLSM", a.flstat, a.mmnfl, nfl, 1)) return false;
    for (i4 f = 1; f <= nfl; ++f) a.flsm[f - 1] = a.flstat.get(f)[0] == 'y';
    if (!ld.cv("FLTP", a.fltyp, a.mmnfl, nfl, 3)) return false;
    if (!ld.cv("FLST", a.flstat, a.mmnfl, nfl, 1)) return false;
    if (!ld.cv("FLFM", a.flfm, a.mmnfl, nfl, 1)) return false;
    if (!ld.cv("FLLN", a.fllnam, a.mmnfl, nfl, 20)) return false;
    if (!ld.cv("FLAN", a.flanam, a.mmnfl, nfl, 40)) return false;
    if (!ld.cv("FLTO", a.fltoo, a.mmnfl, nfl, 3)) return false;
    if (!ld.cv("FLSP", a.flspsp, a.mmnfl, nfl, 1)) return false;
    if (!ld.im("FLDR", a.flrls, a.mmnfl, 1, nfl, 1)) return false;
  }
  if (!ld.cv("FLUS", a.fludst, a.mmnfl, nfl + 1, 1)) return false;
  if (!ld.im("DWKP", a.dwkp, a.mmncs, 1, ncs, 1)) return false;
  const i4 nrd = a.numrd;
  if (nrd > 0) {
    if (!ld.im("RDDR", a.rddr, a.mmnrd, 1, nrd, 1)) return false;
    if (!ld.im("RDFN", a.rdfln, a.mmnrd, 1, nrd, 1)) return false;
    if (!ld.im("RDAG", a.rdag, a.mmnrd, 7, nrd, 7)) return false;
    if (!ld.cv("RDIN", a.rdin, a.mmnrd, nrd, 1)) return false;
    if (!ld.cv("RDHD", a.rdhd, a.mmnrd, nrd, 4)) return false;
    // The coefficient of read n is the first entry of the n-th "rd" statement.
    const i4 room = std::min<i4>(a.mmnrd, static_cast<i4>(a.rdcsno.size()));
    i4 reads = 0;
    for (i4 s = 1; s <= a.numig; ++s)
      if (text_eq(a.igtp.get(s), "rd")) ++reads;
    if (reads > room) return ld.fault("E-Unexpected number of reads");
    i4 pos = 0;
    reads = 0;
    for (i4 s = 1; s <= a.numig; ++s) {
      if (text_eq(a.igtp.get(s), "rd")) {
        if (a.ncsrig[s - 1] < 1) return ld.fault("E-Unexpected NCSR total");
        a.rdcsno[reads++] = a.csrig[pos];
      }
      pos += a.ncsrig[s - 1];
    }
  }
  if (!ld.im("TRF1", a.trfln1, a.mmntr, 1, a.numtr, 1)) return false;
  if (!ld.im("TRF2", a.trfln2, a.mmntr, 1, a.numtr, 1)) return false;
  if (!ld.cv("TRHD", a.trhd, a.mmntr, a.numtr, 4)) return false;
  if (a.numwr > 0) {
    if (!ld.im("WRFN", a.wrfln, a.mmnwr, 1, a.numwr, 1)) return false;
    if (!ld.cv("WRHD", a.wrhd, a.mmnwr, a.numwr, 4)) return false;
  }
  if (text_eq(a.caller, "dx")) {
    if (!ld.im("CSDM", a.csszas, a.mmncs, 7, ncs, 7)) return false;
    if (!ld.im("UCWS", a.csupos, a.mmncs + 1, 1, ncs + 1, 1)) return false;
  }
  return cross_references(a, ld);
}

}  // namespace

void QGRXT1(const QgrxtArgs& a, Chars err) {
  Text<5> echo;
  KLEHA(echo, err);
  if (err.is_error()) return PERET("QGRXT1");
  KLSEHA("off", err);
  if (err.is_error()) return PERET("QGRXT1");
  Loader ld(a.unit, err);
  if (!load(a, ld)) return;
  KLSEHA(echo.view(), err);
  if (err.is_error()) PERET("QGRXT1");
}

}  // namespace kel
