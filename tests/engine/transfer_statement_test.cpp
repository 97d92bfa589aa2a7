// TRANSFER statements: one header, unread or unwritten headers copied from an
// old Header Array file to a new one or to its updated version.
#include "engine/statements/transfer_statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/auxiliary/statement_records.h"
#include "header_array/char_arrays.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "run/terminal_text.h"
#include "services/creation_info.h"
#include "statement_fixture.h"
#include "support/header_array_files.h"
#include "support/test_support.h"

namespace kel::test {
namespace {

using test::kNotice;

// Gives each test a file table of four logical files (old.har and new.har in Header Array form,
// plus new.txt and old.txt in text form) and an old file holding six real arrays. It also opens a
// statement file on kAxsun for writing; group() appends "tr" records to it, and run() reopens it
// and hands the groups to QGTRHD one call at a time.
class TransferTest : public StatementTest {
 protected:
  // These are unit numbers: kAxsun for the statement file, kRdun and kWrun as the data units
  // QGTRHD reads and writes through, and kOther as a scratch unit for building files. kMmnfl is
  // passed as both MMNFL and NUMFL.
  static constexpr i4 kAxsun = 40, kRdun = 41, kWrun = 42, kOther = 43, kMmnfl = 4;
  // These logical file numbers are also the 1-based rows of the file table. A negative number in a
  // group's destination names the updated version of that file, as -kOld does in the update tests.
  static constexpr i4 kOld = 1, kNew = 2, kNewText = 3, kOldText = 4;

  void SetUp() override {
    StatementTest::SetUp();
    // Every version slot starts with status "n"; the tests later expect "w" for a file left open
    // for writing and "k" after a failed close.
    for (std::size_t k = 1; k <= afs.count(); ++k) afs(k) = "n";
    const char* names[] = {"old.har", "new.har", "new.txt", "old.txt"};
    const char* logical[] = {"OLD", "NEW", "NEWTXT", "OLDTXT"};
    const char* forms[] = {"h", "h", "t", "t"};
    const char* types[] = {"old", "new", "new", "old"};
    // Row f takes entry f-1 of each parallel array, so rows 1 to 4 line up with kOld, kNew,
    // kNewText and kOldText.
    for (std::size_t f = 1; f <= kMmnfl; ++f) {
      afn(f) = std::string_view(dir.file(names[f - 1]));
      fllnam(f) = logical[f - 1];
      flfm(f) = forms[f - 1];
      fltyp(f) = types[f - 1];
    }
    // afn is indexed with the row varying fastest, at row + (slot-1)*kMmnfl, so 1 + (2-1)*4 = 5
    // addresses row 1, slot 2.
    afn(kOld + kMmnfl) = std::string_view(dir.file("upd.har"));  // slot 2: the updated version
    // Each of the read, STEL, SSEN and write tables gets one header. rdfln, stelfn and ssenfn
    // point the first three at kOld, and wrfln points the write at kNew.
    rdhd(1) = "RDHD";
    stelhd(1) = "STHD";
    wrhd(1) = "WRHD";
    ssenhd(1) = "SSHD";
    // The old file as the program's writers make it.
    open_header_file(kOther, "old.har", true);
    // The xXab character array is absent from every expected header list below, so no transfer
    // copies it.
    WRCREF(kOther, "keldrovan", "header", err);
    CharArray text(12, 1);
    text(1) = "identity";
    PUTCV(kOther, "xXab", text, 1, 1, 1, 12, "identity", err);
    // Writes six two-value arrays whose long names are "array " plus the header; ABCD and abce
    // differ only in case.
    for (std::string_view h : {"ABCD", "abce", "RDHD", "STHD", "SSHD", "WRHD"})
      write_unlabelled(kOther, h, {1.5f, 2.5f}, {2}, "array " + std::string(h));
    rt::close(kOther);
    ASSERT_TRUE(err.blank());
    // Both destination files exist but are empty, so the tests can list exactly what the transfers
    // added.
    write_file(dir.file("new.har"), "");
    write_file(dir.file("upd.har"), "");
    // The file is created for writing here; run() closes it and reopens it for reading.
    open_header_file(kAxsun, "st.ziz", true);
  }

  // A "tr" group on the statement file: its kind record (with_kind) and its record.
  void group(std::string_view header, i4 from, i4 to, bool with_kind = false) {
    // Only runs that pass caller "qg" have a kind record written first, and they expect
    // "E-Expected TR" when it is not "tr". Groups run as "dx" consist of the transfer record
    // alone.
    if (with_kind) {
      ASSERT_EQ(write_kind_record(kAxsun, {"tr", 0}), 0);
    }
    TransferRecord r;
    r.header = header;
    r.from = from;
    r.to = to;
    // The header is either a real header or " % r" or " % w", which stand for all unread or all
    // unwritten headers of the source file.
    ASSERT_EQ(write_transfer_record(kAxsun, r), 0);
  }
  // Carries out the transfers of the statement file, one call each.
  void run(int calls = 1, std::string_view caller = "dx") {
    // Reopening rewinds the statement file, so the first call reads the first group written.
    rt::close(kAxsun);
    open_header_file(kAxsun, "st.ziz", false);
    // Each call consumes one group, and the loop stops at the first error so later groups stay
    // unread.
    for (int k = 0; k < calls && !err.is_error(); ++k) {
      // The table bounds are 1 for reads, writes, STEL and SSEN entries and 2 for named transfers,
      // with ntr of those filled. The named transfers in trhd/trfln2 are what lets a bulk copy
      // leave out a header that a named transfer carries.
      QGTRHD(QgtrhdArgs{.caller = caller, .AXSUN = kAxsun, .DOWR = dowr, .DOUD = doud, .FSTPAS = fstpas,
                        .ECHO1 = echo, .RDUN = kRdun, .WRUN = kWrun, .LFNORD = lfnord, .LFNOWR = lfnowr,
                        .LFFOWR = lffowr.chars(), .MMNFL = kMmnfl, .NUMFL = kMmnfl, .AFN = afn, .AFS = afs,
                        .FLLNAM = fllnam, .FLFM = flfm, .FLTYP = fltyp, .FLUDST = fludst, .FLNTRU = flntru,
                        .RDFSNO = 1, .WRFSNO = 1, .MMNRD = 1, .NUMRD = 1, .RDHD = rdhd, .RDFLN = rdfln, .MMNWR = 1,
                        .NUMWR = 1, .WRHD = wrhd, .WRFLN = wrfln, .MMNTR = 2, .NUMTR = ntr, .TRHD = trhd,
                        .TRFLN1 = trfln1, .TRFLN2 = trfln2, .MMNST = 1, .NUMST = 1, .STELHD = stelhd,
                        .STELFN = stelfn, .MMNSS = 1, .NUMSS = 1, .SSENHD = ssenhd, .SSENFN = ssenfn},
             err);
    }
  }
  // The headers of a file after closing the data units.
  std::string headers(std::string_view name) {
    // Both data units must be closed first so everything written through them is on the file
    // before it is listed.
    rt::close(kRdun);
    rt::close(kWrun);
    std::string h;
    // Headers are joined in file order with a trailing space, for example "ABCD abce ".
    for (const std::string& x : headers_of(dir.file(name))) h += x + " ";
    return h;
  }

  // afn and afs hold nine version slots per logical file (kMmnfl*9 = 36): 512-character names and
  // 1-character statuses.
  CharArray afn{512, kMmnfl * 9}, afs{1, kMmnfl * 9}, fllnam{20, kMmnfl}, flfm{1, kMmnfl}, fltyp{3, kMmnfl},
      fludst{1, kMmnfl};
  // This holds one count per logical file; after four headers go to OLD's updated version the
  // entry for kOld is 4.
  std::vector<i4> flntru = std::vector<i4>(kMmnfl, 0);
  CharArray rdhd{4, 1}, wrhd{4, 1}, trhd{4, 2}, stelhd{4, 1}, ssenhd{4, 1};
  std::vector<i4> rdfln{kOld}, wrfln{kNew}, trfln1{0, 0}, trfln2{0, 0}, stelfn{kOld}, ssenfn{kOld};
  i4 ntr = 0;
  // These record which logical file is open on the read and write units; 0 means none, and QGTRHD
  // sets them as it opens files.
  i4 lfnord = 0, lfnowr = 0;
  Text<1> lffowr;
  bool dowr = true, doud = false, fstpas = true, echo = true;
};

TEST_F(TransferTest, UnreadHeadersInFileOrderUnderTheirSpelling) {
  // " % r" copies every header of OLD that the read, STEL and SSEN tables do not name, so RDHD,
  // STHD and SSHD stay behind.
  group(" % r", kOld, kNew);
  run();
  ASSERT_EQ(error(), "");
  EXPECT_TRUE(shown("Transferring unread from file 'OLD' to file 'NEW'"));
  EXPECT_EQ(lfnowr, kNew);
  EXPECT_EQ(lfnord, kOld);
  // The headers come out in file order with their spelling kept: abce stays lowercase even though
  // ABCD exists.
  EXPECT_EQ(headers("new.har"), "ABCD abce ");
  // Unchanged: long name and values.
  for (std::string_view h : {"ABCD", "abce"}) {
    const LabelledArray copy = labelled_array(dir.file("new.har"), h), old = labelled_array(dir.file("old.har"), h);
    EXPECT_EQ(copy.lname, old.lname);
    EXPECT_EQ(copy.values, old.values);
    EXPECT_EQ(copy.lname, "array " + std::string(h));
  }
}

TEST_F(TransferTest, UnwrittenHeadersIncludeThoseTheModelReads) {
  group(" % w", kOld, kNew);
  run();
  ASSERT_EQ(error(), "");
  EXPECT_TRUE(shown("Transferring unwritten from file 'OLD' to file 'NEW'"));
  // Only the write table's WRHD is left out; headers the model reads are still copied.
  EXPECT_EQ(headers("new.har"), "ABCD abce RDHD STHD SSHD ");
}

TEST_F(TransferTest, AHeaderANamedTransferCarriesIsLeftOutInAnyOrder) {
  ntr = 2;
  // Although the spelling differs, the named transfer still keeps ABCD out of the bulk copy in
  // every case below, so matching against the table ignores case.
  trhd(1) = "abcd";  // the table's spelling differs from the file's
  trfln2[0] = kNew;
  trfln2[1] = kNew;
  struct Case {
    std::string_view kind;
    bool named_first;
    std::string headers;
  };
  // When the bulk copy runs first it writes abce and the named group then appends ABCD; when the
  // named group runs first, ABCD leads.
  for (const Case& c : {Case{" % r", false, "abce ABCD "}, Case{" % r", true, "ABCD abce "},
                        Case{" % w", false, "abce RDHD STHD SSHD ABCD "},
                        Case{" % w", true, "ABCD abce RDHD STHD SSHD "}}) {
    SCOPED_TRACE(std::string(c.kind) + (c.named_first ? " after the named one" : " first"));
    // Entry 2 of the table lists the bulk transfer, so the table describes both groups whichever
    // order they are written in.
    trhd(2) = c.kind;
    rt::close(kAxsun);
    open_header_file(kAxsun, "st.ziz", true);
    write_file(dir.file("new.har"), "");
    // Each case starts with a fresh statement file, an empty new.har and no file open on either
    // unit.
    lfnowr = lfnord = 0;
    group(c.named_first ? "ABCD" : c.kind, kOld, kNew);
    group(c.named_first ? c.kind : "ABCD", kOld, kNew);
    run(2);
    ASSERT_EQ(error(), "");
    EXPECT_TRUE(shown(R"(Transferring "ABCD" from file 'OLD' to file 'NEW')"));
    EXPECT_EQ(headers("new.har"), c.headers);
  }
}

TEST_F(TransferTest, ANamedHeaderAWriteAlsoPutsThereMeetsTheDuplicatePolicy) {
  // The write came first: the new file holds WRHD already.
  open_header_file(kOther, "new.har", true);
  // This header is written before the transfer runs, so the named copy of WRHD meets an existing
  // header of the same name.
  write_unlabelled(kOther, "WRHD", {9.0f}, {1}, "written");
  rt::close(kOther);
  group("WRHD", kOld, kNew);
  run();
  EXPECT_TRUE(shown("This Header Array file contains two or more"));
  // The copy is still appended after the message, leaving two WRHD arrays.
  EXPECT_EQ(headers("new.har"), "WRHD WRHD ");
}

TEST_F(TransferTest, TheNextWriteAppendsAfterTheCopies) {
  group("abce", kOld, kNew);
  run();
  ASSERT_EQ(error(), "");
  ASSERT_EQ(lfnowr, kNew);
  // After the copy new.har stays open on the write unit with status "w", so the direct write on
  // the next line appends after abce instead of starting a new file.
  EXPECT_EQ(afs(kNew).view(), "w");
  write_unlabelled(kWrun, "NEXT", {3.0f}, {1}, "next");
  EXPECT_EQ(headers("new.har"), "abce NEXT ");
}

TEST_F(TransferTest, AFailedCloseOfTheNewFileLeavesItClosed) {
  group("abce", kOld, kNew);
  // The fault is armed on the second close of kWrun, the one QGTRHD does after copying.
  rt::arm_fault(rt::FaultOp::Close, kWrun, 2, 5);  // the first close is the opener's own
  run();
  // The failure reaches err through CLNWHF and then QGTRHD, as the traceback order checked below
  // shows.
  EXPECT_TRUE(err.is_error());
  const std::string t = term.take();
  EXPECT_TRUE(in_order(t, {"(ERROR RETURN FROM ROUTINE: CLNWHF)", "(ERROR RETURN FROM ROUTINE: QGTRHD)"}));
  // What the error exit expects of a file no longer open on the write unit.
  EXPECT_EQ(lfnowr, 0);
  EXPECT_EQ(afs(kNew).view(), "k");
}

TEST_F(TransferTest, OnlyInTheFirstPassAndWhenWanted) {
  // Not the first pass: the record is read, the next group follows.
  fstpas = false;
  group(" % r", kOld, kNew);
  ASSERT_EQ(write_kind_record(kAxsun, {"st", 0}), 0);
  run();
  EXPECT_EQ(error(), "");
  KindRecord next;
  EXPECT_EQ(read_kind_record(kAxsun, next), 0);
  EXPECT_EQ(next.kind.view(), "st");
  // Writes not wanted: nothing happens.
  fstpas = true;
  // With writes not wanted, nothing is opened, shown or written, and both unit records stay 0.
  dowr = false;
  rt::close(kAxsun);
  open_header_file(kAxsun, "st.ziz", true);
  group(" % r", kOld, kNew);
  run();
  EXPECT_EQ(error(), "");
  EXPECT_EQ(lfnowr, 0);
  EXPECT_EQ(lfnord, 0);
  EXPECT_EQ(term.take(), "");
  EXPECT_EQ(read_file(dir.file("new.har")), "");
  // Updated versions not wanted (as in every run of the program): nothing
  // either; wanted, the transfer runs though new files are not.
  for (bool updates : {false, true}) {
    doud = updates;
    rt::close(kAxsun);
    open_header_file(kAxsun, "st.ziz", true);
    // Destination -kOld is the updated version of OLD, written to upd.har through slot 2 of row 1.
    group("ABCD", kOld, -kOld);
    run();
    EXPECT_EQ(error(), "");
    // doud decides everything here: with false upd.har stays empty, and with true it receives
    // ABCD.
    EXPECT_EQ(headers("upd.har"), updates ? "ABCD " : "");
  }
}

TEST_F(TransferTest, UnreadHeadersToTheUpdatedVersion) {
  doud = true;
  group(" % r", kOld, -kOld);
  // The named transfer carries RDHD, which the bulk copy left out because the read table names it.
  // WRHD does reach the updated version, and STHD and SSHD do not.
  group("RDHD", kOld, -kOld);
  run(2);
  ASSERT_EQ(error(), "");
  EXPECT_TRUE(shown_all({"Transferring unread from file 'OLD' to updated file",
                         R"(Transferring "RDHD" from file 'OLD' to updated file)"}));
  // Written headers are not left out of the updated version.
  EXPECT_EQ(headers("upd.har"), "ABCD abce WRHD RDHD ");
  // Three headers from the bulk copy plus RDHD make four headers counted for OLD's updated
  // version.
  EXPECT_EQ(flntru[kOld - 1], 4);
  EXPECT_EQ(lfnowr, 0);
  // Transfers to an updated version leave the write unit unrecorded and never touch new.har.
  EXPECT_EQ(read_file(dir.file("new.har")), "");
}

TEST_F(TransferTest, Refusals) {
  struct Case {
    std::string_view header;
    i4 from, to;
    std::string_view text;
  };
  // The source must be in 1..kMmnfl, be of type "old" and have form "h". The destination must be
  // in 1..kMmnfl, be of type "new" and have form "h", or be negative; a negative kNew is refused
  // under FLN2. The header must not be blank.
  const Case cases[] = {
      {" % r", 0, kNew, "E-FLN1 problem"},
      {" % r", kMmnfl + 1, kNew, "E-FLN1 problem"},
      {" % r", kOld, 0, "E-FLN2 problem"},
      {" % r", kOld, -kNew, "E-FLN2 problem"},
      {" % r", kOld, kMmnfl + 1, "E-FLN2 problem"},
      {" % r", kOld, kOld, "E-FLTYP(FLN2) problem"},
      {" % r", kNew, kNew, "E-FLTYP(FLN1) problem"},
      {" % r", kOldText, kNew, "E-FLFM(FLN1) problem"},
      {" % r", kOld, kNewText, "E-FLFM(FLN2) problem"},
      {"    ", kOld, kNew, "E-TRHEAD is blank"},
  };
  for (const Case& c : cases) {
    rt::close(kAxsun);
    open_header_file(kAxsun, "st.ziz", true);
    group(c.header, c.from, c.to);
    // err is reset because the previous case left an error in it.
    err = " ";
    run();
    EXPECT_EQ(error(), c.text) << c.from << " " << c.to;
    EXPECT_TRUE(in_order(term.take(), {kNotice, "(ERROR RETURN FROM ROUTINE: QGTRHD)"})) << c.text;
  }
  // None of the refused groups wrote anything to new.har.
  EXPECT_EQ(read_file(dir.file("new.har")), "");
}

TEST_F(TransferTest, FailuresOfTheRecordAndOfTheCopy) {
  // The kind record must be "tr".
  ASSERT_EQ(write_kind_record(kAxsun, {"st", 0}), 0);
  // Caller "qg" makes QGTRHD read a kind record before the transfer record.
  run(1, "qg");
  EXPECT_EQ(error(), "E-Expected TR");
  EXPECT_TRUE(in_order(term.take(), {kNotice, "(ERROR RETURN FROM ROUTINE: QGTRHD)"}));
  // A group cut after its kind record.
  rt::close(kAxsun);
  open_header_file(kAxsun, "st.ziz", true);
  ASSERT_EQ(write_kind_record(kAxsun, {"tr", 0}), 0);
  err = " ";
  run(1, "qg");
  // The statement file ends after the kind record, so reading the transfer record hits end of
  // file.
  EXPECT_EQ(error(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(shown("(ERROR RETURN FROM ROUTINE: QGTRHD)"));
  // A named header that the old file does not hold.
  rt::close(kAxsun);
  open_header_file(kAxsun, "st.ziz", true);
  group("NONE", kOld, kNew, true);
  err = " ";
  run(1, "qg");
  EXPECT_EQ(error().substr(0, 8), "E-header");
  const std::string text = term.take();
  EXPECT_TRUE(in_order(text, {"unable to find header \"NONE\"", "(ERROR RETURN FROM ROUTINE: QGTRHD)"}));
  // Unlike the refusals above, a missing header does not show kNotice, only its own message and
  // the traceback.
  EXPECT_EQ(text.find(kNotice), std::string::npos);
}

}  // namespace
}  // namespace kel::test
