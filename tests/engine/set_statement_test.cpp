// SET statements: sizes and element names of fixed, coefficient-sized,
// intertemporal, read and constructed sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/auxiliary/statement_records.h"
#include "engine/blocks/dxinc3.h"
#include "engine/statements/coefficient_store_access.h"
#include "engine/statements/set_statement.h"
#include "engine/tables/allocation.h"
#include "engine/tables/growth.h"
#include "header_array/char_arrays.h"
#include "platform/files.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpei.h"
#include "run/blocks/qgtpsi.h"
#include "statement_fixture.h"

namespace kel::test {
namespace {

// The integer value a size or index coefficient holds in the test's store.
i4 coefficient_value = 0;

// Replaces the store's copy to memory: every coefficient asked for reads as coefficient_value, so
// each test can choose its size and index coefficients.
void value_out(i4, std::span<const i4>, i4, i4, std::span<float>, i4, std::span<i4> icmem, Chars) {
  icmem[0] = coefficient_value;
}

class SetTest : public StatementTest {
 protected:
  // Room for 20 sets in every table the test passes to SSST.
  static constexpr i4 kAxsun = 40, kRdun = 41, kRoom = 20;

  void SetUp() override {
    StatementTest::SetUp();
    numst = 0;
    err = " ";
    // Sizes start at -1, so a set that SSST never sized shows in the checks.
    ssz.assign(kRoom, -1);
    szub.assign(kRoom, 0);
    stist.assign(kRoom, 0);
    elad.assign(kRoom, 0);
    lfnord = 0;
    sertab = true;
    open_for_reading = false;
    coefficient_value = 0;
    Text<70> e;
    ALLEL("p", 1, e);
    ALLICM("p", 3, e);
    preliminary_pass();
    // Every logical file starts with status 'n', and file 1 is names.har.
    for (std::size_t k = 1; k <= afs.count(); ++k) afs(k) = "n";
    afn(1) = std::string_view(dir.file("names.har"));
    open_header_file(kAxsun, "st.ziz", true);
    // Size and index coefficients are fetched through value_out.
    coefficient_store().to_memory = value_out;
  }

  void preliminary_pass() {
    QGPREI.wanted = QGPREI.PRELIM = true;
    QGPREI.assigned = false;
    // While these flags are on, the maximum set sizes are not enforced on names read.
    QGTPEI.prelim = QGTPEI.nolimits = QGTPSI.prelim = true;
    fstpas = false;
  }
  // The first pass after a completed preliminary pass.
  void first_pass() {
    QGPREI.PRELIM = false;
    QGPREI.assigned = true;
    fstpas = true;
  }
  // No preliminary pass at all: limits are enforced.
  void no_preliminary_pass() {
    QGPREI.wanted = QGPREI.PRELIM = false;
    QGTPEI.prelim = QGTPEI.nolimits = QGTPSI.prelim = false;
    fstpas = true;
  }

  // A set whose names the model lists: already in STEL.
  i4 listed(const std::string& name, const std::vector<std::string>& names) {
    const i4 s = declared(name, static_cast<i4>(names.size()));
    // A listed set is full at once: its size equals its maximum. Its names go after the NELUSE
    // names already in STEL, so the first listed set of three starts at 1 and leaves NELUSE at 3.
    ssz[at(s)] = szub[at(s)];
    elad[at(s)] = QGTPEI.NELUSE + 1;
    Text<70> e;
    // STEL is grown before the names are stored. At least one slot is asked for, even for an empty
    // set.
    QGINCP(QGTPEI.NELUSE + std::max<i4>(1, szub[at(s)]), DXINC3.MMEL, "MMEL", e);
    for (const auto& n : names) DXINC3.stel()(static_cast<std::size_t>(++QGTPEI.NELUSE)) = std::string_view(n);
    return s;
  }
  i4 declared(const std::string& name, i4 maxsize) {
    const i4 s = ++numst;
    stnm(static_cast<std::size_t>(s)) = std::string_view(name);
    szub[at(s)] = maxsize;
    return s;
  }
  SetRecord record(i4 s, const std::string& type = "n", const std::string& szst = "f", const std::string& elst = "f") {
    SetRecord r;
    r.number = s;
    r.name = std::string_view(stnm.get(static_cast<std::size_t>(s)));
    r.maxsize = szub[at(s)];
    r.type = type;
    r.SZST = szst;
    r.ELST = elst;
    return r;
  }
  // A set made from two others: the construction code goes to fields 12 and 13.
  SetRecord construction(i4 s, i4 code, const std::string& elst, i4 op1, i4 op2) {
    SetRecord r = record(s, "n", "f", elst);
    r.first = op1;
    r.last = op2;
    r.ISCN = r.IECN = code;
    derive_set_construction(r);
    return r;
  }
  SetRecord read_at(i4 s, const std::string& header, const std::string& szst = "e") {
    SetRecord r = record(s, "n", szst, "r");
    r.LFNO = 1;
    r.header = header;
    return r;
  }
  SetRecord intertemporal(i4 s, const std::string& stem, i4 first, i4 last, const std::string& szst = "e") {
    SetRecord r = record(s, "i", szst, "i");
    r.ISTEM = stem;
    r.first = first;
    r.last = last;
    return r;
  }
  void group(const SetRecord& r) {
    ASSERT_EQ(write_kind_record(kAxsun, {"st", 0}), 0);
    ASSERT_EQ(write_set_record(kAxsun, r), 0);
  }
  // Element names at a header of the names file.
  void names_on_file(const std::string& header, const std::vector<std::string>& names, i4 length = 12) {
    open_header_file(kRdun, "names.har", true);
    // At least one slot, so an empty list still makes an array.
    CharArray a(12, std::max<std::size_t>(names.size(), 1));
    for (std::size_t k = 0; k < names.size(); ++k) a(k + 1) = std::string_view(names[k]);
    Text<70> e;
    // length is the stored name length: 12, unless a case asks for shorter names.
    PUTCV(kRdun, header, a, static_cast<i4>(a.count()), 1, static_cast<i4>(names.size()), length, "names", e);
    ASSERT_TRUE(e.blank()) << e.view();
    rt::close(kRdun);
  }
  // Carries out the statements written so far through SSST.
  void run(i4 n = 1) {
    // st.ziz is switched from writing to reading only once, so later run() calls go on from the
    // next statement.
    if (!open_for_reading) {
      rt::close(kAxsun);
      open_header_file(kAxsun, "st.ziz", false);
      open_for_reading = true;
    }
    // Each turn carries out one statement, and an error stops the rest.
    for (i4 k = 0; k < n && err.blank(); ++k) {
      i4 setno = 0;
      SsstArgs a;
      a.caller = "qg";
      a.AXSUN = kAxsun;
      a.SETNO = &setno;
      a.MMNST = kRoom;
      a.NUMST = numst;
      a.SSZ = ssz;
      a.SZUB = szub;
      a.STIST = stist;
      a.ELAD = elad;
      a.STNM = stnm;
      a.MMNFL = 3;
      a.AFN = afn;
      a.AFS = afs;
      a.LFNORD = &lfnord;
      a.RDFSNO = 1;
      a.RDUN = kRdun;
      a.FSTPAS = fstpas;
      a.MMNCS = 5;
      a.CSPOS = cspos;
      a.DSSMP = static_cast<i4>(ssmp.size());
      a.SSMP = ssmp;
      // MMNSS is one less than the size of SSMPST, which keeps an entry past the last map.
      a.MMNSS = static_cast<i4>(ssmpst.size()) - 1;
      a.SSMPST = ssmpst;
      a.SERTAB = sertab;
      SSST(a, err);
    }
  }
  std::vector<std::string> names(i4 s) {
    std::vector<std::string> v;
    // The names of set s are its ssz entries in STEL, starting at elad.
    for (i4 k = 0; k < ssz[at(s)]; ++k)
      v.emplace_back(trimmed(DXINC3.stel().get(static_cast<std::size_t>(elad[at(s)] + k))));
    return v;
  }
  // Sets are numbered from 1, while the vectors count from 0.
  static std::size_t at(i4 s) { return static_cast<std::size_t>(s - 1); }

  i4 numst = 0;
  std::vector<i4> ssz = std::vector<i4>(kRoom, -1), szub = std::vector<i4>(kRoom, 0),
                  stist = std::vector<i4>(kRoom, 0), elad = std::vector<i4>(kRoom, 0);
  CharArray stnm{12, kRoom};
  CharArray afn{512, 27}, afs{1, 27};
  std::vector<i4> cspos = std::vector<i4>(5, 0);
  std::vector<i4> ssmp = std::vector<i4>(10, 0), ssmpst = std::vector<i4>(4, 0);
  i4 lfnord = 0;
  bool fstpas = false, sertab = true, open_for_reading = false;
};

using Names = std::vector<std::string>;

TEST_F(SetTest, UnionIntersectionCopyAndComplementKeepTheFirstSetsOrderAndCase) {
  const i4 a = listed("A", {"Food", "agri", "serv"});
  const i4 b = listed("B", {"serv", "FOOD", "mine"});
  const i4 c = listed("C", {"agri", "serv"});
  const i4 u = declared("U", 4), i = declared("I", 3), e = declared("E", 3), k = declared("K", 1);
  // Code -110 gives the union, -120 the intersection, -130 a copy and -100 the complement, as the
  // expected names show.
  group(construction(u, -110, "U", a, b));
  group(construction(i, -120, "I", b, a));
  group(construction(e, -130, "=", b, 0));
  group(construction(k, -100, "C", a, c));
  run(4);
  ASSERT_TRUE(err.blank()) << err.view() << term.take();
  // Names that match apart from case count once, in the first set's spelling. A's Food stands for
  // B's FOOD in U, while I, taken from B first, keeps FOOD.
  EXPECT_EQ(names(u), (Names{"Food", "agri", "serv", "mine"}));
  EXPECT_EQ(names(i), (Names{"serv", "FOOD"}));
  EXPECT_EQ(names(e), (Names{"serv", "FOOD", "mine"}));
  EXPECT_EQ(names(k), (Names{"Food"}));
  EXPECT_EQ(ssz[at(u)], 4);
  EXPECT_TRUE(shown(" Set 'U'\n   [Set has size 4.]\n"));
}

TEST_F(SetTest, ConstructionsThatFail) {
  struct Case {
    std::string what;
    i4 code;
    std::string elst;
    std::vector<std::string> second;
    std::string error, line;
  };
  // AGRI is A's agri apart from case, so the disjoint union -112 fails. mine is not in A, so the
  // complement -100 is refused.
  const std::vector<Case> cases = {
      {"disjoint union of sets sharing an element", -112, "U", {"mine", "AGRI"}, "E-Sets not disjoint",
       "%% Union is not disjoint since element \"AGRI\"\n    is in both of the sets whose union is being formed.\n"},
      {"complement of a set not inside the first", -100, "C", {"agri", "mine"}, "E--TYPE: 1  POSITION: 240",
       "Their values are 2 and 1."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const i4 a = listed("A", {"food", "agri", "serv"});
    const i4 b = listed("B", c.second);
    const i4 n = declared("N", 5);
    const i4 after = listed("AFTER", {"x"});
    group(construction(n, c.code, c.elst, a, b));
    run();
    EXPECT_EQ(error(), c.error);
    EXPECT_TRUE(shown(c.line));
    // The later set's names were moved up and none was overwritten.
    EXPECT_EQ(names(after), (Names{"x"}));
  }
}

TEST_F(SetTest, ProductNamesAndClash) {
  const i4 reg = listed("REG", {"usa", "eu"});
  const i4 use = listed("USE", {"food", "sector"});
  const i4 p = declared("P", 4);
  const i4 x = listed("X", {"a_b", "a"});
  const i4 y = listed("Y", {"c", "b_c"});
  const i4 q = declared("Q", 4);
  group(construction(p, -140, "p", reg, use));
  // A product joins names with '_', with the first set varying fastest. In X x Y, a with b_c gives
  // a_b_c, the same as a_b with c, so the second product is refused.
  group(construction(q, -140, "p", x, y));
  run();
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(names(p), (Names{"usa_food", "eu_food", "usa_sector", "eu_sector"}));

  // This second run() carries out the Q statement.
  run();
  EXPECT_EQ(error(), "E-Product not set up");
  EXPECT_TRUE(shown(" Unable to allocate names for elements of Set product.\n  [Problem occurs with element \"a\" "
                    "(number 2) of first\n    set, and element \"b_c\" (number 2) of second set.]\n"));
}

TEST_F(SetTest, IntertemporalNames) {
  struct Case {
    std::string stem;
    i4 first, last;
    i4 size;
    std::string first_name, last_name, error;
  };
  // Names hold at most 12 characters. period[9999] just fits, so from 10000 on the brackets are
  // dropped (period10000 up to period999999), and period1000000 would need 13. The empty range 5
  // to 4 gives size 0.
  const std::vector<Case> cases = {
      {"t", 0, 2, 3, "t[0]", "t[2]", ""},
      {"t", 5, 4, 0, "", "", ""},
      {"t", -1, 0, 2, "t[-1]", "t[0]", ""},
      {"period", 1, 9999, 9999, "period[1]", "period[9999]", ""},
      {"period", 1, 10000, 10000, "period1", "period10000", ""},
      {"period", 1, 999999, 999999, "period1", "period999999", ""},
      {"period", 1, 1000000, 1000000, "", "", "E-ISTEM too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem + " to " + std::to_string(c.last));
    TearDown();
    SetUp();
    const i4 t = declared("TIME", 0);
    group(intertemporal(t, c.stem, c.first, c.last));
    run();
    EXPECT_EQ(error(), c.error);
    if (!c.error.empty()) continue;
    EXPECT_EQ(ssz[at(t)], c.size);
    // stist holds the first index of the range.
    EXPECT_EQ(stist[at(t)], c.first);
    const Names got = names(t);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(c.size));
    if (c.size > 0) {
      EXPECT_EQ(got.front(), c.first_name);
      EXPECT_EQ(got.back(), c.last_name);
    }
  }
}

TEST_F(SetTest, IndexCoefficientsMoveTheRange) {
  const i4 t = declared("T", 3);
  SetRecord r = intertemporal(t, "y", 0, 2, "f");
  // Positive ISCN and IECN name the coefficients that give the ends of the range, read through
  // value_out.
  r.ISCN = 1;
  r.IECN = 2;
  coefficient_value = 10;  // both coefficients hold 10
  group(r);
  run();
  ASSERT_TRUE(err.blank()) << err.view();
  // With both coefficients at 10 and the size fixed at 3, the names run from y[10] to y[12].
  EXPECT_EQ(names(t), (Names{"y[10]", "y[11]", "y[12]"}));
  EXPECT_EQ(stist[at(t)], 10);
}

TEST_F(SetTest, NamesReadAreCheckedForStyleAndDuplicates) {
  struct Case {
    std::vector<std::string> names;
    bool sertab;
    std::string error, line;
  };
  const std::string illegal = "E-Illegal element name (QUELT style)";
  // With sertab on, a name must start with a letter and may hold no blank or '-', though '@'
  // passes; with it off, the same names are taken. Duplicates are found ignoring case, and a blank
  // name is refused.
  const std::vector<Case> cases = {
      {{"food", "1abc"}, true, illegal, "Element number 2 \"1abc\" does not begin with a letter."},
      {{"ab c"}, true, illegal, "Element number 1 \"ab c\" has a space in its name."},
      {{"ab-c"}, true, illegal, "Element number 1 \"ab-c\" contains character \"-\"."},
      {{"Ab_c1", "x@y"}, true, "", ""},
      {{"1abc", "ab c", "ab-c"}, false, "", ""},
      {{"Food", "agri", "FOOD"}, true, "E-Duplicate names",
       "Element numbers 1 and 3 are the same 'Food' (ignoring case).\n   This is not allowed.\n"},
      {{"food", " "}, true, "E-One name blank", "Element name number 2 is all blanks."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.front() + (c.sertab ? " QUELT" : " flexible"));
    TearDown();
    SetUp();
    sertab = c.sertab;
    const i4 s = declared("S", 10);
    names_on_file("NAMS", c.names);
    group(read_at(s, "NAMS"));
    run();
    EXPECT_EQ(error(), c.error);
    const std::string shown_text = term.take();
    if (!c.line.empty()) {
      EXPECT_NE(shown_text.find(c.line), std::string::npos) << shown_text;
    }
    if (c.error == illegal) {
      // Each style refusal points to the statement that allows flexible names.
      EXPECT_NE(shown_text.find("\"set elements read style = flexible ;\""), std::string::npos);
    }
    if (c.error.empty()) {
      EXPECT_EQ(names(s), c.names);
    }
  }
}

TEST_F(SetTest, NumberOfNamesReadAgainstTheMaximum) {
  Names twelve;
  for (int k = 1; k <= 12; ++k) twelve.push_back("e" + std::to_string(k));
  names_on_file("NAMS", twelve);
  struct Case {
    std::string what;
    bool preliminary;
    std::string szst, error, line;
  };
  const std::vector<Case> cases = {
      {"no preliminary pass", false, "e", "E-Too many names",
       "At header 'NAMS' expected at most 10 names but found 12."},
      {"preliminary pass", true, "e", "", ""},
      {"fixed size", true, "f", "E-Unexpected number of names", "At header 'NAMS' expected 10 names but found 12."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // Without a preliminary pass the maximum of 10 is enforced, so STEL is given room by hand
    // before the read.
    if (!c.preliminary) no_preliminary_pass();
    const i4 s = declared("S", 10);
    if (!c.preliminary) elad[at(s)] = 1;  // the tables' own room
    if (!c.preliminary) {
      Text<70> e;
      QGINCP(12, DXINC3.MMEL, "MMEL", e);
    }
    // Size 'e' takes names up to the maximum unless limits are off; size 'f' wants exactly the
    // maximum.
    group(read_at(s, "NAMS", c.szst));
    run();
    EXPECT_EQ(error(), c.error);
    if (!c.line.empty()) {
      EXPECT_TRUE(shown(c.line));
    }
    if (c.error.empty()) {
      EXPECT_EQ(names(s), twelve);
    }
  }
}

TEST_F(SetTest, ShortNamesOnTheFileArePaddedAndLaterSetsMoveUp) {
  const i4 first = listed("FIRST", {"a"});
  const i4 read = declared("READ", 3);
  const i4 later = listed("LATER", {"x", "y"});
  // Names of 2 characters are padded to 12 in STEL.
  names_on_file("NAMS", {"pq", "rs"}, 2);
  group(read_at(read, "NAMS"));
  run();
  ASSERT_TRUE(err.blank()) << err.view() << term.take();
  // FIRST stays at 1 and READ's two names go in at 2 and 3. LATER moves from 2 to 4, so NELUSE is
  // 1 + 2 + 2 = 5.
  EXPECT_EQ(elad[at(first)], 1);
  EXPECT_EQ(elad[at(read)], 2);
  EXPECT_EQ(elad[at(later)], 4);
  EXPECT_EQ(names(read), (Names{"pq", "rs"}));
  EXPECT_EQ(names(later), (Names{"x", "y"}));
  EXPECT_EQ(QGTPEI.NELUSE, 5);
  EXPECT_EQ(DXINC3.stel().get(2), Text<12>("pq").view());
}

TEST_F(SetTest, SizeFromACoefficient) {
  const i4 s = declared("S", 5);
  SetRecord r = record(s, "n", "c", "x");
  // With SZST 'c', the set's size is the value of coefficient 3.
  r.SZCN = 3;
  group(r);
  // Two statements, carried out one per run(), first with the coefficient at 4 and then at -3.
  group(r);
  coefficient_value = 4;
  run();
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(ssz[at(s)], 4);
  // A set without names of its own has no place in STEL and no size line.
  EXPECT_EQ(elad[at(s)], 0);
  EXPECT_EQ(term.take(), " Set 'S'\n");

  coefficient_value = -3;
  run();
  EXPECT_EQ(error(), "E-Unexpected set size");
  EXPECT_TRUE(shown(" Error in specifying size of set 'S'. Specified set size is negative.\n"));
}

TEST_F(SetTest, ConditionSetTakesTheSelectedElements) {
  const i4 com = listed("COM", {"food", "agri", "serv", "mine"});
  const i4 sel = declared("SEL", 4);
  // Map 1 starts at entry 3 of SSMP, holding flags 0, 1, 0, 1 for food, agri, serv and mine.
  ssmpst[0] = 3;
  ssmp = {0, 0, 0, 1, 0, 1, 0, 0, 0, 0};  // flags for food..mine from entry 3
  SetRecord r = construction(sel, -200, "F", com, 1);
  group(r);
  run();
  ASSERT_TRUE(err.blank()) << err.view() << term.take();
  EXPECT_EQ(names(sel), (Names{"agri", "mine"}));
  // The flags are replaced by the COM positions of the two selected elements, 2 and 4, followed by
  // zeros, and NSSMP becomes 2.
  EXPECT_EQ((std::vector<i4>(ssmp.begin() + 2, ssmp.begin() + 6)), (std::vector<i4>{2, 4, 0, 0}));
  EXPECT_EQ(QGTPSI.NSSMP, 2);
}

TEST_F(SetTest, FirstPassAfterThePreliminaryPassIsSilent) {
  const i4 a = listed("A", {"food", "agri"});
  const i4 n = declared("N", 2);
  group(construction(n, -130, "=", a, 0));
  // Two identical statements: one for the preliminary pass and one for pass 1.
  group(construction(n, -130, "=", a, 0));
  run();
  ASSERT_TRUE(err.blank());
  term.take();
  const std::vector<i4> before = elad;
  const i4 used = QGTPEI.NELUSE;
  first_pass();
  ssz[at(n)] = 7;  // left alone
  run();
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(term.take(), "");
  EXPECT_EQ(ssz[at(n)], 7);
  EXPECT_EQ(elad, before);
  EXPECT_EQ(QGTPEI.NELUSE, used);
}

TEST_F(SetTest, RecordsThatUserInputCannotGive) {
  const i4 s = declared("S", 3);
  SetRecord r = record(s);
  // A maxsize that differs from the declared maximum of 3 is fatal.
  r.maxsize = 4;
  group(r);
  run();
  EXPECT_EQ(error(), "E-SZUB0 problem");
  EXPECT_TRUE(shown("A fatal error has occurred"));
}

}  // namespace
}  // namespace kel::test
