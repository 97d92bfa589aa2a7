// The drivers of xfile, xsubset and xtransfer: the entries they complete,
// the groups they write, the transfer to an updated version that nothing
// updates, and a statement text that ends before its parser is done.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/auxiliary/statement_records.h"
#include "extra/translate/statement_drivers.h"
#include "services/file_positioning.h"
#include "translation_fixture.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The fixture registers INDATA as file 1 and opens the extra file. It then drains the start-up
// output, so each test sees only its own driver's reports.
class DriversTest : public test::TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    indata_ = add_file("INDATA", "old");
    open_extra_file();
    out();
  }

  // Runs the file driver on the DXINC5 file tables and the stored statement text. Any fatal error
  // lands in err.
  void xfile() {
    auto& t = DXINC5;
    QGPEFL({.mmnfl = t.MMNFL, .numfl = numfl, .flsm = t.FLSM.span(), .fltyp = t.FLTYP.ref(), .flfm = t.FLFM.ref(),
            .fltoo = t.FLTOO.ref(), .flspsp = t.FLSPSP.ref(), .fllnam = t.FLLNAM.ref(), .flanam = t.FLANAM.ref(),
            .flstat = t.FLSTAT.ref(), .fludst = t.FLUDST.ref(), .src = src},
           err);
  }
  // Runs the subset driver with the file, set and subset tables. The driver may extend the subset
  // tables, write groups to exsun and set exsact.
  void xsubset() {
    auto& t = DXINC5;
    QGPESS({.exsun = exsun, .mmnfl = t.MMNFL, .numfl = numfl, .fllnam = t.FLLNAM.ref(), .fltyp = t.FLTYP.ref(),
            .flfm = t.FLFM.ref(), .mmnss = t.MMNSS, .numss = t.NUMSS, .ssltsn = t.SSLTSN, .ssbgsn = t.SSBGSN,
            .ssmpst = t.SSMPST, .ssenfn = t.SSENFN, .ssenhd = t.SSENHD.ref(), .mmnst = t.MMNST, .numst = t.NUMST,
            .stnm = t.STNM.ref(), .elad = t.ELAD, .szub = t.SZUB, .stelst = t.STELST.ref(), .sttp = t.STTP.ref(),
            .stiscn = t.STISCN, .stiecn = t.STIECN, .stisin = t.STISIN, .stiein = t.STIEIN,
            .stistm = t.STISTM.ref(), .exsact = exsact, .src = src},
           err);
  }
  // Runs the transfer driver. It is given the file and write tables, plus the fixture's read list
  // of kReads entries.
  void xtransfer() {
    auto& t = DXINC5;
    QGPETR({.exsun = exsun, .mmntr = t.MMNTR, .numtr = t.NUMTR, .trhd = t.TRHD.ref(), .trfln1 = t.TRFLN1,
            .trfln2 = t.TRFLN2, .mmnfl = t.MMNFL, .numfl = numfl, .fllnam = t.FLLNAM.ref(), .fltyp = t.FLTYP.ref(),
            .flfm = t.FLFM.ref(), .fludst = t.FLUDST.ref(), .mmnwr = t.MMNWR, .numwr = t.NUMWR, .wrhd = t.WRHD.ref(),
            .wrfln = t.WRFLN, .mmnrd = kReads, .numrd = numrd, .rdhd = rdhd.ref(), .rdfln = rdfln,
            .exsact = exsact, .src = src},
           err);
  }

  i4 indata_ = 0;
};

TEST_F(DriversTest, SubsetMapPlacesAndElementNumbers) {
  std::vector<std::string> ten, twelve;
  // The ten names e1..e10 are pushed to ten and e11, e12 to twelve. The insert then puts e1..e10
  // in front, so BIG holds e1..e12.
  for (int k = 1; k <= 12; ++k) (k <= 10 ? ten : twelve).push_back("e" + std::to_string(k));
  twelve.insert(twelve.begin(), ten.begin(), ten.end());
  add_set("S10", "f", ten);
  add_set("BIG", "f", twelve);
  add_set("U", "u");
  // U has no elements, so its bound of 3 stands for its size. The first map starts at place 5.
  DXINC5.SZUB[2] = 3;
  DXINC5.SSMPST[0] = 5;
  translate({"xsubset S10 is subset of BIG ;",
             "xsubset (by_numbers) U is subset of BIG read element numbers from file INDATA header \"UNUM\" ;"});
  ASSERT_FALSE(err.is_error()) << err.view() << out();
  // Each map takes the places its smaller set can have elements.
  EXPECT_THAT(std::vector<i4>(DXINC5.SSMPST.begin(), DXINC5.SSMPST.begin() + 3), ElementsAre(5, 15, 18));
  // The by-elements entry has no file (0) and a blank header. The by-numbers entry records INDATA
  // and UNUM.
  EXPECT_THAT(std::vector<i4>(DXINC5.SSENFN.begin(), DXINC5.SSENFN.begin() + 2), ElementsAre(0, indata_));
  EXPECT_EQ(DXINC5.SSENHD.ref().get(1), "    ");
  EXPECT_EQ(DXINC5.SSENHD.ref().get(2), "UNUM");
  EXPECT_TRUE(exsact);
  // The groups carry them: by elements, then by numbers from INDATA.
  Text<70> e;
  // Rewinding exsun lets the written groups be read back from the start, in the order the
  // statements came.
  KLREW(exsun, e);
  for (const auto& [kind, file, header] :
       {std::tuple<std::string, i4, std::string>{"e", 0, "    "}, {"n", indata_, "UNUM"}}) {
    KindRecord k;
    SubsetOpening o;
    SubsetRecord r;
    ASSERT_EQ(read_kind_record(exsun, k), 0);
    ASSERT_EQ(read_subset_opening(exsun, o), 0);
    ASSERT_EQ(read_subset_record(exsun, r), 0);
    EXPECT_EQ(k.kind.view(), "ss");
    EXPECT_EQ(o.construction.view(), kind);
    EXPECT_EQ(r.SSTP.view(), kind);
    EXPECT_EQ(r.lfno, file);
    EXPECT_EQ(r.header.view(), header);
  }
}

TEST_F(DriversTest, TransferToAnUpdatedVersionThatNothingUpdates) {
  const std::string lines = "%% Semantic problem. Nothing on file 'INDATA' is being\n"
                            "   updated, so updated version of this file is  .\n"
                            "  Hence transferring to updated version is not allowed.\n";
  store({"xtransfer unread from file INDATA to updated file ;"});
  // FLUDST "n" makes the driver treat INDATA as a file with nothing updated, which triggers the
  // refusal.
  DXINC5.FLUDST.ref()(1) = "n";
  xtransfer();
  EXPECT_FALSE(err.is_error()) << err.view();
  EXPECT_EQ(info(), lines);
  // The terminal copy of the message is indented one more blank than the information lines.
  EXPECT_EQ(out(), " %% Semantic problem. Nothing on file 'INDATA' is being\n"
                   "    updated, so updated version of this file is  .\n"
                   "   Hence transferring to updated version is not allowed.\n");
  EXPECT_FALSE(QBSDL.STMTOK);
  EXPECT_FALSE(PFLGL.NOERRS);
  // The refusal clears STMTOK and NOERRS but adds to neither the syntax nor the semantic count.
  // Nothing reaches exsun.
  EXPECT_EQ(QBSDI.NSEMER + QBSDI.NSYNER, 0);
  EXPECT_FALSE(exsact);
  EXPECT_TRUE(written().empty());
  // Something on the file is updated: the transfer is written.
  PFLGL.NOERRS = true;
  DXINC5.FLUDST.ref()(1) = "y";
  store({"xtransfer \"FSUP\" from file INDATA to updated file ;"});
  xtransfer();
  ASSERT_FALSE(err.is_error()) << err.view();
  EXPECT_TRUE(PFLGL.NOERRS) << out();
  EXPECT_TRUE(exsact);
  Text<70> e;
  KLREW(exsun, e);
  KindRecord k;
  TransferRecord r;
  ASSERT_EQ(read_kind_record(exsun, k), 0);
  ASSERT_EQ(read_transfer_record(exsun, r), 0);
  EXPECT_EQ(k.kind.view(), "tr");
  EXPECT_EQ(r.header.view(), "FSUP");
  EXPECT_EQ(r.from, indata_);
  // The updated version is recorded as the negated file number, -indata_.
  EXPECT_EQ(r.to, -indata_);
}

TEST_F(DriversTest, FileOnlyInTheTables) {
  store({"xfile (new) XOUT \"xout.har\" ;"});
  xfile();
  ASSERT_FALSE(err.is_error());
  // The new file is table entry 2 after INDATA. FLSM[1] is its 0-based flag. Nothing is written to
  // exsun, so exsact stays false.
  EXPECT_EQ(numfl, 2);
  EXPECT_TRUE(DXINC5.FLSM[1]);
  EXPECT_EQ(DXINC5.FLUDST.ref().get(2), "n");
  EXPECT_FALSE(exsact);
}

TEST_F(DriversTest, StatementTextEndingEarly) {
  add_set("A", "f", {"a", "b"});
  add_set("B", "f", {"b"});
  struct Case {
    std::string statement, driver;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {"xfile (new) XOUT ;", "QGPEFL", [&] { xfile(); }},
      {"xsubset B is subset of A ;", "QGPESS", [&] { xsubset(); }},
      {"xtransfer \"FSUP\" from file INDATA to file XOUT ;", "QGPETR", [&] { xtransfer(); }},
  };
  for (const Case& c : cases) {
    store({c.statement});
    // Cutting the text two characters short makes each parser run out of text before its ";".
    src.endpos -= 2;  // the ";" and the blank before it
    // err starts non-empty; it must be overwritten with the driver's E-EOF error.
    err = " ";
    c.run();
    EXPECT_EQ(trimmed(err.view()), "E-EOF error") << c.statement;
    const std::string term = out();
    EXPECT_THAT(term, HasSubstr("A fatal error has occurred while running this program."));
    // The trace must name the driver that got the end-of-text error.
    EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: " + c.driver + ")\n (E-EOF error)")) << term;
  }
}

}  // namespace
}  // namespace kel
