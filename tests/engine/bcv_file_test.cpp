// Reading the sets, subsets and element names of an existing BCV file.
// The files are written in the test with the Header Array writers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "auxiliary_support.h"
#include "engine/auxiliary/bcv_file.h"
#include "engine_fixture.h"
#include "header_array/char_arrays.h"
#include "header_array/element_list.h"
#include "header_array/matrix_write.h"
#include "platform/files.h"
#include "platform/records.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpei.h"
#include "services/install_params.h"
#include "services/run_state.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The unit each test writes its BCV file on and then reads it back from; write leaves it open for
// reading, so a test closes it before writing a second file.
constexpr i4 kBcvUnit = 40;

// The file's sets: REG (2 names, "k"), IND (3, no names), COM (1 name, "k");
// subsets: COM in REG (map 2), REG in REG (map 1, 2).
struct BcvContent {
  std::optional<i4> version = 1;  // none: no "VRNO"
  // Sizes of REG, IND and COM in that order; the sizes of the coded sets, 2 + 1, are the 3 that
  // nel must come to.
  std::vector<i4> ssz{2, 3, 1};
  // The file's bounds, with REG's 4 above its size of 2; the reads are expected to hand these over
  // as they stand.
  std::vector<i4> szub{4, 3, 1};
  std::vector<std::string> names{"REG", "IND", "COM"};
  std::string letters = "kuk";
  // The maps of both subsets end to end: ssmpst starts subset 1 at 1 and subset 2 at 2, and its 4
  // is one past the end, so COM in REG maps to 2 and REG in REG to 1, 2; ssltsn and ssbgsn give
  // each subset's small and big set numbers.
  std::vector<i4> ssmp{2, 1, 2};
  std::vector<i4> ssios{0, 0}, ssmpst{1, 2, 4}, ssltsn{3, 1}, ssbgsn{1, 1};
  // Names of the sets coded 'k' only, in set order: REG's two, then COM's one.
  std::vector<std::string> elements{"r1", "r2", "c1"};
  i4 skip_set = 0;  // a set whose element header is left out
};

class BcvFile : public test::EngineTest {
 protected:
  // Writes the BCV file and opens it for reading on kBcvUnit.
  void write(const BcvContent& b) {
    const std::string path = dir.file("old.bcv");
    test::open_new_unformatted(kBcvUnit, path);
    Text<70> e;
    const i4 nst = static_cast<i4>(b.ssz.size());
    // Writes v as one integer column under header h, with h as its long name too; the dimension
    // passed never drops below 1, even for an empty vector.
    auto column = [&](std::string_view h, const std::vector<i4>& v) {
      PUTIM(kBcvUnit, h, v, std::max<i4>(1, static_cast<i4>(v.size())), 1, static_cast<i4>(v.size()), 1, h, e);
    };
    // Without a version no "VRNO" header is written at all, which is how a file of no version is
    // made.
    if (b.version) column("VRNO", {*b.version});
    column("SSZ ", b.ssz);
    column("SZUB", b.szub);
    column("SIST", std::vector<i4>(b.ssz.size(), 0));
    CharArray names(12, b.names.size()), types(1, b.names.size());
    for (std::size_t s = 0; s < b.names.size(); ++s) {
      names(s + 1) = b.names[s];
      types(s + 1) = "n";
    }
    PUTCV(kBcvUnit, "STNM", names, nst, 1, nst, 12, "STNM", e);
    PUTCV(kBcvUnit, "STTP", types, nst, 1, nst, 1, "STTP", e);
    column("SSMP", b.ssmp);
    column("SSIO", b.ssios);
    column("SSMS", b.ssmpst);
    column("SSLS", b.ssltsn);
    column("SSBS", b.ssbgsn);
    // The element list: the letters, then the names of each set coded "k".
    i4 mmrlch = 0;
    // The value fetched under "mmrlch" is handed to each WR1C1B call below.
    KLBNF1("mmrlch", mmrlch, e);
    const i4 ncodes = static_cast<i4>(b.letters.size());
    CharArray codes(1, b.letters.size()), elements(12, b.elements.size());
    for (std::size_t s = 0; s < b.letters.size(); ++s) codes(s + 1) = std::string(1, b.letters[s]);
    for (std::size_t k = 0; k < b.elements.size(); ++k) elements(k + 1) = b.elements[k];
    // "ELST" goes out as a record of its own, ahead of the letters and the element headers.
    ASSERT_EQ(rt::RecordWriter(kBcvUnit).put_text("ELST").finish(), 0);
    WR1C1B(kBcvUnit, ncodes, codes, 1, ncodes, mmrlch, "    ", e);
    // first is the 1-based position in b.elements of the next set's names; with the default
    // content set 1 starts at 1 and set 3 at 3.
    i4 first = 1;
    for (i4 s = 1; s <= ncodes; ++s) {
      if (b.letters[static_cast<std::size_t>(s - 1)] != 'k') continue;
      const i4 n = b.ssz[static_cast<std::size_t>(s - 1)];
      if (s != b.skip_set) {
        // The header is "E00" and the set number, e.g. "E003" for COM, so it has four characters
        // only while sets number below 10.
        ASSERT_EQ(rt::RecordWriter(kBcvUnit).put_text("E00" + std::to_string(s)).finish(), 0);
        WR1C1B(kBcvUnit, static_cast<i4>(b.elements.size()), elements, first, n, mmrlch, "    ", e);
      }
      // first moves on even for a skipped set, so the sets after it still get their own names.
      first += n;
    }
    // Checked once at the end: e keeps an error from any of the writes above.
    ASSERT_FALSE(e.is_error()) << e.str();
    // Closing and reopening puts the reader at the start of the finished file.
    rt::close(kBcvUnit);
    test::open_old_unformatted(kBcvUnit, path);
  }

  // The model's tables with room for 5 sets and 4 subsets.
  std::vector<i4> ssz = std::vector<i4>(5, -1), szub = std::vector<i4>(5, 7), elad = std::vector<i4>(5),
                  stist = std::vector<i4>(5);
  // stel has room for 10 names, more than the 3 the file holds.
  CharArray stelst{1, 5}, stnm{12, 5}, sttp{1, 5}, stel{12, 10};
  std::vector<i4> ssios = std::vector<i4>(4), ssmpst = std::vector<i4>(5), ssltsn = std::vector<i4>(4),
                  ssbgsn = std::vector<i4>(4), ssmp = std::vector<i4>(6);
  // nel starts at -1, and ssz and szub at -1 and 7, so a read that leaves them alone shows.
  i4 nel = -1;

  // err is reset first so an error left by an earlier case or read is not taken for this one's;
  // the rooms passed are 5 sets, 4 subsets and 6 map entries.
  void read_tables(i4 numstf, i4 numss, i4 nssmp, bool echo = false) {
    err = " ";
    QGRTB1(Qgrtb1Args{kBcvUnit, 5, numstf, ssz, elad, stelst, stist, stnm, sttp, 4, numss, ssios, ssmpst, ssltsn,
                      ssbgsn, 6, nssmp, ssmp, echo, nel},
           err);
  }
};

// QGNTB1 reports the file's counts, 3 sets, 2 subsets and 3 map entries, in every case, and fails
// only where the model wants more sets or subsets than the file has.
TEST_F(BcvFile, CountsAreCheckedAgainstTheModel) {
  write({});
  struct Case {
    i4 numst, numss;
    std::vector<std::string> lines;  // none: compatible
  };
  const std::vector<Case> cases{
      {3, 2, {}},
      {2, 1, {}},  // more sets and subsets on the file are taken
      {12, 2, {" The BCV file has 3 sets but the model has 12."}},
      {3, 5, {" The BCV file has 2 subsets but the model has 5."}},
      {12, 5, {" The BCV file has 3 sets but the model has 12.", " The BCV file has 2 subsets but the model has 5."}},
  };
  for (const Case& c : cases) {
    // The trace packs both counts, e.g. 12 sets and 5 subsets show as 1205.
    SCOPED_TRACE(c.numst * 100 + c.numss);
    err = " ";
    i4 nst = 0, nss = 0, nsmp = 0;
    QGNTB1(kBcvUnit, c.numst, c.numss, nst, nss, nsmp, err);
    EXPECT_EQ(nst, 3);
    EXPECT_EQ(nss, 2);
    EXPECT_EQ(nsmp, 3);
    const std::string text = term.take();
    if (c.lines.empty()) {
      EXPECT_FALSE(err.is_error());
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_EQ(error(), "E-Incompatible BCV file");
    // Each line of the case is preceded by one more space than the case itself holds.
    std::string expected = "\n  The BCV file you are reading is not compatible the model Auxiliary files.\n";
    for (const std::string& l : c.lines) expected += " " + l + "\n";
    expected += "  \n  Rerun this, creating the Equations and BCV files from scratch.\n  \n";
    EXPECT_THAT(text, HasSubstr(expected));
    EXPECT_THAT(text, HasSubstr("(ERROR RETURN FROM ROUTINE: QGNTB1)"));
  }
}

// Both a file without "VRNO" and one of version 2 are refused, and ssz[0] still holds -1, so no
// table was filled.
TEST_F(BcvFile, OnlyAFileOfVersionOneIsRead) {
  for (std::optional<i4> version : {std::optional<i4>{}, std::optional<i4>{2}}) {
    BcvContent b;
    b.version = version;
    write(b);
    read_tables(3, 2, 3);
    EXPECT_EQ(error(), "E-Not current BCV file");
    EXPECT_THAT(term.take(), HasSubstr("  %% This BCV file cannot be used. It must have been\n"
                                       "   written by an older release of KALIDOR.\n"
                                       "  Rerun this program and create new Equations/BCV files.\n"));
    EXPECT_EQ(ssz[0], -1);
    rt::close(kBcvUnit);
  }
}

TEST_F(BcvFile, TheTablesComeFromTheFile) {
  write({});
  // Read twice from the same open file, with echo on and off; the Header Array echo is left as
  // each read asked, as KLEHA shows.
  for (bool echo : {true, false}) {
    read_tables(3, 2, 3, echo);
    ASSERT_FALSE(err.is_error()) << error();
    EXPECT_EQ(std::vector<i4>(ssz.begin(), ssz.begin() + 3), (std::vector<i4>{2, 3, 1}));
    // elad receives the file's bounds, not the sizes: REG gets 4 though it has 2 elements.
    EXPECT_EQ(std::vector<i4>(elad.begin(), elad.begin() + 3), (std::vector<i4>{4, 3, 1}));  // the file's bounds
    EXPECT_EQ(trimmed(stnm.get(3)), "COM");
    EXPECT_EQ(std::string(stelst.data(), 3), "kuk");
    EXPECT_EQ(std::vector<i4>(ssmp.begin(), ssmp.begin() + 3), (std::vector<i4>{2, 1, 2}));
    EXPECT_EQ(std::vector<i4>(ssmpst.begin(), ssmpst.begin() + 3), (std::vector<i4>{1, 2, 4}));
    EXPECT_EQ(ssltsn[0], 3);
    EXPECT_EQ(nel, 3);  // REG and COM
    Text<5> e;
    Text<70> x;
    KLEHA(e, x);
    EXPECT_EQ(trimmed(e.view()), echo ? "on" : "off");
  }
  EXPECT_EQ(term.take(), "");
}

// The counts the caller gives must equal the file's: 2 sets or 1 subset against the file's 3 and 2
// fail, as do letters for 2 sets where the file has 3.
TEST_F(BcvFile, CountsThatDisagreeWithTheFileAreInternalErrors) {
  struct Case {
    BcvContent file;
    i4 numstf, numss;
    std::string error;
  };
  BcvContent short_letters;
  short_letters.letters = "ku";
  const std::vector<Case> cases{
      {{}, 2, 2, "E-NMSTF/NUMSSF problem"},
      {{}, 3, 1, "E-NMSTF/NUMSSF problem"},
      {short_letters, 3, 2, "E-N1/NUMSTF problem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    write(c.file);
    read_tables(c.numstf, c.numss, 3);
    EXPECT_EQ(error(), c.error);
    const std::string text = term.take();
    // The fatal notice comes before the routine's return trace in the output.
    EXPECT_LT(text.find("A fatal error has occurred"), text.find("(ERROR RETURN FROM ROUTINE: QGRTB1)"));
    rt::close(kBcvUnit);
  }
}

// QGSZUB fills the bounds from the sizes: action "e" for all 3 sets, action "o" only past the
// first numst, the model's own; on success numst becomes 3, on failure it stays as given.
TEST_F(BcvFile, SizeBoundsTakeTheSizes) {
  const std::vector<i4> sizes{2, 3, 1}, file_bounds{4, 3, 1};
  struct Case {
    std::string action;
    i4 numst;
    std::vector<i4> bounds;
    std::vector<i4> szub;  // after; empty: fails
    std::string error;
  };
  const std::vector<Case> cases{
      {"e", 2, file_bounds, {2, 3, 1}, ""},
      {"o", 2, file_bounds, {7, 7, 1}, ""},  // the model's own sets keep their bounds
      {"e", 2, {4, 2, 1}, {}, "E-SZUBF/SSZ problem"},
      {"e", 4, file_bounds, {}, "E-NUMST,NUMSTF problem"},
      {"x", 2, file_bounds, {}, "E-Unexpected ACTION x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action + c.error);
    // out starts at 7 everywhere, so an entry the call leaves alone keeps 7.
    std::vector<i4> bounds = c.bounds, out{7, 7, 7, 7, 7};
    // Both bounds and sizes are padded to the room of 5 that the call is given.
    bounds.resize(5);
    std::vector<i4> s = sizes;
    s.resize(5);
    i4 numst = c.numst;
    err = " ";
    QGSZUB(c.action, 5, numst, 3, s, out, bounds, err);
    if (c.error.empty()) {
      EXPECT_FALSE(err.is_error());
      EXPECT_EQ(numst, 3);
      EXPECT_EQ(std::vector<i4>(out.begin(), out.begin() + 3), c.szub);
      continue;
    }
    EXPECT_EQ(error(), c.error);
    EXPECT_EQ(numst, c.numst);
    const std::string text = term.take();
    EXPECT_LT(text.find("A fatal error has occurred"), text.find("(ERROR RETURN FROM ROUTINE: QGSZUB)"));
  }
}

// QGRTB2 replaces the "?" letters with the file's and sets elad to each coded set's first position
// in stel: REG at 1, COM at 3, and 0 for IND.
TEST_F(BcvFile, ElementNamesOfTheSetsThatHaveThem) {
  write({});
  for (i4 s = 1; s <= 3; ++s) stelst(s) = "?";
  const std::vector<i4> sizes{2, 3, 1, 0, 0}, bounds{2, 3, 1, 0, 0};
  QGPREI.wanted = true;
  QGTPEI.prelim = true;
  QGRTB2(kBcvUnit, 5, 3, sizes, bounds, elad, stelst, 10, stel, false, err);
  ASSERT_FALSE(err.is_error()) << error();
  EXPECT_EQ(std::vector<i4>(elad.begin(), elad.begin() + 3), (std::vector<i4>{1, 0, 3}));  // IND has no names
  EXPECT_EQ(std::string(stelst.data(), 3), "kuk");
  EXPECT_EQ(trimmed(stel.get(1)), "r1");
  EXPECT_EQ(trimmed(stel.get(2)), "r2");
  EXPECT_EQ(trimmed(stel.get(3)), "c1");
  rt::close(kBcvUnit);

  BcvContent missing;
  // Without "E003" COM's names cannot be read; the error ends in QGRTB2's return trace with no
  // fatal notice.
  missing.skip_set = 3;
  write(missing);
  err = " ";
  QGRTB2(kBcvUnit, 5, 3, sizes, bounds, elad, stelst, 10, stel, false, err);
  EXPECT_EQ(error(), "E-RDSTEL:Elements not on BCV file");
  const std::string text = term.take();
  EXPECT_THAT(text, HasSubstr("(ERROR RETURN FROM ROUTINE: QGRTB2)"));
  EXPECT_THAT(text, Not(HasSubstr("A fatal error")));
}

}  // namespace
}  // namespace kel
