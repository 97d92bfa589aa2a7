// The FILE statement of xfile: the entries it makes, the faults it reports
// and the message of each state for what it expected.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/parse/file_statement.h"
#include "model_tables.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Fixture for QBSFL: SetUp enters INDATA as an old file, so numfl starts at 1 and a duplicate name
// has something to clash with. parse(n) runs statement n, and field() reads any entry or, for k =
// 0, the candidate entry numfl + 1 that a statement fills before it is accepted.
class FileStatementTest : public test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    add_file("INDATA", "old");
  }
  struct Result {
    bool eoi = false;
    // It starts at -1; rejected statements must leave it there.
    i4 newfl = -1;
    std::string info;
  };
  // Parses statement n.
  Result parse(i4 n = 1) {
    begin(n);
    Result r;
    Text<80> info;
    auto& m = DXINC5;
    QBSFL({.eoi = r.eoi, .mmnfl = m.MMNFL, .numfl = numfl, .fltyp = m.FLTYP.ref(), .flfm = m.FLFM.ref(),
           .fltoo = m.FLTOO.ref(), .flspsp = m.FLSPSP.ref(), .fllnam = m.FLLNAM.ref(), .flanam = m.FLANAM.ref(),
           .flstat = m.FLSTAT.ref(), .newfl = r.newfl, .info = info, .src = src},
          err);
    // The info text, trimmed, is whatever was written between '#' marks.
    r.info = std::string(trimmed(info.view()));
    return r;
  }
  // A field of entry k (the candidate entry for 0) without trailing blanks; " " when blank.
  std::string field(TextColumn& column, i4 k = 0) {
    // The candidate entry keeps the fields a rejected statement wrote, which is what
    // WhatRejectedStatementsLeave reads.
    const std::string_view v = column.ref().get(static_cast<std::size_t>(k == 0 ? numfl + 1 : k));
    // A blank field is returned as " " so the expected vectors can name it, instead of as an empty
    // string.
    return v.find_first_not_of(' ') == std::string_view::npos ? " " : std::string(trimmed(v));
  }
  // Origin, form, order, separator and status of entry k.
  std::vector<std::string> entry(i4 k = 0) {
    auto& m = DXINC5;
    return {field(m.FLTYP, k), field(m.FLFM, k), field(m.FLTOO, k), field(m.FLSPSP, k), field(m.FLSTAT, k)};
  }
};

TEST_F(FileStatementTest, AcceptedStatementsEnterTheirFile) {
  struct Case {
    std::string statement;
    std::vector<std::string> entry;
    std::string name, actual, info;
  };
  // The cases show the defaults: an OLD file gets form "h" with no order. TEXT alone gives "row",
  // SPREADSHEET gives "sso" with separator ",", and "tab" becomes a tab character. Status is "a"
  // when an actual name is given (f2, F7) and "u" otherwise.
  const std::vector<Case> cases = {
      {"xfile f1 ;", {"old", "h", " ", " ", "u"}, "f1", " ", ""},
      {"xfile (NEW,TEXT) f2 \"out.txt\" ;", {"new", "t", "row", " ", "a"}, "f2", "out.txt", ""},
      {"xfile (NEW, TEXT, SPREADSHEET) f3 ;", {"new", "t", "sso", ",", "u"}, "f3", " ", ""},
      {"xfile (new,text,spreadsheet,separator=\"tab\") f4 ;", {"new", "t", "sso", "\t", "u"}, "f4", " ", ""},
      {"xfile (NEW,TEXT,SPREADSHEET,SEPARATOR=\";\") f5 ;", {"new", "t", "sso", ";", "u"}, "f5", " ", ""},
      {"xfile (NEW,GAMS) f6 ;", {"new", "g", " ", " ", "u"}, "f6", " ", ""},
      {"xfile (new,text,col_order) F7 #Some info# \"a b\" ;", {"new", "t", "col", " ", "a"}, "F7", "a b", "Some info"},
  };
  for (const Case& c : cases) {
    store({c.statement});
    // The candidate's actual name is blanked first, so a case without one can expect " " whatever
    // the table held there.
    DXINC5.FLANAM.ref()(static_cast<std::size_t>(numfl + 1)) = " ";
    const i4 before = numfl;
    const Result r = parse();
    // Each accepted statement adds one entry, and newfl is its number.
    EXPECT_EQ(numfl, before + 1) << c.statement;
    EXPECT_EQ(r.newfl, numfl) << c.statement;
    EXPECT_FALSE(r.eoi);
    EXPECT_EQ(entry(numfl), c.entry) << c.statement;
    EXPECT_EQ(field(DXINC5.FLLNAM, numfl), c.name);
    EXPECT_EQ(field(DXINC5.FLANAM, numfl), c.actual);
    EXPECT_EQ(r.info, c.info);
  }
  EXPECT_EQ(out() + info(), "");
  EXPECT_FALSE(err.is_error());
}

// A rejected statement: its reports (kind and the token they are shown at)
// and the lines that follow them.
struct Rejected {
  std::string statement;
  std::vector<std::pair<std::string, std::string>> reports;  // kind, text of the statement the report is shown at
  std::string lines;
};

// 21 characters, one above the limit of 20 given in the message.
const std::string kName21 = "abcdefghijklmnopqrstu";
// 41 characters, one above the limit of 40.
const std::string kActual41 = std::string(41, 'n');
// An accepted spreadsheet qualifier list left without its ')', so cases can go on from it.
const std::string kSheet = "xfile (NEW,TEXT,SPREADSHEET,SEPARATOR=\";\"";

const std::vector<Rejected> kRejected = {
    {"xfile (GAMS,NEW) g1 ;", {{"Semantic", "GAMS"}}, " This is only valid for a NEW file."},
    {"xfile (OLD,NEW) g2 ;", {{"Semantic", "NEW"}}, " File origin [OLD/NEW] has already been specified."},
    {"xfile (FOR_UPDATES) g3 ;", {{"Semantic", "FOR_"}},
     " File qualifier FOR_UPDATES is not allowed in \"extra\" statements."},
    {"xfile " + kName21 + " ;", {{"Syntax", "abc"}}, " Logical file names are restricted to 20 characters."},
    {"xfile g4 \"" + kActual41 + "\" ;", {{"Syntax", "\""}}, " Actual file names are restricted to 40 characters."},
    {"xfile g5 \"\" ;", {{"Semantic", "\""}}, " First character cannot be part of a legal file name."},
    {"xfile indata ;", {{"Semantic", "indata"}}, " This has already been used as a logical file name."},
    {"xfile 1abc ;", {{"Syntax", "1abc"}}, " Logical file names must begin with a letter."},
    {"xfile ;", {{"Syntax", ";"}},
     " ; is reserved as an operator. It cannot be used as the name of a FILE.\n (See section 4.2.1 of DOZ-2.)"},
    {"xfile (NEW) ( g6 ;", {{"Syntax", "( g6"}},
     " ( is reserved as an operator. It cannot be used as the name of a FILE.\n (See section 4.2.1 of DOZ-2.)"},
    {"xfile \"g6\" ;", {{"Syntax", "\""}}, " Expected logical file name or '('."},
    {"xfile g7 \"a\" \"b\" ;", {{"Syntax", "\"b"}},
     " More than one actual file name given. All but the first are ignored."},
    {"xfile g8 #i1# #i2# ;", {{"Syntax", "#i2"}}, " More than one lot of information given.  All but the first are ignored."},
    {"xfile g8 \"a\" x ;", {{"Syntax", "x ;"}}, " Expected information or ';'."},
    {kSheet + " x) g9 ;", {{"Syntax", "x)"}}, " Expected ')'."},
    {"xfile (NEW x) g9 ;", {{"Syntax", "x)"}}, " Expected ',' or ')'."},
    {kSheet + ",GAMS) g10 ;", {{"Semantic", "GAMS"}}, " File form [HEADER/TEXT/GAMS] has already been specified."},
    {"xfile (NEW,TEXT,ROW_ORDER,COL_ORDER) g11 ;", {{"Semantic", "COL"}},
     "Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET] has already been specified."},
    {kSheet + ",SEPARATOR=\",\") g12 ;", {{"Semantic", "SEPARATOR=\",\""}},
     "Spreadsheet output separator character has already been specified."},
    {"xfile (NEW,TEXT,SPREADSHEET,SEPARATOR=\"ab\") g13 ;", {{"Semantic", "\"ab"}},
     " Expecting \"<ch>\" - SEPARATOR character."},
    {"xfile (SPREADSHEET,NEW,TEXT) g14 ;", {{"Semantic", "SPREAD"}}, " This is only valid for a NEW, TEXT file."},
    {"xfile (HEADER,SEPARATOR=\";\") g15 ;", {{"Semantic", "SEPARATOR"}},
     " This is only valid for a NEW, TEXT file with SPREADSHEET order."},
    {"xfile (NEW,TEXT,SPREADSHEET,SEPARATOR,OLD) g16 ;", {{"Syntax", ",OLD"}}, " Expected '=' following 'SEPARATOR'."},
    {"xfile (OLDE) g17 ;", {{"Syntax", "OLDE"}},
     " Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS], [COL_ORDER/ROW_ORDER/SPREADSHEET] or 'SEPARATOR'."},
};

TEST_F(FileStatementTest, RejectedStatementsAreReportedAtTheirFault) {
  for (const Rejected& c : kRejected) {
    store({c.statement});
    const i4 before = numfl;
    const Result r = parse();
    EXPECT_EQ(numfl, before) << c.statement;
    EXPECT_EQ(r.newfl, -1) << c.statement;
    expect_reports(out(), c.statement, c.reports);
    // Both sides pass through words(), so the same message may be written with or without its line
    // break and leading blank, as the two message tables do.
    EXPECT_EQ(words(info()), words(c.lines)) << c.statement;
    EXPECT_FALSE(err.is_error()) << err.view();
  }
}

// None of these statements is entered, so numfl stays 1. Syntax faults: two in statement 2, one in
// 3 and two in 4, which gives 5. Semantic faults: one each in 1 and 5, which gives 2.
TEST_F(FileStatementTest, WhatRejectedStatementsLeave) {
  // The parse goes on after a semantic fault and after the faults of the name.
  store({"xfile (OLD,NEW) g2 ;", "xfile " + kName21 + " \"" + kActual41 + "\" ;", "xfile 1abc ;",
         "xfile g7 \"a\" \"b\" #i1# #i2# ;", "xfile (NEW,TEXT,SPREADSHEET,SEPARATOR=\"ab\") g13 ;"});
  parse(1);
  // The first origin given is kept; the repeated NEW is only reported.
  EXPECT_EQ(field(DXINC5.FLLNAM), "g2");
  EXPECT_EQ(field(DXINC5.FLTYP), "old");
  parse(2);
  // Overlong names are cut to their limits of 20 and 40, not dropped.
  EXPECT_EQ(field(DXINC5.FLLNAM), kName21.substr(0, 20));
  EXPECT_EQ(field(DXINC5.FLANAM), kActual41.substr(0, 40));
  parse(3);
  EXPECT_EQ(field(DXINC5.FLLNAM), "1abc");
  const Result r = parse(4);
  // Only the first actual name and the first information are kept.
  EXPECT_EQ(field(DXINC5.FLANAM), "a");
  EXPECT_EQ(r.info, "i1");
  parse(5);
  // The bad separator leaves the spreadsheet default ",".
  EXPECT_EQ(field(DXINC5.FLSPSP), ",");
  EXPECT_EQ(field(DXINC5.FLLNAM), "g13");
  EXPECT_EQ(numfl, 1);
  EXPECT_EQ(QBSDI.NSYNER, 5);
  EXPECT_EQ(QBSDI.NSEMER, 2);
}

TEST_F(FileStatementTest, EachStateSaysWhatItExpected) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"xfile", " Expected logical file name or '('."},
      {"xfile (NEW)", " Expected logical file name."},
      {"xfile f1", " Expected actual file name, information or ';'."},
      {"xfile f1 \"a\"", " Expected information or ';'."},
      {"xfile f1 #i#", " Expected actual file name or ';'."},
      {"xfile f1 \"a\" #i#", " Expected ';'."},
      {"xfile (", " Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],\n  [COL_ORDER/ROW_ORDER/SPREADSHEET] or 'SEPARATOR'."},
      {"xfile (NEW", " Expected ',' or ')'."},
      {kSheet, " Expected ')'."},
      {"xfile (NEW,TEXT,SPREADSHEET,SEPARATOR", " Expected '=' following 'SEPARATOR'."},
      {"xfile (NEW,TEXT,SPREADSHEET,SEPARATOR =", " Expecting \"<ch>\" - SEPARATOR character."},
  };
  // Each statement stops in a different state. When the text ends there, eoi is set and the Syntax
  // report sits at the last character.
  for (const auto& [statement, line] : cases) {
    // The statement's text ends here.
    store({statement});
    Result r = parse();
    EXPECT_TRUE(r.eoi) << statement;
    EXPECT_THAT(out(), HasSubstr(report("Syntax", 1, static_cast<i4>(statement.size())))) << statement;
    EXPECT_EQ(words(info()), words(line)) << statement;
    // A fault of the lexer here: its own report, then the state's line.
    store({statement + " % ;"});
    r = parse();
    EXPECT_FALSE(r.eoi) << statement;
    const std::string term = out();
    EXPECT_THAT(term, HasSubstr(report("Syntax", 1, static_cast<i4>(statement.size()) + 2))) << statement;
    // A second search, started just past the first match, must find nothing: only one Syntax
    // report is shown.
    EXPECT_EQ(term.find("%% Syntax error", term.find("%% Syntax error") + 1), std::string::npos) << statement;
    EXPECT_EQ(words(info()), words(" Unexpected character '%'. [ICHAR value is 37.] " + line)) << statement;
  }
  // No cut statement is ever entered.
  EXPECT_EQ(numfl, 1);
}

TEST_F(FileStatementTest, EveryPrefixEndsInAReportOrAnEntry) {
  for (const Rejected& c : kRejected) {
    // Every prefix from "xfile" up to one character short of the full statement is closed with "
    // ;". None may raise an internal fault or leave the read position past the end of the text.
    for (std::size_t cut = 5; cut < c.statement.size(); ++cut) {
      store({c.statement.substr(0, cut) + " ;"});
      parse();
      EXPECT_FALSE(err.is_error()) << c.statement.substr(0, cut);
      EXPECT_LE(QBSDI.RDCPOS, src.endpos);
      // A prefix can be a complete statement, such as "xfile g4 ;" from the actual-name case.
      // Resetting numfl removes its entry so the next prefix does not clash with it.
      numfl = 1;
    }
  }
}

}  // namespace
}  // namespace kel
