/*
 * Tests placing a unit at a header and reading what follows it. PS4BFS, POSFIL, PSFILS and PSFIL2
 * search for headers. HAHMD1 and FNDARR find an array and report its sizes, and SKARB and SKAR
 * skip runs of data records. RHMD1H, RHMD1 and RMODEL read values from arrays that have no
 * description. SearchTest writes a four-array file of twelve records before each test. The checks
 * use next_record_start() as well as flags and error texts, because the searches differ chiefly in
 * where they leave the unit when a header is absent.
 */
#include "header_array/header_search.h"

#include <cerrno>

#include "ha_fixture.h"
#include "header_array/array_skip.h"

namespace kel::test {
namespace {

// Upper-cases a copy, for comparing with the header record that a case-blind search stops before.
std::string to_upper_copy(std::string s) {
  for (char& ch : s) ch = to_upper(ch);
  return s;
}

class SearchTest : public HaTest {
 protected:
  // Four arrays: AAAA (1C, 12 strings of 20), ABCD (2R, 3 x 4), RRRR (RE,
  // sizes 2, 3, 1, 1, 1, 1, 2) and LAST (2I, 0 x 5).
  void SetUp() override {
    HaTest::SetUp();
    const std::vector<std::string> twelve(12, std::string(20, 's'));
    Rec reals;
    // A 2R data record in int_block's layout: to come 1, 3 rows, 4 columns, rows 1 to 3, columns 1
    // to 4, then the 12 reals 0 to 11.
    reals.text("    ").i4v(1).i4v(3).i4v(4).i4v(1).i4v(3).i4v(1).i4v(4);
    for (int i = 0; i < 12; ++i) reals.f4(static_cast<float>(i));
    // Each header is followed by a description and one data record; RRRR's data record is only a
    // blank lead and a count of 1.
    open_bytes("s.har", frame({Rec().text("AAAA"), description("1C", {12, 20}), string_block(1, 12, 12, twelve),
                               Rec().text("ABCD"), description("2R", {3, 4}), reals,
                               Rec().text("RRRR"), description("RE", {2, 3, 1, 1, 1, 1, 2}), Rec().text("    ").i4v(1),
                               Rec().text("LAST"), description("2I", {0, 5}), int_block(1, 0, 5, 1, 0, 1, 5, {})}));
  }
};

TEST_F(SearchTest, FourByteSearchWrapsOnceAndGivesUpAtTheStart) {
  bool found = false;
  Text<70> err;
  // RRRR is the third array, so this search leaves the unit past ABCD.
  PS4BFS(kUnit, "RRRR", found, err);
  ASSERT_TRUE(found);
  // ABCD stands before the current position: found after one rewind.
  PS4BFS(kUnit, "abcd", found, err);
  EXPECT_TRUE(found);
  // "abcd" matches ABCD without regard to case, and the unit stops just after the header, at its
  // description, whose record begins with blanks.
  EXPECT_EQ(next_record_start(), "    ");
  // Absent: the file is left at its start.
  PS4BFS(kUnit, "ZZZZ", found, err);
  EXPECT_FALSE(found);
  EXPECT_TRUE(err.blank());
  // After a miss, PS4BFS leaves the unit at the first record, unlike POSFIL and PSFILS below.
  EXPECT_EQ(next_record_start(), "AAAA");
  EXPECT_EQ(term.take(), "");

  PS4BFS(kUnit, "ABC", found, err);
  EXPECT_EQ(trimmed(err.view()), "E-HEADER HAS WRONG LENGTH");
  err = "";
  PS4BFS(kUnit, "    ", found, err);
  EXPECT_EQ(trimmed(err.view()), "E-INVALID HEADER: ALL BLANKS");
}

TEST_F(SearchTest, ExactSearchesLeaveTheFileAtItsEndWhenTheHeaderIsAbsent) {
  Text<4> work;
  Text<70> err;
  // POSFIL compares with case, so "abcd" is absent: an error of type 5, with the unit left at the
  // end of the file.
  POSFIL(kUnit, "abcd", work, err);
  EXPECT_EQ(trimmed(err.view()), "E--TYPE: 5");
  EXPECT_NE(shown().find("?? while searching unit number 21, unable to find header 'abcd'."), std::string::npos);
  EXPECT_EQ(next_record_start(), "EOF");

  bool found = true;
  err = "";
  // PSFILS reports the same absence only through found and leaves the unit at the end as well.
  PSFILS(kUnit, "abcd", work, found, err);
  EXPECT_FALSE(found);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(next_record_start(), "EOF");

  PSFILS(kUnit, "ABCD", work, found, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(next_record_start(), "    ");

  // A blank header stops at the first record that begins with blanks.
  rt::rewind(kUnit);
  // A blank header matches AAAA's description, the first record that begins with four blanks.
  POSFIL(kUnit, "    ", work, err);
  EXPECT_TRUE(err.blank());
  rt::RecordReader after(kUnit);  // the first data record of AAAA
  // AAAA's data record: a 4-byte lead, three 4-byte counts, then 12 strings of 20 characters.
  EXPECT_EQ(after.size(), 16u + 12 * 20);

  Text<5> wrong;
  // A work text of 5 characters instead of 4 is refused with check type 1 at position 110.
  POSFIL(kUnit, "ABCD", wrong, err);
  EXPECT_EQ(trimmed(err.view()), check_text("E 1 110"));
  term.take();
}

TEST_F(SearchTest, ASearchFromTheFirstRecordReadsTheFileOnce) {
  // Twelve records and the end: a thirteenth read would begin a second pass.
  rt::arm_fault(rt::FaultOp::Read, kUnit, 14, EIO);
  Text<4> work;
  Text<70> err;
  bool found = true;
  // The search starts at the first record, so one pass covers the whole file. It stops at the end
  // rather than rewinding, giving found false with a blank err.
  PSFILS(kUnit, "ZZZZ", work, found, err);
  EXPECT_FALSE(found);
  EXPECT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(next_record_start(), "EOF");
}

TEST_F(SearchTest, LongHeaderSearchWithAndWithoutCase) {
  struct Case {
    std::string header;
    bool ignore_case, report, found;
    std::string header_found, expected_err;
  };
  // With case ignored, "abcd" finds ABCD and header_found gives the file's spelling. With case
  // kept it is absent, and absence becomes an error only when report is true. 256 characters are
  // allowed and 257 are refused.
  const std::vector<Case> cases = {
      {"abcd", true, false, true, "ABCD", ""},
      {"abcd", false, false, false, "", ""},
      {"abcd", false, true, false, "", "E-header \"abcd\" not found"},
      {std::string(256, 'q'), true, false, false, "", ""},
      {std::string(257, 'q'), true, false, false, "", "E-LENCH too large"},
  };
  for (const auto& c : cases) {
    rt::rewind(kUnit);
    std::string work(c.header.size(), ' ');
    Text<8> header_found("old");
    bool found = !c.found;
    Text<70> err;
    // Records shorter than the work text cannot be compared; search the 4-byte ones.
    if (c.header.size() > 4) {
      open_bytes("long.har", frame({Rec().text(std::string(300, 'x'))}));
    }
    PSFIL2(kUnit, c.header, work, c.ignore_case, c.report, found, header_found, err);
    EXPECT_EQ(found, c.found) << c.header.size();
    EXPECT_EQ(trimmed(header_found.view()), c.header_found);
    EXPECT_EQ(trimmed(err.view()), c.expected_err) << c.header.size();
    if (c.report) {
      EXPECT_NE(shown().find("%% while searching unit number 21, unable to find header \"abcd\"."), std::string::npos);
    }
    term.take();
  }
  Text<4> short_work;
  bool found = false;
  Text<8> header_found;
  Text<70> err;
  // A work text shorter than the header is refused.
  PSFIL2(kUnit, "ABCDE", short_work, true, false, found, header_found, err);
  EXPECT_EQ(trimmed(err.view()), "E-LENCH problem");
  term.take();
}

TEST_F(SearchTest, FindersReturnSizesAndLeaveTheFileBeforeTheHeader) {
  struct Case {
    const char* header;
    std::int32_t items;
  };
  // Each call searches from where the previous one left the unit and must leave it at the header
  // record itself. The item counts are 12 strings, 3 x 4 = 12, 2 x 3 x 2 = 12, and 0 x 5 = 0.
  for (const Case& c : {Case{"AAAA", 12}, Case{"ABCD", 12}, Case{"RRRR", 12}, Case{"last", 0}}) {
    std::int32_t n = -1;
    Text<70> err;
    HAHMD1(kUnit, c.header, n, err);
    ASSERT_TRUE(err.blank()) << c.header;
    EXPECT_EQ(n, c.items) << c.header;
    EXPECT_EQ(next_record_start(), to_upper_copy(c.header)) << c.header;
  }

  Text<2> dtype;
  Text<70> lname;
  std::int32_t d1 = -1;
  std::int32_t d2 = -1;
  bool found = false;
  Text<70> err;
  // d1 * 10 + d2 packs the two sizes into one comparison: LAST is 0 x 5.
  FNDARR(kUnit, "LAST", dtype, d1, d2, lname, found, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(dtype.view(), "2I");
  EXPECT_EQ(d1 * 10 + d2, 5);
  EXPECT_EQ(next_record_start(), "LAST");
  FNDARR(kUnit, "AAAA", dtype, d1, d2, lname, found, err);
  // AAAA holds 12 strings of 20 characters, packed here as 12 * 100 + 20 = 1220.
  EXPECT_EQ(d1 * 100 + d2, 1220);
  FNDARR(kUnit, "RRRR", dtype, d1, d2, lname, found, err);
  // FNDARR refuses RRRR, an RE array, as an unexpected data type.
  EXPECT_EQ(trimmed(err.view()), "E-UNEXPECTED DATA TYPE");
  err = "";
  FNDARR(kUnit, "NONE", dtype, d1, d2, lname, found, err);
  EXPECT_FALSE(found);
  EXPECT_TRUE(err.blank());
  // An absent header is not an error and leaves the unit at the file's first record.
  EXPECT_EQ(next_record_start(), "AAAA");
  FNDARR(kUnit, "    ", dtype, d1, d2, lname, found, err);
  EXPECT_EQ(trimmed(err.view()), "E-HEADER CANNOT BE ALL BLANKS");
  term.take();
}

// A number of items that a 4-byte integer cannot hold, or that the rest of
// the file cannot hold, would size memory for nothing.
TEST_F(SearchTest, ItemCountThatDoesNotFitIsRefused) {
  // In the first file, 65536 x 65536 cannot fit a 4-byte count. In the other two the counts fit,
  // but the single data record holds one string or one value instead of the declared total.
  const std::vector<std::vector<Rec>> files = {
      {Rec().text("HUGE"), description("RE", {65536, 65536, 1, 1, 1, 1, 1})},
      {Rec().text("HUGE"), description("1C", {100000000, 12}), string_block(1, 100000000, 1, {"twelve chars"})},
      {Rec().text("HUGE"), description("2I", {1000, 1000}), int_block(1, 1000, 1000, 1, 1, 1, 1, {7})},
  };
  for (const auto& records : files) {
    open_bytes("big.har", frame(records));
    std::int32_t n = -1;
    Text<70> err;
    HAHMD1(kUnit, "HUGE", n, err);
    EXPECT_EQ(trimmed(err.view()), "E-UNEXPECTED SIZE OF DATA");
    // n stays -1, so a refused size is never given back.
    EXPECT_EQ(n, -1);
    term.take();
  }
}

TEST_F(SearchTest, SkippingRunsChecksEveryCountAndBlank) {
  // One data record: a lead, the count of records still to come in its run, and a filler value.
  auto rec = [](std::int32_t count, std::string_view lead = "    ") { return Rec().text(lead).i4v(count).i4v(99); };
  struct Case {
    const char* what;
    std::vector<Rec> records;
    std::int32_t nruns;
    std::string expected_err;
  };
  // A run must start above 0 and count down by one to 1. The positions tell which record broke the
  // count or its lead: first, middle or last. A run of 1 followed by another run of 1 is two runs,
  // and nruns of 0 is refused with check type 1.
  const std::vector<Case> cases = {
      {"3 2 1", {rec(3), rec(2), rec(1), Rec().text("NEXT")}, 1, ""},
      {"two runs", {rec(2), rec(1), rec(1), Rec().text("NEXT")}, 2, ""},
      {"3 1", {rec(3), rec(1), rec(1)}, 1, check_text("E 2 130")},
      {"3 2 2", {rec(3), rec(2), rec(2)}, 1, check_text("E 2 140")},
      {"starts 0", {rec(0)}, 1, check_text("E 2 120")},
      {"first lead", {rec(3, "  x "), rec(2), rec(1)}, 1, check_text("E 2 115")},
      {"middle lead", {rec(3), rec(2, "  x "), rec(1)}, 1, check_text("E 2 125")},
      {"last lead", {rec(3), rec(2), rec(1, "  x ")}, 1, check_text("E 2 135")},
      {"no runs", {rec(1)}, 0, check_text("E 1 110")},
      {"ends early", {rec(3), rec(2)}, 1, "E--END OF FILE DURING READ"},
  };
  for (const auto& c : cases) {
    open_bytes("k.har", frame(c.records));
    Text<4> work;
    Text<70> err;
    SKARB(kUnit, c.nruns, "    ", work, err);
    EXPECT_EQ(trimmed(err.view()), c.expected_err) << c.what;
    if (c.expected_err.empty()) {
      EXPECT_EQ(next_record_start(), "NEXT") << c.what;
    }
    term.take();
  }
  // Records without blanks.
  open_bytes("n.har", frame({Rec().i4v(2), Rec().i4v(1), Rec().text("NEXT")}));
  Text<70> err;
  SKAR(kUnit, 1, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(next_record_start(), "NEXT");
}

TEST_F(SearchTest, FirstValueOfAnArrayWithoutDescription) {
  // ONE is a one-record array holding 41. ELST is a three-record run whose first record holds 42.
  // MODL's record holds a 4-byte lead, a 10-character text, a number and a 3-character text.
  open_bytes("v.har", frame({Rec().text("ONE "), Rec().text("    ").i4v(1).i4v(41), Rec().text("ELST"),
                             Rec().text("    ").i4v(3).i4v(42), Rec().text("    ").i4v(2), Rec().text("    ").i4v(1),
                             Rec().text("MODL"), Rec().text("xxxx").text("model name").i4v(7).text("ver"),
                             Rec().text("END ")}));
  std::int32_t value = 0;
  Text<70> err;
  RHMD1H(kUnit, "ONE ", value, err);
  EXPECT_EQ(value, 41);
  EXPECT_EQ(next_record_start(), "ELST");  // nothing skipped after a count of 1
  RHMD1H(kUnit, "ELST", value, err);
  EXPECT_EQ(value, 42);
  // The two remaining records of ELST's run are skipped, leaving the unit at MODL.
  EXPECT_EQ(next_record_start(), "MODL");

  Text<10> text1;
  Text<3> text2;
  Text<4> work;
  std::int32_t number = 0;
  rt::rewind(kUnit);
  RMODEL(kUnit, text1, number, text2, work, err);
  ASSERT_TRUE(err.blank()) << err.view();
  // The lengths of text1 and text2, 10 and 3, match the text fields laid out in MODL's record.
  EXPECT_EQ(text1.view(), "model name");
  EXPECT_EQ(number, 7);
  EXPECT_EQ(text2.view(), "ver");

  // Records without leading blanks: the count and the value, then the rest of the run.
  open_bytes("w.har", frame({Rec().i4v(3).i4v(55), Rec().i4v(2), Rec().i4v(1), Rec().text("NEXT")}));
  RHMD1(kUnit, false, value, err);
  ASSERT_TRUE(err.blank()) << err.view();
  // 55 follows the count 3 in the first record, and the run's other two records are skipped.
  EXPECT_EQ(value, 55);
  EXPECT_EQ(next_record_start(), "NEXT");

  RHMD1H(kUnit, "NONE", value, err);
  // An absent header is an error of type 5, as with POSFIL.
  EXPECT_EQ(trimmed(err.view()), "E--TYPE: 5");
  // A plain line of its own, without the formatter's leading blank.
  const std::string out = term.take();
  EXPECT_NE(out.find("\nHeader is NONE\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace kel::test
