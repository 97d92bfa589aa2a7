// The groups of WRITE and DISPLAY extra statements as the encoder writes
// them, carried out as the pass loop carries out a "3t" group: the marker,
// then the read, write and display executor on the same file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/auxiliary/statement_records.h"
#include "extra/encode/write_encoder.h"
#include "extra/lexer/token_list.h"
#include "frame_fixture.h"
#include "header_array/ha_fixture.h"
#include "platform/files.h"
#include "support/header_array_files.h"

namespace kel::test {
namespace {

// Builds each WRITE or DISPLAY statement as a token list, encodes it into the statement file, then
// reads it back or carries it out on the fixture's model.
class ExtraWriteGroupsTest : public FrameTest {
 protected:
  // out.har starts empty, so any header found in it later was written by the statement under test.
  // Every set is given type "n".
  void SetUp() override {
    FrameTest::SetUp();
    write_file(dir.file("out.har"), "");
    for (std::size_t s = 1; s <= sttp.count(); ++s) sttp(s) = "n";
  }

  void put(std::string_view type, i4 value, std::string_view chars = " ") {
    i4 k = 0;
    // Appends the token at record nrec+1 of the list. QBTTK1 reports in k how many records it
    // used, and nrec moves past them.
    QBTTK1(0, kRecords, "MMREC", list.ref(), nrec + 1, type, value, chars, k, err);
    ASSERT_FALSE(err.is_error());
    nrec += k;
  }
  // Adds the three tokens of ALL(index, set).
  void quantifier(i4 index, i4 set) {
    put("op", 0, "ALL");
    put("in", index);
    put("st", set);
  }

  // Encodes the statement on the token list into the statement file as entry 3.
  void encode(std::string_view kind) {
    // One coefficient, V, whose sets are columns 1 and 2 of the fixture's model, COM and REG.
    const CoefficientTable cs{kMmncs, 1, csnm.ref(), cnin, start, cstn, cstp.ref(), csas.ref(),
                              zeros,  zeros, csow, zeros};
    const SetColumns sets{ModelSets::kRoom, model.numst, model.stnm, sttp.ref(), model.stelst, model.szub};
    const TokenSpan tokens{0, kRecords, list.ref(), nrec};
    QBCD3T({.entry = 3, .exsun = kAxsun, .kind = kind, .first = 1, .tokens = tokens, .wrinfo = " ",
            .dsinfo = " ", .cs = cs, .mmnfl = kMmnfl, .numfl = 2, .flfm = flfm, .fltoo = fltoo.ref(),
            .flspsp = flspsp.ref(), .flrls = flrls, .mmnss = 2, .numss = 2, .ssltsn = ssltsn, .ssbgsn = ssbgsn,
            .sets = sets},
           err);
    ASSERT_FALSE(err.is_error()) << err.view();
    // Starts the next statement's tokens again at record 1.
    nrec = 0;
  }

  // The next group as the pass loop meets it: its kind record, then the executor.
  std::string next_group() {
    // Opens the statement file for reading only on the first call, so later calls carry on from
    // the group already reached.
    read_statements();
    KindRecord k;
    // "?" marks a kind record that could not be read.
    if (read_kind_record(kAxsun, k) != 0) return "?";
    // Only a "3t" group runs the executor; other kinds, such as "dn", are just returned.
    if (k.kind == "3t") run();
    return k.kind.str();
  }

  static constexpr i4 kRecords = 50;
  CharArray list{4, kRecords};
  i4 nrec = 0;
  // Coefficient 1, V(COM, REG), of the fixture's store.
  CharArray csnm{12, 1}, cstp{1, 1}, csas{1, 1}, sttp{1, ModelSets::kRoom};
  CharArray fltoo{3, kMmnfl}, flspsp{1, kMmnfl};
  std::vector<i4> cnin{2}, start{1}, cstn{1, 2}, zeros{0};
  std::array<bool, 1> csow{};
  std::vector<i4> ssltsn{3, 4}, ssbgsn{1, 2};

  void name_v() {
    csnm(1) = "V";
    cstp(1) = "r";
    csas(1) = "a";
  }
};

// V(COM, REG) holds 1..6 with COM varying fastest, so V(agri,usa)=2, V(serv,usa)=3, V(agri,eu)=5
// and V(serv,eu)=6. Writing it over MAN (agri, serv) and all of REG gives VMAN = {2,3,5,6}.
TEST_F(ExtraWriteGroupsTest, AWriteOverASubsetIsCarriedOutInPassOne) {
  name_v();
  put("op", 0, "BWRIT");
  quantifier(1, man);
  quantifier(2, reg);
  put("rv", 1);
  put("in", 1);
  put("in", 2);
  put("op", 0, "EALL");
  put("op", 0, "EALL");
  put("ln", 2);
  put("hd", 0, "VMAN");
  put("lg", 0, " ");
  put("op", 0, "EWRIT");
  encode("wr");

  // The arguments record: element numbers, sets, chain counts, the chain, the flag.
  read_statements();
  KindRecord marker, kind;
  DescriptionRecord d;
  Text<70> lname;
  PartRecord p;
  // The five reads take the marker, the kind, the description, the long name and the part record
  // in the order the encoder wrote them.
  ASSERT_EQ(read_kind_record(kAxsun, marker), 0);
  ASSERT_EQ(read_kind_record(kAxsun, kind), 0);
  ASSERT_EQ(read_description_record(kAxsun, d), 0);
  ASSERT_EQ(read_long_name_record(kAxsun, d.lnlen, lname), 0);
  ASSERT_EQ(read_part_record(kAxsun, "S", 2, p), 0);
  EXPECT_EQ(d.ACTP, "S");
  EXPECT_EQ(std::vector<i4>(p.IEINT.begin(), p.IEINT.begin() + 2), (std::vector<i4>{0, 0}));
  EXPECT_EQ(std::vector<i4>(p.sets.begin(), p.sets.begin() + 2), (std::vector<i4>{man, reg}));
  EXPECT_EQ(std::vector<i4>(p.NSSMAP.begin(), p.NSSMAP.begin() + 2), (std::vector<i4>{1, 0}));
  EXPECT_EQ(p.chain, std::vector<i4>{1});
  EXPECT_FALSE(p.nothing_stored);
  rt::close(kAxsun);
  // The same five records read straight from the file's bytes; the fifth, the part record, is 40
  // bytes long.
  const std::vector<std::string> records = records_of(read_file(dir.file("st.ziz")));
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[4].size(), 40u);

  open_header_file(kAxsun, "st.ziz", false);
  EXPECT_EQ(next_group(), "3t");
  EXPECT_EQ(error(), "");
  // Closes the write unit so out.har can be read back.
  rt::close(kWrun);
  EXPECT_EQ(real_array(dir.file("out.har"), "VMAN", {2, 2}), (std::vector<float>{2, 3, 5, 6}));
}

// A DISPLAY group and then a WRITE group, with a "dn" record after them. In the preliminary pass
// both are read through as "3t" groups, and nothing is written to out.har.
TEST_F(ExtraWriteGroupsTest, ADisplayGroupIsReadThroughInThePreliminaryPass) {
  name_v();
  put("op", 0, "BDISP");
  put("ar", 1);
  put("op", 0, "EDISP");
  encode("ds");
  put("op", 0, "BWRIT");
  put("ar", 1);
  put("ln", 2);
  put("hd", 0, "VALL");
  put("lg", 0, " ");
  put("op", 0, "EWRIT");
  encode("wr");
  ASSERT_TRUE(write_kind_record(kAxsun, {"dn", 0}) == 0);
  preliminary_pass();
  EXPECT_EQ(next_group(), "3t");
  EXPECT_EQ(next_group(), "3t");
  EXPECT_EQ(next_group(), "dn");
  EXPECT_EQ(error(), "");
  EXPECT_EQ(headers_of(dir.file("out.har")), std::vector<std::string>{});
}

}  // namespace
}  // namespace kel::test
