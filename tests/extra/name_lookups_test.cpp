// Looking up set, coefficient and variable names, and entering the indices
// of new quantifiers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "extra/parse/name_lookups.h"
#include "model_tables.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Keeps two index tables for QBSMIX: innames and nin for the whole translation (up to 100 names of
// 12 characters), names, ids and tpinsk for the current statement (up to 7 quantifiers).
class NameLookupsTest : public test::TablesTest {
 protected:
  // Enters index name for the current statement; its identifier.
  i4 index(std::string_view name, i4 pos = 0) {
    i4 id = -1;
    // A pos of 0 means the report is shown at the statement's first character.
    QBSMIX(name, static_cast<i4>(name.size()), pos == 0 ? at(1) : pos, id, 100, nin, innames, 7, tpinsk, ids, names,
           src, err);
    return id;
  }
  CharArray innames{12, 100};
  i4 nin = 0;
  CharArray names{12, 7};
  std::array<i4, 7> ids{};
  i4 tpinsk = 0;
};

// QBSMST ignores case; its argument after the list size is the 1-based slot of list it writes:
// slot 2 gets set 2 for "goods", slot 3 gets -1 for the unknown "REGION".
TEST_F(NameLookupsTest, SetsByNameCaseIgnored) {
  add_set("REG", "r");
  add_set("Goods", "f", {"g1"});
  store({"xt x ;"});
  std::array<i4, 3> list{};
  i4 setno = -1;
  QBSMST("goods", at(4), DXINC5.MMNST, DXINC5.NUMST, DXINC5.STNM.ref(), true, 3, 2, list, UNITS1.INFUN, setno, src,
         err);
  EXPECT_EQ(setno, 2);
  EXPECT_EQ(list[1], 2);
  EXPECT_EQ(out(), "");
  QBSMST("REGION", at(4), DXINC5.MMNST, DXINC5.NUMST, DXINC5.STNM.ref(), true, 3, 3, list, UNITS1.INFUN, setno,
         src, err);
  EXPECT_EQ(setno, 0);
  EXPECT_EQ(list[2], -1);
  // An unknown set is a semantic report at the name's character, not a program failure.
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 4) + "  Unknown set.\n"));
  EXPECT_EQ(info(), " Unknown set.\n");
  EXPECT_FALSE(err.is_error());
}

TEST_F(NameLookupsTest, CoefficientsBeforeVariables) {
  CharArray csnm(12, 3), vrnm(12, 3);
  csnm(1) = "X";
  csnm(2) = "BOTH";
  vrnm(1) = "both";
  vrnm(2) = "p";
  const struct {
    std::string_view name;
    bool found;
    std::string kind;
    i4 number;
  } cases[] = {{"x", true, "c", 1}, {"Both", true, "c", 2}, {"P", true, "v", 2}, {"none", false, " ", 0}};
  for (const auto& c : cases) {
    // Starts each output at the opposite or at a marker value, so the test shows QBSMCV writes all
    // three.
    bool found = !c.found;
    Text<1> kind("?");
    i4 number = -1;
    QBSMCV(c.name, found, kind, number, 3, 2, csnm, 3, 2, vrnm, err);
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(kind.str(), c.kind) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
  EXPECT_EQ(out(), "");
}

// Even a faulty name gets an identifier: "1x" is 2, the 13-letter name is cut to 12 and is 3, and
// "I" matches "i" as 1 yet is entered a second time.
TEST_F(NameLookupsTest, IndexNamesAreCheckedAndAlwaysEntered) {
  store({"xt x ;", "xt y ;"});
  const std::string thirteen = "abcdefghijklm";
  struct Case {
    std::string name;
    i4 id;
    std::string kind;  // of the report; "" for none
    std::string line;
  };
  const std::vector<Case> cases = {
      {"i", 1, "", ""},
      {"1x", 2, "Syntax", " Index names must begin with a letter."},
      {thirteen, 3, "Syntax", " Indices are limited to 12 characters."},
      {"I", 1, "Semantic", " Index is already active."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(index(c.name), c.id) << c.name;
    if (c.kind.empty()) {
      EXPECT_EQ(out(), "") << c.name;
      continue;
    }
    EXPECT_THAT(out(), HasSubstr(report(c.kind, 1, 1) + " " + c.line + "\n")) << c.name;
    EXPECT_EQ(info(), c.line + "\n");
  }
  EXPECT_EQ(tpinsk, 4);
  EXPECT_EQ(names.get(3), "abcdefghijkl");
  EXPECT_EQ(innames.get(3), "abcdefghijkl");
  // Identifiers in the order entered: 1, 2, 3, then 1 again for "I"; the rest untouched.
  EXPECT_EQ(ids, (std::array<i4, 7>{1, 2, 3, 1, 0, 0, 0}));
  // The next statement: a new index table, the same identifiers.
  begin(2);
  // A new statement starts its own index table empty, while the translation's names keep their
  // identifiers: "abcdefghijkl" is still 3 and "j" is new as 4.
  tpinsk = 0;
  EXPECT_EQ(index("abcdefghijkl"), 3);
  EXPECT_EQ(index("j"), 4);
  EXPECT_FALSE(err.is_error());
}

// A full table refuses the index at its name, enters nothing and gives no
// identifier: the statement's fault, not the program's.
TEST_F(NameLookupsTest, FullTablesRefuseTheIndex) {
  store({"xt x ;"});
  for (i4 k = 1; k <= 7; ++k) EXPECT_EQ(index("i" + std::to_string(k)), k);
  EXPECT_EQ(out(), "");
  // The eighth quantifier returns 0 and neither table grows: tpinsk and nin stay 7.
  EXPECT_EQ(index("i8", at(4)), 0);
  EXPECT_THAT(out(),
              HasSubstr(report("Semantic", 1, 4) + "  At most 7 ALL quantifiers are allowed in one statement.\n"));
  EXPECT_EQ(info(), " At most 7 ALL quantifiers are allowed in one statement.\n");
  EXPECT_EQ(tpinsk, 7);
  EXPECT_EQ(nin, 7);
  EXPECT_FALSE(err.is_error());
  // The 101st name of the translation; a name already known still finds its identifier.
  for (i4 k = 8; k <= 100; ++k) {
    // The statement table is emptied before each name, so only the translation limit of 100 is
    // reached.
    tpinsk = 0;
    EXPECT_EQ(index("i" + std::to_string(k)), k);
  }
  tpinsk = 0;
  // "I5" matches "i5" and is entered in the statement table, which is why tpinsk ends at 1.
  EXPECT_EQ(index("I5"), 5);
  // The 101st distinct name is refused with 0 and nin stays 100.
  EXPECT_EQ(index("i101", at(4)), 0);
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 4) +
                               "  At most 100 different index names are allowed in the extra statements.\n"));
  EXPECT_EQ(nin, 100);
  EXPECT_EQ(tpinsk, 1);
  EXPECT_FALSE(err.is_error());
  EXPECT_FALSE(QBSDL.STMTOK);
}

}  // namespace
}  // namespace kel
