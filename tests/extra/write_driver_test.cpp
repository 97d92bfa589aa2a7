// The driver of xwrite and xdisplay: the entries it completes, the groups
// of the one-element sets its parse adds written before the statement's
// own, nothing written after an earlier fault, and its internal errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/tables/allocation.h"
#include "extra/translate/write_driver.h"
#include "write_fixture.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class WriteDriverTest : public test::WriteTest {
 protected:
  static constexpr i4 kRig = 5;

  void SetUp() override {
    WriteTest::SetUp();
    add_standard_model();
    run2 = add_set("RUN2", "r");
    z = add_coefficient("Z", {run, run2});
    Text<70> e;
    ALLRIG(kRig, e);
    ASSERT_FALSE(e.is_error());
    // The map of MAN in COM.
    DXINC5.SSMPST[0] = 1;
    DXINC5.SSMPST[1] = 3;
    open_extra_file();
    out();
  }

  // Translates statement "keyword text" as the translation does: its own
  // entry in the statement table, then the driver.
  void translate(const std::string& statement, std::string_view caller = "dx", std::string_view kind = "") {
    store({statement});
    auto& t = DXINC5;
    const std::string_view k = !kind.empty() ? kind : statement.starts_with("xwrite") ? "wr" : "ds";
    t.IGTP.ref()(static_cast<std::size_t>(++t.NUMIG)) = k;
    NSSBFI.NSSBFI = t.NUMSS;
    run_driver(caller, k);
  }
  void run_driver(std::string_view caller, std::string_view kind) {
    auto& t = DXINC5;
    const CoefficientTable cs = coefficients();
    const SetTables st = set_tables();
    QGPE3T({.caller = caller, .kind = kind, .exsun = exsun, .cs = cs, .mmnvr = kVariables, .numvr = numvr,
            .vrnm = vrnm.ref(), .mmnfl = t.MMNFL, .numfl = numfl, .fllnam = t.FLLNAM.ref(),
            .fltyp = t.FLTYP.ref(), .flfm = t.FLFM.ref(), .fltoo = t.FLTOO.ref(), .flspsp = t.FLSPSP.ref(),
            .flrls = t.FLRLS, .sets = st, .ssmpst = t.SSMPST, .mmnin = 100, .nin = nin, .innames = innames.ref(),
            .mmnwr = t.MMNWR, .numwr = t.NUMWR, .wrfln = t.WRFLN, .wrhd = t.WRHD.ref(), .numds = numds,
            .mmntr = t.MMNTR, .numtr = t.NUMTR, .trhd = t.TRHD.ref(), .trfln1 = t.TRFLN1, .trfln2 = t.TRFLN2,
            .exsact = exsact, .src = src, .ncsrig = t.NCSRIG, .dcsrig = t.DCSRIG, .csrig = t.CSRIG,
            .numrig = numrig},
           err);
  }
  // The kinds of the groups written so far.
  std::vector<std::string> groups() {
    rt::flush(exsun);
    const std::string all = test::read_file("test.exs");
    std::vector<std::string> kinds;
    std::size_t p = 0;
    for (const std::size_t n : record_sizes()) {
      if (n == 6 || n == 10) kinds.push_back(all.substr(p + 8, 2));
      p += n + 8;
    }
    return kinds;
  }
  std::string kind_of(i4 entry) { return std::string(DXINC5.IGTP.ref().get(static_cast<std::size_t>(entry))); }

  i4 run2 = 0, z = 0, numds = 0, numrig = 0;
  bool exsact = false;
};

TEST_F(WriteDriverTest, OneElementSetsOfTheParseGoFirst) {
  const i4 numss = DXINC5.NUMSS, numst = DXINC5.NUMST;
  translate("xwrite Z(\"r1\", \"r2\") to file OUT header \"ZZ\" ;");
  ASSERT_FALSE(err.is_error()) << err.view() << out();
  // Two one-element sets, each with its subset entry, then the statement's own group.
  EXPECT_THAT(groups(), ElementsAre("st", "ss", "st", "ss", "3t", "wr"));
  EXPECT_TRUE(exsact);
  EXPECT_EQ(DXINC5.NUMST, numst + 2);
  EXPECT_EQ(DXINC5.NUMSS, numss + 2);
  EXPECT_EQ(kind_of(1), "wr");
  EXPECT_EQ(kind_of(2), "st");
  EXPECT_EQ(kind_of(3), "ss");
  EXPECT_EQ(kind_of(4), "st");
  EXPECT_EQ(kind_of(5), "ss");
  EXPECT_THAT(std::vector<i4>(DXINC5.NCSRIG.begin(), DXINC5.NCSRIG.begin() + 5), ElementsAre(1, 0, 0, 0, 0));
  EXPECT_EQ(numrig, 1);
  EXPECT_EQ(DXINC5.CSRIG[0], z);
  EXPECT_EQ(DXINC5.NUMWR, 1);
  EXPECT_EQ(DXINC5.WRFLN[0], hout);
  EXPECT_EQ(DXINC5.WRHD.ref().get(1), "ZZ  ");
  // Each new subset's map follows the one before it: one place each.
  EXPECT_THAT(std::vector<i4>(DXINC5.SSMPST.begin(), DXINC5.SSMPST.begin() + 4), ElementsAre(1, 3, 4, 5));
}

TEST_F(WriteDriverTest, DisplayTakesNoWriteEntry) {
  DXINC5.MMNWR = DXINC5.NUMWR;  // no room left for a write
  translate("xdisplay V ;");
  ASSERT_FALSE(err.is_error()) << err.view() << out();
  EXPECT_THAT(groups(), ElementsAre("3t", "ds"));
  EXPECT_EQ(numds, 1);
  EXPECT_EQ(DXINC5.NCSRIG[0], 1);
  EXPECT_EQ(DXINC5.CSRIG[0], v);
  translate("xwrite V to file OUT header \"VV\" ;");
  EXPECT_EQ(trimmed(err.view()), "E-Parameter value problem");
  EXPECT_THAT(out(), HasSubstr("(Parameter problem with 'MMNWR'.)"));
  // No room left for the display's coefficient: nothing is written for it.
  const std::size_t before = groups().size();
  numrig = kRig;
  err = " ";
  translate("xdisplay V ;");
  EXPECT_EQ(trimmed(err.view()), "E-Parameter value problem");
  EXPECT_THAT(out(), HasSubstr("(Parameter problem with 'DCSRIG'.)\n  (Current value is 5 but should be at least 6.)"));
  EXPECT_EQ(groups().size(), before);
}

TEST_F(WriteDriverTest, NothingAfterAnEarlierFault) {
  PFLGL.NOERRS = false;
  translate("xwrite V(\"food\", \"mars\") to file OUT header \"VV\" ;");
  EXPECT_FALSE(err.is_error());
  EXPECT_THAT(out(), HasSubstr("error in Command file statement number 1"));
  EXPECT_TRUE(groups().empty());
  EXPECT_FALSE(exsact);
  EXPECT_EQ(numrig, 0);
  translate("xdisplay V ;");
  EXPECT_FALSE(err.is_error());
  EXPECT_TRUE(groups().empty());
  EXPECT_EQ(numrig, 0);
}

TEST_F(WriteDriverTest, InternalErrors) {
  struct Case {
    std::string caller, kind;
    bool extras;
    i4 end;  // characters cut from the statement's end
    std::string error;
  };
  const std::vector<Case> cases = {
      {"xx", "wr", true, 0, "E-unexpected caller"},
      {"dx", "rd", true, 0, "E-Unexpected IGTYPE"},
      {"qg", "ds", false, 0, "E-Expect EXTRAS true"},
      {"dx", "wr", true, 2, "E-EOF encountered"},
  };
  for (const Case& c : cases) {
    store({"xwrite V to file OUT header \"VV\" ;"});
    src.extras = c.extras;
    src.endpos -= c.end;
    err = " ";
    run_driver(c.caller, c.kind);
    EXPECT_EQ(trimmed(err.view()), c.error);
    const std::string term = out();
    EXPECT_THAT(term, HasSubstr("A fatal error has occurred while running this program.")) << c.error;
    EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QGPE3T)\n (" + c.error + ")")) << c.error;
  }
  EXPECT_TRUE(groups().empty());
}

}  // namespace
}  // namespace kel
