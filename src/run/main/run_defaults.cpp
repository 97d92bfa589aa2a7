// The main program's defaults, in the order it sets them.
#include "run/blocks/cd9077.h"
#include "run/blocks/cinril.h"
#include "run/blocks/cplog1.h"
#include "run/blocks/cplog5.h"
#include "run/blocks/cplog6.h"
#include "run/blocks/cplog7.h"
#include "run/blocks/dolevl.h"
#include "run/blocks/e2wk.h"
#include "run/blocks/orsng.h"
#include "run/blocks/qgincf.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgpf1.h"
#include "run/blocks/qgslc1.h"
#include "run/blocks/rdti.h"
#include "run/blocks/sgnz2.h"
#include "run/blocks/sh0x.h"
#include "run/main/main_program.h"

namespace kel {

// Called first in start_up, before KLSTRT and the options step, so the options and the Command
// file's option statements can later overwrite these values; it sets MainState fields and shared
// blocks alike.
void set_defaults_a(MainState& s) {
  s.LFNORD = 0;
  s.LFNOWR = 0;
  s.RDFSNO = 1;
  s.WRFSNO = 1;
  s.SEVSOL = false;
  s.TLGEND = false;
  E2WK.open = false;
  CD9077.older = false;
  // Order matters here: each of these three lines reads the flag set just before it, so with older
  // false, newer becomes true, CINRIL.word1 false and E2WK.wanted true.
  CD9077.newer = !CD9077.older;
  CINRIL.word1 = !CD9077.newer;
  E2WK.wanted = CD9077.newer;
  RDTI.open = false;
  SH0X.none_exogenous_ok = false;
  DOLEVL.word1 = true;
  s.LEVRES = true;
  s.CLIFIL = false;
  s.SVIFIL = false;
  SGNZ2.mmnz = 1;
  SGNZ2.mmnz1 = 1;
  QGSLC1.open = false;
  QGSLC1.complete = false;
  s.AFSSET = false;
  s.CVLFIL = s.UDCFIL = s.AVCFIL = s.SYSCOF = false;
  s.RNDMIZ = true;
  s.SERSTY = true;
  CPLOG1.word1 = false;
  CPLOG1.word2 = false;
  s.CPRSTC = true;
  s.CPAPRX = true;
  s.CPSTPS = -1;
  CPLOG5.word1 = true;
  s.CPRMIN = 0.005f;
  CPLOG6.word1 = true;
  CPLOG7.word1 = false;
  s.AUTSHK = true;
  s.FLSTMT = false;
  ORSNG.solve_modified = false;
  QGINCF.fill = true;
  QGINCF.value = 0.0f;
}

// Called by start_up after KLCMDF and after the Auxiliary roots are named, but before the options
// step; it clears RDTI.open again, as set_defaults_a did.
void set_defaults_b(MainState& s) {
  s.ZDDEF1 = 0.0f;
  s.ZDDEF2 = 0.0f;
  // Only these five words of QGLG1 are cleared here; its other words keep their values.
  for (int w : {20, 19, 21, 18, 3}) QGLG1(w) = false;
  s.BCVSW = false;
  s.PASSSW = false;
  QGPF1(13) = 0;
  s.LOWMEM = false;
  s.BLKSW = true;
  RDTI.open = false;
  s.EQFLEN = 1;
  s.DSPLN = 1;
  s.SLNLEN = 1;
  s.DSPSET1 = 1;
  s.DSPSET2 = 15;
  s.OPTSSL = "n";
  s.OPTSUP = "n";
}

}  // namespace kel
