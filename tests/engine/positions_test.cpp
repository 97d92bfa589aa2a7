// Coefficient positions after the preliminary pass, the per-pass resets and
// the element-status letters.
#include "engine/tables/positions.h"

#include <array>

#include "engine_fixture.h"

namespace kel {
namespace {

// Three coefficients: a real one over sets 1 and 2, an integer one over set
// 3, a real one over set 4; set sizes 2, 3, 4, 5.
struct Tables {
  // Sizes follow from the sets. Coefficient 1 spans sets 1 and 2, giving 2 x 3 = 6 values.
  // Coefficient 2 spans set 3, giving 4 values, and coefficient 3 spans set 4, giving 5. csstrt
  // says where each coefficient's sets start in csstn, and csnind says how many sets each
  // coefficient has.
  i4 numcs = 3;
  std::array<i4, 3> cspos{0, 0, 0};
  std::array<i4, 3> csnind{2, 1, 1};
  std::array<i4, 3> csstrt{1, 3, 4};
  CharArray cstp{1, 3};
  // QGAPR1 fills this with argument sizes. The checks below find coefficient 1's first argument at
  // [0] and its second at [3].
  std::array<i4, 21> csszas{};
  std::array<i4, 4> csstn{1, 2, 3, 4};
  std::array<i4, 4> ssz{2, 3, 4, 5};
  std::array<i4, 4> szub{9, 9, 9, 9};
  // Of these entries, QGAPR1 is expected to change only the last one, the entry after the last
  // map.
  std::array<i4, 4> ssmpst{0, 0, 0, -9653};
  // Both totals start at -5, so a total that is never set shows in the checks.
  i4 rtotal = -5, itotal = -5;
  bool assigned = false;
  Tables() {
    cstp(1) = "r";
    cstp(2) = "i";
    cstp(3) = "r";
  }
  void apr1(Chars err, i4 nssmp = 6) {
    QGAPR1("qg", true, assigned, true, rtotal, itotal, true, nssmp, 3, 3, ssmpst, 3, numcs, cspos, csnind, csstrt,
           cstp, csszas, 4, csstn, 4, 4, ssz, szub, err);
  }
};

using Positions = test::EngineTest;

TEST_F(Positions, RealsAndIntegersCountedApart) {
  Tables t;
  t.apr1(err);
  EXPECT_EQ(error(), "");
  EXPECT_TRUE(t.assigned);
  // Reals and integers are numbered apart. Coefficient 1 takes reals 1 to 6, so coefficient 3
  // starts at real 7 (1 + 6). The integer coefficient 2 takes integer 1. That makes rtotal 6 + 5 =
  // 11 and itotal 4.
  EXPECT_EQ(t.cspos, (std::array<i4, 3>{1, 1, 7}));
  EXPECT_EQ(t.rtotal, 11);
  EXPECT_EQ(t.itotal, 4);
  EXPECT_EQ(t.szub, t.ssz);
  EXPECT_EQ(t.ssmpst[3], 7);  // first entry after the last map
  EXPECT_EQ(t.csszas[0], 2);  // coefficient 1, argument 1
  EXPECT_EQ(t.csszas[3], 3);  // coefficient 1, argument 2
}

TEST_F(Positions, CoefficientWithoutPositionKeepsNone) {
  Tables t;
  t.cspos = {5, 0, 2};  // the translator's positions; 0: no position
  i4 nssmp = 9;
  // In the preliminary pass without a BCV file, positions are cleared and a coefficient with no
  // position is marked -1. The map count also goes to 0, while SSMPST is left as it was.
  QGBPRE(true, false, true, t.rtotal, t.itotal, 3, 3, t.cspos, true, nssmp, 3, 3, t.ssmpst, err);
  EXPECT_EQ(t.cspos, (std::array<i4, 3>{0, -1, 0}));
  EXPECT_EQ(nssmp, 0);
  EXPECT_EQ(t.ssmpst, (std::array<i4, 4>{0, 0, 0, -9653}));
  // The marked coefficient then keeps 0 and adds nothing to itotal. The two real coefficients get
  // the same places as before.
  t.apr1(err);
  EXPECT_EQ(t.cspos, (std::array<i4, 3>{1, 0, 7}));
  EXPECT_EQ(t.itotal, 0);
}

TEST_F(Positions, ResetOnlyInThePreliminaryPassWithoutBcvFile) {
  // Either not in the preliminary pass, or with a BCV file: in both cases nothing is reset.
  for (auto [prelim, bcv] : {std::pair{false, false}, {true, true}}) {
    Tables t;
    t.cspos = {5, 0, 2};
    i4 nssmp = 9;
    t.ssmpst = {1, 2, 3, 4};
    QGBPRE(prelim, bcv, true, t.rtotal, t.itotal, 3, 3, t.cspos, true, nssmp, 3, 3, t.ssmpst, err);
    EXPECT_EQ(t.cspos, (std::array<i4, 3>{5, 0, 2}));
    EXPECT_EQ(nssmp, 9);
    EXPECT_EQ(t.ssmpst, (std::array<i4, 4>{1, 2, 3, 4}));
    EXPECT_EQ(t.rtotal, -5);
  }
}

TEST_F(Positions, UnexpectedTypeStopsAfterThePositionsSoFar) {
  Tables t;
  t.cstp(2) = "x";
  t.apr1(err);
  EXPECT_EQ(error(), "E-Unexpected CSTP");
  EXPECT_TRUE(shown("A fatal error has occurred"));
  // Coefficient 1 is placed first (rtotal 6), then the unknown type of coefficient 2 stops the
  // pass, so coefficient 3 keeps 0.
  EXPECT_EQ(t.cspos, (std::array<i4, 3>{1, 0, 0}));
  EXPECT_EQ(t.rtotal, 6);
}

TEST_F(Positions, ArgumentSetsOutOfRangeAreRefusedBeforeAnythingChanges) {
  struct Case {
    std::array<i4, 3> csnind;
    std::array<i4, 4> csstn;
    std::string text;
  };
  // Each of these is refused: a set number outside 1..4, and a csnind total that differs from the
  // four entries of csstn (2+1+2 = 5, 8+1+1 = 10).
  for (const auto& c : {Case{{2, 1, 1}, {1, 2, 3, 9}, "E-Unexpected set number"},
                        Case{{2, 1, 1}, {0, 2, 3, 4}, "E-Unexpected set number"},
                        Case{{2, 1, 2}, {1, 2, 3, 4}, "E-Unexpected CNIN total"},
                        Case{{8, 1, 1}, {1, 2, 3, 4}, "E-Unexpected CNIN total"}}) {
    Tables t;
    t.csnind = c.csnind;
    t.csstn = c.csstn;
    err = " ";
    t.apr1(err);
    EXPECT_EQ(error(), c.text);
    EXPECT_FALSE(t.assigned);
    // Nothing was assigned, so positions stay 0 and szub keeps its starting 9s.
    EXPECT_EQ(t.cspos, (std::array<i4, 3>{0, 0, 0}));
    EXPECT_EQ(t.szub[0], 9);
  }
  Tables t;  // more coefficients than the tables hold
  t.numcs = 4;
  err = " ";
  t.apr1(err);
  EXPECT_EQ(error(), "E-Unexpected NUMCS or NUMST");
  EXPECT_FALSE(t.assigned);
}

TEST_F(Positions, ElementStatusBecomesKnown) {
  CharArray stelst(1, 5);
  stelst(1) = "u";
  stelst(2) = "k";
  stelst(3) = "e";
  stelst(4) = " ";
  stelst(5) = "f";
  // The letters 'e' and blank come out as 'k', while 'u' and the fifth entry 'f' keep their
  // letters.
  QGMELS(5, 4, stelst, err);
  EXPECT_EQ(std::string(stelst.data(), 5), "ukkkf");
}

}  // namespace
}  // namespace kel
