// Writing labelled ("RE") and unlabelled ("RL") real arrays: the records as
// laid out, the element-name lists of distinct sets, and the refusals.
#include "header_array/real_array_write.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_array_fixture.h"

namespace kel::test {
namespace {

using RealArrayWrite = RealArrayTest;

// Description record of a real array of seven sizes.
Rec real_description(std::string_view dtype, const Sizes& s, std::string_view lname) {
  // The long name is blank-padded, or cut, to 70 characters, and the 7 before the sizes is their
  // count.
  std::string l(lname);
  l.resize(70, ' ');
  Rec r;
  r.text("    ").text(dtype).text("FULL").text(l).i4v(7);
  for (auto v : s) r.i4v(v);
  return r;
}

// The records expected are: the header, the description, the set information, one list per
// distinct set with stored names, and then three records for the dimensions, bounds and values.
TEST_F(RealArrayWrite, EachDistinctSetStoresItsNamesOnceAndEElementsTheirName) {
  // Names: A's two, B's three, then a spare; "e" arguments point into them.
  const std::vector<std::string> elnam = {"a1", "a2", "b1", "b2", "b3", "zz"};
  struct Case {
    const char* what;
    std::vector<Arg> args;
    std::vector<std::int32_t> elstrt;
    Sizes size;
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> eltrd;
  };
  // Cases: "a" shares A's list, so there are two lists; a "u" argument adds no list and the
  // repeated A adds none; the "e" argument with ELAD 4 puts elnam's fourth name, b2, into the set
  // information record; no arguments gives no lists.
  const std::vector<Case> cases = {
      {"A, B, a", {{"A", 'k', 0}, {"B", 'k', 0}, {"a", 'k', 0}}, {1, 3, 1}, {2, 3, 2, 1, 1, 1, 1},
       {{"a1", "a2"}, {"b1", "b2", "b3"}}, {}},
      {"k, u, k over A, B, A", {{"A", 'k', 0}, {"B", 'u', 0}, {"A", 'k', 0}}, {1, 0, 1}, {2, 4, 2, 1, 1, 1, 1},
       {{"a1", "a2"}}, {}},
      {"e then k", {{"B", 'e', 4}, {"A", 'k', 0}}, {0, 1}, {1, 2, 1, 1, 1, 1, 1}, {{"a1", "a2"}}, {"b2"}},
      {"no arguments", {}, {}, {1, 1, 1, 1, 1, 1, 1}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    err = " ";
    const Labelling lb{c.args, elnam, c.elstrt};
    // Sixteen values cover the largest case, 2x4x2.
    const auto a = counting(16);
    open_new("a.bin");
    put_array(kUnit, "ABCD", a, c.size, &lb, "labelled", false, err);
    ASSERT_TRUE(err.blank()) << error();
    const auto recs = close_and_read("a.bin");
    ASSERT_EQ(recs.size(), 3 + c.lists.size() + 3);
    EXPECT_EQ(recs[0], "ABCD");
    EXPECT_EQ(recs[1], real_description("RE", c.size, "labelled").bytes());
    const auto nellst = static_cast<std::int32_t>(c.lists.size());
    // The 0 and 1 are the Labelling defaults, aconly false and elstor true.
    EXPECT_EQ(recs[2], set_info(nellst, 0, c.args, 1, c.eltrd).bytes());
    // The fixed part is 36 bytes (4 lead, five 4-byte integers, the 12-byte coefficient name),
    // plus 17 per argument (12-byte set, 1-byte code, 4-byte ELAD), plus 12 per stored "e" name.
    // For example, A, B, a gives 36 + 51 = 87.
    EXPECT_EQ(recs[2].size(), 36 + 17 * c.args.size() + 12 * c.eltrd.size());
    for (std::size_t k = 0; k < c.lists.size(); ++k) EXPECT_EQ(recs[3 + k], name_list(c.lists[k]).bytes());
    // The record after the lists begins with the values 3 and 7 at offset 4, as the dimensions
    // record does.
    EXPECT_EQ(ints_at(recs[3 + c.lists.size()], 4, 2), (std::vector<std::int32_t>{3, 7}));
  }
}

TEST_F(RealArrayWrite, WithoutStoredNamesTheRecordKeepsCodesAndPositionsOnly) {
  Labelling lb{{{"A", 'k', 0}, {"B", 'e', 0}}, {"a1"}, {1, 0}};
  const auto a = counting(1);
  open_new("a.bin");
  put_array(kUnit, "ABCD", a, {1, 1, 1, 1, 1, 1, 1}, &lb, "x", false, err);
  // With names stored, an "e" argument whose ELAD is 0 is refused after the header and description
  // are written.
  EXPECT_EQ(error(), "E-Unexpected ELAD");
  EXPECT_EQ(close_and_read("a.bin").size(), 2u) << "header, description and nothing after";

  err = " ";
  lb.elstor = false;
  open_new("a.bin");
  put_array(kUnit, "ABCD", a, {1, 1, 1, 1, 1, 1, 1}, &lb, "x", false, err);
  ASSERT_TRUE(err.blank()) << error();
  const auto recs = close_and_read("a.bin");
  // With elstor false, the set information record holds no lists and no "e" names, even though the
  // argument is "e".
  EXPECT_EQ(recs[2], set_info(0, 0, lb.args, 0, {}).bytes());
  EXPECT_EQ(int_at(recs[3], 4), 3) << "the data records follow at once";
}

TEST_F(RealArrayWrite, Refusals) {
  const auto a = counting(10);
  struct Case {
    const char* what;
    Labelling lb;
    Sizes size;
    std::size_t records;  // written before the refusal
    const char* text;
  };
  const std::vector<Case> cases = {
      {"size beyond the set arguments", {{{"A", 'u', 0}, {"B", 'u', 0}}, {}, {}, true, true}, {1, 2, 5, 1, 1, 1, 1}, 2,
       "E-ACDIM,ARDIM problem"},
      {"unknown code", {{{"A", 'x', 0}}, {"a1"}, {1}, true, false}, {1, 1, 1, 1, 1, 1, 1}, 2, "E-Unexpected STELST x"},
      {"eight set arguments", {std::vector<Arg>(8, {"A", 'u', 0}), {}, {}, true, false}, {1, 1, 1, 1, 1, 1, 1}, 2,
       "E-Unexpected ACDIM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    err = " ";
    open_new("a.bin");
    put_array(kUnit, "ABCD", a, c.size, &c.lb, "x", false, err);
    EXPECT_EQ(error(), c.text);
    // Each refusal comes after the header and description, the 2 records written.
    EXPECT_EQ(close_and_read("a.bin").size(), c.records);
  }
  // Without ACONLY the same sizes are written.
  err = " ";
  // The same sizes with aconly false are written. The error text stays blank, but the fatal-error
  // notice is still shown.
  Labelling lb{{{"A", 'u', 0}, {"B", 'u', 0}}, {}, {}, true, false};
  open_new("a.bin");
  put_array(kUnit, "ABCD", a, {1, 2, 5, 1, 1, 1, 1}, &lb, "x", false, err);
  EXPECT_TRUE(err.blank()) << error();
  EXPECT_NE(shown().find("A fatal error has occurred"), std::string::npos);
}

TEST_F(RealArrayWrite, UnlabelledArraysReportWhatWasWrittenAndKeepTheLongNameWarning) {
  const auto a = counting(12);
  open_new("a.bin");
  // An 80-character long name, with report set.
  put_array(kUnit, "ABCD", a, {3, 4, 1, 1, 1, 1, 1}, nullptr, std::string(80, 'n'), true, err);
  // The name is cut to 70 characters with a warning, and the report line drops the trailing ones
  // of 3x4.
  EXPECT_EQ(error(), "W-Long name truncated");
  EXPECT_NE(shown().find("(Written real array, size 3x4, header 'ABCD'.)"), std::string::npos);
  const auto recs = close_and_read("a.bin");
  // Five records: the header, the description, and the three data records, with no set information
  // record for "RL".
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[1], real_description("RL", {3, 4, 1, 1, 1, 1, 1}, std::string(70, 'n')).bytes());
  EXPECT_EQ(int_at(recs[2], 4), 3);
}

}  // namespace
}  // namespace kel::test
