// The files of all coefficient values: the SLC or CVL file, the temporary
// UDC file and the description part alone, written from small tables of the
// test with a store of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/blocks/dxinc4.h"
#include "engine/statements/coefficient_store_access.h"
#include "engine/statements/coefficient_values.h"
#include "engine/tables/allocation.h"
#include "engine_fixture.h"
#include "platform/files.h"
#include "run/blocks/qgslc1.h"
#include "services/file_name_dialogue.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "support/header_array_files.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The coefficients' values as the test's store holds them: value k (from 1)
// of coefficient c is c * 100 + k (reals) or c * 1000 + k (integers).
std::vector<i4> store_calls;
// Number of values the store holds for each coefficient; an unknown coefficient gets 0 and so no
// values.
std::map<i4, i4> store_counts;  // values of each coefficient the store holds
std::map<i4, bool> store_integer;

// Records each coefficient asked for and fills its values into the integer or the real memory, as
// store_integer says, e.g. coefficient 1's third value is 103 and coefficient 4's second 4002;
// only the first store_counts[csno] places are written.
void store_to_memory(i4, std::span<const i4>, i4 csno, i4, std::span<float> rcmem, i4, std::span<i4> icmem,
                     Chars) {
  store_calls.push_back(csno);
  for (i4 k = 1; k <= store_counts[csno]; ++k) {
    if (store_integer[csno]) {
      icmem[static_cast<std::size_t>(k - 1)] = csno * 1000 + k;
    } else {
      rcmem[static_cast<std::size_t>(k - 1)] = static_cast<float>(csno * 100 + k);
    }
  }
}

// The description headers in the order the file holds them; each test that writes the description
// expects exactly this list ahead of the value headers.
constexpr std::string_view kDescription[] = {"VRNO", "SZUB", "SSZ ", "SIST", "STNM", "STTP", "ELST", "STLB", "ELAD",
                                             "STEL", "SSMP", "SSIO", "SSMS", "S001", "S002", "SSLS", "SSBS", "RDTX",
                                             "RDLN", "LCNH", "CSNM", "CSNI", "CSSN", "CSLB", "CSTP", "CSMD", "CSMC"};

std::vector<std::string> description_headers() { return {std::begin(kDescription), std::end(kDescription)}; }

// Returns a with b appended, a being taken by value.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Sets: 1 REG (r1 r2), 2 COM (c1 c2 c3), 3 SUB (c1 c3, a subset of COM),
// 4 TIME (3, intertemporal, no names), 5 ALLTIME (6, intertemporal).
// Subsets: 1 SUB in COM (map 1 3), 2 TIME in ALLTIME (offset 2).
// Coefficients: 1 A real (REG, COM); 2 B real, no arguments; 3 C real (COM),
// not needed; 4 N integer (REG, COM); 5 M integer (REG, COM, SUB); 6 S real
// (REG), system-initiated.
class ValueFiles : public test::EngineTest {
 protected:
  // Installs the store with only its to-memory function, sets the value counts (A 2 × 3 = 6, M 2 ×
  // 3 × 2 = 12) and opens run.cvl on a unit reserved into QGSLC1.unit before filling the tables.
  void SetUp() override {
    test::EngineTest::SetUp();
    err = " ";
    coefficient_store() = CoefficientStoreAccess{nullptr, store_to_memory, nullptr, nullptr};
    store_calls.clear();
    store_counts = {{1, 6}, {2, 1}, {3, 3}, {4, 6}, {5, 12}, {6, 2}};
    store_integer = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true}, {6, false}};
    Text<6> desc("CVLUN ");
    KLUNI2("new", QGSLC1.unit, desc, err);
    bool opened = false;
    OPFLPN(QGSLC1.unit, "run.cvl", "new", "header", opened, err);
    ASSERT_TRUE(opened);
    // The output of opening the file is dropped.
    term.take();
    const char* sets[] = {"REG", "COM", "SUB", "TIME", "ALLTIME"};
    for (std::size_t s = 0; s < 5; ++s) {
      stnm(s + 1) = sets[s];
      stlb(s + 1) = std::string("Set ") + sets[s];
      // The first three sets are type "n" with names stored ("k"); TIME and ALLTIME are "i" and
      // "u".
      sttp(s + 1) = s < 3 ? "n" : "i";
      stelst(s + 1) = s < 3 ? "k" : "u";
    }
    const char* names[] = {"r1", "r2", "c1", "c2", "c3", "c1", "c3"};
    for (std::size_t k = 0; k < 7; ++k) stel(k + 1) = names[k];
    const char* coefs[] = {"A", "B", "C", "N", "M", "S"};
    for (std::size_t c = 0; c < 6; ++c) {
      csnam(c + 1) = coefs[c];
      cslb(c + 1) = std::string("Coefficient ") + coefs[c];
      cstp(c + 1) = store_integer[static_cast<i4>(c + 1)] ? "i" : "r";
      // C (index 2) alone is "n", the coefficient whose values are not needed.
      cscalc(c + 1) = c == 2 ? "n" : "y";
    }
    rdtxor(1) = "r";
    rdlnm(1) = "A long name read";
  }
  // The fixture as a new test finds it.
  void fresh() {
    TearDown();
    SetUp();
  }

  // The arguments of a plain SLC write: 6 coefficients of which NUCS counts 5, so S is left out
  // unless system coefficients are asked for; SZUB is the sizes themselves.
  QgwacvArgs args() {
    QgwacvArgs a;
    a.caller = "qg";
    a.action = "w";
    a.kind = "slc";
    a.KSINT = 1;
    a.NUCS = 5;
    a.MMNCS = 6;
    a.NUMCS = 6;
    a.CSNAM = csnam;
    a.CSNIND = csnind;
    // csstn holds the argument sets end to end, 9 in all.
    a.DCSSTN = static_cast<i4>(csstn.size());
    a.CSSTN = csstn;
    a.CSOW = csow;
    a.CSTP = cstp;
    a.CSPOS = cspos;
    a.CSCALC = cscalc;
    a.CSLB = cslb;
    a.CSMPDM = csmpdm;
    a.CSMPCD = csmpcd;
    a.MMNST = 5;
    a.NUMST = 5;
    a.SSZ = ssz;
    a.SZUB = ssz;
    a.STELST = stelst;
    a.STIST = stist;
    a.STNM = stnm;
    a.STTP = sttp;
    a.STLB = stlb;
    a.ELAD = elad;
    a.MMEL = 7;
    a.STEL = stel;
    a.MMNSS = static_cast<i4>(ssios.size());
    a.NUMSS = 2;
    a.SSIOS = ssios;
    a.SSMPST = ssmpst;
    a.SSLTSN = ssltsn;
    a.SSBGSN = ssbgsn;
    a.MMNRD = 2;
    a.NUMRD = 1;
    a.RDTXOR = rdtxor;
    a.RDLNM = rdlnm;
    a.DSSMP = 3;
    a.NSSMP = 2;
    a.SSMP = ssmp;
    a.MMRECL = 8000;
    a.announce = true;
    a.CVLFIL = true;
    return a;
  }
  std::string cvl() const { return dir.file("run.cvl"); }
  // True while run.cvl is still open on the unit the fixture reserved.
  bool cvl_open() const { return rt::unit_of_file(cvl()) == QGSLC1.unit; }
  // Closes the file, if the writer left it open, so that it can be read.
  void close_cvl() {
    if (cvl_open()) rt::close(QGSLC1.unit);
  }

  CharArray csnam{12, 6}, cslb{80, 6}, cstp{1, 6}, cscalc{1, 6};
  // csnind gives each coefficient's argument count, so csstn splits as A 1 2, B none, C 2, N 1 2,
  // M 1 2 3, S 1.
  std::vector<i4> csnind{2, 0, 1, 2, 3, 1}, csstn{1, 2, 2, 1, 2, 1, 2, 3, 1}, cspos = std::vector<i4>(6),
                  csmpdm{0, 0, 0, 0, 0, 7}, csmpcd{1, 2, 3, 4, 5, 6};
  std::vector<bool> csow_flags = std::vector<bool>(6);
  std::array<bool, 6> csow{};
  CharArray stnm{12, 5}, stlb{80, 5}, sttp{1, 5}, stelst{1, 5}, stel{12, 7};
  // elad gives the first position in stel of each named set: REG 1, COM 3, SUB 6; the
  // intertemporal sets have none.
  std::vector<i4> ssz{2, 3, 2, 3, 6}, stist{0, 0, 0, 1, 1}, elad{1, 3, 6, 0, 0};
  // ssmpst starts SUB's map at 1 and ends it before 3, so SUB maps to 1 and 3 in COM; TIME's map
  // is empty and its offset 2 in ssios places it in ALLTIME.
  std::vector<i4> ssios{0, 2}, ssmpst{1, 3, 3}, ssltsn{3, 4}, ssbgsn{2, 5}, ssmp{1, 3, 0};
  CharArray rdtxor{1, 2}, rdlnm{70, 2};
};

TEST_F(ValueFiles, TheCvlFileHoldsTheDescriptionsAndTheValues) {
  // Echo is turned on first so the test can see that the writer keeps it off while writing and on
  // again afterwards.
  KLSEHA("on", err);
  QGWACV(args(), err);
  ASSERT_FALSE(err.is_error()) << error();
  const std::string text = term.take();
  EXPECT_THAT(text, HasSubstr("(CVL (Coefficient Values) file [for Lumivex] is"));
  EXPECT_THAT(text, HasSubstr("run.cvl'.)\n  \n  (Writing the Coefficient Values (CVL) file.)\n"));
  // The arrays are written with the Header Array echo off, which is then restored.
  EXPECT_THAT(text, Not(HasSubstr("(Written ")));
  Text<5> echo;
  KLEHA(echo, err);
  EXPECT_EQ(trimmed(echo.view()), "on");
  EXPECT_FALSE(cvl_open());
  // The file's unit is also given back in the unit table.
  for (int k = 0; k < UnitTableBlock::kSlots; ++k) {
    if (UNIT_TABLE.unit[static_cast<std::size_t>(k)] == QGSLC1.unit) {
      EXPECT_EQ(UNIT_TABLE.in_use[static_cast<std::size_t>(k)], 0) << "the unit is given back";
    }
  }

  // 0003 is not needed, 0005 an integer over 3 sets; 0006 is system-initiated.
  EXPECT_EQ(test::headers_of(cvl()), with(description_headers(), {"0001", "0002", "0004"}));
  // Only the written coefficients are asked of the store, and each once.
  EXPECT_EQ(store_calls, (std::vector<i4>{1, 2, 4}));
  auto ints = [&](std::string_view h) { return test::array_on_file(cvl(), h).ints; };
  auto strings = [&](std::string_view h) { return test::array_on_file(cvl(), h).strings; };
  EXPECT_THAT(ints("VRNO"), ElementsAre(3));
  EXPECT_EQ(test::array_on_file(cvl(), "VRNO").lname, "SLC version number");
  EXPECT_EQ(ints("SZUB"), ssz);
  EXPECT_EQ(ints("ELAD"), elad);
  EXPECT_THAT(strings("STTP"), ElementsAre("n", "n", "n", "i", "i"));
  EXPECT_THAT(strings("STEL"), ElementsAre("r1", "r2", "c1", "c2", "c3", "c1", "c3"));
  EXPECT_THAT(ints("SSMP"), ElementsAre(1, 3));
  EXPECT_THAT(ints("SSMS"), ElementsAre(1, 3, 3));
  const test::ArrayOnFile s1 = test::array_on_file(cvl(), "S001");
  EXPECT_THAT(s1.ints, ElementsAre(1, 3));
  EXPECT_EQ(s1.lname, "0     1      3      2 SUB          subset of COM");
  EXPECT_THAT(ints("S002"), ElementsAre(3, 4, 5));  // intertemporal: the offset 2 and on
  EXPECT_THAT(strings("RDLN"), ElementsAre("A long name read"));
  EXPECT_THAT(ints("LCNH"), ElementsAre(5));
  EXPECT_THAT(strings("CSNM"), ElementsAre("A", "B", "C", "N", "M"));  // M is named though not written
  // CSSN holds csstn for the 5 counted coefficients only: 2 + 0 + 1 + 2 + 3 = 8 set numbers, S's
  // last 1 being left out.
  EXPECT_THAT(ints("CSSN"), ElementsAre(1, 2, 2, 1, 2, 1, 2, 3));
  EXPECT_THAT(ints("CSMC"), ElementsAre(1, 2, 3, 4, 5));

  const test::LabelledArray a = test::labelled_array(cvl(), "0001");
  EXPECT_EQ(a.type, "RE");
  EXPECT_EQ(a.lname, "A");
  EXPECT_EQ(a.coefficient, "A");
  EXPECT_THAT(a.sets, ElementsAre("REG", "COM"));
  EXPECT_THAT(a.elements[1], ElementsAre("c1", "c2", "c3"));
  // A's values as the store made them, 100 + k for k = 1 to 6.
  EXPECT_THAT(a.values, ElementsAre(101, 102, 103, 104, 105, 106));
  const test::LabelledArray b = test::labelled_array(cvl(), "0002");
  EXPECT_EQ(b.arguments, 0);
  EXPECT_THAT(b.values, ElementsAre(201));
  const test::ArrayOnFile n = test::array_on_file(cvl(), "0004");
  // N is written as a plain 2-by-3 integer array, without labelling.
  EXPECT_EQ(n.type, "2I");
  EXPECT_EQ(n.dim1, 2);
  EXPECT_EQ(n.dim2, 3);
  EXPECT_THAT(n.ints, ElementsAre(4001, 4002, 4003, 4004, 4005, 4006));
}

TEST_F(ValueFiles, WhatTheRunAsksDecidesWhatIsWritten) {
  struct Case {
    std::string name;
    std::function<void(QgwacvArgs&)> change;
    std::vector<std::string> headers;  // on the file after the call
    std::string lcnh_strings;          // the coefficient names, end to end
  };
  // A file not wanted gets no headers; system coefficients add 0006 and S's name; without the
  // announcement the file is the same; a later solution (KSINT 2) gets only the values, no
  // description.
  const std::vector<Case> cases{
      {"nothing wanted", [](QgwacvArgs& a) { a.CVLFIL = false; }, {}, ""},
      {"system coefficients", [](QgwacvArgs& a) { a.SYSCOF = true; },
       with(description_headers(), {"0001", "0002", "0004", "0006"}), "ABCNMS"},
      {"no announcement", [](QgwacvArgs& a) { a.announce = false; },
       with(description_headers(), {"0001", "0002", "0004"}), "ABCNM"},
      {"a later solution", [](QgwacvArgs& a) { a.KSINT = 2, a.announce = false; }, {"0001", "0002", "0004"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    QgwacvArgs a = args();
    c.change(a);
    QGWACV(a, err);
    EXPECT_FALSE(err.is_error()) << error();
    const std::string text = term.take();
    // The "Writing" line appears only when the call both announces and writes the CVL file.
    EXPECT_EQ(text.find("(Writing the") != std::string::npos, a.announce && a.CVLFIL);
    EXPECT_EQ(cvl_open(), !a.CVLFIL);  // a file not wanted is neither written nor closed
    close_cvl();
    EXPECT_EQ(test::headers_of(cvl()), c.headers);
    if (!c.lcnh_strings.empty()) {
      std::string names;
      for (const std::string& s : test::array_on_file(cvl(), "CSNM").strings) names += s;
      EXPECT_EQ(names, c.lcnh_strings);
    }
  }
}

TEST_F(ValueFiles, TablesOfOtherShapes) {
  // No set whose names are stored: STEL holds no strings.
  QgwacvArgs a = args();
  // With no set coded "k" the "STEL" header is still written, with a first dimension of 0.
  for (i4 s = 1; s <= 5; ++s) stelst(static_cast<std::size_t>(s)) = "u";
  QGWACV(a, err);
  ASSERT_FALSE(err.is_error()) << error();
  const test::ArrayOnFile stel_array = test::array_on_file(cvl(), "STEL");
  EXPECT_TRUE(stel_array.found);
  EXPECT_EQ(stel_array.dim1, 0);
}

// The subset headers run from S001 to S999, so the 1000th subset cannot get one: the writer stops
// with a fatal error after S999 and leaves the file open.
TEST_F(ValueFiles, AThousandSubsetsAreMoreThanTheHeadersHold) {
  std::vector<i4> small(1000, 3), big(1000, 2), starts(1001, 1), offsets(1000, 0);
  QgwacvArgs a = args();
  a.MMNSS = a.NUMSS = 1000;
  a.SSLTSN = small;
  a.SSBGSN = big;
  a.SSMPST = starts;
  a.SSIOS = offsets;
  QGWACV(a, err);
  EXPECT_EQ(error(), "E - too many subset maps");
  const std::string text = term.take();
  EXPECT_LT(text.find("A fatal error has occurred"), text.find("(ERROR RETURN FROM ROUTINE: QGWACV)"));
  EXPECT_TRUE(cvl_open());  // left for the run's error exit
  close_cvl();
  const std::vector<std::string> heads = test::headers_of(cvl());
  ASSERT_FALSE(heads.empty());
  EXPECT_EQ(heads.back(), "S999");
}

TEST_F(ValueFiles, ValuesAtTheirPositionsForTheSimulator) {
  Text<70> e;
  // Both memories are given 20 places, which the loop fills with k and -k at position k.
  ALLRCM("p", 20, e);
  ALLICM("p", 20, e);
  for (i4 k = 1; k <= 20; ++k) {
    DXINC4.RCMEM[static_cast<std::size_t>(k - 1)] = static_cast<float>(k);
    DXINC4.ICMEM[static_cast<std::size_t>(k - 1)] = -k;
  }
  // Positions are 1-based: A at 11 takes RCMEM 11 to 16, B at 18 takes 18, and N at 3 takes ICMEM
  // 3 to 8, which hold -3 to -8.
  cspos = {11, 18, 0, 3, 0, 0};
  QgwacvArgs a = args();
  // With caller "dx" the values come from these memories, so the store is never asked.
  a.caller = "dx";
  QGWACV(a, err);
  ASSERT_FALSE(err.is_error()) << error();
  EXPECT_TRUE(store_calls.empty());
  EXPECT_THAT(test::labelled_array(cvl(), "0001").values, ElementsAre(11, 12, 13, 14, 15, 16));
  EXPECT_THAT(test::labelled_array(cvl(), "0002").values, ElementsAre(18));
  EXPECT_THAT(test::array_on_file(cvl(), "0004").ints, ElementsAre(-3, -4, -5, -6, -7, -8));

  // A coefficient whose values would run past the memory's end is refused.
  fresh();
  ALLRCM("p", 20, e);
  ALLICM("p", 20, e);
  // A at 16 would need places 16 to 21, one beyond the 20 given, so the write is refused.
  cspos = {16, 18, 0, 3, 0, 0};
  a = args();
  a.caller = "dx";
  QGWACV(a, err);
  EXPECT_EQ(error(), "E-CSPOS out of range");
}

TEST_F(ValueFiles, TheTemporaryUdcFileAndTheDescriptionAlone) {
  QgwacvArgs a = args();
  // Kind "udctmp" writes the value headers only, to run.uc5 in the run's directory, and closes it.
  a.kind = "udctmp";
  a.udcnam = "\"run.udc\"";
  a.nudc = 1;
  QGWACV(a, err);
  ASSERT_FALSE(err.is_error()) << error();
  EXPECT_THAT(term.take(), HasSubstr("\n  (Writing Coefficient values to temporary UDC file.)\n  \n"));
  EXPECT_EQ(rt::unit_of_file(dir.file("run.uc5")), -1) << "closed";
  EXPECT_EQ(test::headers_of(dir.file("run.uc5")), (std::vector<std::string>{"0001", "0002", "0004"}));

  // "top": the description part, on the caller's unit, which stays open.
  a = args();
  // Kind "top" writes the description headers alone on the unit the caller gives, without an
  // announcement, and leaves that unit open.
  a.kind = "top";
  a.topun = QGSLC1.unit;
  QGWACV(a, err);
  ASSERT_FALSE(err.is_error()) << error();
  EXPECT_THAT(term.take(), Not(HasSubstr("Writing")));
  EXPECT_TRUE(cvl_open());
  close_cvl();
  EXPECT_EQ(test::headers_of(cvl()), description_headers());
}

// With the CVL file not wanted the write is the SLC file: it is closed and marked complete only
// when NUMCMP is 0; otherwise it stays open and not complete.
TEST_F(ValueFiles, TheSlcFileIsClosedOnceTheComplementaritiesAreDone) {
  for (i4 numcmp : {0, 1}) {
    SCOPED_TRACE(numcmp);
    fresh();
    QGSLC1.open = true;
    QgwacvArgs a = args();
    a.CVLFIL = false;
    a.NUMCMP = numcmp;
    QGWACV(a, err);
    ASSERT_FALSE(err.is_error()) << error();
    const std::string text = term.take();
    EXPECT_THAT(text, HasSubstr("(Writing the Solution Coefficients (SLC) file.)"));
    EXPECT_THAT(text, Not(HasSubstr("CVL")));
    EXPECT_EQ(QGSLC1.open, numcmp != 0);
    EXPECT_EQ(QGSLC1.complete, numcmp == 0);
    EXPECT_EQ(cvl_open(), numcmp != 0);
    close_cvl();
    EXPECT_EQ(test::headers_of(cvl()), with(description_headers(), {"0001", "0002", "0004"}));
  }
}

TEST_F(ValueFiles, InternalErrorsComeWithTheNotice) {
  struct Case {
    std::function<void(QgwacvArgs&)> change;
    std::string error;
  };
  // Each case breaks one input: an unknown kind or action, KSINT 2 while announcing (the earlier
  // case accepts it without the announcement), a set type of x, CSOW set for a coefficient whose
  // values are needed, and a set number 9 beyond the 5 sets.
  const std::vector<Case> cases{
      {[](QgwacvArgs& a) { a.kind = "xyz"; }, "E-Unexpected ACTTP: xyz"},
      {[](QgwacvArgs& a) { a.action = "r"; }, "E-Unexpected ACT"},
      {[](QgwacvArgs& a) { a.KSINT = 2; }, "E-Expect KSINT=1"},
      {[this](QgwacvArgs&) { sttp(3) = "x"; }, "E-Unexpected STTP"},
      {[this](QgwacvArgs&) { csow[0] = true; }, "E-CSCALC,CSOW mismatch"},
      {[this](QgwacvArgs&) { csstn[1] = 9; }, "E-Unexpected set number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    fresh();
    QgwacvArgs a = args();
    c.change(a);
    QGWACV(a, err);
    EXPECT_EQ(error(), c.error);
    const std::string text = term.take();
    EXPECT_LT(text.find("A fatal error has occurred"), text.find("(ERROR RETURN FROM ROUTINE: QGWACV)"));
  }
}

// A path in a directory that does not exist cannot be opened; the error comes with the return
// trace but no fatal notice.
TEST_F(ValueFiles, ATemporaryUdcFileThatCannotBeOpened) {
  QgwacvArgs a = args();
  a.kind = "udctmp";
  a.udcnam = "nodir/run.udc";
  QGWACV(a, err);
  EXPECT_EQ(error(), "E-Could not open temporary UDC file");
  const std::string text = term.take();
  EXPECT_THAT(text, HasSubstr("(ERROR RETURN FROM ROUTINE: QGWACV)"));
  EXPECT_THAT(text, Not(HasSubstr("A fatal error")));
}

// The count of coefficients written comes from the Auxiliary Table file: one
// beyond the coefficients there, or a negative one, is refused before any
// array is written.
TEST_F(ValueFiles, ACountOfCoefficientsOutsideTheTablesIsRefused) {
  // NUCS 7 exceeds the 6 coefficients (NUMCS) and -1 is negative (reported against LCNH); either
  // is refused before any header is written.
  for (const auto& [nucs, name] : {std::pair{7, "NUMCS"}, std::pair{-1, "LCNH"}}) {
    SCOPED_TRACE(name);
    fresh();
    QgwacvArgs a = args();
    a.NUCS = nucs;
    QGWACV(a, err);
    EXPECT_EQ(error(), "E-Parameter value problem");
    const std::string text = term.take();
    EXPECT_THAT(text, HasSubstr(std::string("(Parameter problem with '") + name + "'.)"));
    EXPECT_THAT(text, HasSubstr("(ERROR RETURN FROM ROUTINE: QGWACV)"));
    // The refusal can leave the file open, so it is closed before its headers are read.
    close_cvl();
    EXPECT_TRUE(test::headers_of(cvl()).empty());
  }
}

}  // namespace
}  // namespace kel
