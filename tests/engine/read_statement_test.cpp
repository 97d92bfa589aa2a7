// The statement frame and read statements: records, the pass decision,
// reads of whole coefficients and parts from Header Array files, and reads
// from the terminal kept for pass 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/blocks/dxinc4.h"
#include "engine/statements/statement_outlets.h"
#include "frame_fixture.h"
#include "header_array/matrix_write.h"
#include "header_array/header_search.h"
#include "platform/files.h"
#include "platform/records.h"
#include "run/blocks/dthis.h"
#include "run/blocks/qgchel.h"
#include "run/blocks/rdti.h"
#include "services/run_state.h"
#include "services/unit_table.h"

namespace kel::test {
namespace {

// The unit on which the tests write their input Header Array files.
constexpr i4 kFile = 50;

class ReadStatementTest : public FrameTest {
 protected:
  // in.har with V001 = V(COM, REG) 10..60 labelled, W001 = W over MAN (2
  // values), N001 = 2 x 2 integers, M001 = W over 3 values.
  void input_file() {
    // The file is written fresh and closed, so the read statements find finished arrays.
    open_header_file(kFile, "in.har", true);
    // V is stored 3 x 2 with the first index fastest, so V(agri,usa) is 20 and V(serv,eu) is 60.
    write_labelled(kFile, "V001", "V", {10, 20, 30, 40, 50, 60}, {3, 2},
                   {{"COM", {"food", "agri", "serv"}}, {"REG", {"usa", "eu"}}}, "Values of V");
    write_labelled(kFile, "W001", "W", {80, 90}, {2}, {{"MAN", {"agri", "serv"}}});
    const std::vector<i4> n{5, 6, 7, 8};
    PUTIM(kFile, "N001", n, 2, 2, 2, 2, Text<70>("integers").view(), err);
    write_labelled(kFile, "M001", "W", {1, 2, 3}, {3}, {{"COM", {"food", "agri", "serv"}}});
    rt::close(kFile);
    ASSERT_TRUE(err.blank());
  }
  // Coefficients are numbered from 1, while the store holds them from 0.
  const std::vector<float>& values(i4 c) { return test_store[static_cast<std::size_t>(c - 1)].values; }
  void parts_of_coefficients();
  const std::vector<i4>& ivalues(i4 c) { return test_store[static_cast<std::size_t>(c - 1)].ivalues; }
};

TEST_F(ReadStatementTest, WholeRealCoefficientWithItsLongName) {
  input_file();
  QGCHEL.levels = "wfnn";
  cspos[0] = 4;  // staged at position 1 all the same
  // Read 1 of V comes from logical file 1. The header is given in lower case and is still found.
  group({"rd", 1}, read_of(1, "V", {com, reg}, 1, "v001", 1));
  run();
  EXPECT_EQ(error(), "");
  EXPECT_TRUE(DTHIS.word1);
  EXPECT_EQ(values(1), (std::vector<float>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(std::string(trimmed(rdlnm.get(1))), "Values of V");
  // After the read, lfnord names logical file 1 and afs marks that file 'r'.
  EXPECT_EQ(lfnord, 1);
  EXPECT_EQ(std::string(afs.get(1)), "r");
  EXPECT_NE(term.take().find("Reading 'V'"), std::string::npos);
}

// V("agri", REG) from an array of sizes (1, 2), W(MAN) through its subset
// map, and W from an array of the wrong size: the other values are kept.
void ReadStatementTest::parts_of_coefficients() {
  input_file();
  PartRecord c;
  // This fixes the first argument at element 2 (agri) and leaves the second free, matching the 1 x
  // 2 array VAGR.
  c.IEINT = {2, 0};
  // in.har is written again, this time with the arrays this case reads.
  open_header_file(kFile, "in.har", true);
  write_labelled(kFile, "VAGR", "V", {-1, -2}, {1, 2}, {{"COM", {"agri"}, 'e', 2}, {"REG", {"usa", "eu"}}});
  write_labelled(kFile, "W001", "W", {80, 90}, {2}, {{"MAN", {"agri", "serv"}}});
  write_labelled(kFile, "WBAD", "W", {1, 2, 3}, {3}, {{"COM", {"food", "agri", "serv"}}});
  rt::close(kFile);
  DescriptionRecord d = read_of(1, "V", {com, reg}, 1, "VAGR", 1);
  // ACTP 'c' pairs the read with the element record c; 'S' below pairs it with the subset record
  // s.
  d.ACTP = "c";
  group({"rd", 1}, d, "", &c);
  PartRecord s;
  s.sets = {man};
  // MAN reaches COM through map 1, so only W's second and third values, agri and serv, are read.
  s.NSSMAP = {1};
  s.chain = {1};
  d = read_of(2, "W", {com}, 1, "W001", 2);
  d.ACTP = "S";
  group({"rd", 2}, d, "", &s);
  d.header = "WBAD";
  d.READNO = 3;
  group({"rd", 3}, d, "", &s);
  // This carries out the first two reads and leaves the third, WBAD, for the later run().
  run(2);
  EXPECT_EQ(error(), "");
  // Starting from 1..6, only V(agri,usa) at index 1 and V(agri,eu) at index 4 change, becoming -1
  // and -2.
  EXPECT_EQ(values(1), (std::vector<float>{1, -1, 3, 4, -2, 6})) << "the other values are kept";
  EXPECT_EQ(values(2), (std::vector<float>{7, 80, 90}));
  // WBAD holds 3 values against MAN's 2, so this read is refused and W keeps 7, 80, 90.
  run();
  EXPECT_EQ(error(), "E-Size mismatch");
  EXPECT_EQ(values(2), (std::vector<float>{7, 80, 90}));
}

TEST_F(ReadStatementTest, PartsOfCoefficients) { parts_of_coefficients(); }

TEST_F(ReadStatementTest, ALentStorageIsReadIntoInPlace) {
  // Storage is lent in place, so the same reads must land without going through RCMEM or making
  // copies.
  lend_storage_in_place();
  parts_of_coefficients();
  // Nothing went through RCMEM, which was sized all the same, and nothing
  // was copied back.
  EXPECT_EQ(store_copies_in, 0);
  // Every entry of RCMEM is still 0.
  EXPECT_EQ(std::count(DXINC4.RCMEM.begin(), DXINC4.RCMEM.end(), 0.0f), static_cast<long>(DXINC4.RCMEM.size()));
  EXPECT_GE(DXINC4.DRCMEM, 6);
}

TEST_F(ReadStatementTest, IntegerCoefficients) {
  input_file();
  open_header_file(kFile, "ints.har", true);
  const std::vector<i4> row{70, 80};
  // A 1 x 2 integer array, N002 = (70, 80), on a second file that serves as logical file 3.
  PUTIM(kFile, "N002", row, 1, 2, 1, 2, Text<70>().view(), err);
  rt::close(kFile);
  afn(3) = std::string_view(dir.file("ints.har"));
  group({"rd", 1}, read_of(4, "N", {reg, reg}, 1, "N001", 1));
  PartRecord s;  // N(EU, REG), EU = {eu} a subset of REG
  s.sets = {eu, reg};
  s.NSSMAP = {1, 0};
  s.chain = {2};
  // N(EU, REG) is read from N002. EU is REG's second element, so entries 2 and 4 of the 2 x 2 N
  // (first index fastest) become 70 and 80, giving 5, 70, 7, 80.
  DescriptionRecord d = read_of(4, "N", {reg, reg}, 3, "N002", 2);
  d.ACTP = "S";
  group({"rd", 2}, d, "", &s);
  d.lfno = 1;
  d.header = "N001";
  d.READNO = 3;
  // Reading the whole 2 x 2 N001 into the 1 x 2 part is refused as a size mismatch.
  group({"rd", 3}, d, "", &s);
  run(2);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(ivalues(4), (std::vector<i4>{5, 70, 7, 80}));
  run();
  EXPECT_EQ(error(), "E-Size mismatch");
}

TEST_F(ReadStatementTest, StatementsNotCarriedOutLeaveStorageAndPassTheirRecords) {
  input_file();
  preliminary_pass();
  PartRecord c;
  c.IEINT = {1, 0};
  PartRecord s;
  s.sets = {man};
  s.NSSMAP = {1};
  s.chain = {1};
  MappingRecord m;
  m.letter = "c";
  m.name = "MAP";
  m.domain = com;
  m.range = reg;
  DescriptionRecord d = read_of(1, "V", {com, reg}, 1, "V001", 1);
  d.ACTP = "c";
  // Several statements are not carried out: the read with pass letter 'n', the read whose DOIG is
  // 'n', and the two writes. Only read 5 copies into the store.
  d.pass = "n";
  group({"rd", 1}, d, "", &c);                                                // pass letter "n"
  d = read_of(2, "W", {com}, 1, "W001", 2);
  d.ACTP = "S";
  group({"rd", 2}, d, "", &s);                                                // DOIG "n"
  doig(2) = "n";
  group({"wm", 3}, write_of(3, "M", {com}, 2, "MAPC"), "", nullptr, &m);       // no writes here
  DescriptionRecord w = write_of(1, "V", {com, reg}, 2, "VOUT");
  group({"wr", 4}, w, "A long name");
  group({"rd", 5}, read_of(1, "V", {com, reg}, 1, "V001", 3));                // carried out
  run(5);
  EXPECT_EQ(error(), "");
  // Exactly one copy into the store, from read 5. W keeps its starting 7, 8, 9 and no out.har is
  // written.
  EXPECT_EQ(store_copies_in, 1);
  EXPECT_EQ(values(2), (std::vector<float>{7, 8, 9}));
  EXPECT_EQ(values(1), (std::vector<float>{10, 20, 30, 40, 50, 60}));
  EXPECT_FALSE(file_exists(dir.file("out.har")));
  EXPECT_TRUE(wrdone == false);
}

TEST_F(ReadStatementTest, PreliminaryPassReadsWithoutChecks) {
  input_file();
  QGCHEL.levels = "ffff";  // the array's coefficient name "V" differs from "VV"
  preliminary_pass();
  // In the preliminary pass, the mismatch between VV and the array's name V is not checked.
  group({"rd", 1}, read_of(1, "VV", {com, reg}, 1, "V001", 1));
  run();
  EXPECT_EQ(error(), "");
  rt::close(kAxsun);
  // The same read goes to a second statement file and is carried out in pass 1, where the check is
  // made and the mismatch stops the run.
  open_header_file(kAxsun, "st2.ziz", true);
  statements_open = false;
  ASSERT_EQ(write_kind_record(kAxsun, {"rd", 1}), 0);
  ASSERT_EQ(write_description_record(kAxsun, read_of(1, "VV", {com, reg}, 1, "V001", 1)), 0);
  rt::close(kAxsun);
  open_header_file(kAxsun, "st2.ziz", false);
  first_pass();
  SSSCRS(args(), err);
  EXPECT_EQ(error(), "E:Check-on-read fatal error");
}

TEST_F(ReadStatementTest, SubsetChainsOfSixtyAndMore) {
  for (i4 k : {60, 61}) {
    SCOPED_TRACE(k);
    rt::close(kAxsun);
    open_header_file(kAxsun, "st.ziz", true);
    statements_open = true;
    DescriptionRecord d = read_of(2, "W", {com}, 1, "W001", 1);
    d.ACTP = "S";
    d.pass = "n";  // not carried out: only the records
    ASSERT_EQ(write_kind_record(kAxsun, {"rd", 1}), 0);
    ASSERT_EQ(write_description_record(kAxsun, d), 0);
    rt::RecordWriter w(kAxsun);
    // The subset-chain record holds a blank field, 0 and the set MAN. The chain length follows as
    // -k and k, then at most 60 chain entries and a closing 0.
    w.put_text("    ").put_int(0).put_int(man).put_int(-k).put_int(k);
    for (i4 j = 0; j < std::min(k, 60); ++j) w.put_int(1);
    w.put_int(0);
    ASSERT_EQ(w.finish(), 0);
    err = " ";
    run();
    // A chain of 60 is taken, while 61 is refused with the MXMPSK message.
    EXPECT_EQ(error(), k == 60 ? "" : "E-MXMPSK too small");
  }
}

TEST_F(ReadStatementTest, IntegerCoefficientsOfThreeArgumentsAreRefused) {
  input_file();
  group({"rd", 1}, read_of(5, "I3", {com, reg, reg}, 1, "N001", 1));
  run();
  EXPECT_EQ(error(), "E-Int coeffs must have dim at most 2 here");
}

TEST_F(ReadStatementTest, TwoReadsOfOneFileContinueWithoutReopening) {
  input_file();
  group({"rd", 1}, read_of(1, "V", {com, reg}, 1, "V001", 1));
  PartRecord s;
  s.sets = {man};
  s.NSSMAP = {1};
  s.chain = {1};
  DescriptionRecord d = read_of(2, "W", {com}, 1, "W001", 2);
  d.ACTP = "S";
  group({"rd", 2}, d, "", &s);
  run(2);
  EXPECT_EQ(error(), "");
  const std::string out = term.take();
  ASSERT_NE(out.find("Opened existing file"), std::string::npos) << out;
  // The message appears once, because the second read goes on in the file already open.
  EXPECT_EQ(out.find("Opened existing file"), out.rfind("Opened existing file")) << out;
  EXPECT_EQ(values(2), (std::vector<float>{7, 80, 90}));
}

// A terminal of the test's own: every read gives 42s.
int terminal_reads = 0;
bool stand_in(const RealTextTransfer& t, Chars) {
  ++terminal_reads;
  // Fills up to six values with 42, whatever shape is asked for.
  for (std::size_t k = 0; k < 6 && k < t.values.size(); ++k) t.values[k] = 42.0f;
  return true;
}

TEST_F(ReadStatementTest, TerminalReadsOfThePreliminaryPassServePassOne) {
  terminal_reads = 0;
  statement_outlets().real_text = stand_in;
  open_header_file(kRdtun, "run.rdt", true);
  RDTI.RDTUN = kRdtun;
  RDTI.open = true;
  preliminary_pass();
  // File -1 with a blank header makes this a terminal read. Read number 7 is the key under which
  // its values are kept.
  DescriptionRecord d = read_of(1, "V", {com, reg}, -1, "    ", 7);
  d.form = "t";
  d.order = "row";
  DescriptionRecord x = read_of(6, "X", {reg}, -1, "    ", 2);
  x.form = "t";
  x.order = "row";
  group({"rd", 1}, d);
  group({"rd", 2}, x);
  // X is not carried out in the preliminary pass, so only V is asked for.
  doig(2) = "n";
  run(2);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(terminal_reads, 1);
  bool found = false;
  // The preliminary pass kept V's values at header 0007 (its read number in four digits), with row
  // order 'r'.
  PS4BFS(kRdtun, "0007", found, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(std::string(rdtxor.get(7)), "r");

  // Pass 1: V comes from the scratch file; X, not kept, is asked for.
  test_store[0].values.assign(6, 0.0f);
  rt::close(kAxsun);
  open_header_file(kAxsun, "st.ziz", false);
  doig(2) = "y";
  first_pass();
  SSSCRS([&] {
    SsscrsArgs a = args();
    // Both statements are carried out in one SSSCRS call.
    a.NST = 2;
    return a;
  }(),
         err);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(terminal_reads, 2) << "only X is asked for";
  EXPECT_EQ(values(1), std::vector<float>(6, 42.0f));
  EXPECT_EQ(std::string(trimmed(rdlnm.get(7))), "Read number 0007 from terminal");
}

// The log mode seen by the stand-in terminal while it reads.
Text<1> mode_while_reading;
bool logging_stand_in(const RealTextTransfer& t, Chars err) {
  i4 unit = 0;
  // Notes the log mode at the moment of the read.
  KLLOG(mode_while_reading, unit, err);
  return stand_in(t, err);
}

TEST_F(ReadStatementTest, TerminalReadsGoToTheLogAndTheTerminalUnderACommandFile) {
  i4 kLog = 0;
  KLUNIT("new", kLog, err);
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Replace;
  ASSERT_EQ(rt::open(kLog, "run.log", o), 0);
  // Logging goes to run.log in mode 'l' while a command file is in use.
  KLSLOG(true, kLog, "l", err);
  KLSCMF(true);
  statement_outlets().real_text = logging_stand_in;
  DescriptionRecord d = read_of(6, "X", {reg}, -1, "    ", 2);
  d.form = "t";
  d.order = "row";
  group({"rd", 1}, d);
  run();
  ASSERT_EQ(error(), "");
  // During the read the mode is 'b', so the echo reaches both the log and the terminal. Afterwards
  // the mode is back to 'l'.
  EXPECT_EQ(mode_while_reading, "b");
  EXPECT_TRUE(shown("Reading 'X'")) << "the echo is shown while the mode is \"b\"";
  Text<1> after;
  i4 unit = 0;
  KLLOG(after, unit, err);
  EXPECT_EQ(after, "l");
  rt::close(kLog);
  EXPECT_NE(read_file(dir.file("run.log")).find("Reading 'X'"), std::string::npos);
}

TEST_F(ReadStatementTest, ALogicalFileWithoutANameIsReadAtTheTerminal) {
  terminal_reads = 0;
  statement_outlets().real_text = stand_in;
  open_header_file(kRdtun, "run.rdt", true);
  RDTI.RDTUN = kRdtun;
  RDTI.open = true;
  // With no name for logical file 3, the read goes to the terminal. Column order is kept as 'c'
  // for read 2, and lfnord stays 0.
  DescriptionRecord d = read_of(6, "X", {reg}, 3, "    ", 2);  // slot 1 of file 3 is blank
  d.form = "t";
  d.order = "col";
  group({"rd", 1}, d);
  run();
  ASSERT_EQ(error(), "");
  EXPECT_EQ(terminal_reads, 1);
  EXPECT_EQ(values(6), (std::vector<float>{42, 42}));
  EXPECT_EQ(std::string(rdtxor.get(2)), "c");
  EXPECT_EQ(lfnord, 0) << "the read unit is not moved";
}

TEST_F(ReadStatementTest, CoefficientOnTheWorkFileLargerThanItsCopy) {
  input_file();
  DescriptionRecord d = read_of(1, "V", {com, reg}, 1, "V001", 1);
  // notmem marks V as held on the work file. The read then fails with the DRCOW error and the
  // store keeps its starting values.
  d.notmem = true;
  group({"rd", 1}, d);
  run();
  EXPECT_EQ(error(), "E-DRCOW error");
  EXPECT_TRUE(shown("A fatal error has occurred"));
  EXPECT_EQ(values(1), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace kel::test
