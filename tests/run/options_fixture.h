// Fixture of the options-step tests: the run state as start-up leaves it,
// the terminal captured, and the main program's run options with the
// argument list of the options step built over them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/fixed_text.h"
#include "run/blocks/qgchel.h"
#include "run/blocks/qgdebg.h"
#include "run/options/options_step.h"
#include "services/start_of_run.h"

namespace kel::test {

// The main program's variables that the options step sets.
struct RunOptions {
  bool copsw1 = false, copsw2 = true;
  i4 rqf = -9;
  bool notiz1 = true, kz2 = true, usecmf = true;
  i4 cmfun = -9;
  i4 cpu = 9, svx = 9, reuse = 9, refine = 9;
  i4 dspwid = 0, dsplen = 0, dspdec = 0;
  bool dwscpy = true, optdws = true;
  Text<3> tword{"xxx"};
  i4 warn = 9, nsubint = 9;
  Text<70> banner{"<keldrovan 13-DEC-2005 (a QUELT-generated program)>"};
  Text<512> axsroot{"keldrovan"}, axtroot{"keldrovan"};
  bool bcvsw = false, notdpn = true, optdoi = true, notd1c = false, optnel = true, lowmem = false, eqonly = true;
  bool neq = true, nds = true, nwr = true, nud = true, nosim = true;
  Text<1> eaa{"?"};
  bool notm28 = false, tmplog = false, keeptl = true, nas = true, newton = true, sui = true;

  QgcopArgs args(std::string_view caller = "qg") {
    return {caller, copsw1, copsw2, rqf,    notiz1, kz2,    usecmf, cmfun,  cpu,     svx,    reuse,  refine,
            dspwid, dsplen, dspdec, dwscpy, optdws, tword,  warn,   nsubint, banner, 200,    QGDEBG.all(),
            axsroot, axtroot, bcvsw, notdpn, optdoi, notd1c, optnel, lowmem, eqonly, neq,   nds,    nwr,
            nud,    nosim,  eaa,    notm28, tmplog, keeptl, nas,    newton, sui};
  }
};

class OptionsTest : public start_of_run::Fixture {
 protected:
  // The options step with the given answers; its error text.
  std::string run_step(std::string_view answers, std::string_view caller = "qg") {
    input(answers);
    Text<70> err;
    QGCOP(opts.args(caller), err);
    return err.str();
  }
  RunOptions opts;
};

}  // namespace kel::test
