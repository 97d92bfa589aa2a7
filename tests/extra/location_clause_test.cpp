// The location clause: the file, header and long name it gives, its checks
// against the logical files, and where it ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/parse/location_clause.h"
#include "model_tables.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Four logical files numbered in order: 1 OLDHA and 2 NEWHA (Header Array), 3 OLDTXT and 4 NEWTXT
// (text), old or new as named.
class LocationClauseTest : public test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    add_file("OLDHA", "old");
    add_file("NEWHA", "new");
    add_file("OLDTXT", "old", "t");
    add_file("NEWTXT", "new", "t");
  }
  struct Result {
    // Starts at -9, so a test can see whether the clause set the file number at all.
    i4 flno = -9;
    std::string header, longname, mode;
    bool complete = false, stop = false;
    std::string after;  // the token the caller reads on with, when the clause declined it
  };
  // Hands the tokens of statement n to the clause until it is complete or stops.
  Result clause(const std::string& statement, std::string_view mode, bool hafile = false) {
    store({statement});
    Result r;
    Text<1> m(mode);
    // Header and long name start with "?" so a test can see what the clause blanked or overwrote.
    Text<4> header("????");
    Text<70> longname("?");
    i4 substate = 1;
    bool readnext = true;
    test::Token t;
    for (int guard = 0; guard < 20; ++guard) {
      if (readnext) t = next();
      // Mode "S" is put back before each call; the clause sets the caller's letter to "w" only on
      // the call where it ends, which is the value returned.
      if (mode == "S") m = "S";
      auto& d = DXINC5;
      QBSLOC({.mode = m, .substate = substate, .text = t.text, .cls = t.cls, .pos = t.pos, .hafile = hafile,
              .flno = r.flno, .header = header, .longname = longname, .complete = r.complete, .stop = r.stop,
              .readnext = readnext, .mmnfl = d.MMNFL, .numfl = numfl, .fllnam = d.FLLNAM.ref(),
              .fltyp = d.FLTYP.ref(), .flfm = d.FLFM.ref(), .src = src},
             err);
      // Stops on a program failure, on a fault that stops the clause, or once the clause is
      // complete.
      if (err.is_error() || r.stop || r.complete) break;
    }
    // When the last token was declined, it is the one the caller would read on with.
    if (!readnext) r.after = t.text;
    r.header = header.str();
    // The long name is trimmed, so an unset (blank) long name reads as "".
    r.longname = std::string(trimmed(longname.view()));
    r.mode = m.str();
    return r;
  }
};

TEST_F(LocationClauseTest, WhatTheClauseGives) {
  Result r = clause("xt FROM FILE oldha HEADER \"ab\" ;", "r");
  EXPECT_TRUE(r.complete && !r.stop);
  // OLDHA is logical file 1; the header is blank-padded to four characters.
  EXPECT_EQ(r.flno, 1);
  EXPECT_EQ(r.header, "ab  ");
  EXPECT_EQ(r.after, "");  // the header ends a read's clause: the caller reads on
  r = clause("xt to file NEWHA header \"x\" longname \"Long name\" ;", "w");
  EXPECT_EQ(r.flno, 2);
  EXPECT_EQ(r.header, "x   ");
  EXPECT_EQ(r.longname, "Long name");
  r = clause("xt TO FILE NEWHA HEADER \"ab\" ;", "w");
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.after, ";");  // no long name: the caller reads ";" itself
  EXPECT_EQ(r.longname, "");
  r = clause("xt TO FILE NEWHA HEADER \"ab\" LONGNAME \"\" ;", "w");
  // An empty quoted long name is kept as this marker text, not as blanks.
  EXPECT_EQ(r.longname, " % Blank long name %");
  r = clause("xt TO TERMINAL ;", "w");
  // A file number of -1 stands for the terminal.
  EXPECT_EQ(r.flno, -1);
  EXPECT_TRUE(r.complete);
  // Mode "S" ends after the logical name; the caller's letter becomes "w".
  r = clause("xt TO FILE NEWHA HEADER \"ab\" ;", "S", true);
  EXPECT_EQ(r.flno, 2);
  EXPECT_EQ(r.after, "HEADER");
  EXPECT_EQ(r.mode, "w");
  EXPECT_EQ(r.header, "    ");
  EXPECT_EQ(out() + info(), "");
  EXPECT_TRUE(QBSDL.STMTOK);
}

TEST_F(LocationClauseTest, Faults) {
  struct Case {
    std::string statement;
    std::string mode;
    bool hafile;
    std::vector<std::pair<std::string, std::string>> reports;  // kind, text the report is shown at
    std::string lines;
    bool stop;
  };
  // One character over the 70 allowed for a long name.
  const std::string long71(71, 'L');
  const std::vector<Case> cases = {
      {"xt FROM FILE newha HEADER \"ab\" ;", "r", false, {{"Semantic", "newha"}}, " Wrong file type to read from.", false},
      {"xt TO FILE oldha HEADER \"ab\" ;", "w", false, {{"Semantic", "oldha"}}, " Wrong file type to write to.", false},
      {"xt FROM FILE oldtxt ;", "r", true, {{"Semantic", "oldtxt"}}, " Header Array file expected.", false},
      {"xt FROM FILE oldha ;", "r", false, {{"Semantic", ";"}},
       " Header not specified but file is Header Array file.", false},
      {"xt FROM FILE oldtxt HEADER \"ab\" ;", "r", false, {{"Semantic", "HEADER"}},
       " Header specified but file is not Header Array file.", false},
      {"xt FROM FILE oldha HEADER \"XXab\" ;", "r", false, {{"Semantic", "\"XX"}},
       " Headers beginning with XX are reserved for system use.", false},
      {"xt FROM FILE oldha HEADER \"xXa\" ;", "r", false, {{"Semantic", "\"xX"}},
       " Headers beginning with XX are reserved for system use.", false},
      {"xt FROM FILE oldha HEADER \"\" ;", "r", false, {{"Semantic", "\"\""}},
       " Headers must contain an nonblank character.", false},
      {"xt FROM FILE oldha HEADER \"abcde\" ;", "r", false, {{"Semantic", "\"abcde"}},
       " Headers must not have more than 4 characters.", false},
      {"xt FROM TERMINAL ;", "r", true, {{"Syntax", "TERMINAL"}, {"Syntax", "TERMINAL"}},
       " Header Array file required here. Expecting 'FILE' or 'TERMINAL'.", true},
      {"xt FROM DISK ;", "r", false, {{"Syntax", "DISK"}}, " Expecting 'FILE' or 'TERMINAL'.", true},
      {"xt FROM FILE \"x\" ;", "r", false, {{"Syntax", "\"x"}}, " Expecting a logical file name.", true},
      {"xt FROM FILE oldha HEADER ab ;", "r", false, {{"Syntax", "ab"}}, " Expecting a header.", true},
      {"xt TO FILE newha HEADER \"a\" LONGNAME x ;", "w", false, {{"Syntax", "x ;"}}, " Expecting a long name.", true},
      {"xt TO FILE newha HEADER \"a\" LONGNAME \"" + long71 + "\" ;", "w", false, {{"Semantic", "\"LL"}},
       " Long names must not have more than 70 characters.", false},
      {"xt TO FILE newtxt HEADER \"a\" LONGNAME \"b\" ;", "w", false,
       {{"Semantic", "HEADER"}, {"Semantic", "LONGNAME"}},
       " Header specified but file is not Header Array file. Longname specified but file is not Header Array file.",
       false},
      {"xt FROM FILE nofile HEADER \"ab\" ;", "r", false, {{"Semantic", "nofile"}}, " Unknown logical file.", false},
      {"xt TO FILE newha ;", "r", false, {{"Syntax", "TO"}}, " Expecting 'FROM'.", true},
  };
  // Reports are found by the text they are shown at, and the information file is compared word by
  // word, whatever the width its lines were wrapped at.
  for (const Case& c : cases) {
    const Result r = clause(c.statement, c.mode, c.hafile);
    EXPECT_EQ(r.stop, c.stop) << c.statement;
    expect_reports(out(), c.statement, c.reports);
    EXPECT_EQ(words(info()), words(c.lines)) << c.statement;
    // Every fault here belongs to the statement; none is a program failure.
    EXPECT_FALSE(err.is_error()) << err.view();
  }
  // What faulty clauses still give.
  EXPECT_EQ(clause("xt FROM FILE oldha HEADER \"abcde\" ;", "r").header, "abcd");
  EXPECT_EQ(clause("xt TO FILE newha HEADER \"a\" LONGNAME \"" + long71 + "\" ;", "w").longname, long71.substr(0, 70));
  // An unknown file gives file number 0, yet the clause still completes and keeps the header.
  const Result unknown = clause("xt FROM FILE nofile HEADER \"ab\" ;", "r");
  EXPECT_EQ(unknown.flno, 0);
  EXPECT_TRUE(unknown.complete);
  EXPECT_EQ(unknown.header, "ab  ");
}

}  // namespace
}  // namespace kel
