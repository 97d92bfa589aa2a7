// Loading the model's tables from the Auxiliary Table file the build wrote,
// from small files written in the test, and from damaged copies.
#include "engine/auxiliary/table_file.h"

#include <functional>

#include "auxiliary_support.h"
#include "engine/auxiliary/auxiliary_writer.h"
#include "engine/auxiliary/model_description.h"
#include "engine_fixture.h"
#include "header_array/char_arrays.h"
#include "header_array/matrix_write.h"
#include "platform/files.h"
#include "platform/status.h"
#include "services/file_positioning.h"
#include "services/run_state.h"
#include "support/test_support.h"

namespace kel {
namespace {

constexpr i4 kUnit = 32;

class TableFile : public test::EngineTest {
 protected:
  std::string vuv() const { return test::built_auxiliary_file("vuv"); }
  // A copy of the built file whose array at `header` is renamed out of the
  // way, with arrays that `append` writes added at its end.
  std::string replaced(std::string_view header, const std::function<void(i4)>& append) {
    err = " ";
    std::string renamed(header);
    renamed[0] = 'Q';
    const std::string path = test::patched_copy(vuv(), dir.file("bad.vuv"), header, renamed);
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Old;
    o.form = rt::Form::Unformatted;
    EXPECT_EQ(rt::open(kUnit, path, o), rt::kOk);
    bool done = false;
    ENDSEQ(kUnit, "header", done, err);
    append(kUnit);
    EXPECT_EQ(error(), "");
    rt::close(kUnit);
    return path;
  }
  void load(const std::string& path, test::Tables& t) {
    test::open_old_unformatted(kUnit, path);
    QGRXT1(t.args(kUnit), err);
  }
};

TEST_F(TableFile, LoadsTheBuiltFile) {
  KLSEHA("local", err);
  test::Tables t;
  load(vuv(), t);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(t.stamp.view(), "at 16:17:42 on 13-DEC-2005" + std::string(14, ' '));
  EXPECT_EQ(t.csstn[0], 3);  // FACTSUPPLY over FACTORS and REGION
  EXPECT_EQ(t.csstn[1], 1);
  EXPECT_EQ(t.csstn[113], 1);  // the last argument of TMS1_HAT
  EXPECT_EQ(t.csstrt[0], 1);
  EXPECT_EQ(t.csstrt[45], 112);
  for (i4 r = 1; r <= 20; ++r) EXPECT_EQ(t.rdcsno[r - 1], r);
  EXPECT_EQ(t.nucs, 46);
  EXPECT_EQ(t.ncsrt, 1);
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
  struct Case {
    std::string header;
    std::function<void(i4)> append;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"SSLS", [](i4) {}, "E-HEADER NOT FOUND"},
      {"CSOW",
       [&](i4 u) {
         CharArray x(1, 46);
         for (i4 c = 1; c <= 46; ++c) x(c) = c == 9 ? "x" : "n";
         PUTCV(u, "CSOW", x, 46, 1, 46, 1, Text<70>().view(), err);
       },
       "E-Unexpected CSOW"},
      {"TPCR",
       [&](i4 u) {
         std::vector<i4> two{2};
         PUTIM(u, "TPCR", two, 1, 1, 1, 1, Text<70>().view(), err);
         CharArray letters(1, 2);
         PUTCV(u, "CSRT", letters, 2, 1, 2, 1, Text<70>().view(), err);  // found first: it follows "TPCR"
       },
       "E-INSUFFICIENT MEMORY TO READ DATA"},
  };
  for (const auto& c : cases) {
    const std::string path = replaced(c.header, c.append);
    test::Tables t;
    err = " ";
    load(path, t);
    EXPECT_EQ(error().substr(0, c.text.size()), c.text) << c.header;
    EXPECT_TRUE(shown("(ERROR RETURN FROM ROUTINE: QGRXT1)")) << c.header;
  }
}

TEST_F(TableFile, TablesThatDoNotAddUpAreRefused) {
  // One entry more for a statement, one argument more for a coefficient, and
  // a twenty-first read statement.
  test::Tables model;
  load(vuv(), model);
  ASSERT_EQ(error(), "");
  rt::close(kUnit);
  struct Case {
    std::string header;
    std::function<void(i4)> append;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"NCSR",
       [&](i4 u) {
         std::vector<i4> ncsr(model.ncsr.begin(), model.ncsr.begin() + 149);
         ncsr[90] += 1;
         PUTIM(u, "NCSR", ncsr, 149, 1, 149, 1, Text<70>().view(), err);
       },
       "E-Unexpected NCSR total"},
      {"CNIN",
       [&](i4 u) {
         std::vector<i4> cnin(model.csnind);
         cnin[0] = 3;
         PUTIM(u, "CNIN", cnin, 46, 1, 46, 1, Text<70>().view(), err);
       },
       "E-Unexpected CNIN total"},
      {"IGTP",
       [&](i4 u) {
         CharArray igtp(2, 149);
         for (i4 s = 1; s <= 149; ++s) igtp(s) = model.igtp.get(s);
         igtp(40) = "rd";  // a coefficient statement taken for a read
         PUTCV(u, "IGTP", igtp, 149, 1, 149, 2, Text<70>().view(), err);
       },
       "E-Unexpected number of reads"},
  };
  for (const auto& c : cases) {
    const std::string path = replaced(c.header, c.append);
    test::Tables t;
    err = " ";
    load(path, t);
    EXPECT_EQ(error(), c.text) << c.header;
    EXPECT_TRUE(shown("A fatal error has occurred")) << c.header;
    rt::close(kUnit);
  }
}

TEST_F(TableFile, ModelWithoutCoefficientsOrSubsets) {
  ModelDescription m;
  m.stamp = "at 16:17:42 on 13-DEC-2005";
  m.files.push_back({"IN", true});
  m.sets.push_back({"S", "A set", 2, "listed", {"a", "b"}, 0, "", 0, 0});
  m.statements = {{"fl", 1}, {"st", 1}};
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Replace;
  o.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(kUnit, dir.file("small.vuv"), o), rt::kOk);
  write_table_file(m, kUnit, err);
  ASSERT_EQ(error(), "");
  rt::close(kUnit);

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
  EXPECT_EQ(t.nucs, 0);  // not read
}

}  // namespace
}  // namespace kel
