/*
 * Tests lists of 4-character headers. STHDAN sorts them alphanumerically, with ANVAL giving each
 * header's value. DUPHD finds headers that differ only in case. LSTHD2 and LISTHD list a file's
 * headers, and CLNWHF closes a new file under the duplicate policy. The fixture starts each test
 * with policy "d" and no warnings, and captures the terminal. shown() flattens blanks and line
 * ends, so most checks search for pieces of text rather than fixed layouts. Test files pair each
 * header record with a one-record array whose blank lead is followed by a count of 1.
 */
#include "header_array/header_list.h"

#include <cerrno>

#include "ha_fixture.h"

namespace kel::test {
namespace {

using HeaderListTest = HaTest;

// Fills entries from position 1 because CharArray indexes from 1; each entry is 4 characters wide.
CharArray list_of(std::vector<std::string> heads) {
  CharArray a(4, heads.size());
  for (std::size_t i = 0; i < heads.size(); ++i) a(i + 1) = std::string_view(heads[i]);
  return a;
}

std::vector<std::string> contents(const CharArray& a) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= a.count(); ++i) out.emplace_back(a.get(i));
  return out;
}

TEST_F(HeaderListTest, AlphanumericOrder) {
  struct Case {
    std::vector<std::string> given, sorted;
  };
  // Blanks come first and digits before letters. A letter in upper case comes before the same
  // letter in lower case, and the leftmost differing character decides. '#' sorts before '+' in
  // "A#1B", yet "#+AB" and "+#AB" stay in the order given either way round.
  const std::vector<Case> cases = {
      {{"b123", "B123", "0XYZ", "1ABC"}, {"0XYZ", "1ABC", "B123", "b123"}},
      {{"ab12", "aB12", "Ab12", "AB12"}, {"AB12", "Ab12", "aB12", "ab12"}},
      {{"A+1B", "A#1B"}, {"A#1B", "A+1B"}},
      {{"#+AB", "+#AB"}, {"#+AB", "+#AB"}},
      {{"+#AB", "#+AB"}, {"+#AB", "#+AB"}},
      {{"    ", "zz  ", "Z   ", " a  "}, {"    ", " a  ", "Z   ", "zz  "}},
  };
  for (const auto& c : cases) {
    CharArray a = list_of(c.given);
    Text<70> err;
    STHDAN(static_cast<std::int32_t>(a.count()), a, static_cast<std::int32_t>(a.count()), err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(contents(a), c.sorted);
  }
  Text<70> err;
  // The three values are pinned exactly, so a change to ANVAL's numbering shows up here even if
  // the sort order still holds.
  EXPECT_EQ(ANVAL("    ", err), 278916);
  EXPECT_EQ(ANVAL("0000", err), 557832);
  EXPECT_EQ(ANVAL("~~~~", err), 17850624);
}

TEST_F(HeaderListTest, DuplicateWarningLayout) {
  CharArray a = list_of({"ABCD", "xyz1", "abcd"});
  bool none = true;
  Text<70> err;
  // Headers 1 and 3 differ only in case and form one group, each listed with its position on the
  // file.
  DUPHD(3, 3, a, none, err);
  EXPECT_EQ(term.take(),
            "  \n"
            "  %%WARNING.   This Header Array file contains two or more\n"
            "   different arrays with headers which are identical (apart\n"
            "    from possible differences between upper and lower case\n"
            "     letters).\n"
            "  \n"
            "  NOTE that a Header Array file should not contain two such\n"
            "   headers because results of reading data from such a file\n"
            "    are unpredictable.\n"
            "  \n"
            "  Details of such duplicate headers are displayed below.\n"
            "  \n"
            "  \n"
            "  **** Below are details of two (or more) identical headers. ***\n"
            "  \n"
            "    POSITION ON FILE        HEADER\n"
            "  \n"
            "        1                  ABCD\n"
            "        3                  abcd\n"
            " **** END OF WARNING about duplicate headers.  ********\n"
            "  \n");
}

TEST_F(HeaderListTest, DuplicatesAreReportedInGroups) {
  struct Case {
    std::vector<std::string> heads;
    std::vector<std::string> shown;  // in order
    int groups;
  };
  // Groups come in order of their first member, and each group lists its members in file order:
  // AAAA with aaaa, then BBBB with bbbb. ABCE is not a duplicate of ABCD.
  const std::vector<Case> cases = {
      {{"ABCD", "xyz1", "abcd"}, {"1 ABCD", "3 abcd"}, 1},
      {{"AB12", "ab12", "Ab12"}, {"1 AB12", "2 ab12", "3 Ab12"}, 1},
      {{"AAAA", "BBBB", "bbbb", "aaaa"}, {"1 AAAA", "4 aaaa", "2 BBBB", "3 bbbb"}, 2},
      {{"ABCD"}, {}, 0},
      {{"ABCD", "ABCE"}, {}, 0},
  };
  for (const auto& c : cases) {
    const std::int32_t before = warnings();
    CharArray a = list_of(c.heads);
    // none starts opposite to its expected value, so the test sees DUPHD set it either way.
    bool none = !c.shown.empty();
    Text<70> err;
    DUPHD(static_cast<std::int32_t>(a.count()), static_cast<std::int32_t>(a.count()), a, none, err);
    const std::string out = shown();
    EXPECT_EQ(none, c.groups == 0);
    // One warning is counted per call that finds duplicates, however many groups it finds.
    EXPECT_EQ(warnings() - before, c.groups > 0 ? 1 : 0);
    if (c.groups == 0) {
      EXPECT_EQ(out, "");
      EXPECT_TRUE(err.blank());
      continue;
    }
    EXPECT_EQ(trimmed(err.view()), "W-Duplicate headers");
    std::size_t at = 0;
    int openings = 0;
    // The opening paragraph appears once per call, while each group gets its own block of details.
    for (std::size_t p = out.find("%%WARNING."); p != std::string::npos; p = out.find("%%WARNING.", p + 1)) ++openings;
    EXPECT_EQ(openings, 1);
    int blocks = 0;
    for (std::size_t p = out.find("Below are details"); p != std::string::npos; p = out.find("Below are details", p + 1))
      ++blocks;
    EXPECT_EQ(blocks, c.groups);
    // at carries forward between searches, so the lines must appear in the listed order.
    for (const auto& line : c.shown) {
      at = out.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << " in " << out;
    }
    EXPECT_NE(out.find("**** END OF WARNING about duplicate headers. ********"), std::string::npos);
  }
}

TEST_F(HeaderListTest, ListingCountsAndSorts) {
  std::vector<Rec> recs;
  // Forty headers, H140 down to H101, written in descending order, each followed by a one-record
  // array.
  for (int i = 40; i >= 1; --i) {
    recs.push_back(Rec().text("H" + std::to_string(100 + i).substr(0, 3)));
    recs.push_back(Rec().text("    ").i4v(1));
  }
  open_bytes("l.har", frame(recs));
  CharArray one = list_of({"keep"});
  std::int32_t n = 0;
  Text<70> err;
  // With true, a 1-slot list still gives n as 40, keeps its entry "keep", and leaves the file
  // rewound to H140.
  LSTHD2(kUnit, true, 1, "MMHEAD", one, n, err);
  EXPECT_EQ(n, 40);
  EXPECT_EQ(one.get(1), "keep");
  EXPECT_EQ(next_record_start(), "H140");  // rewound

  // With false, the same 1-slot list is refused as a parameter problem naming 'MMHEAD'.
  LSTHD2(kUnit, false, 1, "MMHEAD", one, n, err);
  EXPECT_EQ(trimmed(err.view()), "E-Parameter value problem");
  EXPECT_NE(shown().find("(Parameter problem with 'MMHEAD'.)"), std::string::npos);

  CharArray all(4, 40);
  err = "";
  // LISTHD fills all 40 slots and sorts them, so H101 comes first although it was written last.
  LISTHD(kUnit, 40, "MMHEAD", all, n, err);
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(all.get(1), "H101");
  EXPECT_EQ(all.get(40), "H140");
}

TEST_F(HeaderListTest, ClosingANewFileFollowsTheDuplicatePolicy) {
  const std::vector<Rec> records = {Rec().text("ABCD"), Rec().text("    ").i4v(1), Rec().text("xyz1"),
                                    Rec().text("    ").i4v(1), Rec().text("abcd"), Rec().text("    ").i4v(1)};
  const std::string bytes = frame(records);
  struct Case {
    const char* policy;
    bool kept;
    std::string err, note;
  };
  // "d" and "k" make duplicates an error and then delete or keep the file; "w" and "i" make them a
  // warning and keep it.
  const std::vector<Case> cases = {
      {"d", false, "E-Duplicate headers", "This new Header Array file deleted because of the above errors."},
      {"k", true, "E-Duplicate headers", "This new Header Array file kept despite the above errors."},
      {"w", true, "W-Duplicate headers", ""},
      {"i", true, "W-Duplicate headers", ""},
  };
  // The file as it was found (read back at its close) and as written
  // through the unit (its headers kept, the file not read at all).
  for (const bool written : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(written ? "written" : "found");
      set_policy(c.policy);
      if (written) {
        open_new("new.har");
        // The failing read is armed only after the headers are written, so any attempt to read the
        // file back at close would fail.
        for (const Rec& r : records) ASSERT_EQ(rt::RecordWriter(kUnit).put_text(r.bytes()).finish(), 0);
        rt::arm_fault(rt::FaultOp::Read, kUnit, 1, EIO);
      } else {
        open_bytes("new.har", bytes);
      }
      Text<70> err;
      CLNWHF(kUnit, "keep", err);
      // Disarmed before the checks, so the next case's unit use is unaffected.
      rt::disarm_faults();
      EXPECT_EQ(trimmed(err.view()), c.err) << c.policy;
      // The unit is closed under every policy, whether the file is kept or deleted.
      EXPECT_FALSE(rt::is_connected(kUnit));
      EXPECT_EQ(file_exists(dir.file("new.har")), c.kept) << c.policy;
      const std::string out = shown();
      EXPECT_NE(out.find("1 ABCD 3 abcd"), std::string::npos) << out;
      EXPECT_NE(out.find("Headers above are on file"), std::string::npos) << out;
      if (!c.note.empty()) {
        EXPECT_NE(out.find(c.note), std::string::npos) << out;
      }
      Text<1> policy;
      Text<1> occurred;
      Text<70> e;
      // Querying with "?" shows the run state records that duplicates occurred, under each of the
      // four policies.
      KLDPHS("?", policy, occurred, 0, e);
      EXPECT_EQ(occurred.view(), "y");
    }
  }
}

TEST_F(HeaderListTest, ClosingWithoutDuplicatesOrForDeletion) {
  const std::string bytes = frame({Rec().text("ABCD"), Rec().text("    ").i4v(1)});
  open_bytes("ok.har", bytes);
  // Without duplicates, the earlier warning text in err is left as it was.
  Text<70> err("W-earlier warning");
  CLNWHF(kUnit, "keep", err);
  EXPECT_EQ(trimmed(err.view()), "W-earlier warning");
  EXPECT_TRUE(file_exists(dir.file("ok.har")));

  // "DELETE" in any case: closed and deleted without being read, even a
  // file that is not a Header Array file.
  open_bytes("gone.har", "not records");
  err = "";
  CLNWHF(kUnit, "DELETE", err);
  EXPECT_TRUE(err.blank()) << err.view();
  EXPECT_FALSE(file_exists(dir.file("gone.har")));
  // Nothing is printed when a file is deleted.
  EXPECT_EQ(shown(), "");
}

}  // namespace
}  // namespace kel::test
