/*
 * Writes element lists with WRSTEL and reads them back with RDSTE2. The test checks both the exact
 * records on the file and the positions given back. Only sets coded "k" are written, each under
 * its own numbered header. The letters "s", "a" and "u" choose how positions and names come back.
 * An unknown letter is a fatal error, and a file without a list is reported only through found.
 */
#include "header_array/element_list.h"

#include "ha_fixture.h"

namespace kel::test {
namespace {

using ElementListTest = HaTest;

TEST_F(ElementListTest, WrittenUnderNumberedHeadersAndReadBackInThreeWays) {
  // Three sets, the first and third coded "k": 2 of 4 and 3 of 5 places used.
  const std::vector<std::int32_t> nel{2, 0, 3};
  const std::vector<std::int32_t> nsp{4, 1, 5};
  CharArray codes(1, 3);
  codes(1) = "k";
  codes(2) = "n";
  codes(3) = "k";
  CharArray names(12, 9);
  const char* given[] = {"a1", "a2", "", "", "c1", "c2", "c3", "", ""};
  // CharArray indexes from 1, hence given[i - 1].
  for (std::size_t i = 1; i <= 9; ++i) names(i) = given[i - 1];
  open_new("e.har");
  Text<70> err;
  WRSTEL(kUnit, 3, 3, nel, nsp, codes, 9, names, 30000, err);
  ASSERT_TRUE(err.blank()) << err.view();
  const auto recs = close_and_read("e.har");
  // Set 2 adds no records, so the file holds ELST, the codes record, then a header and data record
  // each for sets 1 and 3.
  ASSERT_EQ(recs.size(), 6u);
  EXPECT_EQ(recs[0], "ELST");
  EXPECT_EQ(recs[1].substr(16), "knk");
  EXPECT_EQ(recs[2], "E001");
  EXPECT_EQ(recs[3].substr(16), "a1          a2          ");
  EXPECT_EQ(recs[4], "E003");
  // The 4-byte integer at offset 12 of set 3's data record equals 3, set 3's nel.
  EXPECT_EQ(int_at(recs[5], 12), 3);

  struct Case {
    const char* which;
    std::vector<std::int32_t> elpos;
    std::vector<std::size_t> where;  // positions of a1, c1, c3
  };
  // With "a", set 3 starts at 5 after set 1's four places, and set 2, which has no elements, gets
  // 0. With "u", only set 1's two used names come first, so set 3 starts at 3. "s" leaves elpos as
  // it was.
  const std::vector<Case> cases = {
      {"s", {-5, -5, -5}, {1, 5, 7}},
      {"a", {1, 0, 5}, {1, 5, 7}},
      {"u", {1, 0, 3}, {1, 3, 5}},
  };
  for (const auto& c : cases) {
    open_unit("e.har", rt::OpenStatus::Old);
    // elpos starts at -5 so that the "s" case shows it untouched.
    std::vector<std::int32_t> elpos(3, -5);
    CharArray codes_read(1, 3);
    CharArray names_read(12, 9);
    bool found = false;
    RDSTE2(kUnit, 3, "MMNST", 3, nel, nsp, c.which, elpos, found, codes_read, 9, "MMEL", names_read, err);
    ASSERT_TRUE(err.blank()) << err.view();
    EXPECT_TRUE(found);
    EXPECT_EQ(elpos, c.elpos) << c.which;
    EXPECT_EQ(trimmed(names_read.get(c.where[0])), "a1") << c.which;
    EXPECT_EQ(trimmed(names_read.get(c.where[1])), "c1") << c.which;
    EXPECT_EQ(trimmed(names_read.get(c.where[2])), "c3") << c.which;
    // Each case reopens the file, so every read starts from its first record.
    rt::close(kUnit);
  }
  term.take();
}

TEST_F(ElementListTest, SetSevenAndMissingLists) {
  std::vector<std::int32_t> nel(7, 0);
  std::vector<std::int32_t> nsp(7, 0);
  // Only set 7 holds an element, so its header is E007, numbered by the set's position and not by
  // its order among written sets.
  nel[6] = nsp[6] = 1;
  CharArray codes(12, 7);
  codes(7) = "k";
  CharArray names(12, 1);
  names(1) = "only";
  open_new("s.har");
  Text<70> err;
  WRSTEL(kUnit, 7, 7, nel, nsp, codes, 1, names, 30000, err);
  ASSERT_TRUE(err.blank()) << err.view();
  const auto recs = close_and_read("s.har");
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[2], "E007");

  // No element list on the file: not found, no error.
  open_bytes("none.har", frame({Rec().text("ABCD"), Rec().text("    ").i4v(1)}));
  std::vector<std::int32_t> elpos(7);
  bool found = true;
  RDSTE2(kUnit, 7, "MMNST", 7, nel, nsp, "a", elpos, found, codes, 1, "MMEL", names, err);
  EXPECT_FALSE(found);
  EXPECT_TRUE(err.blank());
  // An unknown WHICH letter is refused with a fatal message, even though found is already false.
  RDSTE2(kUnit, 7, "MMNST", 7, nel, nsp, "x", elpos, found, codes, 1, "MMEL", names, err);
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected WHICH");
  EXPECT_NE(shown().find("A fatal error has occurred"), std::string::npos);
}

}  // namespace
}  // namespace kel::test
