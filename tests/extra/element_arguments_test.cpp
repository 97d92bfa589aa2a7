// Element arguments: elements of sets with fixed elements, one-element sets
// for sets whose elements are known when the program runs, and refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "extra/lexer/parser_blocks.h"
#include "extra/parse/element_arguments.h"
#include "model_tables.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Fixture for QBSCEN: SetUp adds sets with fixed elements and sets with none declared yet. check()
// hands QBSCEN every set, subset and element table and returns the element number and its set. A
// refusal turns both into 0, and counts() shows whether any table grew.
class ElementArgumentsTest : public test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    // The elements are numbered from 1 in the order given, so b is 2 and c is 3.
    abc = add_set("ABC", "f", {"a", "b", "c"});
    reg = add_set("REG", "r");
    reg2 = add_set("REG2", "F");
    its = add_set("YEARS", "i", {"y1", "y2"}, "i");
    und = add_set("UND", "u");
    // This set's only element is exactly 12 characters long, so Refusals can show that a
    // 13-character name does not match it.
    twelve = add_set("LONG", "f", {"abcdefghijkl"});
    store({"xwrite c(\"x\") ;"});
  }
  // Checks the element for the set; the element number and its set.
  std::pair<i4, i4> check(std::string_view name, i4 set) {
    // Both start at -1 so a test can tell that QBSCEN wrote them; a refusal sets both to 0.
    i4 elno = -1, elset = -1;
    auto& m = DXINC5;
    QBSCEN({.name = name, .exsetn = set, .elno = elno, .elset = elset, .unit = UNITS1.INFUN, .pos = at(10),
            .mmnst = m.MMNST, .stnm = m.STNM.ref(), .stelst = m.STELST.ref(), .elad = m.ELAD, .szub = m.SZUB,
            .elun = UNITS1.ELUN, .mmstel = 1, .stel = CharArrayRef(), .src = src, .numst = m.NUMST,
            .stistm = m.STISTM.ref(), .stlb = m.STLB.ref(), .stelfn = m.STELFN, .stelhd = m.STELHD.ref(),
            .sttp = m.STTP.ref(), .stiscn = m.STISCN, .stiecn = m.STIECN, .stisin = m.STISIN, .stiein = m.STIEIN,
            .mmnss = m.MMNSS, .numss = m.NUMSS, .ssltsn = m.SSLTSN, .ssbgsn = m.SSBGSN, .ssenfn = m.SSENFN,
            .ssenhd = m.SSENHD.ref(), .nelem = QGTPEI.NELUSE, .mmnig = m.MMNIG, .numig = m.NUMIG,
            .igtype = m.IGTP.ref()},
           err);
    return {elno, elset};
  }
  // The counts a new set or subset raises.
  std::array<i4, 4> counts() const { return {DXINC5.NUMST, DXINC5.NUMSS, DXINC5.NUMIG, QGTPEI.NELUSE}; }
  // STNM is read 1-based, and the name is trimmed of trailing blanks.
  std::string set_name(i4 s) { return std::string(trimmed(DXINC5.STNM.ref().get(static_cast<std::size_t>(s)))); }

  i4 abc = 0, reg = 0, reg2 = 0, its = 0, und = 0, twelve = 0;
};

TEST_F(ElementArgumentsTest, ElementsOfASetWithFixedElements) {
  // Case is ignored: "B" finds element 2.
  EXPECT_EQ(check("B", abc), std::make_pair(2, abc));
  // Trailing blanks are ignored too.
  EXPECT_EQ(check("c           ", abc), std::make_pair(3, abc));
  EXPECT_EQ(out(), "");
  // An unknown element yields (0, 0), a Semantic report at column 10 and one info line.
  EXPECT_EQ(check("d", abc), std::make_pair(0, 0));
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 10) + "  Expected an element of the set 'ABC'.\n"));
  EXPECT_EQ(info(), " Expected an element of the set 'ABC'.\n");
  EXPECT_FALSE(err.is_error());
}

TEST_F(ElementArgumentsTest, OneElementSetsForRunTimeSets) {
  const auto before = counts();
  // The first element of run-time set REG creates set number NUMST + 1, and the element is number
  // 1 within it.
  const i4 s = before[0] + 1;
  EXPECT_EQ(check("usa", reg), std::make_pair(1, s));
  // One set, one subset, two IGTP entries ("st", then "ss") and one element in use are added.
  EXPECT_EQ(counts(), (std::array<i4, 4>{before[0] + 1, before[1] + 1, before[2] + 2, before[3] + 1}));
  auto& m = DXINC5;
  const auto i = static_cast<std::size_t>(s);
  EXPECT_EQ(set_name(s), "S@usa");
  // The numeric arrays are 0-based, so i - 1 is used, while the text columns are read 1-based
  // through ref().get(i).
  EXPECT_EQ(m.SZUB[i - 1], 1);
  EXPECT_EQ(m.STELST.ref().get(i), "f");
  EXPECT_EQ(m.STTP.ref().get(i), "n");
  EXPECT_EQ(m.ELAD[i - 1], before[3] + 1);
  // The element name is stored blank-padded to 12 characters.
  EXPECT_EQ(element(before[3] + 1), "usa         ");
  EXPECT_EQ(std::string(trimmed(m.STLB.ref().get(i))), "Set S@usa       for element usa");
  EXPECT_EQ(m.STISCN[i - 1], -1);
  EXPECT_EQ(m.STIECN[i - 1], -1);
  EXPECT_EQ(m.STELFN[i - 1], 0);
  EXPECT_EQ(m.IGTP.ref().get(static_cast<std::size_t>(before[2] + 1)), "st");
  EXPECT_EQ(m.IGTP.ref().get(static_cast<std::size_t>(before[2] + 2)), "ss");
  // before[1] is the old subset count, so used as a 0-based index it reaches the new subset: small
  // set s, big set REG.
  EXPECT_EQ(m.SSLTSN[static_cast<std::size_t>(before[1])], s);
  EXPECT_EQ(m.SSBGSN[static_cast<std::size_t>(before[1])], reg);

  // Again for REG: the set is found; for REG2 only a subset entry is added.
  const auto after = counts();
  // The same name in REG, whatever its case, finds set s and adds nothing. For REG2 the set
  // already exists, so only a subset entry and one "ss" IGTP entry are added.
  EXPECT_EQ(check("USA", reg), std::make_pair(1, s));
  EXPECT_EQ(counts(), after);
  EXPECT_EQ(check("usa", reg2), std::make_pair(1, s));
  EXPECT_EQ(counts(), (std::array<i4, 4>{after[0], after[1] + 1, after[2] + 1, after[3]}));
  EXPECT_EQ(m.SSBGSN[static_cast<std::size_t>(after[1])], reg2);
  EXPECT_EQ(m.IGTP.ref().get(static_cast<std::size_t>(after[2] + 1)), "ss");
  EXPECT_EQ(out() + info(), "");
}

TEST_F(ElementArgumentsTest, ATakenNameIsNumbered) {
  // A free name is "S@" plus the element's first 10 characters. The next two names share those 10
  // characters, so they take "S@xxxx1" and then "S@xxxx2".
  EXPECT_EQ(set_name(check("mnopqrstuvwx", reg).second), "S@mnopqrstuv");
  EXPECT_EQ(set_name(check("mnopqrstuvXY", reg).second), "S@xxxx1");
  EXPECT_EQ(set_name(check("mnopqrstuvZZ", reg).second), "S@xxxx2");
  EXPECT_FALSE(err.is_error());
}

TEST_F(ElementArgumentsTest, Refusals) {
  const struct {
    std::string_view name;
    i4 set;
    std::string line;
  } cases[] = {
      {"y1", its, " Intertemporal elements of intertemporal sets are not\n  allowed as arguments. See section 4.2.4 of DOZ-2."},
      {"x", und, " No elements of the set 'UND' have been declared."},
      // A name longer than 12 characters is no element, though its first 12 are.
      {"abcdefghijklm", twelve, " Expected an element of the set 'LONG'."},
      {"abcdefghijklmn", reg, " Expected an element of the set 'REG'."},
  };
  // The one-element set for the 12-character name is made first. The 14-character case in REG,
  // whose first 12 characters equal that name, must still be refused, and before is taken after
  // this call so no refusal changes a count.
  check("abcdefghijkl", reg);
  const auto before = counts();
  for (const auto& c : cases) {
    // Each refusal returns (0, 0) and shows its Semantic report at column 10.
    EXPECT_EQ(check(c.name, c.set), std::make_pair(0, 0)) << c.name;
    EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 10))) << c.name;
    EXPECT_EQ(info(), c.line + "\n") << c.name;
  }
  EXPECT_EQ(counts(), before);
  EXPECT_FALSE(err.is_error());
}

// The tables keep a margin for one-element sets: once it is used up, or a
// table is full, an element of a run-time set that needs a new set or subset
// entry is the statement's fault; one whose set lies in the expected set
// already is still taken.
TEST_F(ElementArgumentsTest, ElementsBeyondTheMarginOfTheTables) {
  // REG3 is added after REG, so set usa does not yet lie in it.
  const i4 reg3 = add_set("REG3", "r");
  const i4 usa = check("usa", reg).second;
  // One element of a run-time set raises the set and subset counters by 1 each, and the statements
  // counter reads 2.
  EXPECT_EQ((std::array<i4, 3>{ONEEL.sets, ONEEL.subsets, ONEEL.statements}), (std::array<i4, 3>{1, 1, 2}));
  const std::string line = " Too many elements of run-time sets are used in the extra statements.\n";
  // A refusal returns (0, 0), shows the report and info line, and leaves every count as it was.
  auto refused = [&](std::string_view name, i4 set) {
    const auto before = counts();
    EXPECT_EQ(check(name, set), std::make_pair(0, 0)) << name;
    EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 10) + " " + line)) << name;
    EXPECT_EQ(info(), line) << name;
    EXPECT_EQ(counts(), before) << name;
  };
  // With the set margin used up, "eu" needs a new set and is refused. USA in REG3 reuses set usa
  // and needs only a subset entry, so it is still taken.
  ONEEL.sets = kOneElementSets;
  refused("eu", reg);
  EXPECT_EQ(check("USA", reg3), std::make_pair(1, usa));
  ONEEL.subsets = kOneElementSubsets;
  refused("usa", reg2);
  // After the margins reset, the set table is filled to MMNST and then the subset count is set to
  // its maximum. Each new entry is refused, while USA in REG needs neither and is still found.
  ONEEL.reset();
  while (DXINC5.NUMST < DXINC5.MMNST) add_set("F" + std::to_string(DXINC5.NUMST), "u");
  refused("eu", reg);
  DXINC5.NUMSS = DXINC5.MMNSS;
  refused("usa", reg2);
  EXPECT_EQ(check("USA", reg), std::make_pair(1, usa));
  EXPECT_EQ(out() + info(), "");
  EXPECT_FALSE(err.is_error());
}

TEST_F(ElementArgumentsTest, AnUnknownElementStatus) {
  // An unknown status letter for ABC makes QBSCEN stop with an internal fault instead of a
  // statement fault.
  DXINC5.STELST.ref()(static_cast<std::size_t>(abc)) = "z";
  check("a", abc);
  EXPECT_EQ(err, "E-Unexpected STELST");
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr(" %% STELST(EXSETN)=z"));
  EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QBSCEN)\n (E-Unexpected STELST)"));
}

}  // namespace
}  // namespace kel
