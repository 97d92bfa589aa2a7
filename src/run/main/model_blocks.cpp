// The model's two statement blocks, run with one list of the main
// program's variables in every pass.
#include <memory>

#include "engine/blocks/dxinc5.h"
#include "engine/blocks/rdlnm.h"
#include "engine/blocks/rdtxor.h"
#include "model/block_args.h"
#include "model/statement_blocks.h"
#include "run/blocks/qgdebg.h"
#include "run/blocks/qgext.h"
#include "run/blocks/qgextc.h"
#include "run/blocks/qgexti.h"
#include "run/blocks/qgpf1.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgrcw2.h"
#include "run/blocks/qgtpsi.h"
#include "run/blocks/qgun1.h"
#include "run/main/pass_steps.h"

namespace kel {

namespace {

// Makes a text parameter a view of the given variable.
void bind(Chars& parameter, Chars variable) { std::construct_at(&parameter, variable); }

// The display options as 1 or 0, and the constants passed as variables.
void block_values(MainState& s) {
  // The statement routines take these display options as integers, so each switch becomes 1 when
  // on and 0 when off; for example, NOTDPN on gives DSPNEW 1.
  s.DSPNEW = s.NOTDPN ? 1 : 0;
  s.DSPOMI = s.OPTDOI ? 1 : 0;
  s.DSPROW = s.NOTD1C ? 1 : 0;
  s.TXTWID = s.OPTNEL ? 1 : 0;
  s.MMNRDV = kMmnrd;
  s.MMNCSV = kMmncs;
  // ONE holds 1 so that its address can stand where a routine wants a variable; ARG24, ARG34,
  // ARG36 and ARG73 all point at it.
  s.ONE = 1;
  s.NDEBG = kDebugLimit;
}

}  // namespace

ModelBlockArgs model_block_args(MainState& s) {
  // block_values runs first, so the integer copies that the parameters point at match the current
  // switches each time the list is built.
  block_values(s);
  auto& t = DXINC5;
  auto& x = QGEXT;
  auto& c = QGEXTC;
  auto& r = QGEXTI;
  ModelBlockArgs a;
  // Each bound text parameter views the main program's own characters, so what a block writes
  // through it lands in that variable.
  bind(a.ARG02, s.BLKTXT.chars());
  bind(a.LFFOWR, s.LFFOWR.chars());
  bind(a.TXOOTM, s.TWORD.chars());
  // Only the first entry of the coefficient-name table is bound here; the whole table goes in as
  // ARG83.
  bind(a.ARG37, c.csnam()(1));
  bind(a.ARG43, s.NWTANS.chars());
  bind(a.ARG44, QGRCW2.updated.chars());
  bind(a.ARG45, QGRCW2.initial.chars());
  a.RDUN = &QGUN1.RDUN();
  a.ARG03 = &QGPF1(8);
  a.MMRECL = &QGPF1(9);
  a.MMNST = &t.MMNST;
  a.NUMST = &t.NUMST;
  a.SSZ = t.SSZ;
  a.SZUB = t.SZUB;
  a.LFNORD = &s.LFNORD;
  a.LFNOWR = &s.LFNOWR;
  a.RDFSNO = &s.RDFSNO;
  a.WRFSNO = &s.WRFSNO;
  a.MMNRD = &s.MMNRDV;
  a.RDTXOR = RDTXOR.rdtxor();
  a.RDLNM = RDLNM.rdlnm();
  a.ECHO1 = &s.ECHO1;
  a.KSOL = &QGPF1.KSINT();
  a.LASTSL = &QGPF1(2);
  // The write gate is the step counter KSTEP.
  a.WRGATE = &s.KSTEP;
  // ZDZZ and ZDNZ point at ZDDEF1 and ZDDEF2, which model_statements sets to zero before every run
  // of the blocks.
  a.ZDZZ = &s.ZDDEF1;
  a.ZDNZ = &s.ZDDEF2;
  a.ARG24 = &s.ONE;
  a.ARG25 = &x.words483[0];
  a.MMNFL = &t.MMNFL;
  a.NUMFL = &s.NUMFL;
  a.AFN = t.afn();
  a.AFS = t.afs();
  a.FLRLS = t.FLRLS;
  a.MMNIG = &t.MMNIG;
  a.DOIG = t.DOIG.ref();
  a.NSSMP = &QGTPSI.NSSMP;
  a.ARG34 = &s.ONE;
  a.ARG35 = &x.words483[1];
  a.ARG36 = &s.ONE;
  a.ARG38 = &s.BLKSW;
  a.ARG39 = &QGPF1(6);
  a.ARG46 = &s.NDEBG;
  a.ARG47 = QGDEBG.all();
  a.PRELIM = &QGPREI.PRELIM;
  a.AXSUN = &QGUN1.AXSUN();
  a.AXTUN = &QGUN1.AXTUN();
  a.WRUN = &QGUN1.WRUN();
  a.CWKUN = &QGUN1.CWKUN();
  a.WKRECL = &s.MMRDR;
  a.DSPUN = &QGUN1.DSPUN();
  a.DSPWID = &s.DSPWID;
  a.DSPLPG = &s.DSPLEN;
  a.DSPDEC = &s.DSPDEC;
  a.DODS = &s.DODS;
  a.DOWR = &s.DOWR;
  // DSPASS is bound to DWSCPY and WRPASS to OPTDWS, as the names stand.
  a.DSPASS = &s.DWSCPY;
  a.WRPASS = &s.OPTDWS;
  a.KPASS = &s.KPASS;
  // LASTPS points at NPASS, the pass count.
  a.LASTPS = &s.NPASS;
  a.SERTAB = &s.SERSTY;
  a.DSPNEW = &s.DSPNEW;
  a.DSPOMI = &s.DSPOMI;
  a.DSPROW = &s.DSPROW;
  a.DSPPAG = &s.DSPSET1;
  a.DSPLIN = &s.DSPSET2;
  a.TXTWID = &s.TXTWID;
  a.ARG73 = &s.ONE;
  a.ARG74 = &x.words909[0];
  a.STLB = t.STLB.ref();
  a.STELHD = t.STELHD.ref();
  a.STNM = t.STNM.ref();
  a.ELAD = t.ELAD;
  a.STELFN = t.STELFN;
  a.STIST = t.STIST;
  a.STELST = t.STELST.ref();
  a.MMNCS = &s.MMNCSV;
  a.ARG83 = c.csnam();
  a.CSPOS = x.CSPOS;
  a.CSSZAS = x.CSSZAS;
  a.CSUPOS = x.CSUPOS;
  a.NUMRD = &s.NUMRD;
  a.RDCSNO = r.RDCSNO;
  a.CSLB = c.cslb();
  a.RDAG = r.RDAG;
  a.IGTP = t.IGTP.ref();
  a.FLFM = t.FLFM.ref();
  a.RDFLN = r.RDFLN;
  a.RDIN = c.rdin();
  a.DOUD = &s.DOUD;
  a.FLLNAM = t.FLLNAM.ref();
  a.FLTYP = t.FLTYP.ref();
  a.FLUDST = t.FLUDST.ref();
  a.RDHD = c.rdhd();
  a.MMNWR = &t.MMNWR;
  a.NUMWR = &t.NUMWR;
  a.WRHD = t.WRHD.ref();
  a.WRFLN = t.WRFLN;
  a.MMNTR = &t.MMNTR;
  a.NUMTR = &t.NUMTR;
  a.TRHD = t.TRHD.ref();
  a.TRFLN1 = t.TRFLN1;
  a.TRFLN2 = t.TRFLN2;
  a.MMNSS = &t.MMNSS;
  a.NUMSS = &t.NUMSS;
  a.SSIOS = t.SSIOS;
  a.SSMPST = t.SSMPST;
  a.SSENHD = t.SSENHD.ref();
  a.SSENFN = t.SSENFN;
  a.ARG115 = x.DWKP;
  // FSTSOL is bound to FSTSTP, the first-pass-of-the-solution switch, not to FSTPAS.
  a.FSTSOL = &s.FSTSTP;
  a.FSTPAS = &s.FSTPAS;
  a.LATPAS = &s.LATPAS;
  a.UDLAST = &s.UDLAST;
  a.FLNTRU = t.FLNTRU;
  return a;
}

void run_model_blocks(MainState& s) {
  // The list is rebuilt on every call and shared by both blocks, so both see the same bindings.
  const ModelBlockArgs a = model_block_args(s);
  M00001(a, s.ERRMES);
  // M00002 runs only when M00001 has left no error in ERRMES.
  if (s.ERRMES.is_error()) return;
  M00002(a, s.ERRMES);
}

}  // namespace kel
