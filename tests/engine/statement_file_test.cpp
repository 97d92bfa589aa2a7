// The head of the Auxiliary Statement file and the readers of statement
// groups, on the file the build wrote and on damaged copies of it.
#include "engine/auxiliary/statement_file.h"

#include <functional>

#include "auxiliary_support.h"
#include "engine/auxiliary/statement_records.h"
#include "engine_fixture.h"
#include "header_array/header_search.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "support/test_support.h"

namespace kel {
namespace {

// The single unit on which these tests write, open and read every file; the failure messages
// checked below name it as unit number 31.
constexpr i4 kUnit = 31;

// Adds to the engine fixture a way to open a file on kUnit, the path of the built auxiliary file,
// and a writer of statement-file heads whose starting point is head.
class StatementFile : public test::EngineTest {
 protected:
  void open(const std::string& path) { test::open_old_unformatted(kUnit, path); }
  std::string ziz() const { return test::built_auxiliary_file("ziz"); }
  // The model's head written with the codec to name: its sections in order
  // but the one left out; a section named in header_only ends the file with
  // its header record.
  std::string head_file(const std::string& name, const StatementFileHead& h, std::string_view left_out = "",
                        std::string_view header_only = "") {
    const std::string path = dir.file(name);
    test::open_new_unformatted(kUnit, path);
    // Each section pairs its 4-character header with a writer of its records, in the order they go
    // on the file; the lambdas capture h by reference, so they run only inside this call.
    const std::vector<std::pair<std::string_view, std::function<void()>>> sections = {
        {"XSVN", [&] { write_int_record(kUnit, std::array<i4, 1>{h.version}); }},
        {"BENF",
         [&] {
           write_int_record(kUnit, h.benf.rec1);
           write_int_record(kUnit, h.benf.rec2);
           write_int_record(kUnit, h.benf.rec3);
         }},
        {"DXEN", [&] { write_int_record(kUnit, h.dxen); }},
        {"BPNF",
         [&] {
           write_logical_record(kUnit, h.bpnf.rec1);
           write_int_record(kUnit, h.bpnf.rec2);
           write_int_record(kUnit, h.bpnf.rec3);
           write_text_record(kUnit, h.bpnf.info.view());
           write_text_record(kUnit, h.bpnf.stamp.view());
         }},
    };
    // The section named left_out is skipped whole, header and records. The section named
    // header_only gets its header and then stops the loop, so no later section is written. With
    // both left empty, every section is written whole, since no header is empty.
    for (const auto& [header, records] : sections) {
      if (header == left_out) continue;
      // A header that fails to write is recorded as a test failure, but the loop goes on.
      EXPECT_EQ(write_section_header(kUnit, header), rt::kOk);
      if (header == header_only) break;
      records();
    }
    // The unit is closed so that open() can take the returned path again on kUnit.
    rt::close(kUnit);
    return path;
  }
  // The head the model itself gives; tests write it as it is, or copy it and change one field, to
  // build their files.
  StatementFileHead head = statement_file_head(test::the_model());
};

// Reads the head of the built file through QGRAXS and checks its counts, flags, stamp and info
// name against what that file holds.
TEST_F(StatementFile, HeadOfTheBuiltFile) {
  open(ziz());
  test::Head h;
  QGRAXS(h.args(kUnit), err);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(h.benf1[0], 46);  // subset-map entries: the 12 maps at their largest
  EXPECT_EQ(h.benf1[1], 6);   // element names listed under "BFE "
  EXPECT_EQ(h.benf3, (std::array<i4, 3>{149, 111, 0}));
  // Only the 8th and 17th of the 17 logicals in BPNF record 1 are true. k is zero-based, so k == 7
  // and k == 16 are those fields, and the failure message reports them as k + 1.
  for (std::size_t k = 0; k < 17; ++k) EXPECT_EQ(h.bpnf1[k], k == 7 || k == 16) << k + 1;
  EXPECT_EQ(h.bpnf2, (std::array<i4, 15>{46, 0, 0, 2, 12, 12, 20, 11, 0, 0, 0, 114, 0, 0, 0}));
  EXPECT_EQ(h.bpnf3, (std::array<i4, 5>{0, 0, 11, 0, 0}));
  // The stamp is compared with its trailing blanks: 26 characters of text and 14 blanks make 40.
  EXPECT_EQ(h.stamp.view(), "at 16:17:42 on 13-DEC-2005" + std::string(14, ' '));
  EXPECT_EQ(trimmed(h.info.view()), "keldrovan.inf");
  EXPECT_FALSE(h.sw);  // "BPNF" record 2 field 15 is 0
  // These equal fields read above: 11 is bpnf3[2], 149 is benf3[0] and 2 is bpnf2[3].
  EXPECT_EQ(h.copies[1], 11);
  EXPECT_EQ(h.copies[3], 149);
  EXPECT_EQ(h.copies[4], 2);
  EXPECT_TRUE(h.lcopies[1]);
}

// A head without XSVN, or with version 50, must make QGRAXS fail with the incompatibility error
// and print its advice, leaving benf3[0] at 0 and the stamp blank; the unchanged head then reads
// whole.
TEST_F(StatementFile, IncompatibleVersionReadsNoCount) {
  // Without "XSVN", or with version 50 in it.
  StatementFileHead v50 = head;
  v50.version = 50;
  for (const std::string& path : {head_file("none.ziz", head, "XSVN"), head_file("v50.ziz", v50)}) {
    open(path);
    test::Head h;
    // err is reset to one blank before each call, so an error from the previous path does not
    // carry into this one.
    err = " ";
    QGRAXS(h.args(kUnit), err);
    EXPECT_EQ(error(), "E-Incompatible Auxiliary files");
    // The terminal text is taken for each path, so each path's messages are checked on their own.
    std::string out = term.take();
    EXPECT_NE(out.find(" %% This ZIZ/DXS file must have been written by an old version of QUELT."), std::string::npos);
    EXPECT_NE(out.find("   It is not compatible with the program you are running."), std::string::npos);
    EXPECT_NE(out.find(" You need to rerun the current version of QUELT first."), std::string::npos);
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: QGRAXS)"), std::string::npos);
    EXPECT_EQ(h.benf3[0], 0);
    EXPECT_TRUE(h.stamp.blank());
  }
  // The same head at version 51 reads whole.
  open(head_file("v51.ziz", head));
  test::Head h;
  err = " ";
  QGRAXS(h.args(kUnit), err);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(h.benf3[0], 149);
}

// Three damaged heads must each stop QGRAXS with its own read error, and each terminal message
// must name the routine.
TEST_F(StatementFile, DamagedHead) {
  // Cut after the "BPNF" header record; cut inside "BPNF" record 1 (its
  // length word, its blanks and 3 of its 17 logicals); without "DXEN".
  head_file("cut1.ziz", head, "", "BPNF");
  const std::string bytes = test::read_file(head_file("whole.ziz", head));
  // The file ends 8 + 4 + 4 + 12 bytes after the BPNF header text starts; the last 4 + 4 + 12 are
  // record 1's length word, its blanks and 3 logicals of 4 bytes each, as the comment above says.
  test::write_file(dir.file("cut2.ziz"), bytes.substr(0, bytes.find("BPNF") + 8 + 4 + 4 + 12));
  struct Case {
    std::string path, text, line;
  };
  // A file that ends after a header record gives end of file, one that ends inside a record gives
  // a read error, and a missing section gives the header-not-found error.
  for (const auto& c : {Case{dir.file("cut1.ziz"), "E--END OF FILE DURING READ", "a read statement from unit number 31."},
                        Case{dir.file("cut2.ziz"), "E--READ ERROR", "error during read from unit number 31."},
                        Case{head_file("nodxen.ziz", head, "DXEN"), "E--TYPE: 5", "unable to find header 'DXEN'."}}) {
    open(c.path);
    test::Head h;
    err = " ";
    QGRAXS(h.args(kUnit), err);
    EXPECT_EQ(error(), c.text) << c.path;
    std::string out = term.take();
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: QGRAXS)"), std::string::npos);
  }
}

// Walks the statement groups from the BCBC section to end of file, choosing a reader by each
// group's kind record and skipping that group's records to reach the next kind record.
TEST_F(StatementFile, GroupsComeInTheModelsOrderAndReadersStepBack) {
  open(ziz());
  Text<4> work;
  POSFIL(kUnit, "BCBC", work, err);
  ASSERT_EQ(error(), "");
  std::string kinds;
  std::vector<i4> setnos, csnos, numbers;
  for (;;) {
    KindRecord k;
    // The kind record is read only to choose the branch; it is backspaced over, so the reader for
    // that kind starts from the kind record.
    const i4 st = read_kind_record(kUnit, k);
    if (st == rt::kEndOfFile) break;
    ASSERT_EQ(st, rt::kOk);
    ASSERT_EQ(rt::backspace(kUnit), rt::kOk);
    kinds += std::string(k.kind.view()) + " ";
    if (text_eq(k.kind.view(), "st")) {
      i4 setno = 0, szcn = -1, iscn = -1, iecn = -1;
      QGRSTI("qg", kUnit, setno, szcn, iscn, iecn, err);
      setnos.push_back(setno);
      ASSERT_EQ(rt::skip_record(kUnit), rt::kOk);  // the routine that carries it out reads both again
      ASSERT_EQ(rt::skip_record(kUnit), rt::kOk);
    } else if (text_eq(k.kind.view(), "ss")) {
      ASSERT_EQ(rt::skip_record(kUnit), rt::kOk);
      ASSERT_EQ(rt::skip_record(kUnit), rt::kOk);
    } else {
      Text<2> kind;
      Text<1> actp, cstp, upletter;
      i4 csno = 0;
      bool upmode = true;
      QGR3TI(kUnit, kind, csno, actp, upmode, cstp, upletter, err);
      EXPECT_EQ(actp.view(), "s");
      EXPECT_EQ(cstp.view(), "r");
      EXPECT_FALSE(upmode);
      EXPECT_EQ(upletter.view(), "n");
      csnos.push_back(csno);
      numbers.push_back(k.number);
      // A "wr" group is passed over with one more record than the other kinds before the next kind
      // record.
      const int records = text_eq(kind.view(), "wr") ? 3 : 2;
      for (int r = 0; r < records; ++r) ASSERT_EQ(rt::skip_record(kUnit), rt::kOk);
    }
    ASSERT_EQ(error(), "");
  }
  // 24 set and subset groups, of which 12 are "st" (matching setnos 1 to 12), then 20 "rd" and 11
  // "wr" groups.
  std::string want = "st st st st st st ss ss st ss ss st ss ss ss ss st ss st ss st st ss ss ";
  for (int r = 0; r < 20; ++r) want += "rd ";
  for (int w = 0; w < 11; ++w) want += "wr ";
  EXPECT_EQ(kinds, want);
  EXPECT_EQ(setnos, (std::vector<i4>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  std::vector<i4> coefficients;
  // csnos holds one number per rd or wr group: 1 to 20 for the 20 rd groups, then 26, 28, up to 44
  // (ten numbers) and 46 for the 11 wr groups.
  for (i4 c = 1; c <= 20; ++c) coefficients.push_back(c);
  for (i4 c = 26; c <= 44; c += 2) coefficients.push_back(c);
  coefficients.push_back(46);
  EXPECT_EQ(csnos, coefficients);
  // The first 20 numbers belong to rd groups and stay below 81; numbers[20] is the first wr group.
  for (std::size_t k = 0; k < numbers.size(); ++k) EXPECT_LT(numbers[k], k < 20 ? 81 : 1000);
  EXPECT_EQ(numbers.back(), 149);
  EXPECT_EQ(numbers[20], 139);
}

// Description records whose counts go beyond the layout must make QGR3TI stop with the count-field
// error and the fatal-error message.
TEST_F(StatementFile, ReadersRefuseCountsOutsideTheLayout) {
  // A description record with 8 arguments, and one with a long name of 71.
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Replace;
  o.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(kUnit, dir.file("n8.exs"), o), rt::kOk);
  ASSERT_EQ(write_kind_record(kUnit, {"wr", 140}), rt::kOk);
  {
    rt::RecordWriter w(kUnit);
    // Written field by field, the record can carry 8 arguments, one more than the 7 slots of
    // DescriptionRecord::sets.
    w.put_text("    s").put_int(1).put_int(8);
    for (int k = 0; k < 30; ++k) w.put_int(1);
    ASSERT_EQ(w.finish(), rt::kOk);
  }
  ASSERT_EQ(rt::open(kUnit, dir.file("ln71.exs"), o), rt::kOk);
  ASSERT_EQ(write_kind_record(kUnit, {"wr", 140}), rt::kOk);
  DescriptionRecord d;
  d.N = 1;
  // 71 is longer than the 70 characters of the Text<70> long name these readers fill.
  d.lnlen = 71;
  ASSERT_EQ(write_description_record(kUnit, d), rt::kOk);
  rt::close(kUnit);
  for (const std::string& path : {dir.file("n8.exs"), dir.file("ln71.exs")}) {
    open(path);
    Text<2> kind;
    Text<1> actp, cstp, upletter;
    i4 csno = 0;
    bool upmode = false;
    err = " ";
    QGR3TI(kUnit, kind, csno, actp, upmode, cstp, upletter, err);
    EXPECT_EQ(error(), "E-Unexpected count field") << path;
    std::string out = term.take();
    EXPECT_NE(out.find("A fatal error has occurred"), std::string::npos);
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: QGR3TI)"), std::string::npos);
  }
}

// Writes a set record, a subset opening and an "rd" kind record, reads them back with QGRSTI and
// QGRSSI, then checks that QGRSTI in "qg" mode refuses a kind other than "st".
TEST_F(StatementFile, SetAndSubsetOpeningReaders) {
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Replace;
  o.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(kUnit, dir.file("x.exs"), o), rt::kOk);
  SetRecord s;
  s.number = 14;
  s.SZCN = 3;
  s.ISCN = s.IECN = -110;
  ASSERT_EQ(write_set_record(kUnit, s), rt::kOk);
  ASSERT_EQ(write_subset_opening(kUnit, {5, "n", 14, "C"}), rt::kOk);
  ASSERT_EQ(write_kind_record(kUnit, {"rd", 3}), rt::kOk);
  ASSERT_EQ(rt::rewind(kUnit), rt::kOk);

  i4 setno = 0, szcn = 0, iscn = 0, iecn = 0;
  QGRSTI("dx", kUnit, setno, szcn, iscn, iecn, err);  // the caller has read the kind record
  EXPECT_EQ(setno, 14);
  EXPECT_EQ(szcn, 3);
  EXPECT_EQ(iscn, -110);
  ASSERT_EQ(rt::skip_record(kUnit), rt::kOk);  // stepped back over one record
  i4 ssno = 0, litsn = 0;
  Text<1> type, letter;
  QGRSSI(kUnit, true, ssno, type, litsn, letter, err);
  // The fields checked below are those left by this second call, with false.
  QGRSSI(kUnit, false, ssno, type, litsn, letter, err);
  EXPECT_EQ(ssno, 5);
  EXPECT_EQ(litsn, 14);
  EXPECT_EQ(letter.view(), "C");
  ASSERT_EQ(error(), "");
  // The next record is the "rd" kind record, and in "qg" mode QGRSTI reads the kind record itself,
  // so it fails.
  QGRSTI("qg", kUnit, setno, szcn, iscn, iecn, err);  // a kind record other than "st"
  EXPECT_EQ(error(), "E-Expected ST");
  EXPECT_TRUE(shown("A fatal error has occurred"));
}

}  // namespace
}  // namespace kel
