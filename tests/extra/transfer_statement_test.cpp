// The TRANSFER statement of xtransfer and the clash checks of writes and
// transfers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/parse/transfer_statement.h"
#include "extra/parse/write_clashes.h"
#include "model_tables.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Fixture on the model tables: besides the model's INDATA and OUTDATA it adds f1 (old), f2 and f3
// (new), fnew (new) and ftxt (old, kind "t"), keeping the numbers of the first three to compare
// entries against.
class TransferStatementTest : public test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    load_model();  // INDATA (old) and OUTDATA (new), their reads and writes
    f1 = add_file("f1", "old");
    f2 = add_file("f2", "new");
    f3 = add_file("f3", "new");
    // fnew is only used as a source that is refused for being new; ftxt is refused as a target for
    // not being a Header Array file.
    add_file("fnew", "new");
    add_file("ftxt", "old", "t");
  }
  // trno starts at -1 so that a value QBSTR never wrote is neither the 0 of a rejection nor a
  // positive entry number.
  struct Result {
    bool eot = false;
    i4 trno = -1;
  };
  // Stores the one statement as the source and runs QBSTR on the DXINC5 transfer, file and write
  // tables and the QGEXT reads; nothing is reset here, so successive calls in a test see each
  // other's entries.
  Result parse(const std::string& statement) {
    store({statement});
    Result r;
    auto& m = DXINC5;
    QBSTR({.eot = r.eot, .mmntr = m.MMNTR, .numtr = m.NUMTR, .trhd = m.TRHD.ref(), .trfln1 = m.TRFLN1,
           .trfln2 = m.TRFLN2, .mmnfl = m.MMNFL, .numfl = numfl, .fllnam = m.FLLNAM.ref(), .fltyp = m.FLTYP.ref(),
           .flfm = m.FLFM.ref(), .mmnwr = m.MMNWR, .numwr = m.NUMWR, .wrhd = m.WRHD.ref(), .wrfln = m.WRFLN,
           .mmnrd = kMmnrd, .numrd = numrd, .rdhd = QGEXTC.rdhd(), .rdfln = QGEXTI.RDFLN, .trno = r.trno,
           .src = src},
          err);
    return r;
  }
  // Header, source and target of transfer entry k (the candidate entry for 0).
  std::tuple<std::string, i4, i4> entry(i4 k = 0) {
    // For k == 0 slot NUMTR + 1 is read, where the candidate is built before it is counted; TRHD
    // is read from 1 while TRFLN1 and TRFLN2 are indexed from 0, hence i - 1 for those.
    const auto i = static_cast<std::size_t>(k == 0 ? DXINC5.NUMTR + 1 : k);
    return {std::string(DXINC5.TRHD.ref().get(i)), DXINC5.TRFLN1[i - 1], DXINC5.TRFLN2[i - 1]};
  }
  // Whether the clash check reports anything for a new arrays' file, header and kind.
  i4 clash(i4 file, std::string_view header, std::string_view kind) {
    store({"xt ;"});
    // Starts at -1 so a call that never sets the flag is visible; the tests expect 1 for a clash
    // and 0 for none.
    i4 flag = -1;
    auto& m = DXINC5;
    QBSWTR({.wrflno = file, .wrhead = header, .wrfltp = kind, .mmnwr = m.MMNWR, .numwr = m.NUMWR,
            .wrfln = m.WRFLN, .wrhd = m.WRHD.ref(), .mmntr = m.MMNTR, .numtr = m.NUMTR, .trfln1 = m.TRFLN1,
            .trfln2 = m.TRFLN2, .trhd = m.TRHD.ref(), .mmnrd = kMmnrd, .numrd = numrd, .rdfln = QGEXTI.RDFLN,
            .rdhd = QGEXTC.rdhd(), .mmnfl = m.MMNFL, .fllnam = m.FLLNAM.ref(), .pos = at(3), .src = src,
            .clash = flag},
           err);
    return flag;
  }
  i4 f1 = 0, f2 = 0, f3 = 0;
};

// Four accepted statements append entries 1 to 4 in turn, because the tables persist between
// parses. A quoted header is padded to 4 characters ("a" becomes "a   "). UNREAD is stored as the
// header " % r" and UNWRITTEN as " % w". Keywords and file names match in any case (From File F1).
// "to updated file" records the target as the negated source, -f1.
TEST_F(TransferStatementTest, AcceptedTransfers) {
  Result r = parse("xtransfer \"abcd\" FROM FILE f1 TO FILE f2 ;");
  EXPECT_EQ(r.trno, 1);
  EXPECT_EQ(DXINC5.NUMTR, 1);
  EXPECT_EQ(entry(1), std::make_tuple(std::string("abcd"), f1, f2));
  r = parse("xtransfer unread from file f1 to updated file ;");
  EXPECT_EQ(r.trno, 2);
  EXPECT_EQ(entry(2), std::make_tuple(std::string(" % r"), f1, -f1));
  r = parse("xtransfer unwritten From File F1 TO FILE f2 ;");
  EXPECT_EQ(entry(3), std::make_tuple(std::string(" % w"), f1, f2));
  r = parse("xtransfer \"a\" FROM FILE f1 TO FILE f2 ;");
  EXPECT_EQ(entry(4), std::make_tuple(std::string("a   "), f1, f2));
  EXPECT_EQ(DXINC5.NUMTR, 4);
  // Accepted statements leave nothing on the output or the information text.
  EXPECT_EQ(out() + info(), "");
  EXPECT_FALSE(err.is_error());
}

// One rejected statement: the reports expected on the output, in order, and the explanation lines
// expected on the information text.
struct RejectedTransfer {
  std::string statement;
  std::vector<std::pair<std::string, std::string>> reports;  // kind, text the report is shown at
  std::string lines;
};

// A syntax fault gives one report and stops, while semantic faults are all reported, so "abcdef"
// with nosuch gives two and ftxt gives two at the same word; the DISK case expects no explanation
// lines at all.
const std::vector<RejectedTransfer> kRejectedTransfer = {
    {"xtransfer \"abcdef\" FROM FILE f1 TO FILE f2 ;", {{"Semantic", "\"abcdef"}},
     " Headers are limited to 4 characters."},
    {"xtransfer \"\" FROM FILE f1 TO FILE f2 ;", {{"Semantic", "\"\""}}, " Headers must contain an nonblank character."},
    {"xtransfer UNWRITTEN FROM FILE f1 TO UPDATED FILE ;", {{"Semantic", "UPDATED"}},
     " \"Transfer Unwritten from File xx to Updated File\" is not allowed.\n  Use \"Transfer Unread (etc)\" instead."},
    {"xtransfer \"abcd\" FROM FILE f1 TO FILE nosuch ;", {{"Semantic", "nosuch"}}, " Unknown logical file."},
    {"xtransfer \"abcd\" FROM FILE fnew TO FILE f2 ;", {{"Semantic", "fnew"}}, " Old file required here."},
    {"xtransfer \"abcd\" FROM FILE f1 TO FILE ftxt ;", {{"Semantic", "ftxt"}, {"Semantic", "ftxt"}},
     " Transfer statements only apply to Header Array files.\n  Logical file \"ftxt\" is not a Header Array file."
     " New file required here."},
    {"xtransfer \"abcdef\" FROM FILE nosuch TO FILE f2 ;", {{"Semantic", "\"abcdef"}, {"Semantic", "nosuch"}},
     " Headers are limited to 4 characters. Unknown logical file."},
    {"xtransfer UNREADS FROM FILE nosuch TO FILE f2 ;", {{"Syntax", "UNREADS"}},
     " Expecting header or \"UNREAD\" or \"UNWRITTEN\"."},
    {"xtransfer abcd FROM FILE f1 TO FILE f2 ;", {{"Syntax", "abcd"}},
     " Expecting header or \"UNREAD\" or \"UNWRITTEN\"."},
    {"xtransfer \"abcd\" FROMM FILE f1 TO FILE f2 ;", {{"Syntax", "FROMM"}}, " Expecting 'FROM'."},
    {"xtransfer \"abcd\" FROM f1 TO FILE f2 ;", {{"Syntax", "f1"}}, " Expecting 'FILE'."},
    {"xtransfer \"abcd\" FROM FILE \"f1\" TO FILE f2 ;", {{"Syntax", "\"f1"}},
     " Expecting logical name of file original data is on."},
    {"xtransfer \"abcd\" FROM FILE f1 INTO FILE f2 ;", {{"Syntax", "INTO"}}, " Expecting 'TO'."},
    {"xtransfer \"abcd\" FROM FILE f1 TO DISK f2 ;", {{"Syntax", "DISK"}}, ""},
    {"xtransfer \"abcd\" FROM FILE f1 TO FILE (f2) ;", {{"Syntax", "(f2"}},
     " Expecting logical name of file data is to be transferred to."},
    {"xtransfer UNREAD FROM FILE f1 TO UPDATED f1 ;", {{"Syntax", "f1 ;"}}, " Expecting 'FILE'."},
    {"xtransfer \"abcd\" FROM FILE f1 TO FILE f2 f3 ;", {{"Syntax", "f3"}}, " Expecting ';'."},
    {"xtransfer \"abcd\" FROM FILE f1 % TO FILE f2 ;", {{"Syntax", "%"}},
     " Unexpected character '%'. [ICHAR value is 37.]"},
    {"xtransfer \"abcd\" FROM FILE f1 TO FILE % ;", {{"Syntax", "%"}},
     " Unexpected character '%'. [ICHAR value is 37.] Expecting logical name of file data is to be transferred to."},
};

TEST_F(TransferStatementTest, RejectedTransfers) {
  for (const RejectedTransfer& c : kRejectedTransfer) {
    const Result r = parse(c.statement);
    // Every rejection returns trno 0 and counts no entry.
    EXPECT_EQ(r.trno, 0) << c.statement;
    EXPECT_EQ(DXINC5.NUMTR, 0) << c.statement;
    expect_reports(out(), c.statement, c.reports);
    // The syntax and semantic error counters must rise by exactly one per report; they are zeroed
    // after each case, since otherwise they would add up over the table.
    EXPECT_EQ(QBSDI.NSYNER + QBSDI.NSEMER, static_cast<i4>(c.reports.size())) << c.statement;
    QBSDI.NSYNER = QBSDI.NSEMER = 0;
    // Compared word by word, so line breaks and runs of spaces in the explanation do not matter.
    EXPECT_EQ(words(info()), words(c.lines)) << c.statement;
    EXPECT_FALSE(err.is_error()) << err.view();
  }
  // What a rejected transfer leaves in its entry.
  parse("xtransfer \"abcdef\" FROM FILE f1 TO FILE f2 ;");
  // Even when rejected, the candidate slot holds the header cut to 4 characters and both file
  // numbers.
  EXPECT_EQ(entry(), std::make_tuple(std::string("abcd"), f1, f2));
  // Read and discarded so the next check sees only the text of its own parse.
  out();
  info();
  // The statement's text ends at a keyword: the report alone.
  const Result r = parse("xtransfer \"ab\" FROM");
  EXPECT_TRUE(r.eot);
  EXPECT_THAT(out(), HasSubstr(report("Syntax", 1, 19)));
  EXPECT_EQ(info(), "");
}

TEST_F(TransferStatementTest, ClashesWithEarlierTransfersWritesAndReads) {
  struct Case {
    std::vector<std::string> earlier;  // accepted before
    std::string statement;
    std::string lines;                  // "" for no clash
  };
  const std::string same_file = "\n  same header \"%s\" on this file '%t'.";
  // Header clashes ignore case ("abcd" against "ABCD"), UNREAD and UNWRITTEN between the same
  // files clash either way round, a repeated all-unread clashes, and the model's own reads and
  // writes count as earlier writes.
  const std::vector<Case> cases = {
      {{"xtransfer \"abcd\" FROM FILE f1 TO FILE f2 ;"}, "xtransfer \"abcd\" FROM FILE f1 TO FILE f2 ;",
       " A previous TRANSFER statement writes to the\n  same header \"abcd\" on this file 'f2'."},
      {{"xtransfer UNREAD FROM FILE f1 TO FILE f2 ;"}, "xtransfer UNWRITTEN FROM FILE f1 TO FILE f2 ;",
       " This transfers all unwritten from file \"f1\" to file \"f2\".\n A previous TRANSFER statement transfers "
       "all unread\n  between the same files. \n Together these will produce duplicate headers on the new file."},
      {{"xtransfer UNWRITTEN FROM FILE f1 TO FILE f2 ;"}, "xtransfer UNREAD FROM FILE f1 TO FILE f2 ;",
       " This transfers all unread from file \"f1\" to file \"f2\".\n A previous TRANSFER statement transfers "
       "all unwritten\n  between the same files. \n Together these will produce duplicate headers on the new file."},
      {{"xtransfer UNREAD FROM FILE f1 TO FILE f2 ;"}, "xtransfer UNREAD FROM FILE f1 TO FILE f2 ;",
       " A previous TRANSFER statement already does this."},
      {{"xtransfer UNREAD FROM FILE f1 TO UPDATED FILE ;"}, "xtransfer UNREAD FROM FILE f1 TO UPDATED FILE ;",
       " A previous TRANSFER statement already does this."},
      {{"xtransfer \"abcd\" FROM FILE f1 TO UPDATED FILE ;"}, "xtransfer \"ABCD\" FROM FILE f1 TO UPDATED FILE ;",
       " A previous TRANSFER statement writes to the\n  same header \"ABCD\" on updated file 'f1'."},
      // The model reads FSUP from INDATA and writes TOHT to OUTDATA.
      {{}, "xtransfer \"fsup\" FROM FILE INDATA TO UPDATED FILE ;",
       " A previous READ statement means is a write to the\n  same header \"fsup\" on updated file 'INDATA'."},
      {{}, "xtransfer \"TOHT\" FROM FILE f1 TO FILE OUTDATA ;",
       " A previous WRITE statement writes to the\n  same header \"TOHT\" on this file 'OUTDATA'."},
      // No clash across different files, nor between all unread and one header.
      {{"xtransfer \"abcd\" FROM FILE f1 TO FILE f2 ;", "xtransfer \"abcd\" FROM FILE f1 TO UPDATED FILE ;",
        "xtransfer UNREAD FROM FILE f1 TO FILE f3 ;"},
       "xtransfer \"abcd\" FROM FILE f1 TO FILE f3 ;", ""},
      {{"xtransfer \"fsup\" FROM FILE f1 TO UPDATED FILE ;"}, "xtransfer UNREAD FROM FILE INDATA TO UPDATED FILE ;",
       ""},
  };
  for (const Case& c : cases) {
    // Empties the transfer table so each case sees only its own earlier statements, each of which
    // must be accepted.
    DXINC5.NUMTR = 0;
    for (const std::string& e : c.earlier) EXPECT_GT(parse(e).trno, 0) << e;
    // An accepted statement must take the next entry number, before + 1.
    const i4 before = DXINC5.NUMTR;
    const Result r = parse(c.statement);
    EXPECT_EQ(words(info()), words(c.lines)) << c.statement;
    if (c.lines.empty()) {
      EXPECT_EQ(r.trno, before + 1) << c.statement;
      EXPECT_EQ(out(), "");
    } else {
      EXPECT_EQ(r.trno, 0) << c.statement;
      EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, static_cast<i4>(c.statement.size()))));
    }
  }
  EXPECT_FALSE(err.is_error());
}

TEST_F(TransferStatementTest, TheClashCheckOnItsOwn) {
  parse("xtransfer \"abcd\" FROM FILE f1 TO FILE f2 ;");
  // A write of the header in another case to the file the transfer writes to.
  EXPECT_EQ(clash(f2, "ABCD", "w"), 1);
  EXPECT_EQ(words(info()), words(" A previous TRANSFER statement writes to the\n  same header \"ABCD\" on this file 'f2'."));
  // The report falls on the position at(3) of the dummy source.
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 3)));
  // f3 is not the file the earlier transfer writes to, so there is no clash.
  EXPECT_EQ(clash(f3, "ABCD", "w"), 0);
  // With the transfer, read and write tables emptied, nothing is left to clash with, so both a
  // write and a "u" check pass.
  DXINC5.NUMTR = 0;
  numrd = 0;
  DXINC5.NUMWR = 0;
  EXPECT_EQ(clash(f2, "abcd", "w"), 0);
  EXPECT_EQ(clash(1, "fsup", "u"), 0);
  EXPECT_EQ(out() + info(), "");
  // Bad arguments are internal errors rather than reports: file 0 or a blank header gives
  // "E-Unexpected WRFLNO/WRHEAD", and a kind such as "x" gives "E-Unexpected WRFLTP", each also
  // shown under QBSWTR's error return.
  const struct {
    i4 file;
    std::string_view header, kind, text;
  } internal[] = {{0, "abcd", "w", "E-Unexpected WRFLNO/WRHEAD"},
                  {f2, "    ", "w", "E-Unexpected WRFLNO/WRHEAD"},
                  {f2, "abcd", "x", "E-Unexpected WRFLTP"}};
  for (const auto& c : internal) {
    // Cleared because each case checks err for exactly its own text.
    err = "";
    clash(c.file, c.header, c.kind);
    EXPECT_EQ(err, c.text);
    EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QBSWTR)\n (" + std::string(c.text) + ")"));
  }
}

TEST_F(TransferStatementTest, ATransferTableWithoutRoom) {
  // With NUMTR already at MMNTR there is no room for an entry, and QBSTR fails with a parameter
  // error naming MMNTR instead of a report.
  DXINC5.NUMTR = DXINC5.MMNTR;
  parse("xtransfer \"abcd\" FROM FILE f1 TO FILE f2 ;");
  EXPECT_EQ(err, "E-Parameter value problem");
  EXPECT_THAT(out(), HasSubstr("(Parameter problem with 'MMNTR'.)"));
}

TEST_F(TransferStatementTest, EveryPrefixEndsInAReportOrAnEntry) {
  for (const RejectedTransfer& c : kRejectedTransfer) {
    // Each prefix from 9 characters ("xtransfer") up to the last, closed with " ;", must end in a
    // report or an entry and never an internal error, and the read position must not pass the end
    // of the source.
    for (std::size_t cut = 9; cut < c.statement.size(); ++cut) {
      parse(c.statement.substr(0, cut) + " ;");
      EXPECT_FALSE(err.is_error()) << c.statement.substr(0, cut) << err.view();
      EXPECT_LE(QBSDI.RDCPOS, src.endpos);
      // Empties the table so that accepted prefixes cannot fill it.
      DXINC5.NUMTR = 0;
    }
  }
}

}  // namespace
}  // namespace kel
