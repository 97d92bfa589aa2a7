// The labelling of "RE" arrays read back from records laid out by hand:
// the set information record, the element-name lists, and both phases.
#include "header_array/set_labelling.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "header_array/ha_support.h"
#include "real_array_fixture.h"

namespace kel::test {
namespace {

// The record that follows the labelling. Its leading 3 shows where a phase left the reader.
Rec dims_record() { return ints(Rec().text("    "), {3, 7, 1, 1, 1, 1, 1, 1, 1}); }

constexpr std::int32_t kLabelUnit = 21;  // the fixture's unit

// Everything RDHSE fills, with marks that show what it leaves alone.
struct Labels {
  bool aconly = false, elstor = false;
  // tpstel 99 and ddset 7 are marks, so a test can see whether a phase changed them.
  std::int32_t acdim = 0, nellst = 0, neltrd = 0, nelrd = 0, tpstel = 99, ddset = 7;
  Text<12> coefnm;
  CharArray eltrd{12, 7}, setnam{12, 7}, rdelst{1, 7}, rdstel{12, 20};
  std::array<std::int32_t, 7> dims{1, 1, 1, 1, 1, 1, 1}, samest{}, elad{}, elstrt{}, elrdsz{};

  void phase(std::string_view hmtord, Chars err) {
    // hmtord picks the phase: "T" reads the set information record, "B" reads the name lists; the
    // lower-case forms step over the records (see the later tests). The room of rdstel is 20,
    // named "MMEL".
    RDHSE(kLabelUnit, dims, hmtord, aconly, acdim, coefnm, nellst, neltrd, eltrd, elstor, ddset, setnam, samest,
          rdelst, elad, elstrt, nelrd, elrdsz, 20, "MMEL", rdstel, tpstel, err);
  }
};

using SetLabelling = RealArrayTest;

TEST_F(SetLabelling, BothPhasesReadSharedSetsAndElementsInArgumentOrder) {
  // An "e" argument, a set REG with its names, the same set as "reg", and one "u".
  const std::vector<Arg> args = {{"PRD", 'e', 7}, {"REG", 'k', 0}, {"reg", 'k', 0}, {"X", 'u', -4}};
  // The set information record, with one list, ACONLY true, names stored, and "p3" as the only "e"
  // name.
  open_bytes("a.bin", frame({set_info(1, 1, args, 1, {"p3"}), name_list({"r1", "r2"}), dims_record()}));
  Labels lb;
  // The sizes of the four arguments: PRD 1, REG 2, reg 2, X 5.
  lb.dims = {1, 2, 2, 5, 1, 1, 1};
  lb.phase("T", err);
  ASSERT_TRUE(err.blank()) << error();
  EXPECT_TRUE(lb.aconly);
  // ACONLY set, so acdim counts the four set arguments.
  EXPECT_EQ(lb.acdim, 4);
  EXPECT_EQ(lb.coefnm.view(), n12("COEF"));
  EXPECT_EQ(lb.nellst, 1);
  EXPECT_EQ(lb.neltrd, 1);
  EXPECT_EQ(lb.eltrd.get(1), n12("p3"));
  EXPECT_EQ(lb.eltrd.get(2), n12(""));
  EXPECT_EQ(lb.setnam.get(3), n12("reg"));
  EXPECT_EQ(lb.setnam.get(5), n12(""));
  // The codes of arguments 1 and 4, then a blank beyond the four arguments.
  EXPECT_EQ(std::string(lb.rdelst.get(1)) + std::string(lb.rdelst.get(4)) + std::string(lb.rdelst.get(5)), "eu ");
  EXPECT_EQ(lb.elad, (std::array<std::int32_t, 7>{7, 0, 0, -4, 0, 0, 0}));
  EXPECT_EQ(lb.tpstel, 3);  // one "e" name and REG's two names

  // Phase "B" follows phase "T" on the same unit and reads the name list.
  lb.phase("B", err);
  ASSERT_TRUE(err.blank()) << error();
  EXPECT_EQ(lb.rdstel.get(1), n12("p3"));
  EXPECT_EQ(lb.rdstel.get(2), n12("r1"));
  EXPECT_EQ(lb.rdstel.get(3), n12("r2"));
  // The "e" name comes first at 1, and REG and "reg" both start at 2, since "reg" counts as REG.
  EXPECT_EQ(lb.elstrt, (std::array<std::int32_t, 7>{1, 2, 2, 0, 0, 0, 0}));
  // The 2 for argument 3 marks it as the same set as argument 2. X is its own set at 4.
  EXPECT_EQ(lb.samest, (std::array<std::int32_t, 7>{1, 2, 2, 4, 0, 0, 0}));
  EXPECT_EQ(lb.nelrd, 1);
  EXPECT_EQ(lb.elrdsz[0], 2);
  rt::RecordReader r(kUnit);
  std::int32_t skip = 0, nrec = 0;
  Text<4> lead;
  // The next record read is the dimensions record, so both phases together read exactly the
  // labelling records.
  ASSERT_TRUE(r.get_text(lead) && r.get_int(nrec) && r.get_int(skip));
  EXPECT_EQ(nrec, 3) << "left at the dimensions record";
}

TEST_F(SetLabelling, StepOverPhasesTouchNothingButTheListCount) {
  const std::vector<Arg> args = {{"A", 'k', 0}, {"B", 'k', 0}, {"C", 'k', 0}};
  open_bytes("a.bin", frame({set_info(3, 0, args, 1, {}), name_list({"a1"}), name_list({"b1", "b2"}),
                             name_list({"c1"}), dims_record()}));
  Labels lb;
  // A ddset of 6 is refused in a reading phase (see the "six entries" case), but stepping over
  // ignores it.
  lb.ddset = 6;  // not looked at when only stepping over
  lb.phase("t", err);
  lb.phase("b", err);
  ASSERT_TRUE(err.blank()) << error();
  EXPECT_EQ(lb.nellst, 3);
  EXPECT_EQ(lb.acdim, 0);
  EXPECT_EQ(lb.setnam.get(1), n12(""));
  // tpstel keeps its mark of 99, since only nellst is set when stepping over.
  EXPECT_EQ(lb.tpstel, 99);
  rt::RecordReader r(kUnit);
  std::int32_t nrec = 0;
  Text<4> lead;
  ASSERT_TRUE(r.get_text(lead) && r.get_int(nrec));
  EXPECT_EQ(nrec, 3);
}

TEST_F(SetLabelling, NothingStoredNeedsNoNamesAndNoLists) {
  // Stored logicals count by their lowest 8 bits: 256 is false, 257 true.
  open_bytes("a.bin", frame({set_info(0, 257, {{"A", 'k', 3}, {"B", 'e', 9}}, 256, {}), dims_record()}));
  Labels lb;
  lb.phase("T", err);
  ASSERT_TRUE(err.blank()) << error();
  EXPECT_TRUE(lb.aconly);
  EXPECT_FALSE(lb.elstor);
  EXPECT_EQ(lb.setnam.get(2), n12("B"));
  EXPECT_EQ(lb.elad[1], 9);
  EXPECT_EQ(lb.tpstel, 0) << "no names are needed when none are stored";
  lb.phase("B", err);
  EXPECT_TRUE(err.blank()) << error();
  // With no lists, phase "B" reads nothing and reports no lists read.
  EXPECT_EQ(lb.nelrd, 0);
}

TEST_F(SetLabelling, InconsistentLabellingIsRefused) {
  // Labelling that a file holds is the file's fault: the damaged-array report
  // naming the header last found on the unit and the file, no internal-error
  // notice. What the caller passes wrongly keeps the notice.
  struct Case {
    const char* what;
    std::vector<Rec> recs;
    std::array<std::int32_t, 7> dims;
    std::int32_t ddset;
    int tpstel_extra;  // added to TPSTEL between the phases
    const char* text;
    bool notice;
  };
  constexpr const char* kDamaged = "E-UNEXPECTED SIZE OF DATA";
  const Rec list2 = name_list({"r1", "r2"});
  const std::array<std::int32_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
  // "more names than 4-byte positions": 2,000,000,000 names each for A and B, 4,000,000,000 in
  // all, pass the largest 4-byte integer, 2,147,483,647.
  const std::vector<Case> cases = {
      {"unknown code", {set_info(0, 0, {{"A", 'x', 0}}, 1, {})}, ones, 7, 0, kDamaged, false},
      {"eight arguments", {set_info(0, 0, std::vector<Arg>(8, {"A", 'u', 0}), 1, {})}, ones, 7, 0, kDamaged, false},
      {"eight e names", {set_info(0, 0, {{"A", 'u', 0}}, 1, std::vector<std::string>(8, "e"))}, ones, 7, 0, kDamaged,
       false},
      {"same set, other sizes", {set_info(1, 0, {{"REG", 'k', 0}, {"reg", 'k', 0}}, 1, {}), list2},
       {2, 3, 1, 1, 1, 1, 1}, 7, 0, kDamaged, false},
      {"list shorter than its dimension", {set_info(1, 0, {{"REG", 'k', 0}}, 1, {}), list2}, {3, 1, 1, 1, 1, 1, 1}, 7,
       -1, kDamaged, false},
      {"more names than 4-byte positions", {set_info(2, 0, {{"A", 'k', 0}, {"B", 'k', 0}}, 1, {})},
       {2000000000, 2000000000, 1, 1, 1, 1, 1}, 7, 0, kDamaged, false},
      {"lists beyond the codes", {set_info(2, 0, {{"REG", 'k', 0}}, 1, {}), list2, list2}, {2, 1, 1, 1, 1, 1, 1}, 7, 0,
       "E--TYPE: 1  POSITION: 160", false},
      {"short record", {Rec().text("    ").i4v(0)}, ones, 7, 0, "E--READ ERROR", false},
      {"six entries", {set_info(0, 0, {}, 1, {})}, ones, 6, 0, "E-DDSET problem", true},
      {"more names expected", {set_info(1, 0, {{"REG", 'k', 0}}, 1, {}), list2}, {2, 1, 1, 1, 1, 1, 1}, 7, 1,
       "E-TPSTEL problem", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open_bytes("a.bin", frame(c.recs));
    // Makes "AB12" the header last found on the unit, which the damaged-array report names.
    ha::note_header_found(kUnit, "AB12");
    err = " ";
    Labels lb;
    lb.dims = c.dims;
    lb.ddset = c.ddset;
    lb.phase("T", err);
    // Phase "B" runs only if "T" raised no error. Between the phases, tpstel is shifted to model
    // what a caller passes.
    if (!err.is_error()) {
      lb.tpstel += c.tpstel_extra;
      lb.phase("B", err);
    }
    EXPECT_EQ(error(), c.text);
    const std::string out = shown();
    EXPECT_EQ(out.find("A fatal error has occurred") != std::string::npos, c.notice) << out;
    if (c.text == std::string_view(kDamaged)) {
      EXPECT_NE(out.find("%% The array at header 'AB12' is damaged: its records do not hold what its description "
                         "record states. (The damaged array is on file '"),
                std::string::npos)
          << out;
      EXPECT_NE(out.find("a.bin'.) (ERROR RETURN FROM ROUTINE: RDHSE) (E-UNEXPECTED SIZE OF DATA)"),
                std::string::npos)
          << out;
    }
    rt::close(kUnit);
  }
  Labels lb;
  // The assignment resets err before the call. "X" is not a phase letter, so the call is refused
  // with the fatal-error notice.
  lb.phase("X", err = " ");
  EXPECT_EQ(error(), "E-Unexpected HMTORD");
  EXPECT_NE(shown().find("A fatal error has occurred"), std::string::npos);
}

TEST_F(SetLabelling, FrontEndsPassThePhasesOn) {
  const std::vector<Arg> args = {{"A", 'k', 0}, {"B", 'e', 2}};
  const auto bytes = frame({set_info(1, 0, args, 1, {"b2"}), name_list({"a1", "a2", "a3"}), dims_record()});
  open_bytes("a.bin", bytes);
  Labels lb;
  lb.dims = {3, 1, 1, 1, 1, 1, 1};
  // RDHASE runs both phases. tpstel is 4: A's three list names plus the one "e" name.
  RDHASE(kUnit, lb.dims, true, lb.aconly, lb.acdim, lb.coefnm, lb.elstor, 7, lb.setnam, lb.samest, lb.rdelst, lb.elad,
         lb.elstrt, lb.nelrd, lb.elrdsz, 20, "MMEL", lb.rdstel, lb.tpstel, err);
  ASSERT_TRUE(err.blank()) << error();
  EXPECT_EQ(lb.tpstel, 4);
  // Names go in argument order, so B's "e" name b2 follows A's list and starts at 4.
  EXPECT_EQ(lb.rdstel.get(4), n12("b2"));
  EXPECT_EQ(lb.elstrt[1], 4);

  // Too little room for the names the file holds: the parameter problem
  // names MMRDNM, without the internal-error notice (the file holds more
  // than the room takes).
  rt::close(kUnit);
  open_bytes("a.bin", bytes);
  Labels small;
  small.dims = lb.dims;
  // A room of 3 for the 4 names. The room's name, "MYROOM", shows in the message, and the error
  // passes back through RDHSEB and RDHASE.
  RDHASE(kUnit, small.dims, true, small.aconly, small.acdim, small.coefnm, small.elstor, 7, small.setnam,
         small.samest, small.rdelst, small.elad, small.elstrt, small.nelrd, small.elrdsz, 3, "MYROOM", small.rdstel,
         small.tpstel, err);
  EXPECT_EQ(error(), "E-Parameter value problem");
  const std::string out = shown();
  EXPECT_NE(out.find("MYROOM"), std::string::npos);
  EXPECT_EQ(out.find("A fatal error has occurred"), std::string::npos);
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: RDHSEB)"), std::string::npos);
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: RDHASE)"), std::string::npos);
}

TEST(Logicals, TrueWhenTheLowestEightBitsAreNotAllZero) {
  for (auto [in, out] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {0, 0}, {1, 1}, {255, 1}, {256, 0}, {257, 1}, {-1, 1}, {-256, 0}}) {
    std::int32_t l = in;
    KLCLOG(l);
    EXPECT_EQ(l, out) << in;
  }
}

}  // namespace
}  // namespace kel::test
