// READ ELEMENTS FROM in a SET statement: the file and header of the names
// recorded for the set executor, the location clause's faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "set_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Fixture files: out is new, so it can't be read from. f is an old Header Array file whose number
// is kept. txt is passed "t" and is the file the faults treat as not Header Array. NT is added as
// a coefficient.
class SetReadElementsTest : public test::SetStatementTest {
 protected:
  void SetUp() override {
    SetStatementTest::SetUp();
    add_file("out", "new");
    f = add_file("f", "old");
    add_file("txt", "old", "t");
    add_coefficient("NT");
  }
  i4 f = 0;
};

// Names read from a file give status "r" and no element space yet, so ELAD and NELUSE stay 0. The
// header is kept padded to its four characters.
TEST_F(SetReadElementsTest, FileAndHeaderOfTheNames) {
  Values v = parse("s READ ELEMENTS FROM FILE f HEADER \"ELS\" ;");
  EXPECT_EQ(out() + info(), "");
  ASSERT_EQ(v.newset, 1);
  EXPECT_EQ(status_of(1), "r");
  EXPECT_EQ(v.szst.view(), "e");
  EXPECT_EQ(v.elfn, f);
  EXPECT_EQ(v.elhd.view(), "ELS ");
  EXPECT_EQ(szub_of(1), 0);
  EXPECT_EQ(DXINC5.ELAD[0], 0);
  EXPECT_EQ(QGTPEI.NELUSE, 0);
  // With SIZE the size stays fixed; with MAXIMUM SIZE the names give it.
  v = parse("t SIZE 5 read elements from file F header \"ELT\" ;");
  // Set 2: SIZE keeps the status "f" with bound 5. Set 3: MAXIMUM SIZE leaves "e" and records 7 as
  // the bound.
  EXPECT_EQ(v.szst.view(), "f");
  EXPECT_EQ(szub_of(2), 5);
  v = parse("u MAXIMUM SIZE 7 READ ELEMENTS FROM FILE f HEADER \"ELU\" ;");
  EXPECT_EQ(v.szst.view(), "e");
  EXPECT_EQ(szub_of(3), 7);
  EXPECT_EQ(out() + info(), "");
}

TEST_F(SetReadElementsTest, FaultsOfTheClause) {
  // The clause stops the parse: nothing after it is read.
  std::string s = "s READ ELEMENTS FROM TERMINAL ;";
  parse(s);
  EXPECT_THAT(out(), HasSubstr(report("Syntax", 1, place(s, "TERMINAL"))));
  EXPECT_EQ(info(), " Header Array file required here.\n Expecting 'FILE' or 'TERMINAL'.\n");
  // Faults the clause goes on after: the statement ends at its ";".
  s = "s READ ELEMENTS FROM FILE f ;";
  parse(s);
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, place(s, ";"))));
  EXPECT_EQ(info(), " Header not specified but file is Header Array file.\n");
  s = "s READ ELEMENTS FROM FILE txt HEADER \"ELS\" ;";
  parse(s);
  EXPECT_EQ(info(), " Header Array file expected.\n Header specified but file is not Header Array file.\n");
  s = "s READ ELEMENTS FROM FILE out HEADER \"ELS\" ;";
  parse(s);
  EXPECT_EQ(info(), " Wrong file type to read from.\n");
  s = "s READ ELEMENTS FROM FILE f HEADER \"ELS\" x ;";
  parse(s);
  EXPECT_THAT(out(), HasSubstr(report("Syntax", 1, place(s, "x ;"))));
  EXPECT_EQ(info(), "Expecting ';'.\n");
  // None of the faulty statements recorded a set.
  EXPECT_EQ(DXINC5.NUMST, 0);
}

// The reading clause itself parses, but an intertemporal set is refused at the ";" with the same
// message as the size-only forms.
TEST_F(SetReadElementsTest, IntertemporalSetsCannotReadTheirNames) {
  const std::string s = "(INTERTEMPORAL) t READ ELEMENTS FROM FILE f HEADER \"ELS\" ;";
  parse(s);
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, place(s, ";"))));
  EXPECT_EQ(info(), " Intertemporal sets in \"extra\" statements need listed elements\n"
                    "  or an intertemporal element specification.\n");
  EXPECT_EQ(DXINC5.NUMST, 0);
}

// Each prefix of the full statement is cut at a blank and closed with " ;". Each must end in a
// recorded set or a counted syntax or semantic error, never a fatal error.
TEST_F(SetReadElementsTest, EveryPrefixEndsInAReportOrAnEntry) {
  const std::string full = "(NON_INTERTEMPORAL) s #x# MAXIMUM SIZE 7 READ ELEMENTS FROM FILE f HEADER \"ELS\" ;";
  for (std::size_t end = full.find(' '); end != std::string::npos; end = full.find(' ', end + 1)) {
    const std::string s = full.substr(0, end) + " ;";
    parse(s);
    EXPECT_FALSE(err.is_error()) << s << err.view();
    EXPECT_TRUE(DXINC5.NUMST == 1 || QBSDI.NSEMER + QBSDI.NSYNER > 0) << s;
    // Resetting the set counts and draining both outputs lets each prefix start from empty tables
    // and reports.
    DXINC5.NUMST = 0;
    DXINC5.NUMIG = 0;
    out();
    info();
  }
}

}  // namespace
}  // namespace kel
