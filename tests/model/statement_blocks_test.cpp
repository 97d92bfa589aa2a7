// The model's statement blocks with recording stand-ins for the statement
// engine: the order of the calls, the allocations, the subset-map room, the
// echoes, the zero-divide defaults and how a failure ends a block.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "block_fixture.h"

namespace kel {
namespace {

using test::BlockTest;
using test::trace;

// The storages allocated after each set statement, as the record shows them
// on the next call.
const std::string kAfterSet2 =
    " +5 +6 +7 +8 +9 +14 +15 +16 +17 +18 +19 +20 +23 +29 +30 +31 +32 +33 +34 +35 +36 +41 +42 +43 +44 +45 +46";
const std::string kAfterSet6 = " +2 +3 +4 +11 +12 +13 +27 +28 +37 +38 +39 +40";

// The smaller set of each subset statement, in model order.
constexpr std::array<i4, 12> kSmaller{2, 4, 3, 2, 7, 4, 6, 5, 9, 10, 11, 12};

// The calls of a preliminary pass, the room asked for each subset's map
// worked out from the set sizes.
std::vector<std::string> preliminary_calls(const std::array<i4, 12>& sizes) {
  i4 nssmp = 0;
  std::vector<std::string> c;
  auto subset = [&](i4 s, const std::string& allocated) {
    const i4 n = sizes[static_cast<std::size_t>(kSmaller[static_cast<std::size_t>(s) - 1]) - 1];
    nssmp += n;
    c.push_back("QGINCP " + std::to_string(nssmp + std::max(1, n) - n) + allocated);
    c.push_back("QGNISS " + std::to_string(s));
  };
  c = {"SSST 1", "SSST 2", "SSST 3" + kAfterSet2, "SSST 4 +1", "SSST 5", "SSST 6"};
  subset(1, kAfterSet6);
  subset(2, "");
  c.push_back("SSST 7");
  subset(3, " +21");
  subset(4, "");
  c.push_back("SSST 8");
  subset(5, " +22 +24 +25 +26");
  for (i4 s : {6, 7, 8}) subset(s, "");
  c.push_back("SSST 9");
  subset(9, " +10");
  c.push_back("SSST 10");
  subset(10, "");
  c.push_back("SSST 11");
  c.push_back("SSST 12");
  subset(11, "");
  subset(12, "");
  for (int k = 0; k < 31; ++k) c.push_back("SSSCRS");
  return c;
}

// The echo lines of every formula, in model order.
std::string all_echoes() {
  std::string e;
  for (const char* n : {"VFA", "VFA", "VOA", "VOA", "VDM", "VOM", "VOM", "VOM", "VOM", "TO_L", "TO_HAT", "TF_L",
                        "TF_HAT", "TPD_L", "TPD_HAT", "TPI_L", "TPI_HAT", "TGD_L", "TGD_HAT", "TGI_L", "TGI_HAT",
                        "TFD_L", "TFD_HAT", "TFI_L", "TFI_HAT", "TXS_L", "TXS_HAT", "TMS_L", "TMS_HAT", "TMSCU_L",
                        "TMS1_HAT", "TMS1_HAT"})
    e += "  Formula for '" + std::string(n) + "'\n";
  return e;
}

// The echo lines of a terminal text, the zero-divide reports left out.
std::string echoes(const std::string& out) {
  std::string e;
  std::size_t p = 0;
  while (p < out.size()) {
    const std::size_t end = out.find('\n', p);
    const std::string line = out.substr(p, end - p + 1);
    if (line.starts_with("  Formula for ")) e += line;
    p = end + 1;
  }
  return e;
}

TEST_F(BlockTest, BothPassesCallTheStatementsInModelOrder) {
  pass(true);
  ASSERT_TRUE(err.blank()) << error() << out();
  EXPECT_EQ(calls, preliminary_calls(sizes));
  EXPECT_EQ(echoes(out()), all_echoes());
  for (i4 n = 1; n <= kNumStorages; ++n) EXPECT_TRUE(keldrovan_c1.storage(n)->allocated) << n;
  EXPECT_EQ(zdzz, 1.0f);
  EXPECT_EQ(zdnz, 0.0f);

  // Pass 1: the same calls without the allocations and the map room.
  const std::vector<i4> starts = ssmpst;
  calls.clear();
  pass(false);
  ASSERT_TRUE(err.blank()) << error();
  std::vector<std::string> expected;
  for (std::string c : preliminary_calls(sizes))
    if (!c.starts_with("QGINCP")) expected.push_back(c.substr(0, c.find(" +")));
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(ssmpst, starts);
  EXPECT_EQ(echoes(out()), all_echoes());
}

TEST_F(BlockTest, DefaultsAfterEachBlock) {
  zdzz = zdnz = 9.0f;  // the preliminary pass, as the fixture sets it up
  M00001(a, err);
  ASSERT_TRUE(err.blank()) << error();
  EXPECT_EQ(zdzz, 0.0f);
  EXPECT_EQ(zdnz, 0.0f);
  zdnz = 0.5f;
  M00002(a, err);
  EXPECT_EQ(zdzz, 1.0f);
  EXPECT_EQ(zdnz, 0.5f);  // not touched by the second block

  // A failure in the first formula of the second block leaves 0/0 as it was.
  zdzz = 0.0f;
  std::feraiseexcept(FE_OVERFLOW);
  M00002(a, err);
  EXPECT_EQ(error(), "E-Arithmetic problem - arithmetic overflow");
  EXPECT_NE(out().find(trace("KLAPRW", error()) + trace("S00007") + trace("M00002")), std::string::npos);
  EXPECT_EQ(zdzz, 0.0f);
}

TEST_F(BlockTest, MapRoomFollowsTheSmallerSetsSize) {
  struct Case {
    i4 size;         // of set 2, the smaller set of subset 1
    i4 room;         // asked of QGINCP for subset 1
    i4 next_start;   // where subset 2's map starts
  };
  for (const Case& k : {Case{4, 14, 15}, Case{0, 11, 11}}) {
    SCOPED_TRACE(k.size);
    TearDown();
    SetUp();
    sizes[1] = k.size;
    sizes[5] = 4;
    if (k.size == 0) sizes[8] = sizes[9] = 0;  // subsets of set 2
    nssmp = 10;
    ssmpst[2] = 5;  // subset 3 has its room already
    pass(true);
    ASSERT_TRUE(err.blank()) << error();
    EXPECT_EQ(ssmpst[0], 11);
    EXPECT_EQ(ssmpst[1], k.next_start);
    EXPECT_EQ(ssmpst[2], 5);
    const std::vector<std::string> incp = calls_of("QGINCP");
    ASSERT_EQ(incp.size(), 11u);
    EXPECT_EQ(incp[0].substr(0, incp[0].find(" +")), "QGINCP " + std::to_string(k.room));
    // Subset 3 goes straight to its statement (storage 21 allocated before it).
    const auto at = std::find(calls.begin(), calls.end(), "QGNISS 3 +21");
    ASSERT_NE(at, calls.end());
    EXPECT_EQ(*(at - 1), "SSST 7");
  }
}

TEST_F(BlockTest, EchoesFollowTheFlagAndTheSwitch) {
  pass(true);
  out();
  echo = false;
  pass(false);
  EXPECT_EQ(echoes(out()), "");

  // A flag other than "y" is not echoed; the routine runs all the same:
  // with "x" it computes, with "n" it still reports a pending problem.
  echo = true;
  doig(81) = "x";
  doig(82) = "n";
  keldrovan_c1.C00002.values.assign(keldrovan_c1.C00002.values.size(), 2.5f);
  pass(false);
  ASSERT_TRUE(err.blank()) << error();
  const std::string vfa = "  Formula for 'VFA'\n";
  EXPECT_EQ(echoes(out()), all_echoes().substr(2 * vfa.size()));
  EXPECT_EQ(keldrovan_c1.C00021(1, 1, 1), 2.5f);

  doig(81) = "n";
  std::feraiseexcept(FE_OVERFLOW);
  pass(false);
  EXPECT_EQ(error(), "E-Arithmetic problem - arithmetic overflow");
  const std::string o = out();
  EXPECT_EQ(echoes(o), "");
  EXPECT_NE(o.find("before calculating formula for coefficient \"VFA\""), std::string::npos);
  EXPECT_NE(o.find(trace("KLAPRW", error()) + trace("S00001") + trace("M00001")), std::string::npos);
}

TEST_F(BlockTest, AFailingReadEndsTheBlockAWarningDoesNot) {
  pass(true);
  out();
  calls.clear();
  fail_at = 5;
  fail_text = "E-Stop because of a read";
  zdzz = 7.0f;
  prelim_pass = false;
  new_pass();
  M00001(a, err);
  EXPECT_EQ(error(), "E-Stop because of a read");
  EXPECT_EQ(calls_of("SSSCRS").size(), 5u);
  EXPECT_EQ(calls.back(), "SSSCRS");
  EXPECT_EQ(zdzz, 7.0f);
  const std::string o = out();
  EXPECT_NE(o.find(trace("SSSCRS", error()) + trace("M00001")), std::string::npos);
  EXPECT_EQ(echoes(o), "");

  // A warning goes on (the next message the run writes clears the text).
  calls.clear();
  err = " ";
  fail_text = "W-Long name truncated";
  pass(false);
  EXPECT_FALSE(err.is_error()) << error();
  EXPECT_EQ(calls_of("SSSCRS").size(), 31u);
  EXPECT_EQ(echoes(out()), all_echoes());
}

TEST_F(BlockTest, TablesTooShortForTheModelAreRefused) {
  struct Case {
    i4* size;
    i4 value;
    std::string name;
    bool first_block_runs;
  };
  for (const Case& k : {Case{&mmnst, 11, "MMNST", false}, Case{&mmnss, 11, "MMNSS", false},
                        Case{&mmnig, 88, "MMNIG", false}, Case{&mmnig, 137, "MMNIG", true}}) {
    SCOPED_TRACE(k.name + " " + std::to_string(k.value));
    TearDown();
    SetUp();
    *k.size = k.value;
    pass(true);
    EXPECT_EQ(error(), "E-Parameter value problem");
    const std::string o = out();
    EXPECT_NE(o.find("(Parameter problem with '" + k.name + "'.)"), std::string::npos);
    EXPECT_NE(o.find(trace("INCPAR", error()) + trace(k.first_block_runs ? "M00002" : "M00001")), std::string::npos);
    EXPECT_EQ(calls.empty(), !k.first_block_runs);
  }
}

TEST_F(BlockTest, OverflowOfALevelIsReportedThroughTheSecondBlock) {
  data[6] = std::vector<float>(6, 1.0f);
  data[15] = std::vector<float>(6, 1.0f);
  data[6][0] = 3.0e38f;
  data[15][0] = 0.5f;
  pass(true);
  EXPECT_EQ(error(), "E-Arithmetic problem - arithmetic overflow");
  EXPECT_EQ(keldrovan_c1.C00029(1, 1), std::numeric_limits<float>::infinity());
  const std::string o = out();
  EXPECT_NE(o.find("while calculating formula for coefficient \"TPD_L\""), std::string::npos);
  EXPECT_NE(o.find(trace("KLAPRW", error()) + trace("S00014") + trace("M00002")), std::string::npos);
  EXPECT_TRUE(echoes(o).ends_with("  Formula for 'TPD_L'\n"));  // nothing after it
  EXPECT_EQ(calls_of("SSSCRS").size(), 20u);
}

}  // namespace
}  // namespace kel
