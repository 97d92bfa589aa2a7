// The main program's first stretch: defaults, start-up, the options and the
// Command file; then the Auxiliary files, the model's tables sized to the
// Auxiliary Statement file's counts and the element scratch file.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/auxiliary/auxiliary_damage.h"
#include "engine/auxiliary/statement_file.h"
#include "engine/auxiliary/statement_records.h"
#include "engine/auxiliary/table_file.h"
#include "engine/blocks/dxcomp.h"
#include "engine/blocks/dxinc5.h"
#include "engine/auxiliary/element_scratch_file.h"
#include "engine/tables/allocation.h"
#include "extra/extra_statements.h"
#include "extra/lexer/parser_blocks.h"
#include "model/model_subsets.h"
#include "platform/files.h"
#include "platform/staged_files.h"
#include "run/blocks/cd9077.h"
#include "run/blocks/cplog5.h"
#include "run/blocks/cplog6.h"
#include "run/blocks/cplog7.h"
#include "run/blocks/orsng.h"
#include "run/blocks/sh0x.h"
#include "run/blocks/qgdebg.h"
#include "run/blocks/qgext.h"
#include "run/blocks/qgextc.h"
#include "run/blocks/qgexti.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgpf1.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpei.h"
#include "run/blocks/qgtpri.h"
#include "run/blocks/qgtpsi.h"
#include "run/blocks/qgun1.h"
#include "run/blocks/rdti.h"
#include "run/command_file/command_table.h"
#include "run/command_file/option_statements.h"
#include "run/files/auxiliary_files.h"
#include "run/files/data_files.h"
#include "run/files/main_files.h"
#include "run/main/main_program.h"
#include "run/options/options_step.h"
#include "services/array_utils.h"
#include "services/command_file.h"
#include "services/command_file_inputs.h"
#include "services/date_time.h"
#include "services/debug_options.h"
#include "services/log_files.h"
#include "services/memory_probe.h"
#include "services/run_state.h"
#include "services/startup.h"
#include "services/staged_outputs.h"
#include "services/startup_block.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// The options step with the main program's option variables.
void options_step(MainState& s) {
  QGCOP(QgcopArgs{kCaller, s.COPSW1, s.COPSW2, s.OPTRQF, s.NOTIZ1, s.OPTKZ2, s.USECMF, s.CMFUN, QGPF1(11),
                  QGPF1(12), QGPF1(14), QGPF1(15), s.DSPWID, s.DSPLEN, s.DSPDEC, s.DWSCPY, s.OPTDWS, s.TWORD,
                  QGPF1(16), QGPF1(2), kBanner, kDebugLimit, QGDEBG.all(), s.AXSROOT, s.AXTROOT, s.BCVSW, s.NOTDPN,
                  s.OPTDOI, s.NOTD1C, s.OPTNEL, s.LOWMEM, s.EQONLY, s.OPTNEQ, s.OPTNDS, s.OPTNWR, s.OPTNUD,
                  s.NOSIM, s.EAAANS, s.NOTM28, s.TMPLOG, s.KEEPTL, s.OPTNAS, s.NEWTON, s.OPTSUI},
        s.ERRMES);
}

// The data files of a Command file named in the options, then its store.
bool read_command_file(MainState& s) {
  Chars err = s.ERRMES;
  // A Command file named on the command line was read for its data files
  // at start-up; one named in the options is read for them before its
  // store, so that a stop on a fault of the store gives back a data file
  // that a file made before replaced.
  if (KLBAS1.cmf_given == 0) note_command_file_inputs(s.CMFUN);
  return read_command_store(s.CMFUN, err);
}

}  // namespace

bool settle_new_files(MainState& s) {
  Chars err = s.ERRMES;
  settle_staged_outputs(err);
  return !err.is_error();
}

namespace {

// The option statements of the Command file.
void option_statements(MainState& s) {
  QGOPCF(QgopcfArgs{kCaller, s.OPTRQF, s.NOTIZ1, s.OPTKZ2, QGPF1(11), QGPF1(14), QGPF1(15), s.DSPWID, s.DSPLEN,
                    s.DSPDEC, s.DWSCPY, s.OPTDWS, s.TWORD, QGPF1(16), klcm_store(), kBanner, s.BCVSW, s.NOTDPN,
                    s.OPTDOI, s.NOTD1C, s.OPTNEL, s.LOWMEM, s.EQONLY, s.OPTNEQ, s.OPTNDS, s.OPTNWR, s.OPTNUD, s.NOSIM,
                    s.EAAANS, s.NOTM28, s.TMPLOG, s.OPTNAS, s.NEWTON, s.OPTSSL, s.OPTSUP, s.OPTSUI,
                    SH0X.none_exogenous_ok, s.LEVRES, s.CLIFIL, s.CLINAM, s.SVIFIL, s.SVINAM, s.RNDMIZ, s.SERSTY,
                    s.CPAPRX, s.CPRSTC, s.CPSTPS, CPLOG5.word1, s.CPRMIN, CPLOG6.word1, CPLOG7.word1, s.AUTSHK,
                    ORSNG.solve_modified},
         s.ERRMES);
}

// The heading and counts of the Auxiliary Statement file.
void statement_file_head(MainState& s) {
  auto& t = DXINC5;
  QgraxsArgs a;
  a.axsun = QGUN1.AXSUN();
  a.version = kAuxiliaryVersion;
  for (std::size_t k = 0; k < a.benf1.size(); ++k) a.benf1[k] = &s.BENF1[k];
  a.benf1[0] = &QGTPSI.NSSMP;
  a.benf1[1] = &QGTPEI.NELUSE;
  for (std::size_t k = 0; k < a.benf2.size(); ++k) a.benf2[k] = &s.BENF2[k];
  a.benf3 = {&t.NUMIG, &s.NUMRIG, &s.BENF33};
  for (std::size_t k = 0; k < a.dxen.size(); ++k) a.dxen[k] = &s.DXEN[k];
  a.bpnf1 = {&s.DODS,      &s.DOEQ,      &s.UDCAP,     &s.EQCAP,     &s.MSTSIM,
             &s.SIMFLG[0], &s.SIMFLG[1], &s.DOWR,      &s.SIMFLG[2], &s.SIMFLG[3],
             &s.SIMFLG[4], &s.SIMFLG[5], &s.SIMFLG[6], &s.SIMFLG[7], &s.SIMFLG[8]};
  a.bpnf1_16 = &s.DOAS;
  a.bpnf1_17 = &s.XSALLOW;
  a.bpnf2 = {&s.NUMCS, &s.SIMCT1, &s.SIMCT2, &s.NUMFL, &t.NUMST, &t.NUMSS,
             &s.NUMRD, &t.NUMWR,  &s.NUMDS,  &s.MEM2A, &s.MEM2B, &s.NCSTN};
  a.bpnf3 = {&s.NUMEQ, &s.NDSCNT, &s.NWRCNT, &s.NCOND, &s.BPNF35};
  a.info = CharArrayRef(s.INFNAM.data(), s.INFNAM.size(), 1);
  a.stamp = CharArrayRef(s.AXSSTM.data(), s.AXSSTM.size(), 1);
  a.bpnf2_13 = &s.NUMAS;
  a.copy_bpnf2_9 = &s.NUMDSF;
  a.copy_numwr = &s.NUMWRF;
  a.copy_bpnf2_13 = &s.NUMASF;
  a.copy_numig = &s.NUMIGF;
  a.copy_numfl = &s.NUMFLF;
  a.numtr = &t.NUMTR;
  a.copy_numtr = &s.NUMTRF;
  a.copy2_bpnf2_13 = &s.NASCNT;
  a.copy_bpnf1_1 = &s.DODSF;
  a.copy_bpnf1_8 = &s.DOWRF;
  a.copy_bpnf1_16 = &s.DOASF;
  a.bpnf2_15 = &DXCOMP.NUMCMP;
  a.switch_if_no_bpnf2_15 = &s.APRXRN;
  QGRAXS(a, s.ERRMES);
}

// The capacities of the model's tables: the counts read, room for the extra
// statements and the margins, each at least 1. The counts come from a file:
// they are added in 64 bits, and a negative count, one the model and its
// files cannot have, or a capacity beyond the 4-byte integers is refused
// before anything is allocated.
struct Capacities {
  i4 mmnig, dcsrig, mmnst, mmnss, mmnwr, mmntr, mmnfl, mmncmp;
};

// The counts of the Auxiliary Statement file describe the model this program
// was made for and the tables of its Auxiliary Table file: a count beyond the
// program's own tables (46 coefficients, 20 reads, 114 argument entries, 12
// sets and 12 subsets) or beyond what the Auxiliary Table file can hold
// (every entry of a table there takes at least the bytes given below) is
// damage, refused before memory is sized from it.
bool counts_fit_the_model(const MainState& s) {
  const auto& t = DXINC5;
  if (s.NUMCS > kMmncs || s.NUMRD > kMmnrd || s.NCSTN > kMmcstn || t.NUMST > kNumModelSets ||
      t.NUMSS > kNumModelSubsets)
    return false;
  const std::int64_t vuv = rt::unit_file_size(QGUN1.AXTUN());
  const std::int64_t ziz = rt::unit_file_size(QGUN1.AXSUN());
  const auto holds = [](std::int64_t file, i4 count, std::int64_t bytes) { return file < 0 || count <= file / bytes; };
  // Per statement "IGTP" and "NCSR"; per entry of "CSRI"; per set the 13
  // set tables; per subset 5; per logical file 10; per write 2; per
  // transfer 3. Complementarities have no table there: the Auxiliary
  // Statement file bounds them.
  return holds(vuv, t.NUMIG, 2 + 4) && holds(vuv, s.NUMRIG, 4) && holds(vuv, t.NUMST, 131) &&
         holds(vuv, t.NUMSS, 20) && holds(vuv, s.NUMFL, 75) && holds(vuv, t.NUMWR, 8) && holds(vuv, t.NUMTR, 12) &&
         holds(ziz, DXCOMP.NUMCMP, 1);
}

bool table_capacities(const MainState& s, Capacities& c) {
  const auto& t = DXINC5;
  for (i4 n : {t.NUMIG, s.NUMRIG, t.NUMST, t.NUMSS, t.NUMWR, t.NUMTR, s.NUMFL, DXCOMP.NUMCMP})
    if (n < 0) return false;
  if (!counts_fit_the_model(s)) return false;
  bool fits = true;
  auto cap = [&fits](std::int64_t n) {
    n = std::max<std::int64_t>(n, 1);
    if (n > std::numeric_limits<i4>::max()) fits = false;
    return static_cast<i4>(std::min<std::int64_t>(n, std::numeric_limits<i4>::max()));
  };
  using I = std::int64_t;
  // An xset statement implies at most 2 subsets, each with its statement
  // entry, whatever the counts make of its expression ("+" and "=" count
  // none): room for them beside the margins that one-element sets take.
  c.mmnig = cap(I{t.NUMIG} + s.NEXIG + I{2} * s.NEXST + kOneElementStatements);
  c.dcsrig = cap(I{2} * s.NEXST + s.NUMRIG + s.NEXWR + s.NEXDS);
  c.mmnst = cap(I{t.NUMST} + s.NEXST + kOneElementSets);
  c.mmnss = cap(I{t.NUMSS} + s.NEXSS + I{2} * s.NEXST + kOneElementSubsets);
  c.mmnwr = cap(I{t.NUMWR} + s.NEXWR);
  c.mmntr = cap(I{t.NUMTR} + s.NEXTR);
  c.mmnfl = cap(I{s.NUMFL} + s.NEXFL + 3);
  c.mmncmp = cap(I{DXCOMP.NUMCMP});
  return fits;
}

bool allocate_tables(const Capacities& c, Chars err) {
  ALLIG(c.mmnig, err);
  if (!err.is_error()) ALLRIG(c.dcsrig, err);
  if (!err.is_error()) ALLST("p", c.mmnst, err);
  if (!err.is_error()) ALLSS("p", c.mmnss, err);
  if (!err.is_error()) ALLWR(c.mmnwr, err);
  if (!err.is_error()) ALLTR(c.mmntr, err);
  if (!err.is_error()) ALLFL(c.mmnfl, err);
  if (!err.is_error()) QGALCP("p", c.mmncmp, err);
  if (!err.is_error()) ALLSMV("p", kSetMapValues, err);
  return !err.is_error();
}

// The tables of the Auxiliary Table file.
void table_file_tables(MainState& s) {
  auto& t = DXINC5;
  auto& x = QGEXT;
  auto& c = QGEXTC;
  auto& r = QGEXTI;
  QgrxtArgs a;
  a.unit = QGUN1.AXTUN();
  a.caller = kCaller;
  a.stamp = CharArrayRef(s.AXTSTM.data(), s.AXTSTM.size(), 1);
  a.eqsw = s.DOEQ;
  a.simsw = s.MSTSIM;
  a.mmncs = kMmncs;
  a.numcs = s.NUMCS;
  a.csnam = c.csnam();
  a.csnind = x.CSNIND;
  a.dcsstn = kMmcstn;
  a.ncsstn = s.NCSTN;
  a.csstn = x.CSSTN;
  a.csow = x.CSOW;
  a.cstp = c.cstp();
  a.cspos = x.CSPOS;
  a.csnu = c.csnu();
  a.csdi = x.CSDI;
  a.csstrt = x.CSSTRT;
  a.dwkp = x.DWKP;
  a.csas = c.csas();
  a.csmpdm = x.CSMPDM;
  a.csmpcd = x.CSMPCD;
  a.csrp = x.CSRP;
  a.dcsrt = kCsrtCodes;
  a.ncsrt = &x.words483[1];
  a.csrt = c.csrt();
  a.nucs = &x.words483[0];
  a.mmnst = t.MMNST;
  a.numst = t.NUMST;
  a.stnm = t.STNM.ref();
  a.szub = t.SZUB;
  a.elad = t.ELAD;
  a.stlb = t.STLB.ref();
  a.stelst = t.STELST.ref();
  a.sttp = t.STTP.ref();
  a.stelhd = t.STELHD.ref();
  a.stiscn = t.STISCN;
  a.stiecn = t.STIECN;
  a.stisin = t.STISIN;
  a.stiein = t.STIEIN;
  a.stistm = t.STISTM.ref();
  a.stelfn = t.STELFN;
  a.mmnss = t.MMNSS;
  a.numss = t.NUMSS;
  a.ssltsn = t.SSLTSN;
  a.ssbgsn = t.SSBGSN;
  a.ssmpst = t.SSMPST;
  a.ssenfn = t.SSENFN;
  a.ssenhd = t.SSENHD.ref();
  a.mmnfl = t.MMNFL;
  a.numfl = s.NUMFL;
  a.flsm = t.FLSM.span();
  a.fltyp = t.FLTYP.ref();
  a.flstat = t.FLSTAT.ref();
  a.flfm = t.FLFM.ref();
  a.fllnam = t.FLLNAM.ref();
  a.flanam = t.FLANAM.ref();
  a.fltoo = t.FLTOO.ref();
  a.flspsp = t.FLSPSP.ref();
  a.flrls = t.FLRLS;
  a.fludst = t.FLUDST.ref();
  a.mmnrd = kMmnrd;
  a.numrd = s.NUMRD;
  a.rddr = r.RDDR;
  a.rdfln = r.RDFLN;
  a.rdcsno = r.RDCSNO;
  a.rdhd = c.rdhd();
  a.mmntr = t.MMNTR;
  a.numtr = t.NUMTR;
  a.trhd = t.TRHD.ref();
  a.trfln1 = t.TRFLN1;
  a.trfln2 = t.TRFLN2;
  a.mmnwr = t.MMNWR;
  a.numwr = t.NUMWR;
  a.wrfln = t.WRFLN;
  a.wrhd = t.WRHD.ref();
  a.csszas = x.CSSZAS;
  a.csupos = x.CSUPOS;
  a.mmnig = t.MMNIG;
  a.numig = t.NUMIG;
  a.igtp = t.IGTP.ref();
  a.ncsrig = t.NCSRIG;
  a.csrig = t.CSRIG;
  a.dcsrig = t.DCSRIG;
  a.ncsrig_total = s.NUMRIG;
  a.cslb = c.cslb();
  a.rdag = r.RDAG;
  a.rdin = c.rdin();
  QGRXT1(a, s.ERRMES);
}

}  // namespace

bool read_command_store(i4 unit, Chars err) {
  auto& m = KLCM;
  QGRCMF(unit, m.MMCMCH, "MMCMCH", m.CMCH, m.MMCM, "MMCM", m.CMST, m.CMEN, m.NUMCM, true, kDebugLimit, QGDEBG.all(),
         err);
  if (err.is_error()) return false;
  const i4 characters = m.CMST.empty() ? 0 : m.CMST[0];
  KLALCM("d", m.NUMCM, characters, err);
  if (err.is_error()) return false;
  QGRCMF(unit, m.MMCMCH, "MMCMCH", m.CMCH, m.MMCM, "MMCM", m.CMST, m.CMEN, m.NUMCM, false, kDebugLimit, QGDEBG.all(),
         err);
  if (err.is_error()) return false;
  CMDBOP(m.MMCMCH, m.CMCH, m.MMCM, m.CMST, m.CMEN, m.NUMCM, kDebugLimit, QGDEBG.all(), err);
  return !err.is_error();
}

void preliminary_pass_switches() {
  // A preliminary pass is wanted in this program whatever switch 82 says.
  QGPREI.wanted = QGDEBG.at(82) || CD9077.newer;
  QGPREI.PRELIM = false;
  QGPREI.assigned = false;
  QGTPRI.prelim = QGPREI.wanted;
  QGTPEI.prelim = QGPREI.wanted;
  QGTPSI.prelim = QGPREI.wanted;
  QGTPEI.nolimits = QGTPEI.prelim && QGTPRI.prelim && QGTPSI.prelim;
}

ExitEntry start_up(MainState& s) {
  Chars err = s.ERRMES;
  constexpr ExitEntry failed = ExitEntry::ordinary;

  QGIPFL();
  set_defaults_a(s);
  // Files named before the Command file replace no file it reads.
  rt::stage_new_files(true);
  KLSTRT(kBanner, kYearsText, true, false, kLibraryName, kProgramVersion, err);
  if (err.is_error()) return failed;
  if (KLBAS1.log_given != 0 || KLBAS1.lon_given != 0) {
    s.TLGEND = true;
    s.TMPLOG = false;
  }
  KLCPU(s.CPUST, err);
  if (err.is_error()) return failed;
  KLCMDF(s.USECMF, err);
  if (err.is_error()) return failed;
  s.AXSROOT = kProgramName;
  s.AXTROOT = s.AXSROOT;
  set_defaults_b(s);

  ALLRCM("p", 1, err);
  if (!err.is_error()) ALLICM("p", 1, err);
  if (err.is_error()) return failed;
  options_step(s);
  if (err.is_error()) return failed;
  KLALCM("p", 1, 1, err);
  if (err.is_error()) return failed;
  if (s.USECMF && !read_command_file(s)) return failed;
  if (s.USECMF && !settle_new_files(s)) return ExitEntry::message;
  auto& m = KLCM;
  QGCEXS(s.USECMF, m.MMCMCH, m.CMCH, m.MMCM, m.CMST, m.CMEN, m.NUMCM, s.NEXFL, s.NEXST, s.NEXSS, s.NEXWR, s.NEXDS,
         s.NEXIG, s.NEXTR, kDebugLimit, QGDEBG.all(), err);
  if (err.is_error()) return failed;
  if (QGDEBG.at(95)) {
    KLHMEM("at the start", s.HMEMMB, err);
    if (err.is_error()) return failed;
  }

  preliminary_pass_switches();
  KLUNIT("new", RDTI.RDTUN, err);
  if (err.is_error()) return failed;
  return ExitEntry::none;
}

ExitEntry model_tables(MainState& s) {
  Chars err = s.ERRMES;
  constexpr ExitEntry failed = ExitEntry::ordinary;
  auto& m = KLCM;
  QGOAXF(kCaller, s.AXSROOT, s.AXTROOT, QGUN1.AXSUN(), QGUN1.AXTUN(), QGLG1(1), QGLG1(2), s.USECMF, s.CMFUN,
         m.MMCMCH, m.CMCH, m.MMCM, m.CMST, m.CMEN, m.NUMCM, err);
  if (err.is_error()) return failed;
  if (s.USECMF) {
    option_statements(s);
    if (err.is_error()) return failed;
  }
  s.APRXRN = s.CPAPRX;
  KLSRND(QGUN1.AXTUN(), s.RNDMIZ, err);
  if (err.is_error()) return failed;
  statement_file_head(s);
  if (err.is_error()) return failed;
  s.MSTSIF = s.MSTSIM;
  if (s.SIMCT2 == 0 || s.SIMCT1 == 0) s.CLIFIL = false;
  if (s.SIMCT2 == 0 || s.SIMCT1 == 0) s.SVIFIL = false;

  Capacities c;
  if (!table_capacities(s, c)) {
    name_damaged_auxiliary(QGUN1.AXSUN(), err);
    if (err.is_error()) return failed;
    err = "E-Incompatible Auxiliary files";
    return ExitEntry::message;
  }
  if (!allocate_tables(c, err)) return failed;
  QGIAFS(DXINC5.MMNFL, DXINC5.afs(), err);
  if (err.is_error()) return failed;
  s.AFSSET = true;
  if (!QGDEBG.at(26)) {
    QGCAXD(kCaller, s.AXSSTM, s.AXTSTM, QGUN1.AXTUN(), kProgramStamp, err);
    if (err.is_error()) return failed;
  }
  table_file_tables(s);
  if (err.is_error()) return failed;
  auto& t = DXINC5;
  QGRFE(QGUN1.AXSUN(), t.MMNST, t.NUMST, t.STELST.ref(), t.ELAD, t.SZUB, s.EL2UN, err);
  if (err.is_error()) return failed;
  return ExitEntry::none;
}

}  // namespace kel
