// Allocation of the model's tables (module DXINC5).
#include <algorithm>

#include "engine/blocks/dxinc5.h"
#include "engine/tables/allocation.h"
#include "engine/tables/module_allocation.h"

namespace kel {

namespace {

// The start value of SSIOS and SSMPST entries that no statement has set.
constexpr i4 kUnsetSubset = -9653;

bool is(std::string_view action, std::string_view letter) { return text_eq(action, letter); }

// Shared by the members with "p" and "d": false when the action is unknown
// (reported) or the freeing fails.
template <class... T>
bool pd_action(std::string_view name, std::string_view action, bool& allocated, Chars err, std::vector<T>&... v) {
  // With "p" nothing is freed, so the allocation that follows fails if the module's arrays are
  // still allocated; "d" frees them first, so the caller re-allocates at the new size.
  if (is(action, "p")) return true;
  if (is(action, "d")) return free_arrays(name, allocated, err, v...);
  // An unknown action sets err and reports it, and the member then allocates nothing.
  err = "E-Unexpected ACTION";
  KLPGER(0, err);
  PERETM(name, err);
  return false;
}

// A text column of n entries, each c.len characters end to end, filled with blanks; for len 12 and
// n 5 this is 60 characters.
ArrayRequest<char> texts(TextColumn& c, std::size_t n) { return {c.chars, n * c.len, ' '}; }

// A simulation table is taken as allocated while its first array holds entries.
template <class T>
bool still_allocated(const std::vector<T>& first) {
  // These tables keep no flag of their own: a call while the first array holds entries fails,
  // while a call that gave it no entries (n ≤ 0) leaves it free to be allocated again.
  return !first.empty();
}

}  // namespace

// Action "p" allocates the set table; "d" frees it and allocates it again at mmnst entries.
void ALLST(std::string_view action, i4 mmnst, Chars err) {
  auto& m = DXINC5;
  if (!pd_action("ALLST", action, m.st_allocated, err, m.SSZ, m.SZUB, m.STIST, m.STTP.chars, m.ELAD, m.STISCN,
                 m.STIECN, m.STISIN, m.STIEIN, m.STELFN, m.STELST.chars, m.STNM.chars, m.STLB.chars,
                 m.STISTM.chars, m.STELHD.chars))
    return;
  // At least one entry is allocated, so mmnst 0 or less still gives MMNST 1.
  m.MMNST = std::max(mmnst, 1);
  const std::size_t n = entries(m.MMNST);
  // SSZ entries start at -1, and all other integer arrays at 0.
  allocate_arrays("ALLST", m.st_allocated, err, ArrayRequest<i4>{m.SSZ, n, -1}, ArrayRequest<i4>{m.SZUB, n},
                  ArrayRequest<i4>{m.STIST, n}, texts(m.STTP, n), ArrayRequest<i4>{m.ELAD, n},
                  ArrayRequest<i4>{m.STISCN, n}, ArrayRequest<i4>{m.STIECN, n}, ArrayRequest<i4>{m.STISIN, n},
                  ArrayRequest<i4>{m.STIEIN, n}, ArrayRequest<i4>{m.STELFN, n}, texts(m.STELST, n),
                  texts(m.STNM, n), texts(m.STLB, n), texts(m.STISTM, n), texts(m.STELHD, n));
}

void ALLSS(std::string_view action, i4 mmnss, Chars err) {
  auto& m = DXINC5;
  if (!pd_action("ALLSS", action, m.ss_allocated, err, m.SSIOS, m.SSLTSN, m.SSBGSN, m.SSMPST, m.SSENFN,
                 m.SSENHD.chars))
    return;
  // Unlike MMNST, MMNSS takes mmnss as given, so a value of 0 or less gives empty arrays.
  m.MMNSS = mmnss;
  const std::size_t n = entries(mmnss);
  // SSMPST has one entry more than the subsets, for the end mark; both it and SSIOS start at
  // kUnsetSubset.
  if (!allocate_arrays("ALLSS", m.ss_allocated, err, ArrayRequest<i4>{m.SSIOS, n, kUnsetSubset},
                       ArrayRequest<i4>{m.SSLTSN, n}, ArrayRequest<i4>{m.SSBGSN, n},
                       ArrayRequest<i4>{m.SSMPST, n + 1, kUnsetSubset}, ArrayRequest<i4>{m.SSENFN, n},
                       texts(m.SSENHD, n)))
    return;
  m.SSMPST[n] = 0;  // the entry after the last subset is set at the end of the preliminary pass
}

// ALLIG has no action: a second call while ig_allocated is set fails and is reported, although
// MMNIG already holds the new size.
void ALLIG(i4 mmnig, Chars err) {
  auto& m = DXINC5;
  m.MMNIG = mmnig;
  const std::size_t n = entries(mmnig);
  allocate_arrays("ALLIG", m.ig_allocated, err, ArrayRequest<i4>{m.NCSRIG, n}, texts(m.IGTP, n),
                  texts(m.DOIG, n));
}

void ALLRIG(i4 dcsrig, Chars err) {
  DXINC5.DCSRIG = dcsrig;
  allocate_arrays("ALLRIG", DXINC5.rig_allocated, err, ArrayRequest<i4>{DXINC5.CSRIG, entries(dcsrig)});
}

void ALLFL(i4 mmnfl, Chars err) {
  auto& m = DXINC5;
  m.MMNFL = mmnfl;
  const std::size_t n = entries(mmnfl);
  // FLSM is resized only when the file table is not yet allocated; its failure is reported and
  // nothing else is allocated.
  if (!m.fl_allocated) {
    const i4 st = m.FLSM.resize(n);
    if (st != rt::kOk) {
      KLAERR(st, err);
      PERETM("ALLFL", err);
      return;
    }
  }
  // The state before the call is kept because a successful allocate_arrays sets fl_allocated.
  const bool was = m.fl_allocated;
  // AFN and AFS hold kFileVersions texts per file. When the arrays are refused and the table was
  // not allocated before, FLSM, resized just above, is released too, so a failed call leaves
  // nothing allocated.
  if (!allocate_arrays("ALLFL", m.fl_allocated, err, texts(m.FLTYP, n), texts(m.FLFM, n), texts(m.FLUDST, n),
                       texts(m.FLSTAT, n), texts(m.FLSPSP, n), texts(m.FLLNAM, n), texts(m.FLANAM, n),
                       texts(m.FLTOO, n), ArrayRequest<i4>{m.FLRLS, n}, texts(m.FLUDH1, n),
                       texts(m.AFN, n * kFileVersions), texts(m.AFS, n * kFileVersions),
                       ArrayRequest<i4>{m.FLNTRU, n}) &&
      !was)
    m.FLSM.release();
}

void ALLWR(i4 mmnwr, Chars err) {
  auto& m = DXINC5;
  m.MMNWR = mmnwr;
  const std::size_t n = entries(mmnwr);
  allocate_arrays("ALLWR", m.wr_allocated, err, ArrayRequest<i4>{m.WRFLN, n}, texts(m.WRHD, n));
}

void ALLTR(i4 mmntr, Chars err) {
  auto& m = DXINC5;
  m.MMNTR = mmntr;
  const std::size_t n = entries(mmntr);
  allocate_arrays("ALLTR", m.tr_allocated, err, ArrayRequest<i4>{m.TRFLN1, n}, ArrayRequest<i4>{m.TRFLN2, n},
                  texts(m.TRHD, n));
}

// The simulation tables: each member allocates its arrays once.
void ALLSH(i4 n, Chars err) {
  auto& m = DXINC5;
  // The flag is local, so the true value set by a successful allocation is dropped; only the state
  // of SHOCK tells later calls that the table is allocated.
  bool a = still_allocated(m.SHOCK);
  m.NSHOCK = n;
  allocate_arrays("ALLSH", a, err, ArrayRequest<i4>{m.SHOCK, entries(n)});
}

void ALLMLI(i4 n, Chars err) {
  auto& m = DXINC5;
  bool a = still_allocated(m.EXLST);
  m.NMLI = n;
  const std::size_t e = entries(n);
  allocate_arrays("ALLMLI", a, err, ArrayRequest<i4>{m.EXLST, e}, ArrayRequest<i4>{m.ENDLST, e},
                  ArrayRequest<i4>{m.SHLST, e}, ArrayRequest<i4>{m.CNDLST, e}, ArrayRequest<i4>{m.SLXLST, e},
                  ArrayRequest<i4>{m.SBLIST, e});
}

void ALLRUX(i4 n, Chars err) {
  bool a = still_allocated(DXINC5.RUX);
  DXINC5.NRUX = n;
  allocate_arrays("ALLRUX", a, err, ArrayRequest<i4>{DXINC5.RUX, entries(n)});
}

void ALLIUX(i4 n, Chars err) {
  bool a = still_allocated(DXINC5.IUX);
  DXINC5.NIUX = n;
  allocate_arrays("ALLIUX", a, err, ArrayRequest<i4>{DXINC5.IUX, entries(n)});
}

void ALLMCO2(i4 n, Chars err) {
  auto& m = DXINC5;
  bool a = still_allocated(m.CMPWK1);
  m.NMCO2 = n;
  allocate_arrays("ALLMCO", a, err, ArrayRequest<i4>{m.CMPWK1, entries(n)}, ArrayRequest<i4>{m.CMPWK2, entries(n)});
}

void ALLBNC(i4 n, Chars err) {
  auto& m = DXINC5;
  bool a = still_allocated(m.FULSOL);
  m.NBNC = n;
  // x depends on DXINC5.NX, which must already be set; when NX + 1 is 0 or less, x is 0 and the
  // arrays sized by it are empty.
  const std::size_t e = entries(n), x = entries(m.NX + 1);
  using R = ArrayRequest<float>;
  // For n 4 and NX 2: e = 4 and x = 3, so MSTSOL gets 36 entries, LSTSOL 12 and LEVRES 12.
  allocate_arrays("ALLBNC", a, err, R{m.FULSOL, e}, R{m.ENDSOL, e}, R{m.CPFSOL, e}, R{m.PNDSOL, e},
                  R{m.CPMSOL, e}, R{m.MSTSOL, e * x * 3}, R{m.LSTSOL, e * x}, R{m.LEVRES, e * 3},
                  texts(m.LEVOK, e), R{m.EXTSOL, e}, R{m.CMPWK3, e}, texts(m.BIGSET, e), texts(m.SUBSET, e),
                  R{m.MVMAXP, e}, R{m.MVMAXC, e}, R{m.MVMEAP, e}, R{m.MVMEAC, e}, R{m.MVSINT, e},
                  texts(m.MVXTPC, e), texts(m.VNFGA, e));
}

void ALLMNR(i4 n, Chars err) {
  auto& m = DXINC5;
  bool a = still_allocated(m.ROWPTR);
  m.NMNR = n;
  const std::size_t e = entries(n), x = entries(m.NX + 1);
  using R = ArrayRequest<float>;
  // ROWPTR has e + 1 entries, so even n 0 leaves it non-empty and any later call fails. For n 3:
  // ROWPTR 4, IWW 27, IKEEP1 37.
  allocate_arrays("ALLMNR", a, err, ArrayRequest<i4>{m.ROWPTR, e + 1}, R{m.RSCAL, e}, R{m.CSCAL, e},
                  R{m.CUMCOL, e * x}, R{m.ITREFY, e}, R{m.ITREFR, e}, R{m.RHS, e}, R{m.ITRFAR, e},
                  ArrayRequest<double>{m.ITRFDR, e}, ArrayRequest<i4>{m.IWW, 9 * e},
                  ArrayRequest<i4>{m.IKEEP1, 10 * e + 7});
}

void ALLMNC(i4 n, Chars err) {
  auto& m = DXINC5;
  bool a = still_allocated(m.COLPTR);
  m.NMNC = n;
  const std::size_t e = entries(n), x = entries(m.NX + 1);
  using R = ArrayRequest<float>;
  // COLPTR has e + 1 entries, like ROWPTR in ALLMNR, so the table counts as allocated even for n
  // 0; SHENV holds e × x texts.
  allocate_arrays("ALLMNC", a, err, ArrayRequest<i4>{m.COLPTR, e + 1}, R{m.XSHOCK, e}, R{m.XSHOC2, e},
                  R{m.XSHOC3, e}, R{m.LHSMAP, e}, texts(m.ENV, e), texts(m.SHENV, e * x), texts(m.BGSET1, e),
                  texts(m.SBSET1, e), texts(m.CPXNAP, e), texts(m.CPSHAP, e));
}

void ALLSRW(i4 n, Chars err) {
  bool a = still_allocated(DXINC5.SIMRW);
  DXINC5.NSRW = n;
  allocate_arrays("ALLSRW", a, err, ArrayRequest<i4>{DXINC5.SIMRW, entries(n)});
}

void ALLLVA(i4 n, Chars err) {
  auto& m = DXINC5;
  bool a = still_allocated(m.PRELEV);
  m.NLVA = n;
  const std::size_t e = entries(n);
  using R = ArrayRequest<float>;
  allocate_arrays("ALLLVA", a, err, R{m.PRELEV, e}, R{m.PSTLEV, e}, R{m.PRELVI, e}, R{m.PSTLVI, e});
}

}  // namespace kel
