// Display statements carried out by QGSCRS: when they run, the values they
// show (whole, fixed at an element, gathered through a subset, integers),
// and the statements refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_fixture.h"
#include "support/print_unit.h"
#include "platform/files.h"
#include "engine/work_arrays.h"
#include "services/unit_table.h"

namespace kel::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class DisplayStatementTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    KLUNIT("new", dspun, err);
    KLUNIT("w80", dspun, err);
    rt::OpenOptions o;
    o.status = rt::OpenStatus::New;
    ASSERT_EQ(rt::open(dspun, "run.dis", o), 0);
  }
  // A display of coefficient csno over the sets.
  DescriptionRecord display_of(i4 csno, std::string_view name, std::vector<i4> sets, std::string_view text = "") {
    DescriptionRecord d = write_of(csno, name, std::move(sets), 0, "    ");
    d.text = text;
    return d;
  }
  // Carries out the next display as the run driver would in this pass.
  std::vector<std::string> display(bool dspass = false) {
    read_statements();
    SsscrsArgs a = args();
    a.DODS = true;
    a.DSPASS = dspass;
    a.DSPUN = dspun;
    a.caller = caller;
    SSSCRS(a, err);
    rt::flush(dspun);
    return split_lines(read_file(dir.file("run.dis")));
  }

  i4 dspun = 0;
  std::string_view caller = "qg";
};

TEST_F(DisplayStatementTest, AWholeCoefficientIsShownInTheFirstPassOnly) {
  group({"ds", 1}, display_of(1, "V", {com, reg}, "Values of V"));
  group({"ds", 2}, display_of(1, "V", {com, reg}, "Values of V"));
  group({"ds", 3}, display_of(1, "V", {com, reg}, "Values of V"));
  preliminary_pass();
  EXPECT_TRUE(display().empty());
  EXPECT_EQ(error(), "");
  EXPECT_FALSE(shown("Displaying"));
  first_pass();
  const auto lines = display();
  EXPECT_EQ(error(), "");
  EXPECT_TRUE(shown("Displaying 'V'"));
  EXPECT_THAT(lines, Contains("Display of (all of) 'V(COM,REG)'."));
  EXPECT_THAT(lines, Contains(" This coefficient is of size 3x2."));
  EXPECT_THAT(lines, Contains("Values of V"));
  EXPECT_THAT(lines, Contains("   2 agri            2.000000     5.000000     7.000000"));
  EXPECT_EQ(dsp[6], 1);
  EXPECT_EQ(dsp[7], 15 + 18);  // the column totals count 3 lines
  // A later pass shows it only when displays are wanted in every pass.
  kpass = 2;
  fstsol = false;
  EXPECT_EQ(display().size(), lines.size());  // nothing more
  EXPECT_EQ(error(), "");
}

TEST_F(DisplayStatementTest, LaterPassesWhenDisplaysAreWantedInEveryPass) {
  group({"ds", 1}, display_of(2, "W", {com}));
  kpass = 2;
  fstsol = false;
  EXPECT_THAT(display(true), Contains("Display of (all of) 'W(COM)'."));
}

TEST_F(DisplayStatementTest, APartFixedByAnElementIsShownInPlace) {
  PartRecord c;
  c.IEINT = {0, 2};
  DescriptionRecord d = display_of(1, "V", {com, reg});
  d.ACTP = "c";
  group({"ds", 1}, d, "", &c);
  const auto lines = display();
  ASSERT_EQ(error(), "");
  EXPECT_THAT(lines, Contains("Display of the V(COM,\"eu\") part of"));
  EXPECT_THAT(lines, Contains(" 'V(COM,REG)'. This part is of size 3x1."));
  EXPECT_THAT(lines, Contains("  positions (1-3, 2) of V(COM,REG)."));
  // One wide dimension: shown as a row, as the run's default asks.
  EXPECT_THAT(lines, Contains(" No.                 food         agri         serv"));
  EXPECT_THAT(lines, Contains("         1           4.000000     5.000000     6.000000    15.000000"));
}

TEST_F(DisplayStatementTest, APartThroughASubsetIsGatheredFirst) {
  PartRecord s;  // V(MAN, REG), MAN = {agri, serv} a subset of COM
  s.sets = {man, reg};
  s.NSSMAP = {1, 0};
  s.chain = {1};
  DescriptionRecord d = display_of(1, "V", {com, reg});
  d.ACTP = "S";
  group({"ds", 1}, d, "", &s);
  const auto lines = display();
  ASSERT_EQ(error(), "");
  EXPECT_THAT(lines, Contains("Display of the V(MAN,REG) part of"));
  EXPECT_THAT(lines, Contains(" 'V(COM,REG)'. This part is of size 2x2."));
  EXPECT_THAT(lines, Contains("  positions (1-2, 1-2) of V(MAN,REG)."));
  EXPECT_THAT(lines, Contains("   1 agri            2.000000     5.000000     7.000000"));
  EXPECT_THAT(lines, Contains("   2 serv            3.000000     6.000000     9.000000"));
}

TEST_F(DisplayStatementTest, IntegerCoefficients) {
  group({"ds", 1}, display_of(4, "N", {reg, reg}));
  const auto lines = display();
  ASSERT_EQ(error(), "");
  EXPECT_THAT(lines, Contains("   1 usa                   1           3           4"));
  EXPECT_THAT(lines, Contains("   TOTALS                  3           7          10"));
}

TEST_F(DisplayStatementTest, StatementsThatCannotBeShown) {
  struct Case {
    i4 csno;
    std::string cstp;
    bool notmem;
    const char* text;
  } cases[] = {
      {-1, "S", false, "E-Problem when CSTP=S"},
      {-1, "s", false, "E-Unexpected when CSTP=s"},
      {5, "i", false, "E-Int coeffs must have dim at most 2 here"},
      {1, "r", true, "E-DRCOW error"},
      {1, "r", true, "E-Parameter value problem"},  // the interpreting simulator's caller code
  };
  for (const Case& c : cases) {
    rt::close(kAxsun);
    open_header_file(kAxsun, "st.ziz", true);
    statements_open = true;
    err = " ";
    DescriptionRecord d = display_of(c.csno > 0 ? c.csno : 1, "X", c.csno == 5 ? std::vector<i4>{com, reg, reg}
                                                                                 : std::vector<i4>{com, reg});
    d.CSNO = c.csno;
    d.CSTP = c.cstp;
    d.notmem = c.notmem;
    group({"ds", 1}, d);
    caller = c.text == std::string_view("E-Parameter value problem") ? "dx" : "qg";
    display();
    EXPECT_EQ(error(), c.text);
    KLRWK.reset();  // a failed statement leaves its work arrays to the run's end
    KLIWK.reset();
    EXPECT_TRUE(caller == "qg" ? shown("(ERROR RETURN FROM ROUTINE: QGSCRS)")
                               : shown_all({"(Parameter problem with 'DRCOW'.)", "(ERROR RETURN FROM ROUTINE: QGSCRS)"}));
  }
}

TEST_F(DisplayStatementTest, ACoefficientOnTheWorkFileIsSizedInEightBytes) {
  // Extents 1 x 50000 x 50000 (the first set empty): more values than the
  // largest 4-byte integer, never a wrapped count that passes for a small one.
  const i4 none = model.add("NONE", {}), big = model.add_unnamed("BIG", 50000);
  DescriptionRecord d = display_of(1, "X", {none, big, big});
  d.notmem = true;
  group({"ds", 1}, d);
  caller = "dx";
  display();
  EXPECT_EQ(error(), "E-Parameter value problem");
  EXPECT_TRUE(shown("(Current value is 1 but should be at least 2147483647.)"));
}

}  // namespace
}  // namespace kel::test
