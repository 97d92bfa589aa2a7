/*
 * KLUNIT hands out free unit numbers from a table, lowest first. It frees a unit with "end", frees
 * every unit with "begin", sets a unit's width with "wN" and reports a width with "width". KLUNI2
 * also stores a short description for a unit, and KLTUN prints that description as a note. The
 * table runs from 1 to 92 without 5 and 6, so it holds 90 units; the tests check refusals and
 * counts against that table.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/unit_table.h"
#include "services_fixture.h"

namespace kel {
namespace {

using test::ServicesTest;

TEST_F(ServicesTest, UnitsAreHandedOutInTableOrderUntilNoneIsLeft) {
  Text<70> err;
  i4 unit = 0;
  std::vector<i4> got;
  for (int k = 1; k <= 90; ++k) {
    KLUNIT("new", unit, err);
    got.push_back(unit);
  }
  EXPECT_EQ(err, "");
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[3], 4);
  // 5 and 6 are skipped, so the fifth unit handed out is 7 and the ninetieth is 92.
  EXPECT_EQ(got[4], 7);  // 5 and 6 belong to the terminal
  EXPECT_EQ(got[89], 92);
  KLUNIT("new", unit, err);
  EXPECT_EQ(err, "E - No unit numbers left");
  // The refusal is traced twice, first from KLUNI2 and then from KLUNIT, which calls it.
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: KLUNI2)\n (E - No unit numbers left)\n (ERROR RETURN FROM ROUTINE: KLUNIT)"),
            std::string::npos);

  err = "";
  unit = 3;
  KLUNIT("end", unit, err);
  // Freeing a unit that is already free is not an error.
  KLUNIT("end", unit, err);  // already free
  // The lowest free unit is handed out, so the freed 3 comes back.
  KLUNIT("new", unit, err);
  EXPECT_EQ(unit, 3);
  EXPECT_EQ(err, "");
}

TEST_F(ServicesTest, UnitActionsRefuseUnknownUnitsAndWords) {
  struct Case {
    const char* action;
    i4 unit;
    const char* text;
  };
  // Units 5, 6, 0 and 93 lie outside the table. Action words are case-sensitive. After "w", only
  // digits in range are taken. "desc" is refused by KLUNIT.
  const Case cases[] = {
      {"end", 5, "E - LUNIT does not exist"},
      {"end", 6, "E - LUNIT does not exist"},
      {"end", 0, "E - LUNIT does not exist"},
      {"end", 93, "E - LUNIT does not exist"},
      {"NEW", 1, "E - Unexpected Action - NEW"},
      {"list", 1, "E - Unexpected Action - list"},
      {"w12x", 1, "E-Character is not a digit"},
      {"w4294967301", 1, "E-Integer too large"},
      {"desc", 1, "E-Unexpected ACTION"},  // only through KLUNI2
      {"w?", 1, "E - bad KLUNIT action (w?)"},
  };
  for (const auto& c : cases) {
    Text<70> err;
    i4 unit = c.unit;
    KLUNIT(c.action, unit, err);
    EXPECT_EQ(err, c.text) << c.action;
    // Unit 1 is never handed out in this test, so a width of 0 shows that no refused call handed
    // it out or set its width.
    i4 width = 1;
    KLUNIT("width", width, err = "");
    EXPECT_EQ(width, 0) << c.action;  // the table is unchanged
  }
  EXPECT_NE(out().find(" KLUNIT called with invalid action = (w?)"), std::string::npos);
}

TEST_F(ServicesTest, UnitWidths) {
  Text<70> err;
  i4 unit = 0;
  KLUNIT("new", unit, err);
  struct Case {
    const char* action;
    i4 width;
  };
  // "new" sets the width to 80, w1200 is capped at 999, trailing blanks after the digits are
  // allowed, and a bare "w" gives 0.
  const Case cases[] = {{"new", 80}, {"w132", 132}, {"w1200", 999}, {"w512   ", 512}, {"w999", 999}, {"w", 0}};
  for (const auto& c : cases) {
    i4 u = unit;
    if (c.action[0] == 'w') KLUNIT(c.action, u, err);
    u = unit;
    KLUNIT("width", u, err);
    EXPECT_EQ(u, c.width) << c.action;
  }
  // "begin" frees every unit but leaves its width until it is handed out again.
  KLUNIT("w612", unit, err);
  // "begin" frees unit 1 but keeps its width of 612; handing unit 1 out again resets the width to
  // 80.
  KLUNIT("begin", unit, err);
  i4 u = unit;
  KLUNIT("width", u, err);
  EXPECT_EQ(u, 612);
  KLUNIT("new", u, err);
  EXPECT_EQ(u, 1);
  KLUNIT("width", u, err);
  EXPECT_EQ(u, 80);
  EXPECT_EQ(err, "");
}

TEST_F(ServicesTest, UnitNotesShowTheDescription) {
  Text<70> err;
  i4 plain = 0, described = 0;
  KLUNIT("new", plain, err);
  Text<8> desc("RDUN");
  KLUNI2("new", described, desc, err);
  Text<4> back;
  KLUNI2("desc", described, back, err);
  EXPECT_EQ(back.str(), "RDUN");
  KLTUN(plain);
  EXPECT_EQ(out(), "");
  KLTUN(described);
  EXPECT_EQ(out(), "   [Unit is RDUN  ]\n");
  // Unit 6 is not in the table, so KLTUN gives the table's error trace and prints no note.
  KLTUN(6);  // not a table unit: the table's trace, no note
  const std::string o = out();
  EXPECT_NE(o.find("(E - LUNIT does not exist)"), std::string::npos);
  EXPECT_EQ(o.find("[Unit is"), std::string::npos);
  EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace kel
