// Part copies between a compact array and a coefficient's full array.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "engine/statements/part_copies.h"
#include "statement_fixture.h"

namespace kel::test {
namespace {

class PartCopiesTest : public StatementTest {
 protected:
  // V(COM, REG), COM of 10 and REG of 5, values 1..50 (V(i, j) = i + 10 (j - 1)).
  std::vector<float> full = [] {
    std::vector<float> v(50);
    std::iota(v.begin(), v.end(), 1.0f);
    return v;
  }();
  // SSMP holds MAN's map (2, 5, 9) from position 4, so its offset is 3.
  std::vector<i4> ssmp{0, 0, 0, 2, 5, 9, 1, 3};
  // SSIOS(2) = 2 is the offset used when a chain code is negative.
  std::vector<i4> ssios{0, 2};
  std::vector<float> part = std::vector<float>(3, 0.0f);

  // "f" copies from full into part, "t" copies part back into full. n gives the count and bs the
  // start for each of the two indices. cl gives, for each index, the number of map offsets taken
  // from chain (negative for intertemporal offsets from SSIOS); 0 means no map. dsvect is the room
  // in part.
  void copy(std::string_view dir, std::array<i4, 2> n, std::array<i4, 2> bs, std::array<i4, 7> cl,
            std::vector<i4> chain, i4 dsvect = 3, std::string_view name = "DWA") {
    // chain is padded to the 60 entries that the call declares.
    chain.resize(60);
    QGTRSS(dir, dsvect, name, part, n[0], n[1], 1, 1, 1, 1, 1, 10, 5, 1, 1, 1, 1, 1, full, bs[0], bs[1], 1, 1, 1, 1,
           1, static_cast<i4>(ssmp.size()), ssmp, cl, 60, chain, static_cast<i4>(ssios.size()), ssios, err);
  }
};

TEST_F(PartCopiesTest, GathersAndPutsBackThePartThroughAMap) {
  // Positions 1 to 3 of the first index go through MAN's map at offset 3 to COM elements 2, 5 and
  // 9; the second index starts at 4, so the values are 2 + 30, 5 + 30 and 9 + 30.
  copy("f", {3, 1}, {1, 4}, {1, 0}, {3});
  EXPECT_EQ(error(), "");
  EXPECT_EQ(part, (std::vector<float>{32, 35, 39}));  // V(2,4), V(5,4), V(9,4)
  part = {-1, -2, -3};
  copy("t", {3, 1}, {1, 4}, {1, 0}, {3});
  EXPECT_EQ(error(), "");
  EXPECT_EQ(full[31], -1);
  EXPECT_EQ(full[34], -2);
  EXPECT_EQ(full[38], -3);
  // Entries outside the map are not changed: full[32] is V(3, 4), still 33.
  EXPECT_EQ(full[32], 33);
}

TEST_F(PartCopiesTest, ChainsOfMapsAndOffsets) {
  // A subset of MAN with MAN's positions 1 and 3 (entries 7, 8 of SSMP, offset 6), listed first.
  part.resize(2);
  // The first offset (6) maps positions 1 and 2 to 1 and 3, and MAN's map (offset 3) then gives
  // COM elements 2 and 9, so V(2, 1) = 2 and V(9, 1) = 9.
  copy("f", {2, 1}, {1, 1}, {2, 0}, {6, 3});
  EXPECT_EQ(part, (std::vector<float>{2, 9}));
  // An intertemporal subset offset by SSIOS(2) = 2, twice.
  copy("f", {2, 1}, {1, 1}, {-2, 0}, {2, 2});
  EXPECT_EQ(part, (std::vector<float>{5, 6}));
  EXPECT_EQ(error(), "");
}

TEST_F(PartCopiesTest, CountsStartsAndTheirLimits) {
  part.assign(3, 7.0f);
  copy("f", {0, 1}, {1, 1}, {}, {});  // a count of 0 copies nothing
  EXPECT_EQ(error(), "");
  EXPECT_EQ(part, (std::vector<float>(3, 7.0f)));
  // Starts 3 and 5 with counts of 1 give V(3, 5) = 3 + 40 = 43.
  copy("f", {1, 1}, {3, 5}, {}, {});  // start 3 with count 1
  EXPECT_EQ(error(), "");
  EXPECT_EQ(part[0], 43);

  struct Bad {
    std::array<i4, 2> n, bs;
    const char* error;
  };
  // The last two cases start past COM's 10 and past REG's 5 elements. In every case part is left
  // untouched.
  for (const Bad& b : {Bad{{2, 1}, {3, 1}, "E-BS,N problem"}, Bad{{1, 1}, {11, 1}, "E-BS,N,BD problem"},
                       Bad{{1, 1}, {1, 6}, "E-BS,N,BD problem"}}) {
    err = " ";
    part.assign(3, 7.0f);
    copy("f", b.n, b.bs, {}, {});
    EXPECT_EQ(error(), b.error);
    EXPECT_EQ(part, (std::vector<float>(3, 7.0f)));
  }
  err = " ";
  // Any direction other than "f" or "t" is refused.
  copy("x", {1, 1}, {1, 1}, {}, {});
  EXPECT_EQ(error(), "E-ACT problem");
}

TEST_F(PartCopiesTest, BadMapsAreRefusedBeforeAnythingIsCopied) {
  const std::vector<float> before = full;
  struct Bad {
    const char* what;
    std::array<i4, 7> cl;
    std::vector<i4> chain;
  };
  // COM has 10 elements, so 11 is out of range; the "map entry outside COM" case reaches it
  // through offset 3.
  ssmp[5] = 11;  // MAN's third entry points past COM
  // -9654 marks an unset map start. Offset 7 reads past SSMP's 8 entries. SSIOS has only 2
  // entries, so 9 is unknown. A chain code of 61 exceeds the 60-entry list.
  for (const Bad& b : {Bad{"unset map start", {1, 0}, {-9654}}, Bad{"map entry outside COM", {1, 0}, {3}},
                       Bad{"offset past the map store", {1, 0}, {7}}, Bad{"unknown intertemporal subset", {-1}, {9}},
                       Bad{"chain longer than the list", {61}, {}}}) {
    SCOPED_TRACE(b.what);
    err = " ";
    part = {-1, -2, -3};
    copy("t", {3, 1}, {1, 4}, b.cl, b.chain);
    EXPECT_EQ(error(), "E-BS,N,BD problem");
    // Every bad map is refused before any value of part is stored, so full is unchanged.
    EXPECT_EQ(full, before);
  }
  EXPECT_NE(term.take().find("A fatal error has occurred"), std::string::npos);
}

TEST_F(PartCopiesTest, TooSmallACompactArray) {
  // part needs room for 3 values but dsvect says 2; the gathering direction names the array in its
  // message, and the putting-back direction reports DSVECT.
  copy("f", {3, 1}, {1, 4}, {1, 0}, {3}, 2, "DWA");
  EXPECT_EQ(error(), "E-Parameter value problem");
  EXPECT_NE(term.take().find("(Parameter problem with 'DWA'.)"), std::string::npos);
  err = " ";
  copy("t", {3, 1}, {1, 4}, {1, 0}, {3}, 2, "DWA");
  EXPECT_EQ(error(), "E-DSVECT problem");
}

TEST_F(PartCopiesTest, IntegerParts) {
  std::vector<i4> ifull(50), ipart(3);
  std::iota(ifull.begin(), ifull.end(), 1);
  std::vector<i4> chain(60, 0), cl{1, 0};
  chain[0] = 3;
  // The integer form takes only the two index dimensions and the same map, offset and chain rules;
  // it gives the same three values as the real gather.
  QGTISS("f", 3, "DIWA", ipart, 3, 1, 10, 5, ifull, 1, 4, 8, ssmp, cl, 60, chain, 2, ssios, err);
  EXPECT_EQ(ipart, (std::vector<i4>{32, 35, 39}));
  chain[0] = -9654;
  QGTISS("t", 3, "DIWA", ipart, 3, 1, 10, 5, ifull, 1, 4, 8, ssmp, cl, 60, chain, 2, ssios, err);
  EXPECT_EQ(error(), "E-BS,N,BD problem");
}

TEST_F(PartCopiesTest, RecordsOfASplitCoefficient) {
  std::vector<i4> csnind{3, 2, 1}, csstrt{1, 4, 6}, csstn{1, 2, 3, 1, 3, 4}, ssz{10, 30, 4, 400};
  // csstrt gives where each coefficient's sets start in csstn, and csnind gives how many sets it
  // has.
  EXPECT_EQ(QGCSMR(1, 3, csnind, csstrt, 6, csstn, 4, ssz, err), 9);
  EXPECT_EQ(QGCSMR(2, 3, csnind, csstrt, 6, csstn, 4, ssz, err), 2);
  // Coefficient 3 has the one set of size 400; the expected count is the ceiling of 400 / 180,
  // which is 3, plus 1, giving 4.
  EXPECT_EQ(QGCSMR(3, 3, csnind, csstrt, 6, csstn, 4, ssz, err), (400 - 1) / 180 + 1 + 1);
  EXPECT_EQ(error(), "");
}

}  // namespace
}  // namespace kel::test
