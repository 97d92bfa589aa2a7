/*
 * Tests for writing and reading Header Array character arrays through PUTCV, GETCVC, GETCVN and
 * XMRCBD. They check the exact record layout, the echo lines set by KLSEHA, and the error text
 * each refusal leaves. Arrays to write come from strings(), and their content comes from
 * nth_string(). Files with splits or damage no writer produces are built by hand with frame,
 * description and string_block and then opened with open_bytes. Each case closes its unit and
 * takes the terminal output, so the next case starts with nothing shown.
 */
#include "header_array/char_arrays.h"

#include "ha_fixture.h"
#include "header_array/description_record.h"

namespace kel::test {
namespace {

using CharArraysTest = HaTest;

// String i (from 1) of a test array: its number, then letters to the length.
std::string nth_string(int i, std::size_t len) {
  // Starting from the decimal number, each next letter is 'a' offset by (current size + i) mod 26.
  // For i=1 and len=4 this gives "1", then 'c', 'd' and 'e', so "1cde". substr cuts a number
  // longer than len, so i=123 with len 2 gives "12".
  std::string s = std::to_string(i);
  while (s.size() < len) s += static_cast<char>('a' + (s.size() + static_cast<std::size_t>(i)) % 26);
  return s.substr(0, len);
}

CharArray strings(std::size_t elem_len, int n, std::size_t len) {
  // Taking max(n, 1) keeps at least one element when no strings are asked for, as in the
  // zero-count case.
  CharArray a(elem_len, static_cast<std::size_t>(std::max(n, 1)));
  for (int i = 1; i <= n; ++i) a(static_cast<std::size_t>(i)) = nth_string(i, len);
  return a;
}

TEST_F(CharArraysTest, WriterSplitsStringsByTheDeclaredElementLength) {
  struct Case {
    std::size_t elem_len;
    std::int32_t lenstr;
    std::int32_t nstr;
    std::vector<std::int32_t> per_record;
  };
  // Eleven records of 428 strings, then 5000 - 4708 = 292 in the last record.
  std::vector<std::int32_t> twelve(11, 428);
  twelve.push_back(5000 - 11 * 428);
  // Expected strings per data record. With 70-character elements each record holds 428 strings
  // even when the strings are only 12 long, so the split follows the element length, not the
  // string length. A zero count still writes one data record, stating 0.
  const std::vector<Case> cases = {
      {12, 12, 5000, {2499, 2499, 2}},
      {70, 70, 1000, {428, 428, 144}},
      {70, 12, 5000, twelve},
      {12, 12, 0, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.elem_len << "/" << c.lenstr << "/" << c.nstr);
    CharArray arr = strings(c.elem_len, c.nstr, static_cast<std::size_t>(c.lenstr));
    open_new("c.har");
    Text<70> err;
    PUTCV(kUnit, "ABCD", arr, static_cast<std::int32_t>(arr.count()), 1, c.nstr, c.lenstr, "long name", err);
    ASSERT_TRUE(err.blank()) << err.view();
    const auto recs = close_and_read("c.har");
    // One header record and one description record come before the data records.
    ASSERT_EQ(recs.size(), 2 + c.per_record.size());
    EXPECT_EQ(recs[0], "ABCD");
    // The description is 92 bytes: four blanks, "1C", "FULL", the 70-character long name, then
    // three integers at 80, 84 and 88: 2, the count and the string length.
    ASSERT_EQ(recs[1].size(), 92u);
    EXPECT_EQ(recs[1].substr(0, 10), "    1CFULL");
    EXPECT_EQ(recs[1].substr(10, 70), Text<70>("long name").view());
    EXPECT_EQ(int_at(recs[1], 80), 2);
    EXPECT_EQ(int_at(recs[1], 84), c.nstr);
    EXPECT_EQ(int_at(recs[1], 88), c.lenstr);
    int next = 1;
    const auto k = static_cast<std::int32_t>(c.per_record.size());
    for (std::int32_t r = 0; r < k; ++r) {
      const std::string& rec = recs[static_cast<std::size_t>(r) + 2];
      const std::int32_t n = c.per_record[static_cast<std::size_t>(r)];
      // Each data record has a 16-byte prefix: four blanks, then the records still to come
      // counting this one (k - r), the total count, and this record's count. The strings follow,
      // lenstr bytes each, with next numbering them across records.
      ASSERT_EQ(rec.size(), 16u + static_cast<std::size_t>(n * c.lenstr));
      EXPECT_EQ(rec.substr(0, 4), "    ");
      EXPECT_EQ(int_at(rec, 4), k - r);
      EXPECT_EQ(int_at(rec, 8), c.nstr);
      EXPECT_EQ(int_at(rec, 12), n);
      for (std::int32_t i = 0; i < n; ++i, ++next)
        ASSERT_EQ(rec.substr(16 + static_cast<std::size_t>(i * c.lenstr), static_cast<std::size_t>(c.lenstr)),
                  nth_string(next, static_cast<std::size_t>(c.lenstr)));
    }

    // Read back, both with the sizes known and taken from the file.
    open_unit("c.har", rt::OpenStatus::Old);
    CharArray back(c.elem_len, arr.count());
    Text<70> lname;
    // Giving the header in lower case shows that the lookup ignores case.
    GETCVC(kUnit, "abcd", back, static_cast<std::int32_t>(back.count()), 1, c.nstr, c.lenstr, lname, err);
    ASSERT_TRUE(err.blank()) << err.view();
    EXPECT_EQ(lname.view(), Text<70>("long name").view());
    for (int i = 1; i <= c.nstr; ++i) ASSERT_EQ(back.get(static_cast<std::size_t>(i)), arr.get(static_cast<std::size_t>(i)));
    CharArray again(c.elem_len, arr.count());
    // The -1 starting values show that GETCVN fills both sizes from the file.
    std::int32_t nstr = -1;
    std::int32_t lenstr = -1;
    GETCVN(kUnit, "ABCD", again, static_cast<std::int32_t>(again.count()), 1, nstr, lenstr, lname, err);
    ASSERT_TRUE(err.blank()) << err.view();
    EXPECT_EQ(nstr, c.nstr);
    EXPECT_EQ(lenstr, c.lenstr);
    EXPECT_EQ(again.get(again.count()), back.get(back.count()));
    rt::close(kUnit);
    // The echo lines shown are discarded so they do not carry into the next case.
    term.take();
  }
}

TEST_F(CharArraysTest, EchoLinesFollowTheSettingAndSpareXXHeaders) {
  struct Case {
    const char* echo;
    const char* header;
    bool shown;
  };
  // Headers starting with XX, in any mix of case, are never echoed, even with echo on. "XYCD"
  // shows that both letters must be X.
  const std::vector<Case> cases = {
      {"on", "ABCD", true}, {"local", "ABCD", true}, {"off", "ABCD", false},
      {"on", "XXCR", false}, {"on", "xXcd", false}, {"on", "XYCD", true},
  };
  CharArray arr = strings(12, 3, 12);
  for (const auto& c : cases) {
    Text<70> err;
    KLSEHA(c.echo, err);
    open_new("e.har");
    PUTCV(kUnit, c.header, arr, 3, 1, 3, 12, "x", err);
    // Rewinding lets GETCVC find the header just written on the same unit.
    rt::rewind(kUnit);
    Text<70> lname;
    GETCVC(kUnit, c.header, arr, 3, 1, 3, 12, lname, err);
    ASSERT_TRUE(err.blank()) << err.view();
    rt::close(kUnit);
    const std::string out = shown();
    const std::string h = c.header;
    const std::string written = "(3 character strings, each of length 12 written. Header '" + h + "')";
    const std::string read = "(3 character strings, each of length 12 read. Header '" + h + "')";
    EXPECT_EQ(out.find(written) != std::string::npos, c.shown) << c.echo << " " << h << ": " << out;
    EXPECT_EQ(out.find(read) != std::string::npos, c.shown) << c.echo << " " << h << ": " << out;
    if (!c.shown) {
      // A hidden echo must leave no output at all, not just lack the two lines.
      EXPECT_EQ(out, "");
    }
  }
}

// Five strings of 4 characters, split 3 + 2 as no writer with this budget
// splits them.
std::string foreign_split(Rec second = string_block(1, 5, 2, {"dddd", "eeee"})) {
  // By default the second data record holds the last two strings. Damage tests pass another record
  // here while the first record and the description stay the same.
  return frame({Rec().text("NAME"), description("1C", {5, 4}), string_block(2, 5, 3, {"aaaa", "bbbb", "cccc"}),
                second});
}

TEST_F(CharArraysTest, ForeignSplitsAreRead) {
  open_bytes("f.har", foreign_split());
  CharArray arr(6, 7);
  arr(7) = "keep";
  Text<70> lname;
  Text<70> err;
  // Starting at element 2 puts the five strings in elements 2 to 6. Element 1 stays blank, element
  // 7 keeps its value, and each four-character string is padded with blanks to the element length
  // of 6.
  GETCVC(kUnit, "NAME", arr, 7, 2, 5, 4, lname, err);
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(arr.get(1), "      ");
  EXPECT_EQ(arr.get(2), "aaaa  ");
  EXPECT_EQ(arr.get(6), "eeee  ");
  EXPECT_EQ(arr.get(7), "keep  ");

  // Strings of 4 read into elements of 6 keep their last 2 characters.
  CharArray wide(6, 5);
  for (std::size_t i = 1; i <= 5; ++i) wide(i) = "zzzzzz";
  std::int32_t nstr = 0;
  std::int32_t lenstr = 0;
  GETCVN(kUnit, "NAME", wide, 5, 1, nstr, lenstr, lname, err);
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(nstr, 5);
  // GETCVN overwrote only the first four characters of element 3.
  EXPECT_EQ(wide.get(3), "cccczz");
}

TEST_F(CharArraysTest, DamagedDataRecordsNameTheirCheckAndStoreNothingBeyondTheTarget) {
  struct Case {
    const char* what;
    Rec second;
    std::string expected_err;
  };
  // Each case swaps in one damaged second record and expects the check it fails: the
  // records-remaining number not falling, a non-blank lead, too many or a negative count here,
  // another total, too few strings for the total, or a stated count the record's bytes do not
  // hold.
  const std::vector<Case> cases = {
      {"same count", string_block(2, 5, 2, {"dddd", "eeee"}), check_text("E 2 230")},
      {"lead", string_block(1, 5, 2, {"dddd", "eeee"}, "   x"), check_text("E 2 225")},
      {"more here than total", string_block(1, 5, 6, {"dddd", "eeee", "ffff", "gggg", "hhhh", "iiii"}),
       check_text("E 1 220")},
      {"negative here", string_block(1, 5, -1, {}), check_text("E 1 210")},
      {"other total", string_block(1, 4, 1, {"dddd"}), check_text("E 4 250")},
      {"too few strings", string_block(1, 5, 1, {"dddd"}), check_text("E 4 260")},
      {"strings missing", string_block(1, 5, 2, {"dddd"}), "E--READ ERROR"},
  };
  for (const auto& c : cases) {
    open_bytes("d.har", foreign_split(c.second));
    // The target is elements 1..5 of a larger array: 6 and 7 must survive.
    CharArray store(4, 7);
    store(6) = "SIX ";
    store(7) = "SEVN";
    Text<70> lname;
    Text<70> err;
    // The view of elements 1 to 5 is the only room given, so elements 6 and 7 show whether any
    // read stored beyond its target.
    GETCVC(kUnit, "NAME", store.ref().part(1, 5), 5, 1, 5, 4, lname, err);
    EXPECT_EQ(trimmed(err.view()), c.expected_err) << c.what;
    EXPECT_EQ(store.get(6), "SIX ") << c.what;
    EXPECT_EQ(store.get(7), "SEVN") << c.what;
    rt::close(kUnit);
    term.take();
  }
}

TEST_F(CharArraysTest, ReaderStopsAtTheRoomItHas) {
  // One record states 7 strings of which 5 fit: the count check fails and
  // the strings after the target are untouched.
  open_bytes("r.har", frame({string_block(1, 7, 7, {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"})}));
  CharArray store(4, 7);
  store(6) = "SIX ";
  std::int32_t nstr = 0;
  Text<4> leadrd;
  Text<70> err;
  // XMRCBD reads one data record into room for 5 strings. It fills elements 1 to 5 and then
  // refuses the stated 7 as a parameter problem.
  XMRCBD(kUnit, 5, "MMTEST", store.ref().part(1, 5), 1, 4, nstr, "    ", leadrd, err);
  EXPECT_EQ(trimmed(err.view()), "E-Parameter value problem");
  EXPECT_EQ(store.get(5), "eeee");
  EXPECT_EQ(store.get(6), "SIX ");
  EXPECT_NE(shown().find("(Parameter problem with 'MMTEST'.)"), std::string::npos);
}

TEST_F(CharArraysTest, ReadingRefusals) {
  // A 2I array at the header, a count or length other than the file's, and
  // an array one string too small.
  open_bytes("g.har", frame({Rec().text("INTS"), description("2I", {1, 1}), int_block(1, 1, 1, 1, 1, 1, 1, {7}),
                             Rec().text("NAME"), description("1C", {3, 4}), string_block(1, 3, 3, {"aaaa", "bbbb", "cccc"}),
                             Rec().text("HUGE"), description("1C", {2147483647, 4})}));
  struct Case {
    const char* header;
    std::int32_t dimarr, start, nstr, lenstr;
    std::string expected_err;
    std::string shown;
  };
  // Reading 3 strings from position 3 needs at least 5 elements, so room for 4 is refused. A
  // length of 7 exceeds the element length of 6.
  const std::vector<Case> cases = {
      {"INTS", 9, 1, 1, 4, "E-Unexpected data type and storage method",
       "Expected character data, found integer data at header 'INTS'."},
      {"NAME", 9, 1, 2, 4, "E-UNEXPECTED NUMBER OF STRINGS", "Array on file contains 3 strings but number of strings specified is 2."},
      {"NAME", 9, 1, 3, 3, "E-UNEXPECTED LENGTH OF STRINGS", "The strings on the file have length 4 but the length of the strings was specified as 3."},
      {"NAME", 4, 3, 3, 4, "E-INSUFFICIENT MEMORY TO READ DATA", "vector in (ii) to at least 5."},
      {"NAME", 9, 1, 3, 7, "E-LENGTH ERROR IN SUBROUTINE GETCVC", "specified as 7 but"},
      {"NOPE", 9, 1, 3, 4, "E-HEADER NOT FOUND", "There is no header 'NOPE' on the file."},
      {"NAME", 9, 1, -1, 4, check_text("E 1 110"), ""},
      // The last position would wrap around in 32 bits and pass.
      {"HUGE", 9, 3, 2147483647, 4, "E-INSUFFICIENT MEMORY TO READ DATA", "vector in (ii) to at least 2147483647."},
  };
  for (const auto& c : cases) {
    CharArray arr(6, 9);
    Text<70> lname;
    Text<70> err;
    GETCVC(kUnit, c.header, arr.ref().part(1, static_cast<std::size_t>(c.dimarr)), c.dimarr, c.start, c.nstr, c.lenstr,
           lname, err);
    EXPECT_EQ(trimmed(err.view()), c.expected_err) << c.header;
    EXPECT_NE(shown().find(c.shown), std::string::npos) << c.header;
    // Element 1 stays blank in every case, so no refused read has stored a string there.
    EXPECT_EQ(arr.get(1), "      ");
  }
}

TEST_F(CharArraysTest, WriterRefusals) {
  CharArray arr = strings(12, 4, 12);
  // A string length above the element length: nothing written.
  open_new("w.har");
  Text<70> err;
  // The string length 13 exceeds the element length 12, so the call is refused before anything
  // reaches the file.
  PUTCV(kUnit, "ABCD", arr, 4, 1, 4, 13, "x", err);
  EXPECT_EQ(trimmed(err.view()), check_text("E 1 120"));
  EXPECT_TRUE(close_and_read("w.har").empty());

  // A negative count: header and description written, then the data writer refuses.
  open_new("w.har");
  err = "";
  // A negative count passes the early checks, so the header and description are already on the
  // file when the data writer refuses.
  PUTCV(kUnit, "ABCD", arr, 4, 1, -1, 12, "x", err);
  EXPECT_EQ(trimmed(err.view()), check_text("E 1 130"));
  EXPECT_EQ(close_and_read("w.har").size(), 2u);
  term.take();
}

TEST_F(CharArraysTest, FailedWritesAreReportedWhereverTheyHappen) {
  CharArray arr = strings(12, 4, 12);
  for (int nth = 1; nth <= 3; ++nth) {  // header, description, data record
    open_new("w.har");
    // The fault hits the nth write on the unit, so the loop fails the header, the description and
    // the data record in turn. Each must produce the same error and the PUTCV return line.
    rt::arm_fault(rt::FaultOp::Write, kUnit, nth, 28);
    Text<70> err;
    PUTCV(kUnit, "ABCD", arr, 4, 1, 4, 12, "x", err);
    EXPECT_EQ(trimmed(err.view()), "E-WRITE ERROR") << nth;
    EXPECT_NE(shown().find("(ERROR RETURN FROM ROUTINE: PUTCV )"), std::string::npos) << nth;
    rt::disarm_faults();
    rt::close(kUnit);
  }
}

TEST_F(CharArraysTest, LongNameWarningSurvivesTheWrite) {
  CharArray arr = strings(12, 2, 12);
  open_new("l.har");
  Text<70> err;
  // A 75-character name exceeds the 70 the description holds. The warning stays in err while all
  // three records are still written.
  PUTCV(kUnit, "ABCD", arr, 2, 1, 2, 12, std::string(75, 'q'), err);
  EXPECT_EQ(trimmed(err.view()), "W-Long name truncated");
  EXPECT_EQ(close_and_read("l.har").size(), 3u);
  term.take();
}

}  // namespace
}  // namespace kel::test
