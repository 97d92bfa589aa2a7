// The model's tables: sets, subsets, statements, logical files, write and
// transfer statements, the step counts of the multi-step solutions, and the
// simulation tables that this program never allocates. Each table is
// allocated by its own routine to a capacity the main program computes; a
// two-dimensional table is stored first index fastest.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kFileVersions = 9;        // version slots of a logical file
inline constexpr i4 kFileNameLength = 512;
inline constexpr i4 kLogicalNameLength = 20;
inline constexpr i4 kModelFileNameLength = 40;  // FLANAM
inline constexpr i4 kMaxSolutions = 3;

// A column of logicals, one bool each (std::vector<bool> packs its bits and
// cannot be viewed as a std::span<bool>).
class Logicals {
 public:
  // n entries, the kept ones unchanged and new ones false; rt::kOk or the
  // allocation's failure status (the column then unchanged).
  i4 resize(std::size_t n);
  void release();
  std::size_t size() const { return n_; }
  std::span<bool> span() { return std::span<bool>(p_.get(), n_); }
  bool& operator[](std::size_t i0) { return p_[i0]; }

 private:
  std::unique_ptr<bool[]> p_;
  std::size_t n_ = 0;
};

// A column of texts of one declared length, kept end to end.
struct TextColumn {
  std::size_t len = 1;
  std::vector<char> chars;
  CharArrayRef ref() { return CharArrayRef(chars.data(), len, len > 0 ? chars.size() / len : 0); }
};

struct Dxinc5Module {
  // Capacities and counts.
  i4 MMNST = 0, NUMST = 0;  // set table
  i4 MMNSS = 0, NUMSS = 0;  // subset table
  i4 MMNIG = 0, NUMIG = 0;  // statement table
  i4 DCSRIG = 0;            // CSRIG
  i4 MMNFL = 0;             // logical-file table
  i4 MMNWR = 0, NUMWR = 0;  // write table
  i4 MMNTR = 0, NUMTR = 0;  // transfer table

  // The set table (MMNST entries).
  std::vector<i4> SSZ, SZUB, STIST;
  TextColumn STTP{1, {}};
  std::vector<i4> ELAD, STISCN, STIECN, STISIN, STIEIN, STELFN;
  TextColumn STELST{1, {}}, STNM{12, {}}, STLB{80, {}}, STISTM{6, {}}, STELHD{4, {}};

  // The subset table (MMNSS entries; SSMPST one more).
  std::vector<i4> SSIOS, SSLTSN, SSBGSN, SSMPST, SSENFN;
  TextColumn SSENHD{4, {}};

  // The statement table (MMNIG entries) and its coefficient references.
  std::vector<i4> NCSRIG;
  TextColumn IGTP{2, {}}, DOIG{1, {}};
  std::vector<i4> CSRIG;  // DCSRIG entries

  // The logical-file table (MMNFL entries; AFN and AFS MMNFL x 9).
  TextColumn FLTYP{3, {}}, FLFM{1, {}}, FLUDST{1, {}}, FLSTAT{1, {}}, FLSPSP{1, {}};
  TextColumn FLLNAM{kLogicalNameLength, {}}, FLANAM{kModelFileNameLength, {}}, FLTOO{3, {}};
  std::vector<i4> FLRLS;
  Logicals FLSM;
  TextColumn FLUDH1{4, {}};
  TextColumn AFN{kFileNameLength, {}}, AFS{1, {}};
  std::vector<i4> FLNTRU;

  // The write table (MMNWR entries) and the transfer table (MMNTR entries).
  std::vector<i4> WRFLN;
  TextColumn WRHD{4, {}};
  std::vector<i4> TRFLN1, TRFLN2;
  TextColumn TRHD{4, {}};

  // The number of steps of each multi-step solution.
  std::array<i4, kMaxSolutions> STEPS{};

  // The simulation tables, never allocated in this program: one size each.
  i4 NX = 0;
  i4 NSHOCK = 0, NMLI = 0, NRUX = 0, NIUX = 0, NMCO2 = 0, NBNC = 0, NMNR = 0, NMNC = 0, NSRW = 0, NLVA = 0;
  std::vector<i4> SHOCK;
  std::vector<i4> EXLST, ENDLST, SHLST, CNDLST, SLXLST, SBLIST;
  std::vector<i4> RUX, IUX, CMPWK1, CMPWK2;
  std::vector<float> FULSOL, ENDSOL, CPFSOL, PNDSOL, CPMSOL, MSTSOL, LSTSOL, LEVRES, EXTSOL, CMPWK3;
  TextColumn LEVOK{1, {}}, BIGSET{1, {}}, SUBSET{1, {}};
  std::vector<float> MVMAXP, MVMAXC, MVMEAP, MVMEAC, MVSINT;
  TextColumn MVXTPC{1, {}}, VNFGA{6, {}};
  std::vector<i4> ROWPTR;
  std::vector<float> RSCAL, CSCAL, CUMCOL, ITREFY, ITREFR, RHS, ITRFAR;
  std::vector<double> ITRFDR;
  std::vector<i4> IWW, IKEEP1, COLPTR;
  std::vector<float> XSHOCK, XSHOC2, XSHOC3, LHSMAP;
  TextColumn ENV{1, {}}, SHENV{1, {}}, BGSET1{1, {}}, SBSET1{1, {}}, CPXNAP{1, {}}, CPSHAP{1, {}};
  std::vector<i4> SIMRW;
  std::vector<float> PRELEV, PSTLEV, PRELVI, PSTLVI;

  // Which tables are allocated, one mark per allocation routine.
  bool st_allocated = false, ss_allocated = false, ig_allocated = false, rig_allocated = false;
  bool fl_allocated = false, wr_allocated = false, tr_allocated = false;

  // Every table unallocated, every size and count 0.
  void reset();

  // Views of the logical-file table as its users take it.
  CharArrayRef afn() { return AFN.ref(); }
  CharArrayRef afs() { return AFS.ref(); }
  // AFN(i, slot) and AFS(i, slot), 1-based.
  Chars afn(i4 i, i4 slot) { return AFN.ref()(cell(i, slot)); }
  Chars afs(i4 i, i4 slot) { return AFS.ref()(cell(i, slot)); }

 private:
  std::size_t cell(i4 i, i4 slot) const {
    return static_cast<std::size_t>(slot - 1) * static_cast<std::size_t>(MMNFL) + static_cast<std::size_t>(i);
  }
};
extern Dxinc5Module DXINC5;

}  // namespace kel
