// The token list: records of each token type, reading them back, and the
// faults of a full list, a bad start and a damaged list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/lexer/token_list.h"
#include "parser_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// The list is 8 records of 4 characters. records() joins a 1-based range with ";" and shows blanks
// as "_", so expected layouts can be written in one string.
class TokenListTest : public test::ParserTest {
 protected:
  static constexpr i4 kRecords = 8;
  // Records first..last joined by ";", a blank shown as "_".
  std::string records(i4 first, i4 last) {
    std::string s;
    for (i4 r = first; r <= last; ++r) {
      if (r > first) s += ";";
      for (char c : list.get(static_cast<std::size_t>(r))) s += c == ' ' ? '_' : c;
    }
    return s;
  }
  // What QBNXPT reads at pos.
  struct Read {
    std::string type;
    i4 value = 0;
    std::string name;   // operator name, cut at its first blank
    i4 offset = 0;
    std::string chars;  // character value at its length
    i4 next = 0;
  };
  // Reads one token at pos. maxpos defaults to the last record. vlen is clamped to 0..128 before
  // it cuts the value text.
  Read read(i4 pos, i4 maxpos = kRecords) {
    Read r;
    Text<2> type;
    Text<8> name;
    Text<128> value;
    i4 vlen = 0;
    QBNXPT(0, kRecords, list, pos, maxpos, r.next, type, r.value, name, r.offset, value, vlen, err);
    r.type = type.str();
    r.name = std::string(trimmed(name.view()));
    r.chars = value.str().substr(0, static_cast<std::size_t>(std::clamp(vlen, 0, 128)));
    return r;
  }
  CharArray list{4, kRecords};
};

// A record holds a type letter and up to three characters. Longer values continue in further
// records: 12345 gives "I12*" then "345_", and 999 fits in "C999" where 1000 doesn't. Operator
// names longer than three letters become "X" plus their first three, and read back as the full
// name. "$p" writes no characters.
TEST_F(TokenListTest, RecordsOfEachTypeReadBack) {
  struct Case {
    std::string type;
    i4 value;
    std::string chars;
    std::string records;
    std::string read_type, read_name, read_chars;  // read_chars "" for integer types
  };
  const std::vector<Case> cases = {
      {"in", 7, " ", "I7__", "in", "", ""},
      {"rv", 123, " ", "C123", "rv", "", ""},
      {"in", 12345, " ", "I12*;345_", "in", "", ""},
      {"rv", -12345, " ", "C-1*;2345", "rv", "", ""},
      {"ln", -1, " ", "F-1_", "ln", "", ""},
      {"ar", -10005, " ", "A-1*;0005", "ar", "", ""},
      {"rv", 999, " ", "C999", "rv", "", ""},
      {"rv", 1000, " ", "C10*;00__", "rv", "", ""},
      {"st", 4, " ", "S4__", "st", "", ""},
      {"op", 0, "ALL", "OALL", "op", "ALL", "ALL"},
      {"op", 0, "EALL", "XEAL", "op", "EALL", "EAL"},
      {"op", 0, "BWRIT", "XBWR", "op", "BWRIT", "BWR"},
      {"lg", 0, "abcdefg", "Labc;*def;*g__", "lg", "", "abcdefg  "},
      {"lg", 0, "", "L___", "lg", "", "   "},
      {"$p", 0, "anything", "p___", "$p", "", "   "},
      {"hd", 0, "ab", "Hab_", "hd", "", "ab "},
  };
  for (const Case& c : cases) {
    list = CharArray(4, kRecords);
    i4 n = 0, counted = 0;
    // With the counting flag set, QBTTK0 only counts records, leaving the fresh list blank. The
    // later write must use the same count.
    QBTTK0(0, kRecords, "MMREC", list, 2, c.type, c.value, c.chars, counted, true, err);
    EXPECT_EQ(records(2, kRecords), "____;____;____;____;____;____;____") << c.records;  // counting writes nothing
    QBTTK1(0, kRecords, "MMREC", list, 2, c.type, c.value, c.chars, n, err);
    EXPECT_FALSE(err.is_error()) << err.view();
    EXPECT_EQ(records(2, 1 + n), c.records);
    EXPECT_EQ(counted, n) << c.records;
    const Read r = read(2);
    EXPECT_EQ(r.type, c.read_type) << c.records;
    // Reading resumes just past the records written: 2 + n.
    EXPECT_EQ(r.next, 2 + n) << c.records;
    if (c.read_chars.empty()) {
      EXPECT_EQ(r.value, c.value) << c.records;
    } else {
      EXPECT_EQ(r.chars, c.read_chars) << c.records;
      EXPECT_EQ(r.name, c.read_name) << c.records;
    }
  }
  EXPECT_EQ(out(), "");
}

TEST_F(TokenListTest, IndexWithAnOffset) {
  i4 n = 0;
  // An index with offset -1 takes two records, "J3" and "o-1". It reads back as an integer 3 with
  // offset -1, and the next token at 3.
  QBTIO(0, kRecords, "MMREC", list, 1, false, 3, -1, n, err);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(records(1, 2), "J3__;o-1_");
  const Read r = read(1);
  EXPECT_EQ(r.type, "in");
  EXPECT_EQ(r.value, 3);
  EXPECT_EQ(r.offset, -1);
  EXPECT_EQ(r.next, 3);
  // With offset 0, a plain "I" record is written instead.
  QBTIO(0, kRecords, "MMREC", list, 3, false, 5, 0, n, err);
  EXPECT_EQ(records(3, 3), "I5__");
  EXPECT_FALSE(err.is_error());
}

TEST_F(TokenListTest, Faults) {
  struct Case {
    std::string name;
    std::function<void()> call;
    std::string text;
  };
  // Every fault is raised and traced in QBTTK0, even when QBTTK1 was called.
  i4 n = 0;
  const std::vector<Case> cases = {
      {"start 0", [&] { QBTTK1(0, kRecords, "MMREC", list, 0, "in", 1, " ", n, err); },
       "E-Impossible starting position"},
      {"start MMREC + 2", [&] { QBTTK1(0, kRecords, "MMREC", list, kRecords + 2, "in", 1, " ", n, err); },
       "E-Impossible starting position"},
      {"unknown type", [&] { QBTTK1(0, kRecords, "MMREC", list, 1, "zz", 1, " ", n, err); }, "E-Unexpected TKTP"},
      {"seven digits", [&] { QBTTK1(0, kRecords, "MMREC", list, 1, "rv", 1234567, " ", n, err); },
       "E-TKINT too large"},
      {"value of 129", [&] { QBTTK1(0, kRecords, "MMREC", list, 1, "lg", 0, std::string(129, 'a'), n, err); },
       "E-TKCHA2 too short"},
  };
  for (const Case& c : cases) {
    err = "";
    c.call();
    EXPECT_EQ(err, c.text) << c.name;
    const std::string term = out();
    EXPECT_THAT(term, HasSubstr("A fatal error has occurred")) << c.name;
    EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QBTTK0)\n (" + c.text + ")\n")) << c.name;
  }
  // The list isn't cleared between cases, so record 1 still shows what the seven-digit value left
  // there.
  EXPECT_EQ(records(1, 1), "C12*");  // the first record of the refused integer was written
}

TEST_F(TokenListTest, AFullListReportsItsCapacity) {
  i4 n = 0;
  // "abcdefg" needs three records from record 7, that is 7, 8 and 9. With MMREC 8 the call fails
  // before writing anything.
  QBTTK1(0, kRecords, "MMREC", list, kRecords - 1, "lg", 0, "abcdefg", n, err);
  EXPECT_EQ(err, "E-Parameter value problem");
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr("(Parameter problem with 'MMREC'.)\n  (Current value is 8 but should be at least 9.)"));
  EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QBTTK0)\n (ERROR RETURN FROM ROUTINE: QBTTK1)\n"));
  EXPECT_EQ(records(kRecords - 1, kRecords), "____;____");
}

TEST_F(TokenListTest, AListOfAnotherNameGoesToTheTranslatorsService) {
  i4 n = 0;
  // Only the list named MMREC is written here. Any other name is passed through QBTTK9 to KLNCAL,
  // which refuses the call.
  QBTTK(0, kRecords, "OTHER", list, 1, "in", 1, " ", n, err);
  EXPECT_EQ(err, "E-Routine should not be called");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: KLNCAL)\n (E-Routine should not be called)\n"
                               " (ERROR RETURN FROM ROUTINE: QBTTK9)\n (ERROR RETURN FROM ROUTINE: QBTTK)\n"));
  err = "";
  QBTTK(0, kRecords, "MMREC", list, 1, "in", 1, " ", n, err);
  EXPECT_EQ(records(1, 1), "I1__");
}

TEST_F(TokenListTest, ReadingStopsAtTheLastPosition) {
  i4 n = 0;
  // Records 1-2 hold 12345 and records 3-4 the indexed 3 with offset -1. Record 5 is a bare
  // continuation and record 6 a bare offset, so a read started at either is unexpected.
  QBTTK1(0, kRecords, "MMREC", list, 1, "in", 12345, " ", n, err);
  QBTIO(0, kRecords, "MMREC", list, 3, false, 3, -1, n, err);
  list(5) = "*abc";
  list(6) = "o-1 ";
  const struct {
    i4 pos, maxpos;
    std::string text;
  } cases[] = {
      {1, 1, "E-MAXPOS too small"},  // the integer's second record lies beyond
      {3, 3, "E-MAXPOS too small"},  // the offset record lies beyond
      {4, 3, "E-MAXPOS too small"},
      {5, 8, "E-Unexpected next token"},
      {6, 8, "E-Unexpected next token"},
  };
  for (const auto& c : cases) {
    err = "";
    read(c.pos, c.maxpos);
    EXPECT_EQ(err, c.text) << c.pos;
    EXPECT_THAT(out(), HasSubstr("A fatal error has occurred")) << c.pos;
  }
  // A plain integer record after "J" leaves the index without its offset.
  list(4) = "I3__";  // the "J" token's next record is no offset
  err = "";
  read(3);
  EXPECT_EQ(err, "E-Expected offset");
}

}  // namespace
}  // namespace kel
