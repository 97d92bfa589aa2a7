// Whole runs with extra statements on the Command file after the main job's
// own: translated before the first pass, every fault reported before the
// run stops, and the statements carried out in every pass beside the
// model's. Neither the extra statement file nor its information file
// outlives a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "extra_statements_fixture.h"
#include "support/header_array_files.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::ExtraStatementsRun;
using test::FaultRow;
using test::in_order;
using test::kStop;
using test::report;
using test::report_of;
using test::statements_of;

TEST_F(ExtraStatementsRun, AGoodRunCarriesOutEveryKind) {
  ASSERT_EQ(run_extra({"XFILE (new) XOUT \"xout.har\" ;", "xfile (new) XTRN \"xtrn.har\" ;",
                       "xset XFAC (Labour, Land) ;", "xsubset XFAC is subset of FACTORS ;",
                       "xsubset MOBILE is subset of INPUTS ;", "xtransfer \"FSUP\" from file INDATA to file XTRN ;",
                       "xwrite (all,f,XFAC)(all,r,REGION) FACTSUPPLY(f,r) to file XOUT header \"XFSP\" ;",
                       "xdisplay FACTSUPPLY ;"}),
            0)
      << terminal;
  EXPECT_NE(terminal.find("\n Declaration of 'MOBILE' as a SUBSET of 'INPUTS'.\n %% Information only.\n"
                          "     This subset relation is a consequence of earlier subset declarations.\n"),
            std::string::npos)
      << terminal;
  EXPECT_EQ(terminal.find("error in Command file statement"), std::string::npos);
  EXPECT_EQ(terminal.find("(ERROR RETURN"), std::string::npos);
  // The transfer copies FSUP as it stands on the input file.
  const int regions = set_size(1);
  const std::vector<float> fsup = test::real_array(file("indata.har"), "FSUP", {3, regions});
  ASSERT_EQ(fsup.size(), static_cast<std::size_t>(3 * regions));
  EXPECT_EQ(test::real_array(file("xtrn.har"), "FSUP", {3, regions}), fsup);
  // The write takes the rows Labour and Land of every region.
  std::vector<float> rows;
  for (int r = 0; r < regions; ++r) {
    rows.push_back(fsup[static_cast<std::size_t>(3 * r)]);
    rows.push_back(fsup[static_cast<std::size_t>(3 * r + 2)]);
  }
  EXPECT_EQ(test::real_array(file("xout.har"), "XFSP", {2, regions}), rows);
  EXPECT_NE(test::read_file(file("run.dis")).find("Display of (all of) 'FACTSUPPLY(FACTORS,REGION)'."),
            std::string::npos);
  // The main job's own results.
  const std::vector<std::string> written = test::headers_of(file("out_outdata.har"));
  for (const ModelWrite& w : model.writes)
    EXPECT_NE(std::find(written.begin(), written.end(), w.header), written.end()) << w.header;
  EXPECT_TRUE(no_scratch_files());
}

TEST_F(ExtraStatementsRun, WritesOfPartsAndOfElementsKnownWhenTheProgramRuns) {
  ASSERT_EQ(run_extra({"xfile (new) xout \"xout.har\" ;", "xset NONMOB = FACTORS - MOBILE ;",
                       "xwrite (all,f,NONMOB)(all,r,REGION) FACTSUPPLY(f,r) to file xout header \"XFS1\" ;",
                       "xwrite (all,f,FACTORS) FACTSUPPLY(f,\"reg2\") to file xout header \"XFR2\" ;",
                       "xwrite VFA to file xout header \"XVFA\" ;"}),
            0)
      << terminal;
  const int regions = set_size(1);
  const std::vector<float> fsup = test::real_array(file("indata.har"), "FSUP", {3, regions});
  ASSERT_EQ(fsup.size(), static_cast<std::size_t>(3 * regions));
  std::vector<float> land, reg2;
  for (int r = 0; r < regions; ++r) land.push_back(fsup[static_cast<std::size_t>(3 * r + 2)]);
  for (int f = 0; f < 3; ++f) reg2.push_back(fsup[static_cast<std::size_t>(3 + f)]);
  EXPECT_EQ(test::real_array(file("xout.har"), "XFS1", {1, regions}), land);
  EXPECT_EQ(test::real_array(file("xout.har"), "XFR2", {3}), reg2);
  EXPECT_TRUE(in_order(terminal, {"Set 'S@reg2'", "'S@reg2' as a subset of 'REGION'"}));
  const test::LabelledArray vfa = test::labelled_array(file("xout.har"), "XVFA");
  ASSERT_TRUE(vfa.found);
  EXPECT_EQ(vfa.coefficient, "VFA");
  EXPECT_NE(terminal.find("  %%WARNING.  Only some values have been assigned to coefficient\n"
                          "  'VFA' which is being written or displayed in an \"extra\" statement.\n"),
            std::string::npos)
      << terminal;
  EXPECT_TRUE(no_scratch_files());
}

TEST_F(ExtraStatementsRun, EveryFaultIsReportedBeforeTheRunStops) {
  struct Row {
    std::string statement;  // as typed
    std::string kind;       // "" for an accepted statement or no report
    int k;
    std::vector<std::string> lines;
    std::string shown = "";  // the stored statement when it differs
    int column = 0;          // of "?" when a window is shown
  };
  const std::vector<Row> rows = {
      {"xfile (new) XOUT \"xout.har\" ;", "", 0, {}},
      {"xfile (old,new) F1 ;", "Semantic", 12, {" File origin [OLD/NEW] has already been specified."}},
      {"xfile (for_updates) FU ;", "Semantic", 8,
       {" File qualifier FOR_UPDATES is not allowed in \"extra\" statements."}},
      {"xfile (new) 1OUT ;", "Syntax", 13, {" Logical file names must begin with a letter."}},
      {"xfile (new) X%Y ;", "Syntax", 14,
       {" Unexpected character '%'.", "   [ICHAR value is 37.]", " Expected actual file name, information or ';'."}},
      {"xfile (new) A!!B ;", "Syntax", 14,
       {" QUELT-like comments are not allowed in \"extra\" statements.",
        " Expected actual file name, information or ';'."},
       "xfile (new) A!B ;"},
      {"xfile (new) Q2 #info ;", "Syntax", 16, {" Expected '#'.", " Expected actual file name, information or ';'."}},
      {"xfile (new) 12.5.3 ;", "Syntax", 17, {" Two decimal points.", " Expected logical file name."}},
      {"xsubset XYZ is subset of FACTORS ;", "Semantic", 9, {" Unknown set."}},
      {"xsubset FACTORS is subset of MOBILE ;", "Semantic", 30,
       {" Element 'Land' of the first set is not in this set."}},
      {"xsubset MOBILE is subset of FACTORS ;", "Semantic", 37, {" This subset declaration has been made before."}},
      {"xsubset (by_numbers) FOCUS is subset of REGION read element numbers from file INDATA header \"FOCN\" ;",
       "Semantic", 41,
       {" Cannot be 'BY_NUMBERS' as both sets have elements specified."},
       "bset (by_numbers) FOCUS is subset of REGION read element numbers from file I", 38},
      {"xtransfer FSUP from file INDATA to file XOUT ;", "Syntax", 11,
       {" Expecting header or \"UNREAD\" or \"UNWRITTEN\"."}},
      {"xtransfer \"TOHT\" from file INDATA to file OUTDATA ;", "Semantic", 51,
       {" A previous WRITE statement writes to the", "  same header \"TOHT\" on this file 'OUTDATA'."}},
      {"xtransfer unread from file INDATA to updated file ;", "", 0,
       {"%% Semantic problem. Nothing on file 'INDATA' is being", "   updated, so updated version of this file is  .",
        "  Hence transferring to updated version is not allowed."}},
  };
  std::vector<std::string> statements;
  std::string expected;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    statements.push_back(r.statement);
    const int n = static_cast<int>(i) + 4;
    if (!r.kind.empty()) {
      const std::string shown = r.shown.empty() ? r.statement : r.shown;
      expected += report(shown, r.column > 0 ? r.column : r.k, r.kind, n, r.k, r.lines);
    } else {
      for (const std::string& l : r.lines) expected += " " + l + "\n";
    }
  }
  expected += kStop;
  EXPECT_EQ(run_extra(statements), 1);
  EXPECT_NE(terminal.find(expected), std::string::npos) << "expected:\n" << expected << "\nterminal:\n" << terminal;
  EXPECT_EQ(terminal.find("Beginning the preliminary pass"), std::string::npos);
  EXPECT_TRUE(no_scratch_files());
  EXPECT_FALSE(exists("xout.har"));
}

// One statement for each further kind of fault that a Command file reaches
// in the FILE, SUBSET, TRANSFER and WRITE statements, with their location
// clauses, quantifiers, indices and elements, and a SET statement defined by
// a condition: the first report of each, at the text given, and its lines.
TEST_F(ExtraStatementsRun, FurtherFaultsOfEachKind) {
  using Row = FaultRow;
  const std::string longname(71, 'n');
  const std::vector<Row> rows = {
      {"xfile (new) XOUT \"xout.har\" ;", "", "", {}},
      {"xfile (new,text) XTXT \"xtxt.txt\" ;", "", "", {}},
      {"xfile (old,text) XIN \"xin.txt\" ;", "", "", {}},
      {"xset XU size 3 ;", "", "", {}},
      {"xset (intertemporal) YRS (y[0] - y[4]) ;", "", "", {}},
      {"xset (intertemporal) YRS2 (y[1] - y[6]) ;", "", "", {}},
      {"xset (intertemporal) ZZ (z[1] - z[2]) ;", "", "", {}},
      {"xset (intertemporal) IT1 (a1, b1, c1) ;", "", "", {}},
      {"xset (intertemporal) IT2 (a1, c1) ;", "", "", {}},
      // The FILE statement.
      {"xfile (new) ABCDEFGHIJKLMNOPQRSTU ;", "Syntax", "ABCD", {" Logical file names are restricted to 20 characters."}},
      {"xfile (new) LONGA \"abcdefghijklmnopqrstuvwxyzabcdefghijklmno.har\" ;", "Syntax", "\"abc",
       {" Actual file names are restricted to 40 characters."}},
      {"xfile (new text) F1 ;", "Syntax", "text", {" Expected ',' or ')'."}},
      // (The reader stores a word after a quoted text as a word of its own.)
      {"xfile (new,text,spreadsheet,separator \"x\" ) F2 ;", "Syntax", "\"x\"",
       {" Expected '=' following 'SEPARATOR'."}},
      {"xfile (new,text,spreadsheet,separator = x) F3 ;", "Syntax", "x)",
       {" Expecting \"<ch>\" - SEPARATOR character."}},
      {"xfile (junk) F4 ;", "Syntax", "junk",
       {" Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],", "  [COL_ORDER/ROW_ORDER/SPREADSHEET] or 'SEPARATOR'."}},
      {"xfile \"x.har\" ;", "Syntax", "\"x", {" Expected logical file name or '('."}},
      {"xfile (new,text,gams) F5 ;", "Semantic", "gams", {" File form [HEADER/TEXT/GAMS] has already been specified."}},
      {"xfile F6 \"a.har\" \"b.har\" ;", "Syntax", "\"b",
       {" More than one actual file name given. All but the first are ignored."}},
      {"xfile (new) INDATA ;", "Semantic", "INDATA", {" This has already been used as a logical file name."}},
      {"xfile (old,spreadsheet) F7 ;", "Semantic", "spreadsheet", {" This is only valid for a NEW, TEXT file."}},
      {"xfile SUM ;", "Syntax", "SUM",
       {" SUM is reserved as an operator. It cannot be used as the name of a FILE.", " (See section 4.2.1 of DOZ-2.)"}},
      {"xfile (new) FB \"\" ;", "Semantic", "\"\"", {" First character cannot be part of a legal file name."}},
      {"xfile (gams,new) G1 ;", "Semantic", "gams", {" This is only valid for a NEW file."}},
      {"xfile (new,text,row_order,col_order) T1 ;", "Semantic", "col_order",
       {"Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET]", " has already been specified."}},
      {"xfile (new,text,separator = \"x\" ) T2 ;", "Semantic", "separator",
       {" This is only valid for a NEW, TEXT file with SPREADSHEET order."}},
      {"xfile (new,text,spreadsheet,separator = \"x\" ,separator = \"y\" ) T3 ;", "Semantic", "separator = \"y",
       {"Spreadsheet output separator character has already been specified."}},
      {"xfile (new) T4 #a# #b# ;", "Syntax", "#b#",
       {" More than one lot of information given.  All but the first are ignored."}},
      // The SUBSET statement, its words and its location clause.
      {"xsubset MOBILE is subet of FACTORS ;", "Syntax", "subet", {" Expecting 'SUBSET'."}},
      {"xsubset (by_names) MOBILE is subset of FACTORS ;", "Syntax", "by_names",
       {" Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS)."}},
      {"xsubset \"x\" is subset of FACTORS ;", "Syntax", "\"x", {" Expecting name of the small set."}},
      {"xsubset MOBILE is subset of \"F\" ;", "Syntax", "\"F", {" Expecting name of the big set."}},
      {"xsubset MOBILE is subset of FACTORS junk ;", "Syntax", "junk", {" Expecting ';'."}},
      {"xsubset XU is subset of FACTORS ;", "Semantic", "XU",
       {" Cannot be a subset (BY_ELEMENTS) as no elements of it have been specified."}},
      {"xsubset (by_numbers) YRS is subset of REGION read element numbers from file INDATA header \"YN\" ;",
       "Semantic", "YRS", {" Intertemporal sets are not allowed in SUBSET (BY_NUMBERS)."}},
      {"xsubset YRS is subset of FACTORS ;", "Semantic", "FACTORS",
       {" Sets 'YRS' and 'FACTORS' are of different types; one is", "  intertemporal, the other is not."}},
      {"xsubset YRS is subset of YRS2 ;", "Semantic", "YRS2", {" The first element of 'YRS' is not in 'YRS2'."}},
      {"xsubset ZZ is subset of YRS ;", "Semantic", "YRS", {" The sets have different intertemporal elements stems."}},
      {"xsubset IT2 is subset of IT1 ;", "Semantic", "IT1", {" This intertemporal set has a gap in its elements."}},
      {"xsubset (by_numbers) XU is subset of REGION read element numbers from terminal ;", "Syntax", "terminal",
       {" Header Array file required here."}},
      {"xsubset (by_numbers) XU is subset of REGION read element numbers from file OUTDATA header \"XN\" ;",
       "Semantic", "OUTDATA", {" Wrong file type to read from."}},
      {"xsubset (by_numbers) XU is subset of REGION read element numbers from file XIN ;", "Semantic", "XIN",
       {" Header Array file expected."}},
      // The TRANSFER statement and its clashes with earlier statements.
      {"xtransfer \"ABCDE\" from file INDATA to file XOUT ;", "Semantic", "\"ABCDE",
       {" Headers are limited to 4 characters."}},
      {"xtransfer \"AB\" from file NOFILE to file XOUT ;", "Semantic", "NOFILE", {" Unknown logical file."}},
      {"xtransfer \"AB\" from file XTXT to file XOUT ;", "Semantic", "XTXT",
       {" Transfer statements only apply to Header Array files.", "  Logical file \"XTXT\" is not a Header Array file."}},
      {"xtransfer \"AB\" from file XOUT to file INDATA ;", "Semantic", "XOUT", {" Old file required here."}},
      {"xtransfer \"AB\" from file \"INDATA\" to file XOUT ;", "Syntax", "\"INDATA",
       {" Expecting logical name of file original data is on."}},
      {"xtransfer \"AB\" from file INDATA to file \"XOUT\" ;", "Syntax", "\"XOUT",
       {" Expecting logical name of file data is to be transferred to."}},
      // The FILE after UPDATED stands in the prototype's free word.
      {"xtransfer unread from file INDATA to updated fil ;", "Syntax", "fil ;", {" Expecting 'FILE'."}},
      {"xtransfer unwritten from file INDATA to updated file ;", "Semantic", "updated",
       {" \"Transfer Unwritten from File xx to Updated File\" is not allowed.",
        "  Use \"Transfer Unread (etc)\" instead."}},
      {"xtransfer unread from file INDATA to file XOUT ;", "", "", {}},
      {"xtransfer unread from file INDATA to file XOUT ;", "Semantic", ";",
       {" A previous TRANSFER statement already does this."}},
      {"xtransfer unwritten from file INDATA to file XOUT ;", "Semantic", ";",
       {" This transfers all unwritten from file \"INDATA\" to file \"XOUT\".",
        " A previous TRANSFER statement transfers all unread", "  between the same files.",
        " Together these will produce duplicate headers on the new file."}},
      {"xtransfer \"FSUP\" from file INDATA to updated file ;", "Semantic", ";",
       {" A previous READ statement means is a write to the", "  same header \"FSUP\" on updated file 'INDATA'."}},
      {"xtransfer \"AB\" from file INDATA to file XOUT ;", "", "", {}},
      {"xtransfer \"AB\" from file INDATA to file XOUT ;", "Semantic", ";",
       {" A previous TRANSFER statement writes to the", "  same header \"AB  \" on this file 'XOUT'."}},
      // The WRITE statement: quantifiers, indices, elements and destination.
      {"xwrite (all,f,FACTORS: f) FACTSUPPLY(f,\"reg1\") to file XOUT header \"W1\" ;", "Semantic", ":",
       {" Conditionals not allowed here."}},
      {"xwrite (all,f FACTORS) FACTSUPPLY(f,\"reg1\") to file XOUT header \"W2\" ;", "Syntax", "FACTORS",
       {" Expecting ',' as part of a quantifier."}},
      {"xwrite (all,f,NOSET) FACTSUPPLY(f,\"reg1\") to file XOUT header \"W3\" ;", "Semantic", "NOSET",
       {" Unknown set."}},
      {"xwrite (all,f,FACTORS)(all,f,REGION) FACTSUPPLY(f,f) to file XOUT header \"W4\" ;", "Semantic",
       "f,REGION", {" Index is already active."}},
      {"xwrite (all,1f,FACTORS) FACTSUPPLY(f,\"reg1\") to file XOUT header \"W5\" ;", "Syntax", "1f",
       {" Index names must begin with a letter."}},
      {"xwrite (all,abcdefghijklm,FACTORS) FACTSUPPLY(f,\"reg1\") to file XOUT header \"W6\" ;", "Syntax",
       "abcd", {" Indices are limited to 12 characters."}},
      {"xwrite FACTSUPPLY(\"Lab\",\"reg1\") to file XOUT header \"W7\" ;", "Semantic", "\"Lab",
       {" Expected an element of the set 'FACTORS'."}},
      {"xwrite FACTSUPPLY to file NOFILE header \"W8\" ;", "Semantic", "NOFILE", {" Unknown logical file."}},
      {"xwrite FACTSUPPLY to file XOUT ;", "Semantic", ";", {" Header not specified but file is Header Array file."}},
      {"xwrite FACTSUPPLY to file XTXT header \"W9\" ;", "Semantic", "header",
       {" Header specified but file is not Header Array file."}},
      {"xwrite FACTSUPPLY to file XOUT header \"XXAB\" ;", "Semantic", "\"XXAB",
       {" Headers beginning with XX are reserved for system use."}},
      {"xwrite FACTSUPPLY to file XOUT header \"  \" ;", "Semantic", "\"  ",
       {" Headers must contain an nonblank character."}},
      {"xwrite FACTSUPPLY to file XOUT header \"ABCDE\" ;", "Semantic", "\"ABCDE",
       {" Headers must not have more than 4 characters."}},
      {"xwrite FACTSUPPLY to file XOUT header \"W11\" longname \"" + longname + "\" ;", "Semantic", "\"nnn",
       {" Long names must not have more than 70 characters."}},
      {"xwrite FACTSUPPLY to file INDATA header \"W10\" ;", "Semantic", "INDATA", {" Wrong file type to write to."}},
      {"xwrite $posx to file XOUT header \"W12\" ;", "Syntax", "x to",
       {" Unexpected word.", " Looking for a quantifier or a coefficient name."}},
      {"xwrite FACTSUPPLY to file ;", "Syntax", ";", {" Expecting a logical file name."}},
      {"xwrite FACTSUPPLY to fil XOUT ;", "Syntax", "fil ", {" Expecting 'FILE' or 'TERMINAL'."}},
      {"xwrite FACTSUPPLY to file XOUT header W13 ;", "Syntax", "W13", {" Expecting a header."}},
      {"xwrite FACTSUPPLY to file XOUT header \"W14\" longname L ;", "Syntax", "L ;", {" Expecting a long name."}},
      // A quantifier after "=" in a SET statement.
      {"xset CS = (all,f,FACTORS: f in MOBILE) ;", "Semantic", "= (",
       {" At present, sets defined by a condition are not",
        "  allowed in \"extra\" statements (that is, those on a Command file)."}},
  };
  EXPECT_EQ(run_extra(statements_of(rows)), 1);
  // Each statement's first report in order; later reports of a statement
  // may come between.
  std::size_t from = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const int n = static_cast<int>(i) + 4;
    const std::string number = "statement number " + std::to_string(n) + " near";
    const std::size_t first = terminal.find(number);
    if (r.kind.empty()) {
      EXPECT_EQ(first, std::string::npos) << r.statement;
      continue;
    }
    const std::string block = report_of(rows, i);
    const std::size_t found = terminal.find(block, from);
    EXPECT_NE(found, std::string::npos) << "statement " << n << ":\n" << block << "\nterminal from there:\n"
                                        << terminal.substr(std::min(from, terminal.size()), 1500);
    if (found != std::string::npos) {
      EXPECT_EQ(first, found + block.find(number)) << "an earlier report of statement " << n;
      from = found + block.size();
    }
  }
  EXPECT_NE(terminal.find(kStop, from), std::string::npos);
  EXPECT_TRUE(no_scratch_files());
  EXPECT_FALSE(exists("xout.har"));
}

// Statements whose faults once ended the translation with the internal-error
// notice, or were reported with more than their fault: each statement's
// report alone, one after the other, then the stop.
TEST_F(ExtraStatementsRun, EachFaultIsReportedAloneAndNoneAsAnInternalError) {
  const std::vector<std::string> kinds = {" Sets 'T3' and 'TT' are intertemporal sets of different",
                                          "  kinds; one is listed, the other a range."};
  std::vector<FaultRow> rows = {
      // Writes are compared with the earlier ones only while no statement has had a fault.
      {"xfile (new) O6 \"o6.har\" ;", "", "", {}},
      {"xwrite (allsets) to file O6 ;", "", "", {}},
      {"xwrite (allsets) to file O6 ;", "Semantic", ";",
       {" Cannot WRITE(ALLSETS) to this file since is", "  an earlier write to this same file."}},
      {"xfile (new,gams) XG \"xg.gms\" ;", "", "", {}},
      {"xwrite FACTSUPPLY(\"Labour\",\"reg1\") to file XG ;", "Semantic", "\"reg1",
       {" Elements of run-time sets are not allowed in WRITEs to a GAMS file."}},
      {"xset (intertemporal) TT (p[0] - p[5]) ;", "", "", {}},
      {"xset (intertemporal) T3 (p0, p1) ;", "", "", {}},
      {"xsubset T3 is subset of TT ;", "Semantic", "TT", kinds},
      {"xdisplay (all,i,NOSET) FACTSUPPLY(i,\"reg1\") ;", "Semantic", "NOSET", {" Unknown set."}},
  };
  // Eight quantifiers in one statement; the first seven names are entered.
  std::string eight = "xdisplay ";
  for (int q = 1; q <= 8; ++q) eight += "(all,q" + std::to_string(q) + ",FACTORS)";
  const std::string seven = " At most 7 ALL quantifiers are allowed in one statement.";
  rows.push_back({eight + " FACTSUPPLY(q1,q8) ;", "Semantic", "q8,", {seven}});
  // With i, 8 names so far: 92 more make 100; a name known before is taken
  // again, the 101st is refused.
  for (int k = 1; k <= 92; ++k) {
    const std::string n = "n" + std::to_string(k);
    rows.push_back({"xdisplay (all,q1,FACTORS)(all," + n + ",REGION) FACTSUPPLY(q1," + n + ") ;", "", "", {}});
  }
  rows.push_back({"xdisplay (all,q1,FACTORS)(all,last,REGION) FACTSUPPLY(q1,last) ;", "Semantic", "last,",
                  {" At most 100 different index names are allowed in the extra statements."}});
  rows.push_back({"xsubset TT is subset of T3 ;", "Semantic", "T3", kinds});
  rows.back().lines[0].replace(rows.back().lines[0].find("'T3' and 'TT'"), 13, "'TT' and 'T3'");

  expect_reports_alone(rows);
  EXPECT_FALSE(exists("xg.gms"));
  EXPECT_FALSE(exists("o6.har"));
}

// A set difference and a write are carried out along the chain of subset
// declarations from a set up to the set it lies in, which their groups hold
// up to a length: a longer chain is refused where the parse finds it.
TEST_F(ExtraStatementsRun, ChainsOfSubsetDeclarationsLongerThanTheGroupsHold) {
  // C0 in C1 in ... in C60 in FACTORS: 61 declarations from C0 up.
  std::vector<FaultRow> rows = {{"xfile (new) XOUT \"xout.har\" ;", "", "", {}}};
  for (int k = 0; k <= 60; ++k) rows.push_back({"xset C" + std::to_string(k) + " (Labour) ;", "", "", {}});
  for (int k = 0; k <= 60; ++k) {
    const std::string big = k == 60 ? "FACTORS" : "C" + std::to_string(k + 1);
    rows.push_back({"xsubset C" + std::to_string(k) + " is subset of " + big + " ;", "", "", {}});
  }
  const std::string write = ") FACTSUPPLY(f,r) to file XOUT header \"";
  rows.insert(rows.end(),
              {{"xset D50 = C50 - C0 ;", "", "", {}},
               {"xset D51 = C51 - C0 ;", "Semantic", "C0",
                {" Set 'C0' lies in set 'C51' only through a chain of more than 50", "  subset declarations."}},
               {"xwrite (all,f,C1)(all,r,REGION" + write + "W60\" ;", "", "", {}},
               {"xwrite (all,f,C0)(all,r,REGION" + write + "W61\" ;", "Semantic", ") to",
                {" The sets of the arguments lie in the sets the coefficient declares",
                 "  only through more than 60 subset declarations."}}});
  expect_reports_alone(rows);
}

// A write is carried out along the chains found from the sets of its
// indices up to the sets the coefficient declares; a longer chain of
// declarations that leads elsewhere, walked before one is found, takes no
// room of its group.
TEST_F(ExtraStatementsRun, AShortChainFoundPastALongerOneThatLeadsElsewhere) {
  // C0 in C1 in ... in C61, which lies in no other set; then C0 in FACTORS.
  std::vector<std::string> statements = {"xfile (new) XOUT \"xout.har\" ;"};
  for (int k = 0; k <= 61; ++k) statements.push_back("xset C" + std::to_string(k) + " (Labour) ;");
  for (int k = 0; k <= 60; ++k)
    statements.push_back("xsubset C" + std::to_string(k) + " is subset of C" + std::to_string(k + 1) + " ;");
  statements.insert(statements.end(),
                    {"xsubset C0 is subset of FACTORS ;",
                     "xwrite (all,f,C0)(all,r,REGION) FACTSUPPLY(f,r) to file XOUT header \"W1\" ;"});
  EXPECT_EQ(run_extra(statements), 0);
  EXPECT_EQ(terminal.find("A fatal error has occurred"), std::string::npos);
  EXPECT_TRUE(exists("xout.har"));
  EXPECT_TRUE(no_scratch_files());
}

// Each element of a run-time set takes a one-element set and its subset
// relation from the room the tables keep for them: the element that finds
// none is refused where it stands, and an element met before still finds its set.
TEST_F(ExtraStatementsRun, ElementsOfRunTimeSetsBeyondTheRoomForThem) {
  std::vector<FaultRow> rows;
  const auto display = [](int k) { return "xdisplay FACTSUPPLY(\"Labour\",\"e" + std::to_string(k) + "\") ;"; };
  for (int k = 1; k <= 50; ++k) rows.push_back({display(k), "", "", {}});
  rows.push_back({display(51), "Semantic", "\"e51",
                  {" Too many elements of run-time sets are used in the extra statements."}});
  rows.push_back({display(1), "", "", {}});
  expect_reports_alone(rows);
}

TEST_F(ExtraStatementsRun, ASubsetIsCarriedOutInThePreliminaryPass) {
  EXPECT_EQ(run_extra({"xsubset MARGINS is subset of FOCUS ;"}), 1);
  // Translated without a message.
  EXPECT_EQ(terminal.find("error in Command file statement"), std::string::npos);
  EXPECT_TRUE(in_order(terminal, {"Beginning the preliminary pass", "'MARGINS' as a subset of 'FOCUS'",
                                  "Must stop because set 'MARGINS' is not", "(E-Subset declaration not satisfied)",
                                  "(ERROR RETURN FROM ROUTINE: QGDEAC)", "(The program terminated with an error.)"}));
  EXPECT_EQ(terminal.find("Beginning the reads"), std::string::npos);
  EXPECT_TRUE(no_scratch_files());
}

TEST_F(ExtraStatementsRun, SetsOfExtraStatements) {
  EXPECT_EQ(run_extra({"xset NONMOB = FACTORS - MOBILE ;", "xset ALLFAC = FACTORS union INVEST ;",
                       "xset (intertemporal) YEARS (y[0] - y[4]) ;", "xset TRADED = GOODS - MARGINS ;"}),
            0)
      << terminal;
  EXPECT_EQ(size_of("NONMOB"), "1");
  EXPECT_EQ(size_of("ALLFAC"), "4");
  EXPECT_EQ(size_of("YEARS"), "5");
  ASSERT_NE(size_of("NONMARGIN"), "");
  EXPECT_EQ(size_of("TRADED"), size_of("NONMARGIN"));
  EXPECT_TRUE(in_order(terminal, {"Set 'NONMOB'", "'NONMOB' as a subset of 'FACTORS'", "Set 'ALLFAC'",
                                  "'FACTORS' as a subset of 'ALLFAC'", "'INVEST' as a subset of 'ALLFAC'",
                                  "Set 'YEARS'", "Set 'TRADED'", "Beginning the reads",
                                  "(The program has completed without error.)"}));
  EXPECT_TRUE(no_scratch_files());
}

// A write of all sets puts every set's element names on its file, one
// header a set; a write of one set its names under the header given.
TEST_F(ExtraStatementsRun, WritesOfSets) {
  ASSERT_EQ(run_extra({"xfile (new) XSET \"xset.har\" ;", "xfile (new) XOUT \"xout.har\" ;",
                       "xwrite (allsets) to file XSET ;", "xwrite (set) FOCUS to file XOUT header \"XFOC\" ;"}),
            0)
      << terminal;
  std::vector<std::string> sets;
  for (const std::string& h : test::headers_of(file("xset.har")))
    if (h.rfind("XX", 0) != 0) sets.push_back(h);
  EXPECT_EQ(sets.size(), model.sets.size());
  for (const char* h : {"REGN", "GOOD", "MARG", "FOCS", "PART"})
    EXPECT_NE(std::find(sets.begin(), sets.end(), h), sets.end()) << h;
  const std::vector<std::string> out = test::headers_of(file("xout.har"));
  EXPECT_NE(std::find(out.begin(), out.end(), "XFOC"), out.end());
  EXPECT_NE(terminal.find("(2 character strings, each of length 12 written. Header 'XFOC')"), std::string::npos);
  EXPECT_TRUE(no_scratch_files());
}

// Each xset statement of a disjoint union or of an equality implies two
// subsets that the counts of the extra statements leave out: the tables have
// room for them beyond the margins that one-element sets take.
TEST_F(ExtraStatementsRun, ManySetsWithSubsetsTheCountsLeaveOut) {
  std::vector<std::string> statements;
  for (int i = 1; i <= 40; ++i) {
    statements.push_back("xset D" + std::to_string(i) + " = MOBILE + INVEST ;");
    statements.push_back("xset E" + std::to_string(i) + " = FACTORS ;");
  }
  ASSERT_EQ(run_extra(statements), 0) << terminal;
  EXPECT_EQ(size_of("D40"), "3");
  EXPECT_EQ(size_of("E40"), "3");
  EXPECT_TRUE(in_order(terminal, {"'INVEST' as a subset of 'D40'", "'E40' as a subset of 'FACTORS'"}));
  EXPECT_TRUE(no_scratch_files());
}

// Keywords shortened as far as the Command-file reader takes them, in any
// case: stored as the table gives them, and translated.
TEST_F(ExtraStatementsRun, ShortenedKeywords) {
  ASSERT_EQ(run_extra({"XF (new) XOUT \"xout.har\" ;", "xse XFAC (Labour, Land) ;", "Xsu XFAC is subset of FACTORS ;",
                       "xw (all,f,XFAC) FACTSUPPLY(f,\"reg1\") to file XOUT header \"XFL1\" ;", "xD FACTSUPPLY ;",
                       "xt \"FSUP\" from file INDATA to file XOUT ;"}),
            0)
      << terminal;
  EXPECT_EQ(terminal.find("error in Command file statement"), std::string::npos);
  const int regions = set_size(1);
  const std::vector<float> fsup = test::real_array(file("indata.har"), "FSUP", {3, regions});
  ASSERT_EQ(fsup.size(), static_cast<std::size_t>(3 * regions));
  EXPECT_EQ(test::real_array(file("xout.har"), "XFL1", {2}), (std::vector<float>{fsup[0], fsup[2]}));
  EXPECT_EQ(test::real_array(file("xout.har"), "FSUP", {3, regions}), fsup);
  EXPECT_NE(test::read_file(file("run.dis")).find("Display of (all of) 'FACTSUPPLY(FACTORS,REGION)'."),
            std::string::npos);
  EXPECT_TRUE(no_scratch_files());
}

// A transfer of every unread header copies each header of a file that no
// read statement reads, and none of the file that the model reads.
TEST_F(ExtraStatementsRun, TransfersOfEveryUnreadHeader) {
  ASSERT_EQ(run_extra({"xfile (old) XIN \"indata.har\" ;", "xfile (new) XUNR \"xunr.har\" ;",
                       "xfile (new) XMOD \"xmod.har\" ;", "xtransfer unread from file XIN to file XUNR ;",
                       "xtransfer unread from file INDATA to file XMOD ;"}),
            0)
      << terminal;
  EXPECT_TRUE(in_order(terminal, {"Transferring unread from file 'XIN' to file 'XUNR'",
                                  "Transferring unread from file 'INDATA' to file 'XMOD'"}));
  std::vector<std::string> data;
  for (const std::string& h : test::headers_of(file("indata.har")))
    if (h.rfind("XX", 0) != 0) data.push_back(h);
  std::vector<std::string> copied;
  for (const std::string& h : test::headers_of(file("xunr.har")))
    if (h.rfind("XX", 0) != 0) copied.push_back(h);
  EXPECT_EQ(copied, data);
  const int regions = set_size(1);
  EXPECT_EQ(test::real_array(file("xunr.har"), "FSUP", {3, regions}),
            test::real_array(file("indata.har"), "FSUP", {3, regions}));
  ASSERT_TRUE(exists("xmod.har"));
  for (const std::string& h : test::headers_of(file("xmod.har"))) EXPECT_EQ(h.rfind("XX", 0), 0u) << h;
  EXPECT_TRUE(no_scratch_files());
}

// The extra statement file is named after the Command file (run.exs). A
// data file of that name that only an extra statement reads, named by a
// file statement or by the xfile statement itself, is an input of the run
// like the model's own: the extra statement file takes a temporary name and
// the data file stays.
TEST_F(ExtraStatementsRun, TheExtraStatementFileTakesATemporaryNameBesideAnInputOfItsName) {
  const std::vector<std::vector<std::string>> declarations = {{"file XIN = run.exs ;", "xfile XIN ;"},
                                                              {"xfile (old) XIN \"run.exs\" ;"}};
  for (std::vector<std::string> statements : declarations) {
    SCOPED_TRACE(statements.back());
    std::filesystem::copy_file(file("indata.har"), file("run.exs"), std::filesystem::copy_options::overwrite_existing);
    const std::string before = test::read_file(file("run.exs"));
    statements.insert(statements.end(),
                      {"xfile (new) XOUT \"xout.har\" ;", "xtransfer \"FSUP\" from file XIN to file XOUT ;"});
    EXPECT_EQ(run_extra(statements), 0) << terminal;
    EXPECT_TRUE(in_order(terminal, {"(Opened new file 'klxx1.exs'.)", "(Opened new file 'run.inx'.)",
                                    "Transferring \"FSUP\" from file 'XIN' to file 'XOUT'",
                                    "(The program has completed without error.)"}));
    EXPECT_EQ(test::read_file(file("run.exs")), before);
    const int regions = set_size(1);
    EXPECT_EQ(test::real_array(file("xout.har"), "FSUP", {3, regions}),
              test::real_array(file("indata.har"), "FSUP", {3, regions}));
    EXPECT_FALSE(exists("klxx1.exs"));
    EXPECT_FALSE(exists("run.inx"));
  }
}

// The log file is made before the extra statements are translated: it is
// refused a name that an xfile statement gives a file the run reads.
TEST_F(ExtraStatementsRun, TheLogFileNeverReplacesTheDataFileOfAnXfileStatement) {
  std::filesystem::copy_file(file("indata.har"), file("xin.har"));
  const std::string before = test::read_file(file("xin.har"));
  EXPECT_EQ(run("file INDATA = indata.har ;\nfile OUTDATA = out_outdata.har ;\nlog file = xin.har ;\n"
                "xfile (old) XIN \"xin.har\" ;\nxfile (new) XOUT \"xout.har\" ;\n"
                "xtransfer \"FSUP\" from file XIN to file XOUT ;\n"),
            1);
  EXPECT_TRUE(in_order(terminal, {" **UNABLE TO OPEN NEW FILE 'xin.har'.",
                                  " %% The log file cannot be 'xin.har',", " the name of data file 'XIN' of this run.",
                                  "(E-Unable to open log file)", "(The program terminated with an error.)"}));
  EXPECT_EQ(test::read_file(file("xin.har")), before);
  EXPECT_FALSE(exists("xout.har"));
}

}  // namespace
}  // namespace kel
