// SUBSET statements: maps by element names and by numbers read, offsets of
// intertemporal subsets, maps of complement sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/auxiliary/statement_records.h"
#include "engine/blocks/dxinc5.h"
#include "engine/statements/subset_statements.h"
#include "engine/work_arrays.h"
#include "header_array/matrix_write.h"
#include "platform/files.h"
#include "run/blocks/qgprei.h"
#include "statement_fixture.h"

namespace kel::test {
namespace {

// Fixture that writes subset records to the statement file on unit kAxsun, reopens it with
// reading(), and then calls the subset routines against its own ssmp and ssmpst arrays. A map that
// a routine writes can then be read back with map() from the start that the test gave the subset.
class SubsetTest : public StatementTest {
 protected:
  // kAxsun carries the statement records that the routines read. kRdun is the unit through which
  // numbers() writes maps.har, and it is also the unit QGNISS is handed for reading numbers.
  static constexpr i4 kAxsun = 40, kRdun = 41;

  void SetUp() override {
    StatementTest::SetUp();
    // With PRELIM true, the calls act as in the preliminary pass until first_pass() turns it off.
    QGPREI.wanted = QGPREI.PRELIM = true;
    // Every entry of afs is set to "n" and logical file 1 is named maps.har. This is the file that
    // each ordinary record points at through lfno = 1.
    for (std::size_t k = 1; k <= afs.count(); ++k) afs(k) = "n";
    afn(1) = std::string_view(dir.file("maps.har"));
    // Opened with true, so each case starts from an empty statement file.
    open_header_file(kAxsun, "st.ziz", true);
  }
  // Leaves the preliminary pass with the first-pass flags set. In OrdinarySubsetRefusalsAndPasses,
  // QGNISS then accepts a record and writes no map.
  void first_pass() {
    QGPREI.PRELIM = false;
    QGPREI.assigned = true;
    fstpas = true;
  }

  // Every record is preceded by this kind record. ordinary() and complement() call it first, and
  // the order in the file must hold for the routines reading it back.
  void kind() { ASSERT_EQ(write_kind_record(kAxsun, {"ss", 0}), 0); }
  // The record of subset ssno, whose relation the subset table holds too.
  void ordinary(i4 ssno, i4 small, i4 big, const std::string& sstp, const std::string& header = "") {
    // The relation is stored in DXINC5 as well as in the record, so both agree on the small and
    // big sets of subset ssno.
    relation(ssno, small, big);
    kind();
    SubsetRecord r;
    r.SSNO = ssno;
    r.small = small;
    r.big = big;
    r.SSTP = sstp;
    r.lfno = 1;
    r.header = header;
    // The names come from model.stnm, so the record carries the names that messages show, such as
    // "'MAN' as a subset of 'COM'".
    r.small_name = model.stnm.get(static_cast<std::size_t>(small));
    r.big_name = model.stnm.get(static_cast<std::size_t>(big));
    ASSERT_EQ(write_subset_record(kAxsun, r), 0);
  }
  static void relation(i4 ssno, i4 small, i4 big) {
    auto& t = DXINC5;
    const auto at = static_cast<std::size_t>(ssno);
    // ssno is counted from 1, so the vectors are grown only to hold index ssno-1. Resizing pads
    // with zeros and keeps existing entries. For example, ssno 2 on empty vectors gives size 2
    // with entry 0 equal to 0.
    if (t.SSLTSN.size() < at) t.SSLTSN.resize(at);
    if (t.SSBGSN.size() < at) t.SSBGSN.resize(at);
    t.SSLTSN[at - 1] = small;
    t.SSBGSN[at - 1] = big;
  }
  void reading() {
    // Reopening with false keeps what was written, so the routines read from the first record. It
    // must follow all the writes of a case.
    rt::close(kAxsun);
    open_header_file(kAxsun, "st.ziz", false);
  }
  // Integers at a header of the maps file.
  void numbers(const std::string& header, const std::vector<i4>& values, i4 rows, i4 cols) {
    open_header_file(kRdun, "maps.har", true);
    Text<70> e;
    // Writes rows by cols integers at header. A blank e means success, and the file is closed so
    // QGNISS can open it for reading.
    PUTIV(kRdun, header, values, static_cast<i4>(values.size()), 1, rows, cols, "map", e);
    ASSERT_TRUE(e.blank()) << e.view();
    rt::close(kRdun);
  }
  void qgniss(i4 ssno, const std::string& caller = "qg") {
    // The count passed for ssmpst is one less than its size: 5 for its six entries.
    QGNISS(caller, kAxsun, ssno, static_cast<i4>(ssmp.size()), ssmp, ModelSets::kRoom, model.stnm, model.ssz,
           model.szub, model.elad, model.mmel(), model.stel, 3, afn, afs, lfnord, 1, kRdun, fstpas,
           static_cast<i4>(ssmpst.size()) - 1, ssmpst, err);
  }
  std::vector<i4> map(i4 ssno, i4 n) {
    // ssmpst holds 1-based starts into ssmp. For example, ssmpst[0] = 3 makes map(1, 2) return
    // ssmp[2] and ssmp[3].
    const auto from = ssmp.begin() + ssmpst[static_cast<std::size_t>(ssno - 1)] - 1;
    return std::vector<i4>(from, from + n);
  }

  ModelSets model;
  // Entries of ssmp left unwritten read 0, and ssmpst and ssios start at -9653, so any entry a
  // routine sets stands out.
  std::vector<i4> ssmp = std::vector<i4>(12, 0), ssmpst = std::vector<i4>(6, -9653);
  std::vector<i4> ssios = std::vector<i4>(5, -9653);
  CharArray afn{512, 27}, afs{1, 27};
  i4 lfnord = 0;
  bool fstpas = false;
};

// Matching ignores case: SERV finds serv at position 3 and Agri finds agri at 2. The map is
// therefore {3, 2}, in MAN's order.
TEST_F(SubsetTest, MapByNamesIgnoresCase) {
  const i4 big = model.add("COM", {"food", "agri", "serv", "mine"});
  const i4 small = model.add("MAN", {"SERV", "Agri"});
  ssmpst[0] = 3;
  ordinary(1, small, big, "e");
  reading();
  qgniss(1);
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(map(1, 2), (std::vector<i4>{3, 2}));
  EXPECT_TRUE(shown(" 'MAN' as a subset of 'COM'\n"));
}

TEST_F(SubsetTest, MissingElementStopsWithItsExplanation) {
  const i4 big = model.add("COM", {"food", "agri"});
  const i4 small = model.add("MAN", {"agri", "mine"});
  const i4 quoted = model.add("S@abc", {"abc"});
  // Each subset gets its own start, so the second call does not depend on the first call's map.
  ssmpst[0] = 1;
  ssmpst[1] = 3;
  ordinary(1, small, big, "e");
  ordinary(2, quoted, big, "e");
  reading();
  qgniss(1);
  EXPECT_EQ(error(), "E-Subset declaration not satisfied");
  const std::string t = term.take();
  EXPECT_NE(t.find(" Must stop because set 'MAN' is not\n   a subset of the set 'COM'. This is because\n"
                   "    element 'mine' of set 'MAN' is not\n     an element of set 'COM'.\n"),
            std::string::npos)
      << t;
  EXPECT_EQ(t.find("A fatal error"), std::string::npos);
  EXPECT_EQ(t.find("probably a set"), std::string::npos);
  // err is blanked before the second call, so the error checked next is that call's own.
  err = " ";
  qgniss(2);
  EXPECT_EQ(error(), "E-Subset declaration not satisfied");
  EXPECT_TRUE(shown_all({"Please note that the set 'S@abc' is probably a set",
                         "introduced by QUELT to handle the quoted element", "\"abc\" in a statement",
                         "[See section 4.2.4 of DOZ-2.]"}));
}

TEST_F(SubsetTest, MapByNumbers) {
  struct Case {
    std::vector<i4> values;
    i4 rows, cols;
    std::string error, line;
  };
  const std::vector<Case> cases = {
      {{4, 1, 3, 2}, 4, 1, "", ""},
      {{2, 3, 5, 6}, 1, 4, "", ""},
      {{1, 3, 3, 2}, 4, 1, "E-Values not distinct", "expected numbers to be distinct,but\n    found two equal to 3."},
      {{1, 0, 3, 2}, 4, 1, "E-Value out of range", "expected numbers between one and 6\n     but one is equal to 0."},
      {{1, 7, 3, 2}, 4, 1, "E-Value out of range", "but one is equal to 7."},
      {{1, 2, 3, 4}, 2, 2, "E-Matrix found when vector expected",
       "At header 'NUMS' expected vector of 4 integers but\n    found a matrix of size 2 by 2."},
      {{1, 2, 3}, 3, 1, "E-Size mismatch", "At header 'NUMS' expected 4 integers but found 3."},
      {{1, 2, 3, 4, 5}, 5, 1, "E-INSUFFICIENT MEMORY TO READ DATA", ""},
  };
  for (const auto& c : cases) {
    // The trace shows size*10 plus the second value, for example 41 for {4,1,3,2}.
    SCOPED_TRACE(c.values.size() * 10 + static_cast<std::size_t>(c.values[1]));
    // SetUp does not remake the fixture's members, so the model, err, lfnord and ssmp are reset by
    // hand after new files and a new terminal are made.
    TearDown();
    SetUp();
    model = ModelSets();
    err = " ";
    lfnord = 0;
    ssmp.assign(12, 0);
    const i4 big = model.add("COM", {"a", "b", "c", "d", "e", "f"});
    const i4 small = model.add("SUB", {"w", "x", "y", "z"});
    // With the start at 2, a four-entry map fills ssmp[1..4], so ssmp[5] must stay 0. A 4x1 column
    // and a 1x4 row are both accepted. A 2x2 matrix, three values and five values are refused.
    ssmpst[0] = 2;
    numbers("NUMS", c.values, c.rows, c.cols);
    ordinary(1, small, big, "n", "NUMS");
    reading();
    qgniss(1);
    EXPECT_EQ(error(), c.error);
    if (c.error.empty()) {
      EXPECT_EQ(map(1, 4), c.values);
      EXPECT_EQ(ssmp[5], 0);  // nothing past the room
    } else if (!c.line.empty()) {
      EXPECT_TRUE(shown(c.line));
    }
  }
}

// Three records are read in file order. Subset 1's start is still -9653 and is refused. Subset 2
// in the first pass leaves ssmp[0] at 0. Record "f" for subset 1 then passes even though its start
// is unset.
TEST_F(SubsetTest, OrdinarySubsetRefusalsAndPasses) {
  const i4 big = model.add("COM", {"food", "agri"});
  const i4 small = model.add("MAN", {"agri"});
  ordinary(1, small, big, "e");  // no room given
  ordinary(2, small, big, "e");  // first pass: nothing
  ordinary(1, small, big, "f");  // nothing to do
  reading();
  qgniss(1);
  EXPECT_EQ(error(), "E-Expect SSMPST(SSNO) > 0");
  EXPECT_TRUE(shown("A fatal error has occurred"));
  err = " ";
  first_pass();
  ssmpst[1] = 1;
  qgniss(2);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(term.take(), "");
  EXPECT_EQ(ssmp[0], 0);
  // Back in the preliminary pass with fstpas false, the third record is the one QGNISS takes.
  QGPREI.PRELIM = true;
  fstpas = false;
  qgniss(1);
  EXPECT_TRUE(err.blank());
}

TEST_F(SubsetTest, IntertemporalOffsets) {
  struct Case {
    i4 small_first, small_size;
    std::string letter;
    i4 offset;
    std::string error, line;
  };
  // The big set runs from index 2 over 5 elements: t[2] .. t[6].
  const std::vector<Case> cases = {
      {3, 3, "n", 1, "", ""},
      {1, 2, "n", -1, "E-Not a subset", "The first element of 'SMALL' is not in 'BIG'."},
      {5, 3, "n", 3, "E-Not a subset", "The last element of 'SMALL' is not in 'BIG'."},
      {4, 3, "f", 2, "", ""},
      {5, 3, "f", 3, "E-Not a subset", "The last element of 'SMALL' is not in 'BIG'."},
      {9, 1, "f", 0, "E-Element not found", "A fatal error has occurred"},
  };
  // Each offset is small_first minus BIG's first index, 2. For example, 5 gives 3, and SMALL 5..7
  // then runs past t[6].
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.small_first) + c.letter);
    TearDown();
    SetUp();
    model = ModelSets();
    err = " ";
    ssios.assign(5, -9653);
    std::vector<std::string> bn, sn;
    for (i4 k = 2; k <= 6; ++k) bn.push_back("t[" + std::to_string(k) + "]");
    for (i4 k = 0; k < c.small_size; ++k) sn.push_back("t[" + std::to_string(c.small_first + k) + "]");
    const i4 big = model.add("BIG", bn), small = model.add("SMALL", sn);
    // stist is indexed by set number minus one, so these lines give each set its first index.
    model.stist[static_cast<std::size_t>(big - 1)] = 2;
    model.stist[static_cast<std::size_t>(small - 1)] = c.small_first;
    kind();
    // The record is for subset 2, so its offset is found at ssios[1].
    ASSERT_EQ(write_intertemporal_subset_record(kAxsun, {2, small, big, Text<1>(c.letter), "SMALL", "BIG"}), 0);
    reading();
    QGISS("qg", kAxsun, 2, 5, ssios, ModelSets::kRoom, model.ssz, model.stist, model.elad, model.mmel(), model.stel,
          false, err);
    EXPECT_EQ(error(), c.error);
    // Even when refused as "E-Not a subset", the offset is already stored. It is not checked for a
    // missing element.
    if (c.error.empty() || c.error == "E-Not a subset") {
      EXPECT_EQ(ssios[1], c.offset);
    }
    if (!c.line.empty()) {
      EXPECT_TRUE(shown(c.line));
    }
  }
}

// Fixture for complement subsets. MAN's map, agri and mine at 2 and 4, is placed at start 1.
// REST's map is written from start 3, into ssmp[2] and ssmp[3].
class ComplementTest : public SubsetTest {
 protected:
  // A: food agri serv mine; D = MAN (agri, mine) inside A through relation 1.
  void SetUp() override {
    SubsetTest::SetUp();
    a = model.add("COM", {"food", "agri", "serv", "mine"});
    d = model.add("MAN", {"agri", "mine"});
    c = model.add("REST", {"food", "serv"});
    ssmpst[0] = 1;  // MAN in COM: 2, 4
    ssmp[0] = 2;
    ssmp[1] = 4;
    ssmpst[1] = 3;  // REST in COM: to be made
  }
  void complement(i4 other, std::vector<i4> chain) {
    kind();
    // The record names the big set a, the other operand, and the chain of subsets that leads from
    // the operand to a.
    ASSERT_EQ(write_complement_subset_record(kAxsun, {a, other, std::move(chain), "REST", "COM"}), 0);
  }
  void qgssc() {
    QGSSC("qg", kAxsun, false, 5, 2, ssmpst, c, 1, ssmp, ModelSets::kRoom, model.ssz,
          static_cast<i4>(ssmp.size()), "DSSMP", ssmp, err);
  }
  i4 a = 0, d = 0, c = 0;
};

// Chain {1} takes MAN through subset 1's map to COM positions 2 and 4. That leaves 1 and 3 for
// REST, and no work array is left allocated.
TEST_F(ComplementTest, ChainLeadsFromTheOtherOperandToTheBigSet) {
  complement(d, {1});
  reading();
  qgssc();
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(ssmp[2], 1);
  EXPECT_EQ(ssmp[3], 3);
  EXPECT_FALSE(KLIWK.allocated);
  EXPECT_TRUE(shown(" 'REST' as a subset of 'COM'\n"));
}

TEST_F(ComplementTest, EmptyChainComparesPositionsDirectly) {
  // D's positions 1 and 2 are A's elements 1 and 2: the rest is 3, 4.
  complement(d, {});
  reading();
  qgssc();
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(ssmp[2], 3);
  EXPECT_EQ(ssmp[3], 4);
}

TEST_F(ComplementTest, MoreElementsThanTheRoomAreCountedNotStored) {
  // The map {2,2} leaves positions 1, 3 and 4, one more than REST's two entries. ssmp[4] keeps 77
  // because the third position is counted but not stored.
  ssmp[1] = 2;  // a damaged map: MAN reaches agri twice, so three elements of A remain
  ssmp[4] = 77;
  complement(d, {1});
  reading();
  qgssc();
  EXPECT_EQ(error(), "E--TYPE: 1  POSITION: 100");
  EXPECT_EQ(ssmp[2], 1);
  EXPECT_EQ(ssmp[3], 3);
  EXPECT_EQ(ssmp[4], 77);
}

TEST_F(ComplementTest, ChainStepOutsideTheMapsIsRefused) {
  // A start of 12 puts MAN's two entries past the 12-entry SSMP, so ssmp[2] stays 0.
  ssmpst[0] = 12;  // MAN's map would run past the end of SSMP
  complement(d, {1});
  reading();
  qgssc();
  EXPECT_EQ(error(), "E-Parameter value problem");
  EXPECT_TRUE(shown("A fatal error has occurred"));
  EXPECT_EQ(ssmp[2], 0);
}

TEST_F(ComplementTest, DxCallerAndOtherPasses) {
  complement(d, {1});
  // Two records are written: one for the non-preliminary call and one for the "dx" call after it.
  ASSERT_EQ(write_complement_subset_record(kAxsun, {a, d, {1}, "REST", "COM"}), 0);
  reading();
  QGPREI.PRELIM = false;
  qgssc();  // the first pass after the preliminary one: records read, nothing done
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(term.take(), "");
  EXPECT_EQ(ssmp[2], 0);
  EXPECT_FALSE(KLIWK.allocated);
  QGPREI.PRELIM = true;
  // With caller "dx" in the preliminary pass, the second record produces the map, 1 then 3.
  QGSSC("dx", kAxsun, false, 5, 2, ssmpst, c, 1, ssmp, ModelSets::kRoom, model.ssz, static_cast<i4>(ssmp.size()),
        "DSSMP", ssmp, err);
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(ssmp[2], 1);
}

}  // namespace
}  // namespace kel::test
