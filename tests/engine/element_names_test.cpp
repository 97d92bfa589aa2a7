// The element scratch file and the names of product sets.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/auxiliary/element_scratch_file.h"
#include "engine/auxiliary/statement_records.h"
#include "engine/blocks/dxinc3.h"
#include "engine/statements/product_names.h"
#include "engine_fixture.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpei.h"
#include "services/direct_access.h"
#include "services/startup_block.h"
#include "statement_fixture.h"

namespace kel::test {
namespace {

// ---- Product-set names ----

struct ProductCase {
  // what labels the case in SCOPED_TRACE. set1 and set2 are the set names handed to QGELPR, and
  // first and second hold their element names.
  std::string what;
  std::string set1;
  std::vector<std::string> first;
  std::string set2;
  std::vector<std::string> second;
  std::vector<std::string> names;  // in storing order
};

class ProductNamesTest : public EngineTest {
 protected:
  // The two sets' names from entry 1 of a name array, the product after them.
  void form(const ProductCase& c, bool& ok) {
    // The name array holds first's names at entries 1..n1, second's at n1+1..n1+n2 and the n1*n2
    // products from n1+n2+1, with one entry to spare. For two sets of 2 that is 2+2+4+1 = 9
    // entries, with products at 5..8.
    const auto n1 = static_cast<i4>(c.first.size()), n2 = static_cast<i4>(c.second.size());
    stel = CharArray(12, static_cast<std::size_t>(n1 + n2 + n1 * n2 + 1));
    for (i4 k = 0; k < n1; ++k) stel(static_cast<std::size_t>(k + 1)) = std::string_view(c.first[k]);
    for (i4 k = 0; k < n2; ++k) stel(static_cast<std::size_t>(n1 + k + 1)) = std::string_view(c.second[k]);
    // Unit 0 keeps the names in stel rather than on a file. The three positions 1, n1+1 and
    // n1+n2+1 tell QGELPR where each set starts and where the products go. e1, e2, i1 and i2
    // receive the clashing pair when ok comes back false.
    QGELPR(0, static_cast<i4>(stel.count()), stel, Text<12>(c.set1).view(), Text<12>(c.set2).view(), "PROD", 1,
           n1 + 1, n1 + n2 + 1, n1, n2, ok, e1, e2, i1, i2, err);
  }
  // Reads one entry of the name array with trailing blanks dropped. An entry never written reads
  // as "".
  std::string name(i4 entry) { return std::string(trimmed(stel.get(static_cast<std::size_t>(entry)))); }

  // e1 and e2 take the clashing elements' names, and i1 and i2 their positions within their sets.
  CharArray stel;
  Text<12> e1, e2;
  i4 i1 = 0, i2 = 0;
};

// Each case lists its products in storing order, with the first set's element varying fastest. For
// example, usa_food and eu_food come before usa_sector.
TEST_F(ProductNamesTest, NamesFollowTheShorteningRule) {
  const std::vector<ProductCase> cases = {
      {"no shortening", "REG", {"usa", "eu"}, "USE", {"food", "sector"},
       {"usa_food", "eu_food", "usa_sector", "eu_sector"}},
      {"second part shortened", "REG", {"usa", "asia"}, "COMMODITY", {"food", "agri", "electronics", "construction"},
       {"usa_C1food", "asia_C1food", "usa_C2agri", "asia_C2agri", "usa_C3elect", "asia_C3elect", "usa_C4const",
        "asia_C4const"}},
      {"first part shortened, prefix kept once", "COM", {"c1food", "manufacture"}, "REG", {"usa"},
       {"C1food_usa", "C2manufa_usa"}},
      {"both parts shortened", "com", {"agriculture"}, "reg", {"africa", "europe"},
       {"C1agri_R1afr", "C1agri_R2eur"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool ok = false;
    form(c, ok);
    ASSERT_TRUE(err.blank()) << err.view();
    EXPECT_TRUE(ok);
    // Products follow both sets, so product k (counted from 0) is entry n1+n2+k+1. In the second
    // case that is 2+4 = 6, so the products fill entries 7..14.
    const auto base = static_cast<i4>(c.first.size() + c.second.size());
    for (std::size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(name(base + static_cast<i4>(k) + 1), c.names[k]);
  }
}

// In storing order (a_b,c), (a,c), (a_b,b_c) and (a,b_c) fill entries 5..8. (a_b,c) and (a,b_c)
// both give "a_b_c". The later pair, element 2 of each set, is returned, and both entries still
// hold the clashing name.
TEST_F(ProductNamesTest, ClashReturnsTheLaterPairAndStoresEveryName) {
  bool ok = true;
  form({"clash", "A", {"a_b", "a"}, "B", {"c", "b_c"}, {}}, ok);
  ASSERT_TRUE(err.blank());
  EXPECT_FALSE(ok);
  EXPECT_EQ(std::string(trimmed(e1.view())), "a");
  EXPECT_EQ(std::string(trimmed(e2.view())), "b_c");
  EXPECT_EQ(i1, 2);
  EXPECT_EQ(i2, 2);
  EXPECT_EQ(name(5), "a_b_c");
  EXPECT_EQ(name(8), "a_b_c");
}

// With no first elements the array has 0+2+0+1 = 3 entries. Entry 3 stays blank and no clash is
// reported.
TEST_F(ProductNamesTest, EmptySetGivesNoNamesAndOk) {
  bool ok = false;
  form({"empty", "A", {}, "B", {"x", "y"}, {}}, ok);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(ok);
  EXPECT_EQ(name(3), "");
}

// With a nonzero unit the names are read from and written to file records, so the one-entry
// in-memory array is not used for them.
TEST_F(ProductNamesTest, NamesOnTheScratchFileAndRoomRefused) {
  constexpr i4 unit = 30;
  bool opened = false;
  OPDPFN(unit, "names.el2", "new", "unformatted", 12, 0, 0, opened, err);
  ASSERT_TRUE(opened);
  for (const auto& [rec, nm] : std::vector<std::pair<i4, std::string>>{{1, "usa"}, {2, "eu"}, {3, "food"}}) {
    QBPTRC(unit, rec, Text<12>(nm).view(), err);
  }
  bool ok = false;
  CharArray unused(12, 1);
  // The set names sit in records 1..3 (usa, eu, food), and products start at record 4. The second
  // product, eu_food, therefore lands in record 5.
  QGELPR(unit, 1, unused, "REG", "USE", "P", 1, 3, 4, 2, 1, ok, e1, e2, i1, i2, err);
  ASSERT_TRUE(err.blank()) << err.view();
  Text<12> got;
  QBGTRC(unit, 5, got, err);
  EXPECT_EQ(std::string(trimmed(got.view())), "eu_food");

  // In memory, a product that does not fit the name array is refused.
  CharArray small(12, 4);
  small(1) = "usa";
  small(2) = "eu";
  small(3) = "food";
  // The first product fills entry 4, the last in the array. The second would need entry 5, so the
  // call ends with the error while entry 4 keeps what was written.
  QGELPR(0, 4, small, "REG", "USE", "P", 1, 3, 4, 2, 1, ok, e1, e2, i1, i2, err);
  EXPECT_EQ(error(), "E-Parameter value problem");
  EXPECT_EQ(std::string(trimmed(small.get(4))), "usa_food");
}

// ---- Element scratch file ----

class ScratchFileTest : public StatementTest {
 protected:
  // Unit of the statement file that QGRFE reads the listed names from.
  static constexpr i4 kAxsun = 40;
  // QGTPEI.prelim set true makes QGRFE number the "f" sets itself; tests that clear it supply elad
  // themselves.
  void SetUp() override {
    StatementTest::SetUp();
    QGPREI.wanted = true;
    QGTPEI.prelim = true;
  }
  // A statement file whose "BFE" section lists the names of the "f" sets.
  void statement_file(const std::vector<std::vector<std::string>>& listed) {
    // The file is written, closed and opened again, so QGRFE reads it from its start.
    open_header_file(kAxsun, "st.ziz", true);
    ASSERT_EQ(write_section_header(kAxsun, "XSVN"), 0);
    ASSERT_EQ(write_section_header(kAxsun, "BFE "), 0);
    for (const auto& set : listed)
      for (const auto& n : set) ASSERT_EQ(write_text_record(kAxsun, Text<12>(n).view()), 0);
    rt::close(kAxsun);
    open_header_file(kAxsun, "st.ziz", false);
  }
  // Each letter of letters gives one set's type and sizes gives its size. elad starts at -5 in
  // every entry, so a position QGRFE never sets stays visible.
  void tables(const std::string& letters, const std::vector<i4>& sizes) {
    stelst = CharArray(1, letters.size());
    for (std::size_t k = 0; k < letters.size(); ++k) stelst(k + 1) = letters.substr(k, 1);
    szub = sizes;
    elad.assign(sizes.size(), -5);
  }
  void write_file() {
    // Writes the listed names to the scratch file and sets el2un to its unit.
    QGRFE(kAxsun, static_cast<i4>(szub.size()), static_cast<i4>(szub.size()), stelst, elad, szub, el2un, err);
  }
  void load() {
    // Reads the scratch file's names into DXINC3's stel. The tests show that the file is gone
    // afterwards.
    QGTEM(static_cast<i4>(szub.size()), static_cast<i4>(szub.size()), stelst, elad, szub, 1, list, el2un, err);
  }
  std::string stel(i4 k) { return std::string(trimmed(DXINC3.stel().get(static_cast<std::size_t>(k)))); }

  CharArray stelst{1, 1}, list{12, 1};
  std::vector<i4> szub, elad;
  i4 el2un = 0;
};

// Sets "fuff" of sizes 2, 4, 0 and 3: the first "f" set starts at 1 (food, agri) and the "u" set
// gets 0. The empty "f" set gets the next position, 3, without using it, and the last "f" set
// takes 3..5 (usa, eu, asia). That gives NELUSE = 2+3 = 5.
TEST_F(ScratchFileTest, CountingModeNumbersListedSetsAndLoadsThem) {
  KLBAS1.cmf_name = std::string_view(dir.file("RUN.CMF"));
  statement_file({{"food", "agri"}, {"usa", "eu", "asia"}});
  tables("fuff", {2, 4, 0, 3});
  write_file();
  ASSERT_TRUE(err.blank()) << err.view() << term.take();
  const std::string el2 = dir.file("RUN.el2");
  EXPECT_TRUE(std::filesystem::exists(el2));
  EXPECT_EQ(elad, (std::vector<i4>{1, 0, 3, 3}));  // an "f" set of size 0 takes no record
  EXPECT_EQ(QGTPEI.NELUSE, 5);
  load();
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(DXINC3.MMEL, 5);
  EXPECT_EQ(stel(1), "food");
  EXPECT_EQ(stel(5), "asia");
  EXPECT_FALSE(std::filesystem::exists(el2));
}

// elad is kept as given: the "u" set at 1 and the "f" set at 5, so x and y load into entries 5 and
// 6. With no Command file name, exactly one .el2 file is made, and it is not RUN.el2.
TEST_F(ScratchFileTest, WithoutCommandFileATemporaryNameAndTablePositions) {
  QGTPEI.prelim = false;  // positions from the model's tables
  QGTPEI.NELUSE = 6;
  statement_file({{"x", "y"}});
  tables("uf", {3, 2});
  elad = {1, 5};
  write_file();
  ASSERT_TRUE(err.blank()) << err.view() << term.take();
  EXPECT_EQ(elad, (std::vector<i4>{1, 5}));
  std::vector<std::string> made;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().extension() == ".el2") made.push_back(e.path().filename().string());
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NE(made[0], "RUN.el2");
  load();
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(stel(5), "x");
  EXPECT_EQ(stel(6), "y");
  EXPECT_FALSE(std::filesystem::exists(dir.file(made[0])));
}

// A Command file in a folder that takes no new file: the scratch file takes a
// temporary name in the current folder; when that does not open either, the
// routine's error text is shown.
TEST_F(ScratchFileTest, CommandFileFolderThatTakesNoNewFile) {
  std::filesystem::create_directory("job");
  KLBAS1.cmf_name = "job/RUN.CMF";
  statement_file({{"x", "y"}});
  tables("f", {2});
  // Every open of the Command file's scratch name now fails, so QGRFE falls back to klxx1.el2.
  rt::arm_lasting_file_fault(rt::FaultOp::Open, "job/RUN.el2", EROFS);
  write_file();
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_TRUE(shown_all({"**UNABLE TO OPEN FILE 'job/RUN.el2'.", "(Opened new file 'klxx1.el2'.)"}));
  EXPECT_TRUE(std::filesystem::exists("klxx1.el2"));
  load();
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(stel(2), "y");
  EXPECT_FALSE(std::filesystem::exists("klxx1.el2"));

  // Now both names refuse to open: the error is returned, both open failures are shown, and
  // nothing is left in job.
  rt::arm_lasting_file_fault(rt::FaultOp::Open, "klxx1.el2", EROFS);
  write_file();
  EXPECT_EQ(error(), "E-EL2UN not open");
  EXPECT_TRUE(shown_all({"**UNABLE TO OPEN FILE 'job/RUN.el2'.", "**UNABLE TO OPEN FILE 'klxx1.el2'.",
                         "(ERROR RETURN FROM ROUTINE: QGRFE)\n (E-EL2UN not open)"}));
  EXPECT_TRUE(std::filesystem::is_empty("job"));
}

// QGRFE takes position 2 as given. The set's two names would need entries 2 and 3 of a two-entry
// table, so load refuses them, naming MMEL.
TEST_F(ScratchFileTest, ListedSetBeyondStelIsRefused) {
  QGTPEI.prelim = false;
  QGTPEI.NELUSE = 2;
  statement_file({{"x", "y"}});
  tables("f", {2});
  elad = {2};
  write_file();
  ASSERT_TRUE(err.blank()) << err.view() << term.take();
  load();
  EXPECT_EQ(error(), "E-Parameter value problem");
  EXPECT_TRUE(shown("Parameter problem with 'MMEL'"));
}

// The section lists one name for a set of size 2, so the second read runs past the end of the
// file.
TEST_F(ScratchFileTest, ShortSectionReportsEndOfFile) {
  statement_file({{"x"}});
  tables("f", {2});
  write_file();
  EXPECT_EQ(error(), "E--END OF FILE DURING READ");
}

}  // namespace
}  // namespace kel::test
