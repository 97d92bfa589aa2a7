// The encoders of sets and subset relations: the records of the extra
// statement file byte for byte, and their refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/tables/allocation.h"
#include "extra/encode/set_encoders.h"
#include "platform/fault.h"
#include "set_fixture.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture that opens the extra statement file and calls the encoders with the fixture's tables.
// encode_set uses a parse's Values; encode_subset names the subset and its kind directly.
class SetEncodersTest : public test::SetStatementTest {
 protected:
  void SetUp() override {
    SetStatementTest::SetUp();
    open_extra_file();
  }
  // The set just parsed, encoded with the parser's values.
  void encode_set(const Values& v) {
    auto& m = DXINC5;
    QBCDST({.exsun = exsun, .setno = v.newset, .mmnst = m.MMNST, .stnm = m.STNM.ref(), .szub = m.SZUB,
            .stelst = m.STELST.ref(), .sttp = m.STTP.ref(), .szst = v.szst.view(), .elfn = v.elfn,
            .elhd = v.elhd.view(), .szcn = v.szcn, .iscn = v.iscn, .iecn = v.iecn, .isin = v.isin, .iein = v.iein,
            .stem = v.stem.view()},
           err);
  }
  // Subset ss with the smaller set's codes and operands given.
  void encode_subset(i4 ss, std::string_view kind, i4 iscn = 0, i4 iecn = 0, i4 isin = 0, i4 iein = 0,
                     i4 flno = 0, std::string_view header = "    ") {
    auto& m = DXINC5;
    QBCDSS({.exsun = exsun, .ssno = ss, .mmnss = m.MMNSS, .ssltsn = m.SSLTSN, .ssbgsn = m.SSBGSN, .kind = kind,
            .flno = flno, .header = header, .iscn = iscn, .iecn = iecn, .isin = isin, .iein = iein, .mmnst = m.MMNST,
            .stnm = m.STNM.ref(), .sttp = m.STTP.ref(), .stelst = m.STELST.ref(), .selection = true},
           err);
  }
  using B = Bytes;
};

TEST_F(SetEncodersTest, DifferenceAndItsSubset) {
  const i4 A = add_set("A", "f", {"a", "b", "c"});
  const i4 Bs = add_set("B", "f", {"b"});
  add_subset(Bs, A);
  const Values v = parse("s = A - B ;");
  ASSERT_EQ(v.newset, 3);
  encode_set(v);
  encode_subset(v.lastss, v.sskind.view(), v.iscn, v.iecn, v.isin, v.iein);
  ASSERT_FALSE(err.is_error()) << err.view();
  const std::vector<std::string> r = written();
  // Five records: the set header and body, then the subset header, its selection record and its
  // body.
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0], "    st");
  EXPECT_EQ(r[1].size(), 74u);
  EXPECT_EQ(r[1], B()
                      .i(3).t("s", 12).i(2).t("n", 1).t("C", 1).t("f", 1).i(0).t("", 4).i(1).i(2).i(0).i(-100)
                      .i(-100).t("", 6).t("c", 1).i(1).i(2).l(false)
                      .b);
  EXPECT_EQ(r[2], "    ss");
  EXPECT_EQ(r[3].size(), 14u);
  EXPECT_EQ(r[3], B().i(2).t("n", 1).i(3).t("e", 1).b);
  EXPECT_EQ(r[4].size(), 49u);
  EXPECT_EQ(r[4], B().i(2).i(3).i(1).t("e", 1).i(0).t("", 4).t("s", 12).t("A", 12).b);
}

TEST_F(SetEncodersTest, ConstructionFromTheCodes) {
  add_set("A", "f", {"a", "b", "c"});
  add_set("E", "f", {"x"});
  const i4 nt = add_coefficient("NT");
  struct Case {
    std::string statement;
    Bytes record;
  };
  // The records differ in the size field, the element status fields, the two code fields, the stem
  // and the one-letter kind.
  const std::vector<Case> cases = {
      {"u = A + E ;", B().i(3).t("u", 12).i(4).t("n", 1).t("U", 1).t("f", 1).i(0).t("", 4).i(1).i(2).i(0)
                           .i(-112).i(-112).t("", 6).t("u", 1).i(1).i(2).l(false)},
      {"v = A UNION E ;", B().i(4).t("v", 12).i(4).t("n", 1).t("U", 1).t("f", 1).i(0).t("", 4).i(1).i(2).i(0)
                               .i(-110).i(-110).t("", 6).t("u", 1).i(1).i(2).l(false)},
      {"w = A ;", B().i(5).t("w", 12).i(3).t("n", 1).t("f", 1).t("f", 1).i(0).t("", 4).i(1).i(1).i(0)
                       .i(-130).i(-130).t("", 6).t("=", 1).i(1).i(1).l(false)},
      {"x SIZE 10 ;", B().i(6).t("x", 12).i(10).t("n", 1).t("f", 1).t("u", 1).i(0).t("", 4).i(0).i(0).i(0)
                           .i(-1).i(-1).t("", 6).t("", 1).i(0).i(0).l(false)},
      {"(INTERTEMPORAL) y MAXIMUM SIZE 20 (yr[-1] - yr[NT + 2]) ;",
       B().i(7).t("y", 12).i(20).t("i", 1).t("i", 1).t("i", 1).i(0).t("", 4).i(-1).i(2).i(0).i(0).i(nt)
           .t("yr", 6).t("", 1).i(0).i(0).l(false)},
  };
  for (const Case& c : cases) {
    const Values v = parse(c.statement);
    ASSERT_TRUE(QBSDL.STMTOK) << c.statement << out();
    const std::size_t before = written().size();
    encode_set(v);
    ASSERT_FALSE(err.is_error());
    const std::vector<std::string> r = written();
    // Each set statement writes exactly a header and one body.
    ASSERT_EQ(r.size(), before + 2) << c.statement;
    EXPECT_EQ(r[before], "    st");
    EXPECT_EQ(r[before + 1], c.record.b) << c.statement;
  }
}

TEST_F(SetEncodersTest, ComplementChainBody) {
  const i4 U = add_set("U", "u");
  DXINC5.SZUB[0] = 4;
  const i4 Bs = add_set("B", "u");
  add_subset(Bs, U);
  Values v = parse("s = U - B ;");
  // Removing B from a universal set gives the complement kind "C", whose body records the chain
  // from B to U.
  ASSERT_EQ(v.sskind.view(), "C");
  encode_subset(v.lastss, "C", v.iscn, v.iecn, v.isin, v.iein);
  ASSERT_FALSE(err.is_error()) << err.view();
  std::vector<std::string> r = written();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1], B().i(2).t("n", 1).i(3).t("C", 1).b);
  EXPECT_EQ(r[2].size(), 44u);
  // A chain of length 1 means B lies directly in U.
  EXPECT_EQ(r[2], B().i(1).i(2).i(1).i(1).t("s", 12).t("U", 12).b);

  // The removed set equal to the bigger set: no chain.
  v = parse("t = U - U ;");
  encode_subset(v.lastss, "C", v.iscn, v.iecn, v.isin, v.iein);
  r = written();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[4], B().i(3).t("n", 1).i(4).t("C", 1).b);
  // For U - U the removed set is the bigger set, so the chain length is 0.
  EXPECT_EQ(r[5], B().i(1).i(1).i(0).t("t", 12).t("U", 12).b);
}

// The walk from the removed set may pass through a longer chain that leads
// elsewhere before it finds the one the body holds.
TEST_F(SetEncodersTest, AComplementChainFoundPastALongerOneThatLeadsElsewhere) {
  Text<70> e;
  // Room for 60 sets and subsets: 53 sets and 52 subset relations are added.
  ALLST("d", 60, e);
  ALLSS("d", 60, e);
  ASSERT_FALSE(e.is_error()) << e.view();
  const i4 U = add_set("U", "u");
  const i4 Bs = add_set("B", "u");
  // B in X1 in ... in X51, which lies in no other set; then B in U.
  i4 below = Bs;
  for (int k = 1; k <= 51; ++k) {
    const i4 x = add_set("X" + std::to_string(k), "u");
    add_subset(below, x);
    below = x;
  }
  add_subset(Bs, U);
  const Values v = parse("s = U - B ;");
  ASSERT_TRUE(QBSDL.STMTOK) << out();
  encode_subset(v.lastss, "C", v.iscn, v.iecn, v.isin, v.iein);
  ASSERT_FALSE(err.is_error()) << err.view() << out();
  const std::vector<std::string> r = written();
  ASSERT_EQ(r.size(), 3u);
  // The 51 relations of the long chain come first, so the direct relation B in U is number 52, and
  // the body holds a chain of length 1 through it.
  EXPECT_EQ(r[2], B().i(U).i(Bs).i(1).i(52).t("s", 12).t("U", 12).b);
}

TEST_F(SetEncodersTest, BodiesByTypesOfTheSets) {
  const i4 A = add_set("A", "u");
  const i4 R = add_set("R", "u");
  const i4 T1 = add_set("T1", "f", {"t1", "t2", "t3"}, "i");
  const i4 T2 = add_set("T2", "f", {"t2", "t3"}, "i");
  const i4 T3 = add_set("T3", "i", {}, "i");
  add_subset(R, A);
  add_subset(T2, T1);
  add_subset(T3, T1);
  add_subset(T2, A);
  // A subset given by numbers carries its file and header.
  encode_subset(1, "n", 0, 0, 0, 0, 2, "NPOS");
  encode_subset(2, "e");
  ASSERT_FALSE(err.is_error());
  std::vector<std::string> r = written();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[1], B().i(1).t("n", 1).i(R).t("n", 1).b);
  EXPECT_EQ(r[2], B().i(1).i(R).i(A).t("n", 1).i(2).t("NPOS", 4).t("R", 12).t("A", 12).b);
  EXPECT_EQ(r[4], B().i(2).t("i", 1).i(T2).t("e", 1).b);
  EXPECT_EQ(r[5].size(), 41u);
  // Both sets of subset 2 have element status "f", and the body carries that status.
  EXPECT_EQ(r[5], B().i(2).i(T2).i(T1).t("f", 1).t("T2", 12).t("T1", 12).b);

  // Intertemporal sets of different element status: refused after the selection record.
  encode_subset(3, "e");
  // T3 has status "i" and T1 has "f". The selection record is written, then the body is refused.
  EXPECT_EQ(err.view().substr(0, 21), "E-Expected ELST equal");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QBCDSS)"));
  r = written();
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[7], B().i(3).t("i", 1).i(T3).t("e", 1).b);

  // A mixed pair of types: refused before anything of the group is written.
  err = " ";
  encode_subset(4, "e");
  EXPECT_EQ(err.view().substr(0, 17), "E-Unexpected STTP");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QBCDSS)"));
  EXPECT_EQ(written().size(), 8u);
}

TEST_F(SetEncodersTest, InternalFaultsOfAComplement) {
  const i4 U = add_set("U", "u");
  const i4 Bs = add_set("B", "u");
  const i4 C = add_set("C", "u");
  const i4 S = add_set("S", "u");
  add_subset(Bs, U);
  add_subset(S, U);
  NSSBFI.NSSBFI = 1;
  // Three inconsistent inputs for subset 2: code fields that differ, C as the bigger set instead
  // of U, and C as a removed set that is not a subset of U.
  const struct {
    i4 iscn, iecn, isin, iein;
    std::string text;
  } cases[] = {
      {-100, -110, U, Bs, "E-Unexpected STISECN values"},
      {-100, -100, C, Bs, "E"},
      {-100, -100, U, C, "E-Not subset"},
  };
  for (const auto& c : cases) {
    err = " ";
    encode_subset(2, "C", c.iscn, c.iecn, c.isin, c.iein);
    EXPECT_EQ(err.view().substr(0, c.text.size()), c.text);
    const std::string term = out();
    EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QBCDSS)")) << c.text;
    // The check of the bigger set shows both set numbers.
    if (c.text == "E") {
      EXPECT_THAT(words(term), HasSubstr("Their values are 3 and 1."));
    }
  }
  // The selection record stands, no body.
  EXPECT_EQ(written().size(), 6u);
  (void)S;
}

TEST_F(SetEncodersTest, FailedWrites) {
  add_set("A", "f", {"a"});
  const Values v = parse("s = A ;");
  rt::arm_fault(rt::FaultOp::Write, exsun, 2, 28);
  // The armed write fault makes the set's write fail. The test reports a write error through
  // QBCDST.
  encode_set(v);
  EXPECT_EQ(trimmed(err.view()), "E-WRITE ERROR");
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr("Is the disk full?"));
  EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QBCDST)"));
  err = " ";
  rt::arm_fault(rt::FaultOp::Write, exsun, 3, 28);
  // A second armed fault makes a subset write fail, and QBCDSS reports it the same way.
  encode_subset(v.lastss, "e");
  EXPECT_EQ(trimmed(err.view()), "E-WRITE ERROR");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QBCDSS)"));
}

}  // namespace
}  // namespace kel
