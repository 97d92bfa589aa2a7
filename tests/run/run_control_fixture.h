// Fixture of the tests that run QGONDF: the main program's variables it
// receives, the Auxiliary Table file open on its slot, and a Command file
// read as the main program reads it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "command_file_fixture.h"
#include "platform/files.h"
#include "run/blocks/e2wk.h"
#include "run/blocks/qgaal1.h"
#include "run/blocks/qgaal2.h"
#include "run/blocks/qgslc1.h"
#include "run/blocks/qgun1.h"
#include "run/blocks/rdti.h"
#include "run/files/run_control.h"
#include "services/time_date_stamp.h"

namespace kel::test {

// The main program's variables that QGONDF receives.
struct RunControlVars {
  // These defaults are the values QGONDF starts from; sim_capable starts true, so only a test that
  // clears it sees an equations file refused.
  bool eqflag = false, displays = false, arg4 = false, simulation = false, sim_capable = true, eqnamed = false;
  bool newton = false, update = false, eqcap = false, cwk = false;
  Text<70> banner{"<keldrovan 13-DEC-2005>"};
  i4 dspwid = 80;
  Text<512> eqfile, arg15, dspfile, arg17, bcvfile, cwkfile, swkfile, slnfile, dwkfile, ewkfile, uwkfile;
  Text<6> arg25;
  i4 mmrdr = 0, eqlen = 0, arg28 = 0, dsplen = 0, arg30 = 0, bcvlen = 0, slnlen = 0;
  // method starts as "xxxxxx" and nsol as 9, values no test expects back, so a check such as
  // method " " or nsol 1 passes only if QGONDF wrote it.
  Text<6> method{"xxxxxx"};
  i4 nsol = 9;
  // steps starts all zero; the Johansen test expects steps[0] to become 1.
  std::array<i4, 3> steps{};
  bool several = true;
  i4 usoebc = 1, nsubint = 1;
  Text<8> model;
  i4 version = 0;
  Text<60> ident;
  i4 mmrli = 0, mmrlr = 0, mmrlch = 0;
  bool autoacc = true;
  i4 accfig = 0;
  float accpct = 0.0f;
  Text<1> acccrit, minsubfail, rtupd, rtinit;
  float minsub = 0.0f;
  bool scale = true, ewk = false;
  Text<512> arg64;
  bool wrsvi = false, delbcv = false;
  Text<512> slcfile;
  bool wrcvl = false;
  Text<512> cvlfile;
  bool udc = false;
  i4 udcunit = 0;
  Text<512> udcfile;
  bool avc = false;
  i4 avcunit = 0;
  Text<512> avcfile;
  bool syscoef = false, subtotals = false;

  // The values are given by position, so they must follow the order of QgondfArgs; the tests read
  // these members after QGONDF returns to see what it set.
  QgondfArgs args() {
    return {"qg",    eqflag,  displays, arg4,    simulation, sim_capable, eqnamed, newton,   update,  eqcap,
            cwk,     banner,  dspwid,   eqfile,  arg15,      dspfile,     arg17,   bcvfile,  cwkfile, swkfile,
            slnfile, dwkfile, ewkfile,  uwkfile, arg25,      mmrdr,       eqlen,   arg28,    dsplen,  arg30,
            bcvlen,  slnlen,  method,   3,       nsol,       steps,       several, usoebc,   nsubint, model,
            version, ident,   klcm_store(), mmrli, mmrlr,    mmrlch,      kDebugOptions, QGDEBG.all(), autoacc,
            accfig,  accpct,  acccrit,  minsub,  minsubfail, rtupd,       rtinit,  scale,    ewk,     arg64,
            RDTI.RDTUN, RDTI.open, wrsvi, delbcv,  0,          slcfile,     wrcvl,   cvlfile,  udc,     udcunit,
            udcfile, avc,     avcunit,  avcfile, syscoef,    subtotals};
  }
};

class RunControl : public CommandFileTest {
 protected:
  // The base fixture is set up first, then a fresh Auxiliary Table file is opened, then the
  // variables are reset; tests call SetUp again inside their loops so each case starts from these
  // same defaults.
  void SetUp() override {
    CommandFileTest::SetUp();
    auxiliary_table_file();
    v = RunControlVars();
  }
  // The Auxiliary Table file open on its slot, holding its creation stamp.
  void auxiliary_table_file() {
    // An ASSERT failing in this helper returns only from the helper, and SetUp carries on.
    Text<70> err;
    i4 unit = 0;
    // KLUNIT with "new" supplies the unit number that the file is opened on.
    KLUNIT("new", unit, err);
    rt::OpenOptions options;
    options.status = rt::OpenStatus::Replace;
    options.form = rt::Form::Unformatted;
    // Replace status recreates the file, so every call to SetUp writes a new one.
    ASSERT_EQ(rt::open(unit, "keldrovan.vuv", options), 0);
    const Text<40> stamp("at 16:17:42 on 13-DEC-2005");
    WRTMDT(unit, "unformatted", stamp, "DTXT", "when QUELT created MIN file", err);
    ASSERT_FALSE(err.is_error()) << err.str();
    // The unit is stored in QGUN1 so that QGONDF finds the Auxiliary Table file on its slot.
    QGUN1.AXTUN() = unit;
  }
  // Acts on the Command file (none when content is null): the error text.
  std::string settle(const char* content) {
    // With null content no Command file is read; the terminal test queues its answer with input()
    // before calling settle(nullptr).
    if (content != nullptr) {
      const std::string read = read_cmf(content);
      // A leading blank means the read succeeded, since error texts begin with "E-".
      EXPECT_THAT(read, ::testing::StartsWith(" ")) << read;
    }
    // The captured terminal text is drained here, so out() called after settle holds only what
    // QGONDF showed.
    out();
    Text<70> err;
    QGONDF(v.args(), err);
    return err.str();
  }
  RunControlVars v;
};

}  // namespace kel::test
