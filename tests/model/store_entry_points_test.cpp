// Library entry points into the coefficient store: copies from a given
// position, the set-mapping values store and projection mappings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/blocks/qgsmvl.h"
#include "engine/statements/coefficient_store_access.h"
#include "engine/tables/allocation.h"
#include "model/projection_mapping.h"
#include "model/store_entry_points.h"
#include "model_fixture.h"
#include "platform/files.h"
#include "platform/records.h"
#include "support/test_support.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using test::ModelTest;
using test::sizes;
using test::trace;

using test::kNotice;


using EntryPoints = ModelTest;

TEST_F(EntryPoints, CopyFromAPositionOfTheMemory) {
  std::vector<i4> ssz = sizes({{3, 2}, {1, 3}});  // storage 1 over sets 3 and 1: 6 values
  test::TestTables t;
  t.ssz = ssz;
  t.storage(1, {1, 2, 3, 4, 5, 6});
  std::vector<float> rcmem(10, -1.0f);
  std::vector<i4> icmem(2, 0);
  // Position 5 of a memory of 10 leaves places 5 to 10, six places for the six values, so the copy
  // fills them in order and places 1 to 4 keep their -1.
  QGCTRI(12, ssz, 1, 10, rcmem, 5, 2, icmem, 2, err);
  ASSERT_FALSE(err.is_error()) << error();
  EXPECT_THAT(rcmem, ElementsAre(-1, -1, -1, -1, 1, 2, 3, 4, 5, 6));
  EXPECT_EQ(out(), "");

  // Seven values do not fit from position 5 of 10.
  ssz = sizes({{3, 7}, {1, 1}});
  t.ssz = ssz;
  t.storage(1, {});
  std::vector<float> before = rcmem;
  // The storage now holds 7 * 1 = 7 values but only 10 - 5 + 1 = 6 places remain, so the store
  // refuses, as the 6 and 7 of the message show, and rcmem is left as it was.
  QGCTRI(12, ssz, 1, 10, rcmem, 5, 2, icmem, 2, err);
  EXPECT_EQ(error(), "E-Parameter value problem");
  EXPECT_EQ(rcmem, before);
  const std::string text = out();
  EXPECT_THAT(text, HasSubstr("(Current value is 6 but should be at least 7.)"));
  // The store's trace is written before the entry point's, so the refusal came from inside SSCTRI
  // and was passed up.
  EXPECT_LT(text.find(trace("SSCTRI")), text.find(trace("QGCTRI")));

  // A start outside the memory is refused before the store is reached.
  for (const auto& [rstart, istart, name] : {std::tuple{0, 1, "RSTART"}, std::tuple{11, 1, "DRCMEM"},
                                             std::tuple{1, 3, "DICMEM"}}) {
    SCOPED_TRACE(name);
    // Blanking err before each call keeps one case's error from carrying into the next.
    err = " ";
    // RSTART 0 lies before the first place, RSTART 11 beyond a real memory of 10, and ISTART 3
    // beyond an integer memory of 2; each is named in the message.
    QGCTRI(12, ssz, 1, 10, rcmem, rstart, 2, icmem, istart, err);
    EXPECT_EQ(error(), "E-Parameter value problem");
    const std::string refused = out();
    EXPECT_THAT(refused, HasSubstr(std::string("(Parameter problem with '") + name + "'.)"));
    EXPECT_THAT(refused, Not(HasSubstr("SSCTRI")));
    EXPECT_THAT(refused, HasSubstr(trace("QGCTRI")));
  }
}

TEST_F(EntryPoints, UpdateValuesAreRefusedByTheStore) {
  std::vector<float> ucmem(4, 3.0f);
  QGUTV(12, sizes({}), 1, 4, ucmem, 2, err);
  EXPECT_EQ(error(), "E-Unexpected CSNO");
  // The store itself refuses the update: its trace comes first, then the entry point's, and ucmem
  // keeps all its 3s.
  EXPECT_EQ(out(), trace("SSCTU", "E-Unexpected CSNO") + trace("QGUTV"));
  EXPECT_EQ(ucmem, std::vector<float>(4, 3.0f));

  // A start outside the memory is refused before the store is reached.
  for (const auto& [start, name] : {std::pair{0, "START"}, std::pair{5, "DUCMEM"}}) {
    SCOPED_TRACE(name);
    err = " ";
    // START 0 is before the first place and START 5 past a memory of 4; neither call reaches
    // SSCTU.
    QGUTV(12, sizes({}), 1, 4, ucmem, start, err);
    EXPECT_EQ(error(), "E-Parameter value problem");
    const std::string refused = out();
    EXPECT_THAT(refused, HasSubstr(std::string("(Parameter problem with '") + name + "'.)"));
    EXPECT_THAT(refused, Not(HasSubstr("SSCTU")));
    EXPECT_THAT(refused, HasSubstr(trace("QGUTV")));
  }
}

// A store of integer set mappings for the library's routines.
std::map<i4, std::vector<i4>> mappings;
// Takes the place of the store's to_memory: finds the coefficient's values in mappings and copies
// them into icmem, or sets E-Unexpected CSNO for a number not in the map.
void mapping_to_memory(i4, std::span<const i4>, i4 csno, i4, std::span<float>, i4 dicmem, std::span<i4> icmem,
                       Chars err) {
  auto it = mappings.find(csno);
  if (it == mappings.end()) {
    err = "E-Unexpected CSNO";
    return;
  }
  // The copy stops at whichever is shorter, the mapping or dicmem, so an empty mapping writes
  // nothing.
  for (std::size_t k = 0; k < it->second.size() && k < static_cast<std::size_t>(dicmem); ++k) icmem[k] = it->second[k];
}

TEST_F(EntryPoints, SetMappingValuesFollowOneAnother) {
  mappings = {{47, {3, 1, 2}}, {48, {}}};
  // SSRSMV reads a coefficient's values through this hook, so from here on they come from
  // mappings.
  coefficient_store().to_memory = mapping_to_memory;
  ALLSMV("p", 2, err);
  // NUMSMV counts the places already taken; with 1 taken, the next start is place 2.
  QGSMVL.NUMSMV = 1;
  std::vector<i4> starts(50, 0);
  const std::vector<i4> ssz = sizes({{2, 3}, {4, 0}});
  // Set 2 has three elements, so the values 3, 1, 2 take places 2 to 4 (STMVAL[1] to STMVAL[3]),
  // starts[46] holds coefficient 47's start, 2, and NUMSMV becomes 4.
  SSRSMV(47, 2, 12, ssz, 50, starts, err);
  ASSERT_FALSE(err.is_error()) << error();
  EXPECT_EQ(starts[46], 2);
  EXPECT_EQ(QGSMVL.NUMSMV, 4);
  EXPECT_THAT(std::vector<i4>(QGSMVL.STMVAL.begin() + 1, QGSMVL.STMVAL.begin() + 4), ElementsAre(3, 1, 2));
  // A set of size 0 still takes one place.
  SSRSMV(48, 4, 12, ssz, 50, starts, err);
  ASSERT_FALSE(err.is_error()) << error();
  // Coefficient 48 over set 4, of size 0, starts at place 5 and moves NUMSMV on by one.
  EXPECT_EQ(starts[47], 5);
  EXPECT_EQ(QGSMVL.NUMSMV, 5);
  EXPECT_EQ(out(), "");
}

TEST_F(EntryPoints, AStorageOfRealsIsNoSetMapping) {
  const std::vector<i4> ssz = sizes({{3, 2}, {1, 3}});
  test::TestTables t;
  t.ssz = ssz;
  t.storage(1, {});
  ALLSMV("p", 1, err);
  std::vector<i4> starts(46, 0);
  SSRSMV(1, 1, 12, ssz, 46, starts, err);
  EXPECT_EQ(error(), "E-Parameter value problem");
  // Coefficient 1 is a storage of reals, so SSCTRI refuses it and SSRSMV passes the error up, its
  // own trace right after.
  EXPECT_THAT(out(), HasSubstr(trace("SSCTRI") + trace("SSRSMV")));
  // No place is counted and no start is set, though MMNSMV shows that room for set 1's three
  // values was made before the refusal.
  EXPECT_EQ(QGSMVL.NUMSMV, 0);
  EXPECT_EQ(QGSMVL.MMNSMV, 3);  // the store has grown
  EXPECT_EQ(starts[0], 0);
}

// Projection mappings: "pm" record groups on a file of the test.
std::vector<i4> recorded;
// Takes the place of the store's from_memory: keeps the coefficient number followed by the first
// six integers of icmem, so a test can see what QGPMP stored and whether it stored at all.
void recording_from_memory(i4, std::span<const i4>, i4 csno, i4, std::span<const float>, i4, std::span<const i4> icmem,
                           Chars) {
  recorded.assign(icmem.begin(), icmem.begin() + 6);
  recorded.insert(recorded.begin(), csno);
}

class ProjectionMapping : public EntryPoints {
 protected:
  // Each test starts with nothing recorded and with sets 1 to 4 named A, B, P and Q; in ssz they
  // have 3, 2, 6 and 5 elements.
  void SetUp() override {
    EntryPoints::SetUp();
    recorded.clear();
    coefficient_store().from_memory = recording_from_memory;
    const char* names[] = {"A", "B", "P", "Q"};
    for (std::size_t s = 0; s < 4; ++s) stnm(s + 1) = names[s];
  }
  // A file of records: the kind record ("qg"), a record not used, the numbers.
  void records(std::string_view kind, std::array<i4, 5> numbers, bool with_kind = true) {
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    o.form = rt::Form::Unformatted;
    // Closing first lets one test write a fresh group to the same unit more than once.
    rt::close(kUnit);
    ASSERT_EQ(rt::open(kUnit, dir_.file("pm.rec"), o), 0);
    if (with_kind) {
      ASSERT_EQ(rt::RecordWriter(kUnit).put_text("    ").put_text(kind).finish(), 0);
      ASSERT_EQ(rt::RecordWriter(kUnit).put_text("    ").put_int(0).put_int(0).finish(), 0);
    }
    rt::RecordWriter w(kUnit);
    w.put_text("    ");
    for (i4 n : numbers) w.put_int(n);
    ASSERT_EQ(w.finish(), 0);
    // A record after the group, so a test can check that QGPMP read the group and no further.
    ASSERT_EQ(rt::RecordWriter(kUnit).put_text("next").finish(), 0);
    ASSERT_EQ(rt::rewind(kUnit), 0);
  }
  void map(std::string_view caller, i4 csno = 7, bool compute = true) {
    err = " ";
    icmem.assign(20, 0);
    // err is blanked and icmem zeroed so that each call's error and writes are its own.
    QGPMP(caller, kUnit, compute, csno, 10, cspos, 12, ssz, stnm, 1, rcmem, dicmem, icmem, err);
  }
  static constexpr i4 kUnit = 41;
  std::vector<i4> ssz = sizes({{1, 3}, {2, 2}, {3, 6}, {4, 5}});
  std::vector<i4> cspos = std::vector<i4>(10, 1);
  CharArray stnm{12, 12};
  std::vector<float> rcmem = std::vector<float>(1);
  std::vector<i4> icmem;
  i4 dicmem = 20;
};

TEST_F(ProjectionMapping, OntoEitherFactor) {
  // The group names coefficient 7 and set P, the product of A (3 elements) and B (2) with A
  // running fastest, so mapping onto the first factor gives 1, 2, 3, 1, 2, 3.
  records("pm", {7, 3, 1, 2, 1});
  map("qg");
  ASSERT_FALSE(err.is_error()) << error();
  EXPECT_THAT(std::vector<i4>(icmem.begin(), icmem.begin() + 7), ElementsAre(1, 2, 3, 1, 2, 3, 0));
  // QGPMP hands the mapping to from_memory under coefficient 7 as well as leaving it in icmem.
  EXPECT_THAT(recorded, ElementsAre(7, 1, 2, 3, 1, 2, 3));
  EXPECT_EQ(out(), " Projection mapping from \"P\" to \"A\"\n");

  // Onto the second factor, B, each of B's elements repeats three times: 1, 1, 1, 2, 2, 2.
  records("pm", {7, 3, 1, 2, 2});
  map("qg");
  ASSERT_FALSE(err.is_error()) << error();
  EXPECT_THAT(recorded, ElementsAre(7, 1, 1, 1, 2, 2, 2));
  EXPECT_EQ(out(), " Projection mapping from \"P\" to \"B\"\n");
}

TEST_F(ProjectionMapping, TheSimulatorsValuesGoToTheCoefficientsPosition) {
  // Coefficient 7's position becomes 11, so the six values land in icmem[10] to icmem[15], with
  // zeros on either side.
  cspos[6] = 11;
  records("", {7, 3, 1, 2, 2}, false);
  map("dx");
  ASSERT_FALSE(err.is_error()) << error();
  EXPECT_THAT(std::vector<i4>(icmem.begin() + 9, icmem.begin() + 17), ElementsAre(0, 1, 1, 1, 2, 2, 2, 0));
  // For the dx caller the values go to icmem only; from_memory is never called.
  EXPECT_TRUE(recorded.empty());

  // From position 11, six values need places up to 16, one more than dicmem 15, so nothing is
  // written.
  dicmem = 15;
  records("", {7, 3, 1, 2, 2}, false);
  map("dx");
  EXPECT_EQ(error(), "E-DICMEM not big enough");
  EXPECT_EQ(icmem, std::vector<i4>(20, 0));
}

TEST_F(ProjectionMapping, OnlyReadWhenNotComputed) {
  records("pm", {7, 3, 1, 2, 1});
  // With compute false the group is still read, but nothing is announced, mapped or stored.
  map("qg", 7, false);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(out(), "");
  EXPECT_TRUE(recorded.empty());
  rt::RecordReader next(kUnit);  // the group has been read
  Text<4> t;
  EXPECT_TRUE(next.get_text(t));
  EXPECT_EQ(t.str(), "next");
}

TEST_F(ProjectionMapping, RefusedMappings) {
  struct Case {
    std::string caller, kind;
    std::array<i4, 5> numbers;
    i4 cspos7;
    std::string error;
    bool announced;
  };
  // Coefficient 8 differs from the 7 asked for, set 4 has 5 elements where P has 6, and errors
  // found after the announcement come with the "Projection mapping from" line.
  const std::vector<Case> cases{
      {"ab", "pm", {7, 3, 1, 2, 1}, 1, "E-Unexpected CALLER", false},
      {"  ", "pm", {7, 3, 1, 2, 1}, 1, "E-Unexpected CALLER", false},
      {"qg", "st", {7, 3, 1, 2, 1}, 1, "E-Unexpected ACTP: st", false},
      {"qg", "pm", {8, 3, 1, 2, 1}, 1, "E-Unexpected CSNO2", true},
      {"qg", "pm", {7, 3, 1, 1, 4}, 1, "E-PRODS problem", true},
      {"qg", "pm", {7, 3, 1, 2, 4}, 1, "E-CODPOS problem", true},
      {"qg", "pm", {7, 4, 1, 2, 1}, 1, "E-Set map problem", true},
      // Numbers that name no set or coefficient of the tables, and a
      // position before the memory, are refused before they are used.
      {"qg", "pm", {7, 13, 1, 2, 1}, 1, "E-Set map problem", false},
      {"qg", "pm", {7, 3, 1, 2, 0}, 1, "E-Set map problem", false},
      {"qg", "pm", {11, 3, 1, 2, 1}, 1, "E-Unexpected CSNO2", false},
      {"dx", "pm", {0, 3, 1, 2, 1}, 1, "E-Unexpected CSNO2", false},
      {"dx", "pm", {7, 3, 1, 2, 1}, 0, "E-DICMEM not big enough", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error + " " + c.caller);
    cspos[6] = c.cspos7;
    // The kind record is written for every caller but dx, whose group has none.
    records(c.kind, c.numbers, c.caller != "dx");
    map(c.caller);
    EXPECT_EQ(error(), c.error);
    const std::string text = out();
    // The notice precedes QGPMP's trace for every refusal, and neither icmem nor from_memory sees
    // a value.
    EXPECT_LT(text.find(kNotice), text.find(trace("QGPMP", c.error)));
    EXPECT_EQ(text.find("Projection mapping from") != std::string::npos, c.announced);
    EXPECT_EQ(icmem, std::vector<i4>(20, 0));
    EXPECT_TRUE(recorded.empty());
  }
}

TEST_F(ProjectionMapping, AGroupCutShortIsAReadFailure) {
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Replace;
  o.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(kUnit, dir_.file("pm.rec"), o), 0);
  ASSERT_EQ(rt::RecordWriter(kUnit).put_text("    ").put_text("pm").finish(), 0);
  ASSERT_EQ(rt::rewind(kUnit), 0);
  // pm.rec holds only the kind record, so the next read meets the end of the file and QGPMP
  // reports that as its error.
  map("qg");
  EXPECT_EQ(error(), "E--END OF FILE DURING READ");
  EXPECT_THAT(out(), HasSubstr(trace("QGPMP", "E--END OF FILE DURING READ")));
}

}  // namespace
}  // namespace kel
