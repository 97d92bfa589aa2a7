// Loading the model's tables from the Auxiliary Table file the build wrote,
// and from small and damaged files written in the test with the codec.
#include "engine/auxiliary/table_file.h"

#include <algorithm>
#include <functional>

#include "auxiliary_support.h"
#include "engine/auxiliary/auxiliary_writer.h"
#include "engine/auxiliary/model_description.h"
#include "engine/blocks/dxinc5.h"
#include "engine/tables/allocation.h"
#include "run/blocks/qgext.h"
#include "run/blocks/qgextc.h"
#include "run/blocks/qgexti.h"
#include "engine_fixture.h"
#include "platform/files.h"
#include "platform/status.h"
#include "services/run_state.h"
#include "support/test_support.h"

namespace kel {
namespace {

// Unit for every load. Each case closes it, so the next open on this unit starts afresh.
constexpr i4 kTableUnit = 32;

class TableFile : public test::EngineTest {
 protected:
  std::string vuv() const { return test::built_auxiliary_file("vuv"); }
  // Opens an existing unformatted file and loads it into t's arrays. t must have its counts set
  // beforehand, and the unit stays open for the caller to close.
  void load(const std::string& path, test::Tables& t) {
    test::open_old_unformatted(kTableUnit, path);
    QGRXT1(t.args(kTableUnit), err);
  }
};

TEST_F(TableFile, LoadsTheBuiltFile) {
  // The echo setting is changed before the load, so the KLEHA check at the end shows that QGRXT1
  // puts it back.
  KLSEHA("local", err);
  test::Tables t;
  load(vuv(), t);
  ASSERT_EQ(error(), "");
  // The stamp field is 40 characters: 26 of text padded with 14 blanks.
  EXPECT_EQ(t.stamp.view(), "at 16:17:42 on 13-DEC-2005" + std::string(14, ' '));
  EXPECT_EQ(t.csstn[0], 3);  // FACTSUPPLY over FACTORS and REGION
  EXPECT_EQ(t.csstn[1], 1);
  EXPECT_EQ(t.csstn[113], 1);  // the last argument of TMS1_HAT
  EXPECT_EQ(t.csstrt[0], 1);
  EXPECT_EQ(t.csstrt[45], 112);
  // Reads 1 to 20 are of coefficients 1 to 20, in order.
  for (i4 r = 1; r <= 20; ++r) EXPECT_EQ(t.rdcsno[r - 1], r);
  EXPECT_EQ(t.nucs, 46);
  EXPECT_EQ(t.ncsrt, 1);
  // Each of the 46 coefficients has csow false and type "r".
  for (i4 c = 1; c <= 46; ++c) {
    EXPECT_FALSE(t.csow[c - 1]);
    EXPECT_EQ(t.cstp.get(c), "r");
  }
  EXPECT_EQ(trimmed(t.csnam.get(21)), "VFA");
  EXPECT_EQ(trimmed(t.csnam.get(46)), "TMS1_HAT");
  EXPECT_EQ(trimmed(t.stnm.get(12)), "PARTNERS");
  EXPECT_EQ(t.ssltsn[5], 4);  // subset 6: INVEST
  EXPECT_EQ(t.ssbgsn[5], 8);  // in ACCOUNTS
  EXPECT_TRUE(t.flsm[0] && t.flsm[1]);
  EXPECT_EQ(t.flstat.get(1), "u");
  EXPECT_EQ(trimmed(t.fllnam.get(2)), "OUTDATA");
  EXPECT_EQ(t.fludst.get(3), "n");
  EXPECT_EQ(t.igtp.get(81), "fm");
  EXPECT_EQ(t.igtp.get(149), "wr");
  Text<5> echo;
  KLEHA(echo, err);
  EXPECT_EQ(trimmed(echo.view()), "local");  // restored
}

TEST_F(TableFile, FailuresOfTheArrays) {
  using Arrays = std::vector<TableArray>;
  struct Case {
    std::string name;
    std::function<void(Arrays&)> change;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"no SSLS",
       [](Arrays& a) { a.erase(std::find_if(a.begin(), a.end(), [](auto& x) { return x.header == "SSLS"; })); },
       "E-HEADER NOT FOUND"},
      {"CSOW x", [](Arrays& a) { test::array_at(a, "CSOW").texts[8] = "x"; }, "E-Unexpected CSOW"},
      {"TPCR 2",
       [](Arrays& a) {
         test::array_at(a, "TPCR").ints = {2};
         test::array_at(a, "CSRT").texts = {"n", "n"};
       },
       "E-INSUFFICIENT MEMORY TO READ DATA"},
  };
  for (const auto& c : cases) {
    test::Tables t;
    err = " ";
    // test::table_file writes the arrays of the built file with c.change applied, so each case
    // differs from a loadable file in one array only.
    load(test::table_file(dir.file("bad.vuv"), c.change), t);
    // Only the prefix is compared, because the error text can go on past it.
    EXPECT_EQ(error().substr(0, c.text.size()), c.text) << c.name;
    std::string out = term.take();
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: QGRXT1)"), std::string::npos) << c.name;
    if (c.name == "CSOW x") {
      EXPECT_NE(out.find("A fatal error has occurred"), std::string::npos);
    }
    // The unit is closed before the next case reopens it.
    rt::close(kTableUnit);
  }
}

TEST_F(TableFile, TablesThatDoNotAddUpAreRefused) {
  // One entry more for a statement, one argument more for a coefficient, and
  // a twenty-first read statement.
  using Arrays = std::vector<TableArray>;
  struct Case {
    std::string name;
    std::function<void(Arrays&)> change;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"NCSR", [](Arrays& a) { test::array_at(a, "NCSR").ints[90] += 1; }, "E-Unexpected NCSR total"},
      {"CNIN", [](Arrays& a) { test::array_at(a, "CNIN").ints[0] = 3; }, "E-Unexpected CNIN total"},
      // A coefficient's declaration taken for a read.
      {"IGTP", [](Arrays& a) { test::array_at(a, "IGTP").texts[39] = "rd"; }, "E-Unexpected number of reads"},
  };
  for (const auto& c : cases) {
    test::Tables t;
    err = " ";
    load(test::table_file(dir.file("bad.vuv"), c.change), t);
    EXPECT_EQ(error(), c.text) << c.name;
    EXPECT_TRUE(shown("A fatal error has occurred")) << c.name;
    rt::close(kTableUnit);
  }
  // Unchanged, the same arrays load.
  test::Tables t;
  err = " ";
  load(test::table_file(dir.file("good.vuv"), [](Arrays&) {}), t);
  EXPECT_EQ(error(), "");
}

TEST_F(TableFile, ModelWithoutCoefficientsOrSubsets) {
  // A model with one file, one set and two statements, and no coefficients, subsets, reads or
  // writes.
  ModelDescription m;
  m.stamp = "at 16:17:42 on 13-DEC-2005";
  m.files.push_back({"IN", true});
  m.sets.push_back({"S", "A set", 2, "listed", {"a", "b"}, 0, "", 0, 0});
  m.statements = {{"fl", 1}, {"st", 1}};
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Replace;
  o.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(kTableUnit, dir.file("small.vuv"), o), rt::kOk);
  write_table_file(m, kTableUnit, err);
  ASSERT_EQ(error(), "");
  rt::close(kTableUnit);

  // The counts are set to match the model, and ssmpst[0] is preset to -9653, so the check after
  // the load shows that the load wrote it.
  test::Tables t;
  t.numig = 2;
  t.numcs = 0;
  t.ncsstn = 0;
  t.ncsrig = 0;
  t.numst = 1;
  t.numss = 0;
  t.numfl = 1;
  t.numrd = 0;
  t.numwr = 0;
  t.ssmpst[0] = -9653;
  load(dir.file("small.vuv"), t);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(t.ssmpst[0], 1);  // "SSMS" holds one entry
  EXPECT_EQ(t.igtp.get(2), "st");
  // With no coefficients, nucs keeps its starting 0.
  EXPECT_EQ(t.nucs, 0);  // not read
}

}  // namespace
}  // namespace kel

namespace kel {
namespace {

// The first stretch of a run: the head's counts size the model's tables,
// which the Auxiliary Table file then fills together with the run blocks.
TEST_F(TableFile, LoadsIntoTheRunsOwnTables) {
  // QGRAXS reads the head of the built ziz file from unit 31. The counts come out of its benf3 and
  // bpnf2 arrays.
  test::open_old_unformatted(31, test::built_auxiliary_file("ziz"));
  test::Head h;
  QGRAXS(h.args(31), err);
  ASSERT_EQ(error(), "");
  const i4 numig = h.benf3[0], ncsrig = h.benf3[1], numcs = h.bpnf2[0], numfl = h.bpnf2[3], numst = h.bpnf2[4],
           numss = h.bpnf2[5], numrd = h.bpnf2[6], numwr = h.bpnf2[7], numtr = h.bpnf2[13];
  // Each table is allocated from the head's counts with spare room. The max with 1 keeps a zero
  // count from allocating no entries.
  ALLIG(numig + 100, err);
  ALLRIG(std::max(ncsrig, 1), err);
  ALLST("p", numst + 50, err);
  ALLSS("p", numss + 50, err);
  ALLWR(std::max(numwr, 1), err);
  ALLTR(std::max(numtr, 1), err);
  ALLFL(numfl + 3, err);
  ASSERT_EQ(error(), "");

  auto& m = DXINC5;
  auto& x = QGEXT;
  auto& c = QGEXTC;
  auto& r = QGEXTI;
  i4 ncsrt = 0, nucs = 0;
  // The arguments are set by hand to point at DXINC5, QGEXT, QGEXTC and QGEXTI, so QGRXT1 fills
  // the run's tables rather than a test::Tables.
  QgrxtArgs a;
  a.unit = kTableUnit;
  a.caller = "qg";
  Text<40> stamp;
  a.stamp = CharArrayRef(stamp.data(), 40, 1);
  a.mmncs = kMmncs;
  a.numcs = numcs;
  a.csnam = c.csnam();
  a.csnind = x.CSNIND;
  a.dcsstn = kMmcstn;
  a.ncsstn = h.bpnf2[11];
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
  a.dcsrt = 1;
  // ncsrt and nucs are outputs, written through these pointers.
  a.ncsrt = &ncsrt;
  a.csrt = c.csrt();
  a.nucs = &nucs;
  a.mmnst = m.MMNST;
  a.numst = numst;
  a.stnm = m.STNM.ref();
  a.szub = m.SZUB;
  a.elad = m.ELAD;
  a.stlb = m.STLB.ref();
  a.stelst = m.STELST.ref();
  a.sttp = m.STTP.ref();
  a.stelhd = m.STELHD.ref();
  a.stiscn = m.STISCN;
  a.stiecn = m.STIECN;
  a.stisin = m.STISIN;
  a.stiein = m.STIEIN;
  a.stistm = m.STISTM.ref();
  a.stelfn = m.STELFN;
  a.mmnss = m.MMNSS;
  a.numss = numss;
  a.ssltsn = m.SSLTSN;
  a.ssbgsn = m.SSBGSN;
  a.ssmpst = m.SSMPST;
  a.ssenfn = m.SSENFN;
  a.ssenhd = m.SSENHD.ref();
  a.mmnfl = m.MMNFL;
  a.numfl = numfl;
  a.flsm = m.FLSM.span();
  a.fltyp = m.FLTYP.ref();
  a.flstat = m.FLSTAT.ref();
  a.flfm = m.FLFM.ref();
  a.fllnam = m.FLLNAM.ref();
  a.flanam = m.FLANAM.ref();
  a.fltoo = m.FLTOO.ref();
  a.flspsp = m.FLSPSP.ref();
  a.flrls = m.FLRLS;
  a.fludst = m.FLUDST.ref();
  a.mmnrd = kMmnrd;
  a.numrd = numrd;
  a.rddr = r.RDDR;
  a.rdfln = r.RDFLN;
  a.rdcsno = r.RDCSNO;
  a.rdhd = c.rdhd();
  a.mmntr = m.MMNTR;
  a.numtr = numtr;
  a.trhd = m.TRHD.ref();
  a.trfln1 = m.TRFLN1;
  a.trfln2 = m.TRFLN2;
  a.mmnwr = m.MMNWR;
  a.numwr = numwr;
  a.wrfln = m.WRFLN;
  a.wrhd = m.WRHD.ref();
  a.csszas = x.CSSZAS;
  a.csupos = x.CSUPOS;
  a.mmnig = m.MMNIG;
  a.numig = numig;
  a.igtp = m.IGTP.ref();
  a.ncsrig = m.NCSRIG;
  a.csrig = m.CSRIG;
  a.dcsrig = m.DCSRIG;
  a.ncsrig_total = ncsrig;
  a.cslb = c.cslb();
  a.rdag = r.RDAG;
  a.rdin = c.rdin();
  test::open_old_unformatted(kTableUnit, vuv());
  QGRXT1(a, err);
  ASSERT_EQ(error(), "");
  // The stamp loaded from the table file agrees with the one in the head.
  EXPECT_EQ(stamp.view(), h.stamp.view());
  EXPECT_EQ(x.CSSTRT[45], 112);
  EXPECT_EQ(r.RDCSNO[19], 20);
  EXPECT_EQ(r.RDAG[0], 3);        // read 1, argument 1: FACTORS
  // An argument's entries sit 20 apart, so argument 2 of read 1 is at 20.
  EXPECT_EQ(r.RDAG[20 * 1], 1);   // read 1, argument 2: REGION
  EXPECT_EQ(trimmed(c.rdhd().get(20)), "IMPW");
  EXPECT_EQ(m.ELAD[2], 1);  // FACTORS: the first listed names
  // Entry 13 is the start after the maps of the 12 subsets. Entry 14 keeps -9653 because the load
  // does not set it.
  EXPECT_EQ(m.SSMPST[12], 47);  // after the maps of the 12 subsets at their largest
  EXPECT_EQ(m.SSMPST[13], -9653);
  EXPECT_EQ(m.STELST.ref().get(2), "r");
  EXPECT_EQ(nucs, 46);
}

}  // namespace
}  // namespace kel
