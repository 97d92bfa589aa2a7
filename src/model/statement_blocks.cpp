// The model's two statement blocks: the model's statements in model order,
// the set, subset, read and write statements through the statement engine,
// the formulas through their routines, the storages allocated as soon as
// the sets of their indices are known.
#include "model/statement_blocks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc6.h"
#include "model/block_callees.h"
#include "model/coefficient_store.h"
#include "model/formulas.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

ModelBlockWork MODEL_BLOCK_WORK;

namespace {

constexpr std::string_view kCaller = "qg";
// The model's sets and subsets; the statements the blocks index DOIG with go
// up to 89 in the first block and 138 in the second.
constexpr i4 kSets = 12;
constexpr i4 kSubsets = 12;
constexpr i4 kLastStatementFirst = 89;
constexpr i4 kLastStatementSecond = 138;

// Entries of a table as far as both its declared length and the array reach.
i4 reach(i4 declared, std::size_t held) {
  return static_cast<i4>(std::min<std::int64_t>(std::max(declared, 0), static_cast<std::int64_t>(held)));
}

// One run of a block: its parameters, its error text and its work words.
// Each step returns false when the block must stop (its trace line written).
class Block {
 public:
  Block(std::string_view name, const ModelBlockArgs& a, BlockWorkWords& work, Chars err)
      : name_(name), a_(a), work_(work), err_(err) {}

  // The tables reach every set, subset and statement the block indexes.
  bool limits(i4 last_statement) {
    INCPAR(kSets, reach(*a_.MMNST, a_.SSZ.size()), "MMNST", err_);
    if (!err_.is_error()) INCPAR(kSubsets, reach(*a_.MMNSS, a_.SSMPST.size()), "MMNSS", err_);
    if (!err_.is_error()) INCPAR(last_statement, reach(*a_.MMNIG, a_.DOIG.count()), "MMNIG", err_);
    return ok();
  }

  // count set statements, each defining the next set.
  bool sets(i4 count) {
    for (i4 k = 0; k < count; ++k) {
      const SsstArgs s{kCaller,     *a_.AXSUN,  &setno_,       *a_.MMNST,     *a_.NUMST,  a_.SSZ,
                       a_.SZUB,     a_.STIST,   a_.ELAD,       a_.STNM,       *a_.MMNFL,  a_.AFN,
                       a_.AFS,      a_.LFNORD,  *a_.RDFSNO,    *a_.RDUN,      *a_.FSTPAS, *a_.MMNCS,
                       a_.CSPOS,    DXINC6.DSSMP, DXINC6.ssmp(), *a_.MMNSS,   a_.SSMPST,  *a_.SERTAB};
      model_block_callees().SSST(s, err_);
      if (!ok()) return false;
    }
    return true;
  }

  // The storages whose sets are all known now: allocated in the preliminary pass.
  bool allocate(std::initializer_list<i4> storages) {
    if (!*a_.PRELIM) return true;
    for (i4 csno : storages) {
      SSAL1C(csno, *a_.MMNST, a_.SSZ, err_);
      if (!ok()) return false;
    }
    return true;
  }

  // Subset ssno, whose smaller set is litsn: its map room in the preliminary
  // pass when it has none yet, then the statement.
  bool subset(i4 ssno, i4 litsn) {
    i4& start = a_.SSMPST[static_cast<std::size_t>(ssno) - 1];
    if (*a_.PRELIM && start <= 0) {
      const i4 size = a_.SSZ[static_cast<std::size_t>(litsn) - 1];
      start = *a_.NSSMP + 1;
      *a_.NSSMP += size;
      const i4 room = *a_.NSSMP + std::max(1, size) - size;
      model_block_callees().QGINCP(room, DXINC6.DSSMP, "DSSMP", err_);
      if (!ok()) return false;
    }
    model_block_callees().QGNISS(kCaller, *a_.AXSUN, ssno, DXINC6.DSSMP, DXINC6.ssmp(), *a_.MMNST, a_.STNM, a_.SSZ,
                                 a_.SZUB, a_.ELAD, DXINC3.MMEL, DXINC3.stel(), *a_.MMNFL, a_.AFN, a_.AFS,
                                 *a_.LFNORD, *a_.RDFSNO, *a_.RDUN, *a_.FSTPAS, *a_.MMNSS, a_.SSMPST, err_);
    return ok();
  }

  // count read or write statements, one call each.
  bool reads_or_writes(i4 count) {
    for (i4 k = 0; k < count; ++k) {
      model_block_callees().SSSCRS(block_ssscrs_args(a_, work_), err_);
      if (!ok()) return false;
    }
    return true;
  }

  // The echo of formula statement n, which computes the coefficient name.
  bool echo(i4 n, std::string_view name) {
    if (flag(n) == "y" && *a_.ECHO1) {
      KLTO1(" Formula for '%t'", name, 0, err_);
      return ok();
    }
    return true;
  }

  // The tables every formula routine takes first; its flag is that of statement n.
  FormulaTables tables() const {
    return FormulaTables{*a_.MMNSS, a_.SSIOS, *a_.ECHO1,     *a_.MMNST,      a_.SSZ,    a_.STIST,
                         a_.ELAD,   a_.STELST, a_.STNM,      DXINC3.MMEL,    DXINC3.stel(), a_.SSMPST};
  }
  std::string_view flag(i4 n) const { return a_.DOIG.get(static_cast<std::size_t>(n)).substr(0, 1); }
  float& zero_by_zero() const { return *a_.ZDZZ; }
  float& nonzero_by_zero() const { return *a_.ZDNZ; }
  Chars err() const { return err_; }

  // After a call: false, with the block's trace line, when it failed.
  bool ok() {
    if (!err_.is_error()) return true;
    PERET(name_);
    return false;
  }

 private:

  std::string_view name_;
  const ModelBlockArgs& a_;
  BlockWorkWords& work_;
  Chars err_;
  i4 setno_ = 0;  // the number SSST returns; never read here
};

KeldrovanC1Module& c = keldrovan_c1;

// A formula step: the echo of statement n, then routine, called in every
// pass (it skips itself when its flag is "n").
template <class Routine>
bool formula(Block& b, i4 n, std::string_view name, Routine routine) {
  if (!b.echo(n, name)) return false;
  routine(b.tables(), b.flag(n), b.err());
  return b.ok();
}

}  // namespace

SsscrsArgs block_ssscrs_args(const ModelBlockArgs& a, BlockWorkWords& work) {
  SsscrsArgs s;
  s.caller = "qg";
  s.NST = 1;
  s.FSTSOL = *a.FSTSOL;
  s.DODS = *a.DODS;
  s.DOWR = *a.DOWR;
  s.LATPAS = *a.LATPAS;
  s.ECHO1 = *a.ECHO1;
  s.AXSUN = *a.AXSUN;
  s.RDUN = *a.RDUN;
  s.WRUN = *a.WRUN;
  s.DSPUN = *a.DSPUN;
  s.CWKUN = *a.CWKUN;
  s.MMNST = *a.MMNST;
  s.SSZ = a.SSZ;
  s.SZUB = a.SZUB;
  s.LFNORD = a.LFNORD;
  s.LFNOWR = a.LFNOWR;
  std::construct_at(&s.LFFOWR, a.LFFOWR);
  s.MMNFL = *a.MMNFL;
  s.AFN = a.AFN;
  s.AFS = a.AFS;
  s.NUMFL = *a.NUMFL;
  s.RDFSNO = *a.RDFSNO;
  s.WRFSNO = *a.WRFSNO;
  s.FLRLS = a.FLRLS;
  s.DSPWID = a.DSPWID;
  s.DSPLPG = a.DSPLPG;
  s.DSPDEC = a.DSPDEC;
  s.MMRECL = *a.MMRECL;
  s.WKRECL = *a.WKRECL;
  s.KPASS = *a.KPASS;
  s.LASTPS = *a.LASTPS;
  s.KSOL = *a.KSOL;
  s.WRGATE = *a.WRGATE;
  s.LASTSL = *a.LASTSL;
  s.DSPASS = *a.DSPASS;
  s.WRPASS = *a.WRPASS;
  s.TXOOTM = a.TXOOTM.view();
  s.MMNRD = *a.MMNRD;
  s.RDTXOR = a.RDTXOR;
  s.RDLNM = a.RDLNM;
  s.ALTUPD = false;
  s.NUMST = *a.NUMST;
  s.STLB = a.STLB;
  s.STELHD = a.STELHD;
  s.STNM = a.STNM;
  s.STELST = a.STELST;
  s.ELAD = a.ELAD;
  s.MMEL = DXINC3.MMEL;
  s.STEL = DXINC3.stel();
  s.DSPNEW = a.DSPNEW;
  s.DSPOMI = a.DSPOMI;
  s.DSPROW = a.DSPROW;
  s.DSPPAG = a.DSPPAG;
  s.DSPLIN = a.DSPLIN;
  s.TXTWID = *a.TXTWID;
  s.DSSMP = DXINC6.DSSMP;
  s.SSMP = DXINC6.SSMP;
  s.MMNIG = *a.MMNIG;
  s.DOIG = a.DOIG;
  s.MMNSS = *a.MMNSS;
  s.SSIOS = a.SSIOS;
  s.SSMPST = a.SSMPST;
  s.UDLAST = *a.UDLAST;
  s.WRDONE = &work.WRDONE;
  s.WRIGNO = &work.WRIGNO;
  s.MMNCS = *a.MMNCS;
  s.CSPOS = a.CSPOS;
  s.CSSZAS = a.CSSZAS;
  s.CSUPOS = a.CSUPOS;
  s.NUMRD = *a.NUMRD;
  s.RDCSNO = a.RDCSNO;
  s.CSLB = a.CSLB;
  s.RDAG = a.RDAG;
  s.IGTP = a.IGTP;
  s.FLFM = a.FLFM;
  s.RDFLN = a.RDFLN;
  s.RDIN = a.RDIN;
  return s;
}

void M00001(const ModelBlockArgs& a, Chars ERRMES) {
  Block b("M00001", a, MODEL_BLOCK_WORK.first, ERRMES);
  if (!b.limits(kLastStatementFirst)) return;
  if (!b.sets(2)) return;
  if (!b.allocate({5, 6, 7, 8, 9, 14, 15, 16, 17, 18, 19, 20, 23, 29, 30, 31, 32, 33, 34, 35, 36, 41, 42, 43, 44,
                   45, 46}))
    return;
  if (!b.sets(1) || !b.allocate({1})) return;
  if (!b.sets(3) || !b.allocate({2, 3, 4, 11, 12, 13, 27, 28, 37, 38, 39, 40})) return;
  if (!b.subset(1, 2) || !b.subset(2, 4)) return;
  if (!b.sets(1) || !b.allocate({21})) return;
  if (!b.subset(3, 3) || !b.subset(4, 2)) return;
  if (!b.sets(1) || !b.allocate({22, 24, 25, 26})) return;
  if (!b.subset(5, 7) || !b.subset(6, 4) || !b.subset(7, 6) || !b.subset(8, 5)) return;
  if (!b.sets(1) || !b.allocate({10}) || !b.subset(9, 9)) return;
  if (!b.sets(1) || !b.subset(10, 10)) return;
  if (!b.sets(2) || !b.subset(11, 11) || !b.subset(12, 12)) return;
  if (!b.reads_or_writes(20)) return;
  b.zero_by_zero() = 0.0f;
  b.nonzero_by_zero() = 0.0f;
  if (!formula(b, 81, "VFA", [](const FormulaTables& t, std::string_view f, Chars e) {
        S00001(t, f, c.C00002, c.C00021, e);
      }))
    return;
  if (!formula(b, 82, "VFA", [](const FormulaTables& t, std::string_view f, Chars e) {
        S00002(t, f, c.C00003, c.C00004, c.C00021, e);
      }))
    return;
  if (!formula(b, 84, "VOA", [](const FormulaTables& t, std::string_view f, Chars e) {
        S00003(t, f, c.C00001, c.C00022, e);
      }))
    return;
  if (!formula(b, 85, "VOA", [](const FormulaTables& t, std::string_view f, Chars e) {
        S00004(t, f, c.C00021, c.C00022, e);
      }))
    return;
  if (!formula(b, 87, "VDM", [](const FormulaTables& t, std::string_view f, Chars e) {
        S00005(t, f, c.C00013, c.C00015, c.C00017, c.C00023, e);
      }))
    return;
  formula(b, 89, "VOM", [](const FormulaTables& t, std::string_view f, Chars e) {
    S00006(t, f, c.C00011, c.C00024, e);
  });
}

namespace {

// The levels and their _HAT forms, in model order: statement number, echo
// name, the routine and its storages in the order it takes them.
using Level = void (*)(const FormulaTables&, std::string_view, const Storage&, const Storage&, Storage&, float, float,
                       Chars);
using Hat = void (*)(const FormulaTables&, std::string_view, const Storage&, Storage&, float, float, Chars);

struct DividingStep {
  i4 statement;
  std::string_view name;
  Level level;  // or
  Hat hat;
  std::array<i4, 3> storages;
};

constexpr std::array<DividingStep, 20> kLevelsAndHats{{
    {95, "TO_L", &S00010, nullptr, {22, 24, 25}},   {97, "TO_HAT", nullptr, &S00011, {25, 26, 0}},
    {99, "TF_L", &S00012, nullptr, {11, 21, 27}},   {101, "TF_HAT", nullptr, &S00013, {27, 28, 0}},
    {103, "TPD_L", &S00014, nullptr, {6, 15, 29}},  {105, "TPD_HAT", nullptr, &S00015, {29, 30, 0}},
    {107, "TPI_L", &S00016, nullptr, {5, 14, 31}},  {109, "TPI_HAT", nullptr, &S00017, {31, 32, 0}},
    {111, "TGD_L", &S00018, nullptr, {8, 17, 33}},  {113, "TGD_HAT", nullptr, &S00019, {33, 34, 0}},
    {115, "TGI_L", &S00020, nullptr, {7, 16, 35}},  {117, "TGI_HAT", nullptr, &S00021, {35, 36, 0}},
    {119, "TFD_L", &S00022, nullptr, {4, 13, 37}},  {121, "TFD_HAT", nullptr, &S00023, {37, 38, 0}},
    {123, "TFI_L", &S00024, nullptr, {3, 12, 39}},  {125, "TFI_HAT", nullptr, &S00025, {39, 40, 0}},
    {127, "TXS_L", &S00026, nullptr, {9, 19, 41}},  {129, "TXS_HAT", nullptr, &S00027, {41, 42, 0}},
    {131, "TMS_L", &S00028, nullptr, {18, 20, 43}}, {133, "TMS_HAT", nullptr, &S00029, {43, 44, 0}},
}};

// Runs one of them with the block's zero-divide defaults.
void run_dividing(const DividingStep& d, const FormulaTables& t, std::string_view flag, float zz, float nz,
                  Chars err) {
  auto at = [&d](std::size_t k) -> Storage& { return *keldrovan_c1.storage(d.storages[k]); };
  if (d.level != nullptr)
    d.level(t, flag, at(0), at(1), at(2), zz, nz, err);
  else
    d.hat(t, flag, at(0), at(1), zz, nz, err);
}

}  // namespace

void M00002(const ModelBlockArgs& a, Chars ERRMES) {
  Block b("M00002", a, MODEL_BLOCK_WORK.second, ERRMES);
  if (!b.limits(kLastStatementSecond)) return;
  if (!formula(b, 90, "VOM", [](const FormulaTables& t, std::string_view f, Chars e) {
        S00007(t, f, c.C00009, c.C00010, c.C00023, c.C00024, e);
      }))
    return;
  if (!formula(b, 91, "VOM", [](const FormulaTables& t, std::string_view f, Chars e) {
        S00008(t, f, c.C00009, c.C00023, c.C00024, e);
      }))
    return;
  if (!formula(b, 92, "VOM", [](const FormulaTables& t, std::string_view f, Chars e) {
        S00009(t, f, c.C00022, c.C00024, e);
      }))
    return;
  b.zero_by_zero() = 1.0f;
  for (const DividingStep& step : kLevelsAndHats) {
    if (!formula(b, step.statement, step.name, [&](const FormulaTables& t, std::string_view f, Chars e) {
          run_dividing(step, t, f, b.zero_by_zero(), b.nonzero_by_zero(), e);
        }))
      return;
  }
  if (!formula(b, 135, "TMSCU_L", [](const FormulaTables& t, std::string_view f, Chars e) {
        S00030(t, f, c.C00043, c.C00045, e);
      }))
    return;
  if (!formula(b, 137, "TMS1_HAT", [](const FormulaTables& t, std::string_view f, Chars e) {
        S00031(t, f, c.C00046, e);
      }))
    return;
  if (!formula(b, 138, "TMS1_HAT", [&](const FormulaTables& t, std::string_view f, Chars e) {
        S00032(t, f, c.C00043, c.C00045, c.C00046, b.zero_by_zero(), b.nonzero_by_zero(), e);
      }))
    return;
  b.reads_or_writes(11);
}

}  // namespace kel
