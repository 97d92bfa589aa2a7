// What a pass carries out: the backward sweep over the statements, on small
// statement tables and on the model's own tables.
#include "engine/auxiliary/coefficients_needed.h"

#include "auxiliary_support.h"
#include "engine_fixture.h"
#include "run/blocks/qgprei.h"
#include "services/run_state.h"

namespace kel {
namespace {

// A statement table with four coefficients.
struct Sweep {
  std::vector<std::string> kinds;
  std::vector<std::vector<i4>> entries;
  i4 numcs = 4;
  CharArray igtp{2, 1}, doig{1, 1}, cscalc{1, 4}, csnu{1, 4}, letters{1, 1};
  std::vector<i4> ncsr, csri, csmpdm = std::vector<i4>(4), csmpcd = std::vector<i4>(4), none{0};
  std::array<bool, 4> csow{};
  QgrftdArgs a;

  Sweep(std::vector<std::string> k, std::vector<std::vector<i4>> e) : kinds(std::move(k)), entries(std::move(e)) {
    const std::size_t n = kinds.size();
    igtp.resize(2, n);
    doig.resize(1, n);
    for (std::size_t s = 0; s < n; ++s) {
      igtp(s + 1) = std::string_view(kinds[s]);
      ncsr.push_back(static_cast<i4>(entries[s].size()));
      csri.insert(csri.end(), entries[s].begin(), entries[s].end());
    }
    for (i4 c = 1; c <= 4; ++c) csnu(c) = "n";
    a.rangetest = "n";
    a.counter1 = a.counter2 = a.counter3 = 1;
    a.dowr = a.dods = a.doas = a.owndods = a.owndowr = a.owndoas = true;
    a.ownig = static_cast<i4>(n);
    a.nucs = 4;
    a.vlletters = letters;
    a.vlcounts = none;
    a.vlcoefs = none;
    a.levcoefs = none;
    a.mmncs = 4;
    a.numcs = numcs;
    a.csnu = csnu;
    a.cscalc = cscalc;
    a.csmpdm = csmpdm;
    a.csmpcd = csmpcd;
    a.csow = csow;
    a.mmnig = a.numig = static_cast<i4>(n);
    a.igtp = igtp;
    a.ncsrig = ncsr;
    a.dcsrig = static_cast<i4>(csri.size());
    a.csrig = csri;
    a.doig = doig;
  }
  // The DOIG letters of the statements, and the CSCALC letters.
  std::string done() const { return std::string(const_cast<CharArray&>(doig).data(), kinds.size()); }
  std::string needed() { return std::string(cscalc.data(), 4); }
};

class CoefficientsNeeded : public test::EngineTest {
 protected:
  void pass(bool prelim) {
    QGPREI.wanted = true;
    QGPREI.PRELIM = prelim;
  }
};

TEST_F(CoefficientsNeeded, WriteNeedingAFormulaNeedingARead) {
  // read 1; read 2; formula 3 = f(1); write 3; write of a set.
  Sweep w({"rd", "rd", "fm", "wr", "wr"}, {{1}, {2}, {3, 1}, {3}, {-2}});
  pass(false);
  QGRFTD(w.a, err);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(w.done(), "ynynn");
  EXPECT_EQ(w.needed(), "ynyn");
}

TEST_F(CoefficientsNeeded, PreliminaryPassMarksNothingForWritesAndRefusesDoalli) {
  Sweep w({"rd", "fm", "ds", "wr"}, {{1}, {2, 1}, {2}, {2}});
  pass(true);
  w.a.counter1 = 0;
  QGRFTD(w.a, err);
  EXPECT_EQ(w.done(), "nnnn");
  EXPECT_EQ(w.needed(), "nnnn");
  w.a.doalli = true;
  QGRFTD(w.a, err);
  EXPECT_EQ(error(), "E-PRELIM/DOALLI problem");
  EXPECT_TRUE(shown("A fatal error has occurred"));
}

TEST_F(CoefficientsNeeded, ReadsAndFormulasOfLaterPasses) {
  // Outside the first and preliminary passes a read is done when needed or
  // with DOALLI; a read of a timed coefficient only in the first pass.
  Sweep w({"rd", "rd", "fm"}, {{1}, {2}, {-1}});
  pass(false);
  w.a.counter1 = 2;
  w.csmpdm[1] = w.csmpcd[1] = 1;
  QGRFTD(w.a, err);
  EXPECT_EQ(w.done(), "nnn");
  w.a.doalli = true;
  QGRFTD(w.a, err);
  EXPECT_EQ(w.done(), "ynn");
  w.a.doalli = false;
  w.a.counter1 = 1;
  QGRFTD(w.a, err);
  EXPECT_EQ(w.done(), "nyn");  // the -1 formula belongs to the preliminary pass that is wanted
  pass(true);
  w.a.counter1 = 0;
  QGRFTD(w.a, err);
  EXPECT_EQ(w.done(), "nyy");
  // Without a preliminary pass the -1 formula runs in the first pass only.
  QGPREI.wanted = false;
  QGPREI.PRELIM = false;
  w.a.counter1 = 1;
  QGRFTD(w.a, err);
  EXPECT_EQ(w.done(), "nyy");
  w.a.counter1 = 2;
  QGRFTD(w.a, err);
  EXPECT_EQ(w.done(), "nnn");
  EXPECT_EQ(error(), "");
}

TEST_F(CoefficientsNeeded, EquationsAndSimulationsNeedTheirCoefficients) {
  Sweep w({"rd", "rd", "rd"}, {{1}, {2}, {3}});
  pass(false);
  CharArray letters(1, 2);
  letters(1) = "y";
  letters(2) = "n";
  std::vector<i4> counts{1, 1}, coefs{2, 3};
  w.a.eqsw = true;  // the variable lists: only the entries marked "y" count
  w.a.nvl = 2;
  w.a.vlletters = letters;
  w.a.vlcounts = counts;
  w.a.vlcoefs = coefs;
  QGRFTD(w.a, err);
  EXPECT_EQ(w.done(), "nyn");
  w.a.eqsw = false;
  w.a.simsw = true;  // a simulation needs the coefficients marked in "CSNU"
  w.csnu(3) = "y";
  QGRFTD(w.a, err);
  EXPECT_EQ(w.done(), "nny");
  EXPECT_EQ(error(), "");
}

TEST_F(CoefficientsNeeded, ReadGroups) {
  // Reads 1 and 3 share group 7; read 2 is of group 8; the write needs read 3.
  Sweep w({"rd", "rd", "rd", "wr"}, {{1, 7}, {2, 8}, {3, 7}, {3}});
  pass(false);
  QGRFTD(w.a, err);
  EXPECT_EQ(w.done(), "ynyn");
  // In the preliminary pass a read of the group done marks every read of it,
  // the later ones too: read 1 belongs to that pass (-1), read 3 to group 7.
  Sweep p({"rd", "rd", "rd"}, {{1, 7}, {2, -1}, {3, 7}});
  p.csmpdm[0] = p.csmpcd[0] = 1;  // read 1 is tied to the first and preliminary passes
  pass(true);
  p.a.counter1 = 0;
  QGRFTD(p.a, err);
  EXPECT_EQ(p.done(), "yyy");
  EXPECT_EQ(error(), "");
}

TEST_F(CoefficientsNeeded, ZeroDivideStatements) {
  Sweep none({"zd", "rd"}, {{}, {1}});
  pass(false);
  QGRFTD(none.a, err);
  EXPECT_EQ(none.done(), "nn");
  Sweep one({"rd", "zd"}, {{1}, {1}});  // needs the coefficient of the read before it
  QGRFTD(one.a, err);
  EXPECT_EQ(one.done(), "yn");
  Sweep two({"zd"}, {{1, 2}});
  QGRFTD(two.a, err);
  EXPECT_EQ(error(), "E-NCSIV/zd problem");
}

TEST_F(CoefficientsNeeded, EntriesOutOfRangeAreRefusedBeforeAnyIsIndexed) {
  struct Case {
    std::vector<std::string> kinds;
    std::vector<std::vector<i4>> entries;
    std::string text;
  };
  for (const auto& c : {Case{{"rd", "wr"}, {{5}, {1}}, "E-Unexpected CSNO"},
                        Case{{"fm", "wr"}, {{1, 0}, {1}}, "E-Unexpected CSNO"},
                        Case{{"rd"}, {{}}, "E-Unexpected CSNO"},
                        Case{{"fm"}, {{-5}}, "E-Unexpected CSNO here"}}) {
    Sweep w(c.kinds, c.entries);
    pass(false);
    err = " ";
    QGRFTD(w.a, err);
    EXPECT_EQ(error(), c.text);
  }
  Sweep w({"rd", "wr"}, {{1}, {1}});
  w.a.dcsrig = 1;  // fewer entries than the statements claim
  err = " ";
  QGRFTD(w.a, err);
  EXPECT_EQ(error(), "E-Unexpected NCSR total");
  EXPECT_EQ(w.done(), std::string(2, ' '));  // nothing marked
  Sweep more({"rd"}, {{1}});
  more.a.numcs = 5;  // more coefficients than the tables hold
  err = " ";
  QGRFTD(more.a, err);
  EXPECT_EQ(error(), "E-Unexpected NUMCS or NUMIG");
}

TEST_F(CoefficientsNeeded, TheModelsPasses) {
  test::Tables t;
  test::open_old_unformatted(32, test::built_auxiliary_file("vuv"));
  QGRXT1(t.args(32), err);
  ASSERT_EQ(error(), "");
  CharArray doig(1, 249), cscalc(1, 46), letters(1, 1);
  std::vector<i4> none{0};
  QgrftdArgs a;
  a.axtun = 32;
  a.rangetest = "y";
  a.dowr = a.owndowr = true;
  a.ownig = 149;
  a.nucs = 46;
  a.vlletters = letters;
  a.vlcounts = a.vlcoefs = a.levcoefs = none;
  a.mmncs = 46;
  a.numcs = 46;
  a.csnu = t.csnu;
  a.cscalc = cscalc;
  a.csmpdm = t.csmpdm;
  a.csmpcd = t.csmpcd;
  a.csow = t.csow;
  a.mmnig = 249;
  a.numig = 149;
  a.igtp = t.igtp;
  a.ncsrig = t.ncsr;
  a.dcsrig = 111;
  a.csrig = t.csri;
  a.doig = doig;
  auto marked = [&](std::string_view kind) {
    std::string s;
    for (i4 k = 1; k <= 149; ++k)
      if (text_eq(t.igtp.get(k), kind)) s += doig.get(k);
    return s;
  };
  // The preliminary pass (pass 0): nothing needs the reads or formulas yet.
  pass(true);
  a.counter1 = 0;
  a.counter2 = a.counter3 = 1;
  QGRFTD(a, err);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(marked("rd"), std::string(20, 'n'));
  EXPECT_EQ(marked("fm"), std::string(32, 'n'));
  // Pass 1: the writes need every formula and every read.
  pass(false);
  a.counter1 = 1;
  QGRFTD(a, err);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(marked("rd"), std::string(20, 'y'));
  EXPECT_EQ(marked("fm"), std::string(32, 'y'));
  EXPECT_EQ(std::string(cscalc.data(), 46), std::string(46, 'y'));
}

}  // namespace
}  // namespace kel
