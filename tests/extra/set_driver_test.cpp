// The xset driver: the statement parsed, its coefficients tested for values,
// the set's entry completed and its groups written; and the groups carried
// out by the pass loop in the preliminary pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/auxiliary/element_scratch_file.h"
#include "engine/auxiliary/statement_records.h"
#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc4.h"
#include "engine/blocks/dxinc6.h"
#include "engine/tables/allocation.h"
#include "extra/translate/set_driver.h"
#include "platform/files.h"
#include "platform/status.h"
#include "run/blocks/qgtpsi.h"
#include "run/blocks/qgun1.h"
#include "run/main/main_state.h"
#include "run/main/pass_steps.h"
#include "set_fixture.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture over SetStatementTest that opens the extra statement file, makes room for kRig CSRIG
// entries, and starts the subset map at position 1.
class SetDriverTest : public test::SetStatementTest {
 protected:
  // Room in CSRIG. A test sets numrig to this value to leave no room for another entry.
  static constexpr i4 kRig = 6;

  void SetUp() override {
    SetStatementTest::SetUp();
    open_extra_file();
    Text<70> e;
    ALLRIG(kRig, e);
    ASSERT_FALSE(e.is_error());
    // The first subset's map starts at position 1; model_subset computes each later start from
    // this one.
    DXINC5.SSMPST[0] = 1;
  }
  // A subset relation of the model, its map after those before it.
  void model_subset(i4 small, i4 big) {
    add_subset(small, big);
    const auto n = static_cast<std::size_t>(DXINC5.NUMSS);
    // Each map starts after the one before, at the previous start plus the size of the smaller
    // set. For example, B of size 1 in A gives SSMPST[1] = 1 + 1 = 2.
    DXINC5.SSMPST[n] = DXINC5.SSMPST[n - 1] + DXINC5.SZUB[static_cast<std::size_t>(small - 1)];
  }

  // Translates "xset " + text as the translation does.
  void translate(const std::string& text) {
    enter_statement(text);
    run_driver();
  }
  // QGPEST on the statement stored.
  void run_driver() {
    auto& m = DXINC5;
    // QGPEST gets every DXINC5 set and subset table plus the fixture's coefficient and variable
    // tables. The test passes mmel 1 and an empty STEL reference.
    QGPEST({.exsun = exsun, .exsact = exsact, .mmnig = m.MMNIG, .numig = m.NUMIG, .igtype = m.IGTP.ref(),
            .ncsrig = m.NCSRIG, .mmnst = m.MMNST, .numst = m.NUMST, .stnm = m.STNM.ref(), .elad = m.ELAD,
            .szub = m.SZUB, .stelst = m.STELST.ref(), .stlb = m.STLB.ref(), .sttp = m.STTP.ref(),
            .stelhd = m.STELHD.ref(), .stelfn = m.STELFN, .stiscn = m.STISCN, .stiecn = m.STIECN,
            .stisin = m.STISIN, .stiein = m.STIEIN, .stistm = m.STISTM.ref(), .mmel = 1, .neluse = QGTPEI.NELUSE,
            .stel = CharArrayRef(), .mmnss = m.MMNSS, .numss = m.NUMSS, .ssltsn = m.SSLTSN, .ssbgsn = m.SSBGSN,
            .ssmpst = m.SSMPST, .mmnfl = m.MMNFL, .numfl = numfl, .fllnam = m.FLLNAM.ref(),
            .fltyp = m.FLTYP.ref(), .flfm = m.FLFM.ref(), .mmncs = kCoefficients, .numcs = numcs,
            .csnm = csnm.ref(), .cnin = cnin, .cstp = cstp.ref(), .csas = csas.ref(), .notpar = notpar,
            .csow = csow, .mmnvr = kVariables, .numvr = numvr, .vrnm = vrnm.ref(), .csrig = m.CSRIG,
            .dcsrig = m.DCSRIG, .numrig = numrig, .src = src},
           err);
  }
  // The kinds of the groups written so far.
  std::vector<std::string> groups() {
    std::vector<std::string> kinds;
    for (const std::string& r : written())
      if (r.size() == 6) kinds.push_back(r.substr(4));
    return kinds;
  }
  i4 warnings() {
    i4 n = 0;
    // KLWRN with "hm" reads the warning count into n, so tests compare it before and after a
    // statement.
    KLWRN("hm", n);
    return n;
  }

  // The preliminary pass over the extra statement file, as the main
  // program carries it out: set groups through the set executor, subset
  // groups through QGDEAC.
  void carry_out() {
    auto& t = DXINC5;
    Text<70> e;
    // The steps run in order. First the element table and the map store are made ready. Then the
    // prelim flags are set. A "dn" record is written after the groups. Finally the extra file is
    // handed to extra_actions through MAINST.EXTRST and unit 26.
    QGTEM(t.MMNST, t.NUMST, t.STELST.ref(), t.ELAD, t.SZUB, 0, CharArrayRef(), UNITS1.ELUN, e);
    ALLICM("p", 3, e);
    // SSMP is allocated only if a test has not already done so, and with at least one entry. This
    // keeps maps a test filled by hand.
    if (!DXINC6.allocated) ALLSSM("p", std::max(1, QGTPSI.NSSMP), e);
    ASSERT_FALSE(e.is_error()) << e.view();
    QGPREI.PRELIM = true;
    QGTPEI.prelim = QGTPEI.nolimits = QGTPSI.prelim = true;
    ASSERT_EQ(write_kind_record(exsun, {"dn", 0}), rt::kOk);
    MAINST.EXTRST = exsact;
    QGUN1(26) = exsun;
    ASSERT_EQ(extra_actions(MAINST), ExitEntry::none) << MAINST.ERRMES.view() << out();
  }
  // The map of subset ss.
  std::vector<i4> map(i4 ss) {
    const auto& t = DXINC5;
    // SSMPST gives the 1-based start of the map in SSMP, and its length is the SSZ of the subset's
    // smaller set.
    const i4 start = t.SSMPST[static_cast<std::size_t>(ss - 1)];
    const i4 size = t.SSZ[static_cast<std::size_t>(t.SSLTSN[static_cast<std::size_t>(ss - 1)] - 1)];
    return {DXINC6.SSMP.begin() + start - 1, DXINC6.SSMP.begin() + start - 1 + size};
  }
  // STEL names of a set carried out.
  std::vector<std::string> stel_names(i4 set) {
    std::vector<std::string> r;
    const auto i = static_cast<std::size_t>(set - 1);
    // Reads SSZ names for the set from STEL, starting at the set's ELAD.
    for (i4 k = 0; k < DXINC5.SSZ[i]; ++k)
      r.emplace_back(trimmed(DXINC3.stel().get(static_cast<std::size_t>(DXINC5.ELAD[i] + k))));
    return r;
  }

  // Set by QGPEST when it writes a statement's groups; numrig counts the CSRIG entries in use.
  bool exsact = false;
  i4 numrig = 0;
};

TEST_F(SetDriverTest, FaultyStatementWritesNothing) {
  // SIZE with no value is a faulty statement, so nothing is written and no set is added.
  translate("s SIZE ;");
  EXPECT_FALSE(err.is_error());
  EXPECT_TRUE(written().empty());
  EXPECT_FALSE(exsact);
  EXPECT_EQ(DXINC5.NUMST, 0);
  // The next statement writes over the entry the faulty one filled.
  PFLGL.NOERRS = true;
  translate("t SIZE 3 ;");
  EXPECT_EQ(DXINC5.NUMST, 1);
  EXPECT_EQ(name_of(1), "t");
  EXPECT_THAT(groups(), ElementsAre("st"));
  EXPECT_TRUE(exsact);
  // The SIZE 3 statement records no coefficient entries.
  EXPECT_EQ(DXINC5.NCSRIG[1], 0);
  EXPECT_EQ(numrig, 0);
}

TEST_F(SetDriverTest, SizeCoefficientWithoutValues) {
  // The last argument is the coefficient's assigned-values letter. "n" gives the no-values
  // problem, "s" a warning and "x" an internal error.
  const i4 nreg = add_coefficient("NREG", "i", 0, true, true, "n");
  translate("s SIZE NREG ;");
  const std::string lines = " \n Coefficient 'NREG' used in \"extra\" statement to define set 's'.\n"
                            "%% Semantic problem. No values have been assigned to this coefficient.\n";
  EXPECT_EQ(info(), lines);
  EXPECT_THAT(out(), HasSubstr(" Coefficient 'NREG' used in \"extra\" statement to define set 's'.\n"));
  EXPECT_FALSE(err.is_error());
  EXPECT_FALSE(QBSDL.STMTOK);
  EXPECT_FALSE(PFLGL.NOERRS);
  // The missing values clear STMTOK and NOERRS, but they are not counted as syntax or semantic
  // errors.
  EXPECT_EQ(QBSDI.NSEMER + QBSDI.NSYNER, 0);
  EXPECT_TRUE(written().empty());
  EXPECT_FALSE(exsact);
  (void)nreg;
}

TEST_F(SetDriverTest, UnknownAssignedValuesLetter) {
  add_coefficient("NREG", "i", 0, true, true, "x");
  translate("s SIZE NREG ;");
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected CSAS");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QGPEST)"));
  EXPECT_TRUE(written().empty());
}

TEST_F(SetDriverTest, SizeCoefficientWithSomeValues) {
  add_coefficient("OTHER");
  const i4 nreg = add_coefficient("NREG", "i", 0, true, true, "s");
  const i4 before = warnings();
  translate("s SIZE NREG ;");
  EXPECT_EQ(info(), " \n Coefficient 'NREG' used in \"extra\" statement to define set 's'.\n"
                    "%%WARNING Only some values have been assigned to this coefficient.\n");
  // Only some values assigned gives one warning and a W- message, but the set group is still
  // written.
  EXPECT_EQ(warnings(), before + 1);
  EXPECT_EQ(trimmed(err.view()), "W-Only some values assigned to coefficient in \"extra\" set statement");
  EXPECT_TRUE(PFLGL.NOERRS);
  EXPECT_THAT(groups(), ElementsAre("st"));
  // The coefficient gets one CSRIG entry, counted in NCSRIG for this set.
  EXPECT_EQ(numrig, 1);
  EXPECT_EQ(DXINC5.CSRIG[0], nreg);
  EXPECT_EQ(DXINC5.NCSRIG[0], 1);
}

TEST_F(SetDriverTest, IntertemporalEndsNeedTheirCoefficients) {
  const i4 nt = add_coefficient("NT");
  translate("(INTERTEMPORAL) t (p[0] - p[NT]) ;");
  EXPECT_FALSE(err.is_error());
  EXPECT_EQ(numrig, 1);
  EXPECT_EQ(DXINC5.CSRIG[0], nt);
  EXPECT_EQ(DXINC5.NCSRIG[0], 1);
  // The completed entry.
  EXPECT_EQ(DXINC5.STISCN[0], 0);
  EXPECT_EQ(DXINC5.STIECN[0], nt);
  EXPECT_EQ(DXINC5.STIEIN[0], 0);
  EXPECT_EQ(trimmed(DXINC5.STISTM.ref().get(1)), "p");
  translate("(INTERTEMPORAL) u (q[NT - 4] - q[NT + 2]) ;");
  // Both ends of u use NT, so two more entries bring numrig to 3.
  EXPECT_EQ(numrig, 3);
  EXPECT_EQ(DXINC5.NCSRIG[1], 2);
  // Room in CSRIG is tested before each entry.
  numrig = kRig;
  // With numrig equal to kRig there is no room left, so QGPEST fails with a parameter value
  // problem.
  translate("v SIZE NT ;");
  EXPECT_EQ(trimmed(err.view()), "E-Parameter value problem");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QGPEST)"));
}

TEST_F(SetDriverTest, GroupsOfEachForm) {
  const i4 A = add_set("A", "f", {"a", "b", "c"});
  const i4 B = add_set("B", "f", {"b"});
  model_subset(B, A);
  struct Case {
    std::string statement;
    std::vector<std::string> groups;
  };
  // A difference writes its set and one subset group. Union, intersection and equality write two
  // subset groups each. A product writes only the set group.
  const std::vector<Case> cases = {
      {"d = A - B ;", {"st", "ss"}},         {"u = A UNION B ;", {"st", "ss", "ss"}},
      {"i = A INTERSECT B ;", {"st", "ss", "ss"}}, {"e = A ;", {"st", "ss", "ss"}},
      {"p = A x B ;", {"st"}},
  };
  for (const Case& c : cases) {
    const std::size_t before = groups().size();
    const i4 numss = DXINC5.NUMSS;
    translate(c.statement);
    ASSERT_FALSE(err.is_error()) << c.statement << err.view();
    const std::vector<std::string> g = groups();
    EXPECT_EQ(std::vector<std::string>(g.begin() + static_cast<std::ptrdiff_t>(before), g.end()), c.groups)
        << c.statement;
    // Each implied subset's map follows the one before it.
    for (i4 ss = numss + 1; ss <= DXINC5.NUMSS; ++ss) {
      const auto k = static_cast<std::size_t>(ss);
      EXPECT_EQ(DXINC5.SSMPST[k], DXINC5.SSMPST[k - 1] + szub_of(static_cast<std::size_t>(DXINC5.SSLTSN[k - 1])))
          << c.statement;
    }
  }
  // The final start is 1, plus B's 1, then d's 2, union's 3 and 1, intersection's 1 and 1, and
  // equality's 3 and 3. This comes to 16.
  EXPECT_EQ(DXINC5.SSMPST[static_cast<std::size_t>(DXINC5.NUMSS)], 1 + 1 + 2 + 3 + 1 + 1 + 1 + 3 + 3);
}

TEST_F(SetDriverTest, StatementTextEndingEarly) {
  enter_statement("s SIZE 3 ;");
  // Moving endpos back by two ends the text before the statement does, and QGPEST fails with an
  // EOF error.
  src.endpos -= 2;
  run_driver();
  EXPECT_EQ(trimmed(err.view()), "E-EOF error");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QGPEST)"));
}

TEST_F(SetDriverTest, CarriedOutInThePreliminaryPass) {
  const i4 A = add_set("A", "f", {"a", "b", "c"});
  const i4 B = add_set("B", "f", {"b"});
  model_subset(B, A);
  // Sizes of A and B and one model map, as their own statements would have left them.
  DXINC5.SSZ[0] = 3;
  DXINC5.SSZ[1] = 1;
  QGTPSI.NSSMP = 1;
  translate("s = A - B ;");
  translate("u = A UNION B ;");
  translate("(INTERTEMPORAL) t (p[0] - p[3]) ;");
  ASSERT_FALSE(err.is_error());
  // Draining the output here leaves term holding only what carry_out prints.
  out();
  carry_out();
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr("Set 's'\n"));
  EXPECT_THAT(term, HasSubstr("  [Set has size 2.]\n"));
  // s = A - B keeps a and c, and its map into A is positions 1 and 3.
  EXPECT_THAT(stel_names(3), ElementsAre("a", "c"));
  EXPECT_THAT(map(2), ElementsAre(1, 3));
  // Set 4 is u = A UNION B, with maps A in u at 1, 2, 3 and B in u at 2.
  EXPECT_EQ(DXINC5.SSZ[3], 3);
  EXPECT_THAT(stel_names(4), ElementsAre("a", "b", "c"));
  EXPECT_THAT(map(3), ElementsAre(1, 2, 3));
  EXPECT_THAT(map(4), ElementsAre(2));
  // The intertemporal set t gets one name per time from p[0] to p[3].
  EXPECT_THAT(stel_names(5), ElementsAre("p[0]", "p[1]", "p[2]", "p[3]"));
}

TEST_F(SetDriverTest, ComplementCarriedOutThroughItsChain) {
  const i4 U = add_set("U", "u");
  // Sets of status "u" are given no names, so their sizes come from SZUB.
  DXINC5.SZUB[0] = 4;
  const i4 B = add_set("B", "u");
  DXINC5.SZUB[1] = 2;
  model_subset(B, U);
  translate("s = U - B ;");
  ASSERT_FALSE(err.is_error());
  // The model's sets and the map of B in U, as their statements left them.
  DXINC5.SSZ[0] = 4;
  DXINC5.SSZ[1] = 2;
  Text<70> e;
  ALLSSM("p", 2, e);
  // B sits at positions 2 and 4 of U, so the complement s holds positions 1 and 3.
  DXINC6.SSMP[0] = 2;
  DXINC6.SSMP[1] = 4;
  QGTPSI.NSSMP = 2;
  carry_out();
  EXPECT_EQ(DXINC5.SSZ[2], 2);
  EXPECT_THAT(map(2), ElementsAre(1, 3));
}

}  // namespace
}  // namespace kel
