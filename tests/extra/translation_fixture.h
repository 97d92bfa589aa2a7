// Fixture of the translation tests: the parser tables of the SET statement
// tests, a Command file named run.cmf, and QGPEAC run on the statements
// stored, with the extra statement file it writes read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/blocks/dxinc5.h"
#include "engine/tables/allocation.h"
#include "extra/extra_statements.h"
#include "platform/files.h"
#include "services/startup_block.h"
#include "set_fixture.h"

namespace kel::test {

// Before each test, ALLRIG is run with kRig and must succeed, the first subset map is set to start
// at 1, and the Command file is named run.cmf; TearDown blanks that name again so later tests do
// not inherit it.
class TranslationTest : public SetStatementTest {
 protected:
  static constexpr i4 kRig = 10;

  void SetUp() override {
    SetStatementTest::SetUp();
    Text<70> e;
    ALLRIG(kRig, e);
    ASSERT_FALSE(e.is_error());
    // Each later subset's map starts after the one before, so the maps run 1, 2, 4 in the groups
    // test.
    DXINC5.SSMPST[0] = 1;
    KLBAS1.cmf_name = "run.cmf";
  }
  void TearDown() override {
    KLBAS1.cmf_name = " ";
    SetStatementTest::TearDown();
  }

  // The DXINC5 tables go in by reference together with the fixture's own counters and arrays, so
  // QGPEAC's results are read back from both after translate.
  QgpeacArgs args() {
    auto& t = DXINC5;
    return {.exsun = exsun, .exsopen = exsopen, .exsact = exsact, .xsallow = xsallow, .mmnig = t.MMNIG,
            .numig = t.NUMIG, .igtype = t.IGTP.ref(), .mmnfl = t.MMNFL, .numfl = numfl, .flsm = t.FLSM.span(),
            .fltyp = t.FLTYP.ref(), .flfm = t.FLFM.ref(), .fltoo = t.FLTOO.ref(), .flspsp = t.FLSPSP.ref(),
            .fllnam = t.FLLNAM.ref(), .flanam = t.FLANAM.ref(), .flstat = t.FLSTAT.ref(), .flrls = t.FLRLS,
            .fludst = t.FLUDST.ref(), .mmnst = t.MMNST, .numst = t.NUMST, .stnm = t.STNM.ref(), .elad = t.ELAD,
            .szub = t.SZUB, .stelst = t.STELST.ref(), .stlb = t.STLB.ref(), .sttp = t.STTP.ref(),
            .stelhd = t.STELHD.ref(), .stiscn = t.STISCN, .stiecn = t.STIECN, .stisin = t.STISIN,
            .stiein = t.STIEIN, .stistm = t.STISTM.ref(), .stelfn = t.STELFN, .neluse = QGTPEI.NELUSE,
            .mmnss = t.MMNSS, .numss = t.NUMSS, .ssltsn = t.SSLTSN, .ssbgsn = t.SSBGSN, .ssmpst = t.SSMPST,
            .ssenfn = t.SSENFN, .ssenhd = t.SSENHD.ref(), .mmncs = kCoefficients, .numcs = numcs,
            .csnm = csnm.ref(), .cnin = cnin, .csstrt = csstrt, .cstn = cstn, .cstp = cstp.ref(),
            .csas = csas.ref(), .csmd = csmd, .csmc = csmc, .csow = csow, .cspos = cspos, .notpar = notpar,
            .mmnvr = kVariables, .numvr = numvr, .vrnm = vrnm.ref(), .mmnrd = kReads, .numrd = numrd,
            .rdfln = rdfln, .rdhd = rdhd.ref(), .mmnwr = t.MMNWR, .numwr = t.NUMWR, .wrfln = t.WRFLN,
            .wrhd = t.WRHD.ref(), .numds = numds, .mmcm = KLCM.MMCM, .cmbeg = KLCM.CMST, .cmend = KLCM.CMEN,
            .numcm = KLCM.NUMCM, .mmcmch = KLCM.MMCMCH, .cmch = KLCM.CMCH, .extras = true, .ncsrig = t.NCSRIG,
            .dcsrig = t.DCSRIG, .csrig = t.CSRIG, .numrig = numrig, .mmntr = t.MMNTR, .numtr = t.NUMTR,
            .trhd = t.TRHD.ref(), .trfln1 = t.TRFLN1, .trfln2 = t.TRFLN2, .el2un = UNITS1.ELUN};
  }

  // Stores the statements and translates them.
  void translate(const std::vector<std::string>& statements) {
    // Stored first, because QGPEAC translates the statements already stored.
    store_statements(statements);
    QGPEAC(args(), err);
  }

  // The records of the extra statement file, each without its framing.
  std::vector<std::string> records(const std::string& name = "run.exs") {
    // Flushed first, since records written through an open unit may not yet be on disk.
    if (exsopen) rt::flush(exsun);
    return written(name);
  }
  // The kinds of the groups (the records of 6 characters), "dn" included.
  std::vector<std::string> kinds(const std::string& name = "run.exs") {
    // A group record is 6 characters with its kind in the last two, so "    dn" gives "dn";
    // records of other lengths are skipped.
    std::vector<std::string> k;
    for (const std::string& r : records(name))
      if (r.size() == 6) k.push_back(r.substr(4));
    return k;
  }

  // Sizes rdfln and rdhd, whose headers are 4 characters each.
  static constexpr i4 kReads = 5;
  // xsallow defaults to true; the refusal test sets it to false. QGPEAC sets exsopen and exsact.
  bool exsopen = false, exsact = false, xsallow = true;
  i4 numrd = 0, numds = 0, numrig = 0;
  std::array<i4, kCoefficients> csstrt{}, cstn{}, csmd{}, csmc{}, cspos{};
  std::array<i4, kReads> rdfln{};
  CharArray rdhd{4, kReads};
};

}  // namespace kel::test
