/*
 * Tests the array services against the results and coded error texts they must produce: a name
 * search in a character array, an integer search over a start and a count, a total of leading
 * elements, the copy of a region or of a whole real array, and a random draw between bounds. Each
 * call is given its declared extents apart from the vector. A range that runs past those extents,
 * or past what the vector actually holds, yields a "TYPE: 1 POSITION:" error text and no result,
 * and a copy that is refused leaves the target untouched.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "services/array_utils.h"
#include "services_fixture.h"

namespace kel {
namespace {

using test::ServicesTest;

// Builds a character array whose elements are len characters long, holding one element per string;
// elements are numbered from 1.
CharArray names(std::size_t len, std::initializer_list<const char*> list) {
  CharArray a(len, list.size());
  std::size_t i = 1;
  for (const char* s : list) a(i++) = s;
  return a;
}

TEST_F(ServicesTest, NameSearchIgnoresCaseAndTrailingBlanks) {
  // The second element is blank. "abcd" and "Abc" show that matching ignores case but needs the
  // whole element.
  CharArray a = names(12, {"abcd", "", "Abc", "x"});
  const struct {
    std::string_view name;
    i4 first, count;
    bool found;
    i4 pos;
  } cases[] = {
      {"aBC", 1, 4, true, 3},
      {"abc   ", 1, 4, true, 3},
      {"abc", 1, 2, false, 0},    // abcd is not abc
      {"ABCD", 1, 4, true, 1},
      {"  ", 1, 4, false, 0},     // a blank name matches no element
      {"", 1, 4, true, 2},        // a name of length 0 finds the first blank element
      {"", 3, 2, false, 0},
      {"abc", 1, 0, false, 0},
      {"abcdefghijklm", 1, 4, false, 0},  // longer than the elements
  };
  for (const auto& c : cases) {
    Text<70> err;
    // found starts at the opposite of the expected value, so a call that never sets it fails the
    // check.
    bool found = !c.found;
    i4 pos = 0;
    GICFD(c.name, 4, a, c.first, c.count, found, pos, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(found, c.found) << '"' << c.name << '"' << c.first;
    if (c.found) {
      EXPECT_EQ(pos, c.pos) << c.name;
    }
  }
}

TEST_F(ServicesTest, NameSearchRangeAndLengthErrors) {
  CharArray a = names(12, {"a", "b"});
  Text<70> err;
  bool found = false;
  i4 pos = 0;
  // A start of 0 gives code 110. A range of 2 elements from element 2 ends past the 2 declared,
  // which gives 120.
  GICFD("a", 2, a, 0, 1, found, pos, err);
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 110");
  err = "";
  GICFD("a", 2, a, 2, 2, found, pos, err);
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 120");
  err = "";
  // Declaring 5 elements when the array holds 2 is refused with the same 120 code, so the search
  // never reads past what is held.
  GICFD("a", 5, a, 1, 4, found, pos, err);  // the array holds fewer than declared
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 120");
  err = "";
  CharArray wide(300, 1);
  // A name of 201 characters is longer than the 200 allowed by GICFD's local MMLEN, and the
  // message gives both numbers.
  GICFD(std::string(201, 'n'), 1, wide, 1, 1, found, pos, err);
  EXPECT_EQ(err, "E-Parameter value problem");
  const std::string o = out();
  EXPECT_NE(o.find("  Must increase parameter MMLEN declared locally in subroutine 'GICFD'."), std::string::npos);
  EXPECT_NE(o.find("(Current value is 200 but should be at least 201.)"), std::string::npos);
}

TEST_F(ServicesTest, IntegerSearchAndTotal) {
  const std::vector<i4> v{4, 8, 15, 16, 23, 42};
  Text<70> err;
  bool found = true;
  i4 pos = -1;
  // The arguments are the value, the length, the vector, a start and a count. A count of 0 finds
  // nothing and leaves pos 0, and from element 2 with 5 elements the search covers 2 to 6 and
  // finds 16 at position 4.
  IARFD(16, 6, v, 3, 0, found, pos, err);
  EXPECT_FALSE(found);
  EXPECT_EQ(pos, 0);
  IARFD(16, 6, v, 2, 5, found, pos, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(pos, 4);
  // 4 is element 1, outside the range 2 to 6, so it is not found, and not finding it is not an
  // error.
  IARFD(4, 6, v, 2, 5, found, pos, err);
  EXPECT_FALSE(found);
  EXPECT_EQ(err, "");
  // Starting at 3 with 5 elements would end at element 7, past the 6 held.
  IARFD(4, 6, v, 3, 5, found, pos, err);
  EXPECT_EQ(err, "E-END too large");

  i4 total = -1;
  err = "";
  // The total of the first 4 elements is 4 + 8 + 15 + 16 = 43. A negative count gives code 110,
  // and a count of 7 over a declared length of 9 is refused because only 6 are held.
  INTTOT(6, 4, v, total, err);
  EXPECT_EQ(total, 43);
  INTTOT(6, -1, v, total, err);
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 110");
  err = "";
  INTTOT(9, 7, v, total, err);  // never past the array
  EXPECT_TRUE(err.is_error());
}

TEST_F(ServicesTest, RegionCopyOfARealArray) {
  // A 3 x 2 x 2 array, first index fastest.
  std::vector<float> src(12);
  // The source holds 1 to 12, so each expected value shows which source element reached the
  // target; a zero marks an element left outside the region.
  std::iota(src.begin(), src.end(), 1.0f);
  const struct {
    i4 s1, s2, s3, l1, l2, l3;
    std::vector<float> expected;
  } cases[] = {
      {1, 1, 1, 3, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {2, 1, 1, 2, 2, 2, {0, 2, 3, 0, 5, 6, 0, 8, 9, 0, 11, 12}},
      {1, 2, 2, 3, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 11, 12}},
      {3, 2, 1, 1, 1, 2, {0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 12}},
      {1, 1, 2, 3, 2, 1, {0, 0, 0, 0, 0, 0, 7, 8, 9, 10, 11, 12}},
      {2, 1, 1, 0, 2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<float> tgt(12, 0.0f);
    Text<70> err;
    KLEQAR(3, 2, 2, 1, 1, 1, 1, src, tgt, c.s1, c.s2, c.s3, 1, 1, 1, 1, c.l1, c.l2, c.l3, 1, 1, 1, 1, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(tgt, c.expected) << c.s1 << c.s2 << c.s3 << " " << c.l1 << c.l2 << c.l3;
  }
  std::vector<float> whole(12, 0.0f);
  Text<70> err;
  // KLEQR7 copies the whole array described by the extents.
  KLEQR7(3, 2, 2, 1, 1, 1, 1, src, whole, err);
  EXPECT_EQ(whole, src);
}

TEST_F(ServicesTest, RegionCopyRefusesRegionsOutsideTheArray) {
  std::vector<float> src(6, 1.0f), tgt(6, 0.0f), small(5, 0.0f);
  const struct {
    i4 s1, s2, l1, l2;
    const char* text;
  } cases[] = {
      {0, 1, 1, 1, "E--TYPE: 1  POSITION: 110"},
      {1, 0, 1, 1, "E--TYPE: 1  POSITION: 120"},
      {1, 1, -1, 1, "E--TYPE: 1  POSITION: 210"},
      {3, 1, 2, 1, "E--TYPE: 1  POSITION: 310"},  // S1 + L1 - 1 = N1 + 1
      {1, 2, 1, 2, "E--TYPE: 1  POSITION: 320"},
  };
  for (const auto& c : cases) {
    Text<70> err;
    KLEQAR(3, 2, 1, 1, 1, 1, 1, src, tgt, c.s1, c.s2, 1, 1, 1, 1, 1, c.l1, c.l2, 1, 1, 1, 1, 1, err);
    EXPECT_EQ(err, c.text);
  }
  // None of the refused copies wrote to the target.
  EXPECT_EQ(tgt, std::vector<float>(6, 0.0f));
  Text<70> err;
  // A target of 5 elements for a declared 3 x 2 array is refused, and the refusal shows the KLEQR7
  // error return line.
  KLEQR7(3, 2, 1, 1, 1, 1, 1, src, small, err);  // the target is smaller than declared
  EXPECT_TRUE(err.is_error());
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: KLEQR7)"), std::string::npos);
  // Extents whose product passes every integer range describe no array held
  // here: refused, never wrapped round to a small count and copied from.
  const i4 big = 2147483647;
  err = "";
  // All extents at the largest 32-bit value give code 410, and nothing is copied.
  KLEQAR(big, big, big, big, big, big, big, src, tgt, big, big, big, big, big, big, big, 1, 1, 1, 1, 1, 1, 1, err);
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 410");
  EXPECT_EQ(tgt, std::vector<float>(6, 0.0f));
}

TEST(RandomNumbers, DrawsLieBetweenTheBounds) {
  Text<70> err;
  // Seeds the generator before drawing. Every draw must lie between -2 and 3, with a small
  // tolerance at the lower bound, and equal bounds give back that bound.
  KLSRND(0, true, err);
  for (int i = 0; i < 1000; ++i) {
    const float r = KLRAND(-2.0f, 3.0f);
    EXPECT_GT(r, -2.0f - 1e-6f);
    EXPECT_LE(r, 3.0f);
  }
  EXPECT_EQ(KLRAND(4.0f, 4.0f), 4.0f);
}

}  // namespace
}  // namespace kel
