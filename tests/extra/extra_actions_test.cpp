// Carrying out the groups of the extra statement file: QGDEAC on subset
// groups written in the test (its refusals and the numbers it checks), and
// translated statements carried out by the pass loop in the preliminary
// pass and pass 1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/auxiliary/element_scratch_file.h"
#include "engine/auxiliary/statement_file.h"
#include "engine/auxiliary/statement_records.h"
#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc4.h"
#include "engine/blocks/dxinc6.h"
#include "engine/tables/allocation.h"
#include "run/blocks/qgext.h"
#include "run/blocks/qgtpsi.h"
#include "run/blocks/qgun1.h"
#include "run/main/main_state.h"
#include "run/main/pass_steps.h"
#include "services/file_positioning.h"
#include "translation_fixture.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ExtraActionsTest : public test::TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    a_ = add_set("A", "f", {"a", "b", "c"});
    b_ = add_set("B", "f", {"b"});
    c_ = add_set("C", "f", {"a", "c"});
    out();
  }

  // The element names loaded and the stores allocated, as before the passes.
  void load(i4 dssmp) {
    auto& t = DXINC5;
    Text<70> e;
    QGTEM(t.MMNST, t.NUMST, t.STELST.ref(), t.ELAD, t.SZUB, 0, CharArrayRef(), UNITS1.ELUN, e);
    ALLICM("p", 3, e);
    ALLSSM("p", dssmp, e);
    ASSERT_FALSE(e.is_error()) << e.view();
    QGPREI.PRELIM = true;
    QGTPEI.prelim = QGTPEI.nolimits = QGTPSI.prelim = true;
  }

  // QGDEAC on the group whose kind record stands next on the extra statement file.
  void carry_out(bool lowmem = false) {
    KindRecord k;
    ASSERT_EQ(read_kind_record(exsun, k), 0);
    auto& t = DXINC5;
    QGDEAC({.exsun = exsun, .actp = k.kind.view(), .fstpas = false, .dowr = true, .doud = false, .echo1 = false,
            .rdun = 0, .wrun = 0, .lfnord = lfnord, .lfnowr = lfnowr, .lffowr = lffowr.chars(), .rdfsno = 1,
            .wrfsno = 1, .lowmem = lowmem, .mmel = DXINC3.MMEL, .stel = DXINC3.stel(), .mmnst = t.MMNST,
            .numst = t.NUMST, .ssz = t.SSZ, .szub = t.SZUB, .stnm = t.STNM.ref(), .stist = t.STIST,
            .elad = t.ELAD, .stelhd = t.STELHD.ref(), .stelfn = t.STELFN, .mmnfl = t.MMNFL, .numfl = numfl,
            .afn = t.afn(), .afs = t.afs(), .fllnam = t.FLLNAM.ref(), .flfm = t.FLFM.ref(), .fltyp = t.FLTYP.ref(),
            .fludst = t.FLUDST.ref(), .flntru = t.FLNTRU, .mmnss = t.MMNSS, .numss = t.NUMSS, .ssmpst = t.SSMPST,
            .ssios = t.SSIOS, .ssenhd = t.SSENHD.ref(), .ssenfn = t.SSENFN, .dssmp = DXINC6.DSSMP,
            .ssmp = DXINC6.ssmp(), .mmnrd = kReads, .numrd = numrd, .rdhd = rdhd.ref(), .rdfln = rdfln,
            .mmnwr = t.MMNWR, .numwr = t.NUMWR, .wrhd = t.WRHD.ref(), .wrfln = t.WRFLN, .mmntr = t.MMNTR,
            .numtr = t.NUMTR, .trhd = t.TRHD.ref(), .trfln1 = t.TRFLN1, .trfln2 = t.TRFLN2},
           err);
  }

  // A subset group "small in big" as the encoder writes it, its selection
  // record holding the numbers given.
  void write_group(i4 ssno, std::string_view type, i4 setno, i4 small, i4 big) {
    ASSERT_EQ(write_kind_record(exsun, {"ss", 0}), 0);
    ASSERT_EQ(write_subset_opening(exsun, {ssno, type, setno, "e"}), 0);
    SubsetRecord r;
    r.SSNO = ssno;
    r.small = small;
    r.big = big;
    r.small_name = DXINC5.STNM.ref().get(static_cast<std::size_t>(small));
    r.big_name = DXINC5.STNM.ref().get(static_cast<std::size_t>(big));
    ASSERT_EQ(write_subset_record(exsun, r), 0);
    Text<70> e;
    KLREW(exsun, e);
  }
  // The relation "small in big" as the model's subset number n.
  void model_subset(i4 small, i4 big) {
    add_subset(small, big);
    const auto n = static_cast<std::size_t>(DXINC5.NUMSS);
    DXINC5.SSMPST[n] = DXINC5.SSMPST[n - 1] + DXINC5.SZUB[static_cast<std::size_t>(small - 1)];
  }
  std::vector<i4> map(i4 ss) {
    const auto& t = DXINC5;
    const i4 start = t.SSMPST[static_cast<std::size_t>(ss - 1)];
    const i4 size = t.SSZ[static_cast<std::size_t>(t.SSLTSN[static_cast<std::size_t>(ss - 1)] - 1)];
    return {DXINC6.SSMP.begin() + start - 1, DXINC6.SSMP.begin() + start - 1 + size};
  }
  // The set sizes of the model's sets as their statements left them.
  void sizes() {
    for (i4 s = 1; s <= DXINC5.NUMST; ++s) DXINC5.SSZ[static_cast<std::size_t>(s - 1)] = DXINC5.SZUB[static_cast<std::size_t>(s - 1)];
  }

  i4 a_ = 0, b_ = 0, c_ = 0;
  i4 lfnord = 0, lfnowr = 0;
  Text<1> lffowr;
};

TEST_F(ExtraActionsTest, SubsetByElements) {
  model_subset(c_, a_);
  sizes();
  load(2);
  open_extra_file();
  write_group(1, "n", c_, c_, a_);
  carry_out();
  ASSERT_FALSE(err.is_error()) << err.view() << out();
  EXPECT_THAT(out(), HasSubstr("'C' as a subset of 'A'"));
  EXPECT_THAT(map(1), ElementsAre(1, 3));
}

TEST_F(ExtraActionsTest, RefusedBeforeAnythingIsRead) {
  model_subset(c_, a_);
  sizes();
  load(2);
  open_extra_file();
  write_group(1, "n", c_, c_, a_);
  carry_out(true);
  EXPECT_EQ(trimmed(err.view()), "E-Cannot work when LOWMEM is true");
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr("A fatal error has occurred while running this program."));
  EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QGDEAC)\n (E-Cannot work when LOWMEM is true)"));
  // The selection record still follows.
  SubsetOpening o;
  EXPECT_EQ(read_subset_opening(exsun, o), 0);
  EXPECT_EQ(o.SSNO, 1);
}

TEST_F(ExtraActionsTest, KindsAndLettersItDoesNotTake) {
  model_subset(c_, a_);
  sizes();
  load(2);
  open_extra_file();
  for (std::string_view kind : {"st", "3t", "dn"}) {
    ASSERT_EQ(write_kind_record(exsun, {kind, 0}), 0);
    Text<70> e;
    KLREW(exsun, e);
    err = " ";
    carry_out();
    EXPECT_EQ(trimmed(err.view()), "E-Unexpected ACTP") << kind;
    EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QGDEAC)"));
    KLREW(exsun, e);
  }
  err = " ";
  write_group(1, "x", c_, c_, a_);
  carry_out();
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected SETTP");
  EXPECT_THAT(out(), HasSubstr("A fatal error has occurred while running this program."));
}

TEST_F(ExtraActionsTest, MapBeyondTheStore) {
  model_subset(c_, a_);
  sizes();
  load(1);
  DXINC6.SSMP[0] = 7;
  open_extra_file();
  write_group(1, "n", c_, c_, a_);
  carry_out();
  EXPECT_EQ(trimmed(err.view()), "E-Parameter value problem");
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr("(Parameter problem with 'DSSMP'.)"));
  EXPECT_THAT(term, HasSubstr("(Current value is 1 but should be at least 2.)"));
  EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QGDEAC)"));
  EXPECT_EQ(DXINC6.SSMP[0], 7);
}

// The subset and set numbers of the selection record come from a file: a
// number the tables do not hold is refused before either table is indexed.
TEST_F(ExtraActionsTest, SubsetOrSetNumberOutsideTheTables) {
  model_subset(c_, a_);
  sizes();
  load(2);
  open_extra_file();
  const i4 numss = DXINC5.NUMSS, numst = DXINC5.NUMST;
  for (const auto& [ssno, setno] : {std::pair{0, c_}, {numss + 1, c_}, {-5, c_}, {1, 0}, {1, numst + 1}}) {
    Text<70> e;
    KLREW(exsun, e);
    rt::endfile(exsun);
    write_group(ssno, "n", setno, c_, a_);
    err = " ";
    carry_out();
    EXPECT_EQ(trimmed(err.view()), "E-Unexpected SSNO or LITSN on EXS file") << ssno << " " << setno;
    const std::string term = out();
    EXPECT_THAT(term, HasSubstr("A fatal error has occurred while running this program."));
    EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QGDEAC)\n (E-Unexpected SSNO or LITSN on EXS file)"));
  }
  EXPECT_THAT(map(1), ElementsAre(0, 0));
}

// Translated statements carried out by the pass loop: set groups by the
// set executor, subset groups given their map's place in the preliminary
// pass and handed to QGDEAC in both passes.
TEST_F(ExtraActionsTest, TranslatedStatementsCarriedOutInEveryPass) {
  model_subset(b_, a_);
  translate({"xsubset C is subset of A ;", "xset D = A - B ;", "xset (intertemporal) T (p[0] - p[3]) ;",
             "xset (intertemporal) T2 (p[1] - p[2]) ;", "xsubset T2 is subset of T ;"});
  ASSERT_FALSE(err.is_error()) << err.view() << out();
  ASSERT_THAT(kinds(), ElementsAre("ss", "st", "ss", "st", "st", "ss", "dn"));
  sizes();
  QGTPSI.NSSMP = 1;  // the model's map of B in A
  load(1);
  DXINC6.SSMP[0] = 2;
  MAINST.EXTRST = exsact;
  QGUN1(26) = exsun;
  ASSERT_EQ(extra_actions(MAINST), ExitEntry::none) << MAINST.ERRMES.view() << out();
  EXPECT_THAT(map(2), ElementsAre(1, 3));  // C in A
  EXPECT_THAT(map(3), ElementsAre(1, 3));  // D = A - B in A
  EXPECT_EQ(DXINC5.SSIOS[3], 1);           // T2 from the second element of T
  EXPECT_EQ(QGTPSI.NSSMP, 5);
  const std::vector<i4> places(DXINC5.SSMPST.begin(), DXINC5.SSMPST.begin() + 4);
  // Pass 1: the groups are read through again, the map places kept.
  QGPREI.PRELIM = false;
  MAINST.FSTPAS = true;
  ASSERT_EQ(extra_actions(MAINST), ExitEntry::none) << MAINST.ERRMES.view() << out();
  EXPECT_EQ(std::vector<i4>(DXINC5.SSMPST.begin(), DXINC5.SSMPST.begin() + 4), places);
  EXPECT_EQ(QGTPSI.NSSMP, 5);
  EXPECT_THAT(map(2), ElementsAre(1, 3));
}

}  // namespace
}  // namespace kel
