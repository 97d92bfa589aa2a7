// The encoder of WRITE and DISPLAY statements and its token reader: the
// records of each kind of statement read back with the statement-record
// codec, the arguments over subsets and one-element sets, the spreadsheet
// width, the token lists the parsers cannot produce, and the encoder of
// transfers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/auxiliary/statement_records.h"
#include "extra/encode/token_reader.h"
#include "extra/encode/transfer_encoder.h"
#include "extra/encode/write_encoder.h"
#include "extra/lexer/parser_blocks.h"
#include "platform/fault.h"
#include "platform/status.h"
#include "write_fixture.h"

namespace kel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

class WriteEncoderTest : public test::WriteTest {
 protected:
  // Adds, after the fixture's five sets, YSUB (y2 and y3, intertemporal) as a subset of YEARS and
  // S@r1 (element r1) as a subset of RUN. S@r1 is the last set, so -NUMST in the all-sets write
  // names it.
  void SetUp() override {
    WriteTest::SetUp();
    add_standard_model();
    ysub = add_set("YSUB", "f", {"y2", "y3"}, "i");
    add_subset(ysub, years);
    s_r1 = add_set("S@r1", "f", {"r1"});
    add_subset(s_r1, run);
    open_extra_file();
    // Texts the encoder copies into the description record: a display's record expects "display
    // info" and a quantified write's record expects "write info".
    wrinfo = "write info";
    dsinfo = "display info";
  }

  // The narrower set columns that the encoder and the token reader take, built fresh on each call
  // so that they see sets added by the test.
  SetColumns columns() {
    auto& t = DXINC5;
    return {t.MMNST, t.NUMST, t.STNM.ref(), t.STTP.ref(), t.STELST.ref(), t.SZUB};
  }
  // Encodes the statement on the token list as entry 7 of the statement table.
  void encode(std::string_view kind) {
    auto& t = DXINC5;
    const CoefficientTable cs = coefficients();
    const SetColumns st = columns();
    // The token span covers the fixture's records 1 to nrec, and .first = 1 starts reading at
    // record 1. Each test therefore resets nrec before building a new statement.
    const TokenSpan tokens{0, kRecords, list.ref(), nrec};
    // Entry 7 comes back as the kind record's number, as DisplayOfAWholeCoefficient and
    // MappingsWrittenByElements check.
    QBCD3T({.entry = 7, .exsun = exsun, .kind = kind, .first = 1, .tokens = tokens, .wrinfo = wrinfo.view(),
            .dsinfo = dsinfo.view(), .cs = cs, .mmnfl = t.MMNFL, .numfl = numfl, .flfm = t.FLFM.ref(),
            .fltoo = t.FLTOO.ref(), .flspsp = t.FLSPSP.ref(), .flrls = t.FLRLS, .mmnss = t.MMNSS,
            .numss = t.NUMSS, .ssltsn = t.SSLTSN, .ssbgsn = t.SSBGSN, .sets = st},
           err);
  }
  // A write of the object token to the Header Array file OUT.
  void to_out(std::string_view header, std::string_view lname) {
    // File number hout (2) comes back in both lfno and NWFLNO, with form "h" and the file's own
    // blank order.
    put("ln", hout);
    put("hd", 0, header);
    put("lg", 0, lname);
    op("EWRIT");
  }

  // The group read back: marker, kind, description, long name (of a write).
  struct Group {
    KindRecord marker, kind;
    DescriptionRecord d;
    Text<70> lname;
  };
  // Reading back always starts from the file's first record: the "3t" marker, then the statement's
  // kind, then its description.
  Group read_group(bool write) {
    rewind_extra_file();
    Group g;
    EXPECT_EQ(read_kind_record(exsun, g.marker), 0);
    EXPECT_EQ(read_kind_record(exsun, g.kind), 0);
    EXPECT_EQ(read_description_record(exsun, g.d), 0);
    // Only writes carry a long-name record after the description; a display's group ends at the
    // description.
    if (write) {
      EXPECT_EQ(read_long_name_record(exsun, g.d.lnlen, g.lname), 0);
    }
    return g;
  }

  i4 ysub = 0, s_r1 = 0;
  Text<80> wrinfo, dsinfo;
};

TEST_F(WriteEncoderTest, DisplayOfAWholeCoefficient) {
  // A display of W with no quantifiers and no argument tokens: the whole coefficient.
  op("BDISP");
  put("ar", w);
  op("EDISP");
  encode("ds");
  ASSERT_FALSE(err.is_error()) << err.view();
  const Group g = read_group(false);
  EXPECT_EQ(g.marker.kind, "3t");
  EXPECT_EQ(g.kind.kind, "ds");
  EXPECT_EQ(g.kind.number, 7);
  const DescriptionRecord& d = g.d;
  // ACTP is "s" for a whole object; the quantified write below gets "c".
  EXPECT_EQ(d.ACTP, "s");
  EXPECT_EQ(d.CSNO, w);
  EXPECT_EQ(d.N, 1);
  // W's one declared set is recorded although no argument tokens were given.
  EXPECT_EQ(d.sets[0], com);
  EXPECT_EQ(d.lfno, 0);
  EXPECT_EQ(d.NWFLNO, 0);
  EXPECT_EQ(d.form, " ");
  EXPECT_EQ(d.header, "    ");
  EXPECT_EQ(d.upheader, "    ");
  EXPECT_EQ(d.lnlen, 1);
  EXPECT_EQ(d.CSTP, "r");
  EXPECT_FALSE(d.notmem);
  // The fixture gives coefficient k position 10*k, so W (5) sits at 50.
  EXPECT_EQ(d.CSPOS, 10 * w);
  EXPECT_EQ(d.name, "W");
  EXPECT_FALSE(d.upmode);
  EXPECT_EQ(d.pass, "y");
  EXPECT_EQ(d.order, "???");
  EXPECT_EQ(d.separator, " ");
  EXPECT_EQ(d.READNO, 0);
  EXPECT_EQ(d.upletter, " ");
  EXPECT_EQ(d.uppos, 0);
  EXPECT_EQ(d.text, "display info");
  KindRecord after;
  // Reading past the description hits end of file: a display writes nothing more.
  EXPECT_EQ(read_kind_record(exsun, after), rt::kEndOfFile);  // no long name, no arguments
  // The marker is 6 bytes and the kind record 10. The description is 153 bytes plus 4 for each set
  // of the object: W has one set, giving 157. Two-set V gives 161, and a set written whole gives
  // 153.
  EXPECT_THAT(record_sizes(), ElementsAre(6u, 10u, 153u + 4u));
  EXPECT_EQ(out(), "");
}

TEST_F(WriteEncoderTest, WriteWithQuantifiersOverTheDeclaredSets) {
  op("BWRIT");
  quantifier(1, com);
  quantifier(2, reg);
  put("rv", v);
  put("in", 1);
  put("in", 2);
  op("EALL");
  op("EALL");
  // The long name "Values of V" has 11 characters, so lnlen is 11 and the long-name record is 4 +
  // 11 bytes.
  to_out("ABCD", "Values of V");
  encode("wr");
  ASSERT_FALSE(err.is_error()) << err.view();
  const Group g = read_group(true);
  EXPECT_EQ(g.kind.kind, "wr");
  EXPECT_EQ(g.d.ACTP, "c");
  EXPECT_EQ(g.d.CSNO, v);
  EXPECT_EQ(g.d.N, 2);
  EXPECT_EQ(g.d.sets[1], reg);
  EXPECT_EQ(g.d.lfno, hout);
  EXPECT_EQ(g.d.NWFLNO, hout);
  EXPECT_EQ(g.d.form, "h");
  EXPECT_EQ(g.d.header, "ABCD");
  EXPECT_EQ(g.d.upheader, "ABCD");
  EXPECT_EQ(g.d.lnlen, 11);
  // The blank order of a Header Array file is copied from FLTOO as it stands.
  EXPECT_EQ(g.d.order, "   ");  // the file's own
  EXPECT_EQ(g.d.text, "write info");
  EXPECT_EQ(g.lname, "Values of V");
  PartRecord p;
  // The part record's layout depends on the letter and on N, so it is read with the description's
  // "c" and 2. Both IEINT entries are 0 because both arguments are indices.
  EXPECT_EQ(read_part_record(exsun, "c", 2, p), 0);
  EXPECT_EQ(p.IEINT[0], 0);
  EXPECT_EQ(p.IEINT[1], 0);
  EXPECT_FALSE(p.nothing_stored);
  EXPECT_THAT(record_sizes(), ElementsAre(6u, 10u, 153u + 8u, 4u + 11u, 4u + 8u + 4u));
}

TEST_F(WriteEncoderTest, WritesOfSetsToTheTerminalAndWithBlankLongNames) {
  // All sets.
  op("BWRIT");
  // A negative object number is a set: -NUMST is S@r1, and the header token "xXaS" is kept as
  // given.
  put("ar", -DXINC5.NUMST);
  to_out("xXaS", " ");
  encode("wr");
  Group g = read_group(true);
  EXPECT_EQ(g.d.ACTP, "s");
  EXPECT_EQ(g.d.CSNO, -DXINC5.NUMST);
  EXPECT_EQ(g.d.N, 0);
  EXPECT_EQ(g.d.header, "xXaS");
  EXPECT_EQ(g.d.CSTP, "S");
  EXPECT_EQ(g.d.name, "S@r1");
  EXPECT_EQ(g.d.upletter, "n");
  // The set write's text stays blank even though wrinfo holds "write info".
  EXPECT_EQ(g.d.text, " ");
  // A blank long name gives lnlen 0 and a long-name record of only its 4-byte part.
  EXPECT_EQ(g.d.lnlen, 0);
  EXPECT_THAT(record_sizes(), ElementsAre(6u, 10u, 153u, 4u));

  // One set, to the terminal.
  open_extra_file();
  // Reopening empties the extra file and resetting nrec starts a new token list, so this statement
  // is read back alone.
  nrec = 0;
  op("BWRIT");
  put("ar", -reg);
  // File -1 is the terminal: form "t", no header, lnlen 1, and so a 5-byte long-name record.
  put("ln", -1);
  op("EWRIT");
  encode("wr");
  g = read_group(true);
  EXPECT_EQ(g.d.CSNO, -reg);
  EXPECT_EQ(g.d.CSTP, "s");
  EXPECT_EQ(g.d.name, "REG");
  EXPECT_EQ(g.d.lfno, -1);
  EXPECT_EQ(g.d.NWFLNO, -1);
  EXPECT_EQ(g.d.form, "t");
  EXPECT_EQ(g.d.header, "    ");
  EXPECT_EQ(g.d.lnlen, 1);
  EXPECT_THAT(record_sizes(), ElementsAre(6u, 10u, 153u, 5u));
  EXPECT_FALSE(err.is_error()) << err.view();
}

// Each case writes an object under the given quantifiers and arguments. When a quantifier ranges
// over a set other than the argument's declared set (MAN, YSUB), or an element comes from a
// one-element set, the letter becomes "S" and the part record gains sets, counts and a chain. An
// element of a fixed set (eu, number 2 of REG) keeps "c" and is stored in IEINT.
TEST_F(WriteEncoderTest, ArgumentsOverSubsetsElementsAndOneElementSets) {
  struct Case {
    std::string what;
    std::vector<std::pair<i4, i4>> quantifiers;  // index, set
    i4 object;
    std::vector<std::pair<std::string, i4>> arguments;  // "in" index, or "el" element then "st" set
    std::string letter;
    std::vector<i4> ieint, sets, counts, chain;
  };
  const std::vector<Case> cases = {
      {"an element of a fixed set", {{1, com}}, v, {{"in", 1}, {"el", 2}, {"st", reg}}, "c", {0, 2}, {}, {}, {}},
      {"a subset", {{1, man}, {2, reg}}, v, {{"in", 1}, {"in", 2}}, "S", {0, 0}, {man, reg}, {1, 0}, {1}},
      {"an intertemporal subset", {{4, ysub}}, y, {{"in", 4}}, "S", {0}, {ysub}, {-1}, {2}},
      {"an element of a one-element set", {{3, com}}, x, {{"in", 3}, {"el", 1}, {"st", s_r1}}, "S", {0, 0},
       {com, s_r1}, {0, 1}, {3}},
  };
  for (const Case& c : cases) {
    // A fresh file and token list for each case, since read_group always reads the first group.
    open_extra_file();
    nrec = 0;
    op("BWRIT");
    for (const auto& [index, set] : c.quantifiers) quantifier(index, set);
    put("rv", c.object);
    for (const auto& [type, value] : c.arguments) put(type, value);
    // One EALL per quantifier closes them, innermost first, before the destination.
    for (std::size_t k = 0; k < c.quantifiers.size(); ++k) op("EALL");
    to_out("H", "L");
    encode("wr");
    ASSERT_FALSE(err.is_error()) << c.what << " " << err.view();
    const Group g = read_group(true);
    EXPECT_EQ(g.d.ACTP, c.letter) << c.what;
    PartRecord p;
    // N from the description tells the reader how many argument entries the part record holds.
    EXPECT_EQ(read_part_record(exsun, c.letter, g.d.N, p), 0) << c.what;
    const auto n = static_cast<std::size_t>(g.d.N);
    EXPECT_THAT(std::vector<i4>(p.IEINT.begin(), p.IEINT.begin() + static_cast<std::ptrdiff_t>(n)),
                ElementsAreArray(c.ieint))
        << c.what;
    // Only "S" part records carry the per-argument sets, counts and chain.
    if (c.letter == "S") {
      EXPECT_THAT(std::vector<i4>(p.sets.begin(), p.sets.begin() + static_cast<std::ptrdiff_t>(n)),
                  ElementsAreArray(c.sets))
          << c.what;
      EXPECT_THAT(std::vector<i4>(p.NSSMAP.begin(), p.NSSMAP.begin() + static_cast<std::ptrdiff_t>(n)),
                  ElementsAreArray(c.counts))
          << c.what;
      EXPECT_THAT(p.chain, ElementsAreArray(c.chain)) << c.what;
    }
  }
  // Whatever subset entries the cases make, the counter in NSSBFI ends equal to the subset table's
  // count.
  EXPECT_EQ(NSSBFI.NSSBFI, DXINC5.NUMSS);
}

TEST_F(WriteEncoderTest, MappingsWrittenByElements) {
  op("BWRIT");
  // -10000 minus a coefficient number asks for that coefficient by elements. Integer mapping M
  // goes from COM into REG through the fixture's csmd and csmc.
  put("ar", -10000 - m);
  to_out("MAP", "A mapping");
  encode("wr");
  ASSERT_FALSE(err.is_error()) << err.view();
  rewind_extra_file();
  KindRecord marker, kind;
  MappingRecord map;
  EXPECT_EQ(read_kind_record(exsun, marker), 0);
  EXPECT_EQ(read_kind_record(exsun, kind), 0);
  // A mapping write has kind "wm", and its 33-byte mapping record comes before the description.
  EXPECT_EQ(kind.kind, "wm");
  EXPECT_EQ(kind.number, 7);
  EXPECT_EQ(read_mapping_record(exsun, map), 0);
  EXPECT_EQ(map.letter, "c");
  EXPECT_EQ(map.value, m);
  EXPECT_EQ(map.name, "M");
  EXPECT_EQ(map.domain, com);
  EXPECT_EQ(map.range, reg);
  EXPECT_EQ(map.extra, 9);
  EXPECT_THAT(record_sizes(), ElementsAre(6u, 10u, 33u, 153u + 4u, 4u + 9u));
}

TEST_F(WriteEncoderTest, ASpreadsheetFileTakesTheWidthOfTheSecondDimension) {
  // Only the token list restarts; the file keeps growing, so the read-back further down sees A's
  // group, the first one written.
  auto write_whole = [&](i4 object) {
    nrec = 0;
    op("BWRIT");
    put("ar", object);
    put("ln", txt);
    op("EWRIT");
    encode("wr");
    ASSERT_FALSE(err.is_error()) << err.view();
  };
  write_whole(a);
  // TXT's width starts at 0 in the fixture. One-dimensional A sets it to 1, and V over (COM, REG)
  // sets it to 2.
  EXPECT_EQ(DXINC5.FLRLS[static_cast<std::size_t>(txt - 1)], 1);
  write_whole(v);
  EXPECT_EQ(DXINC5.FLRLS[static_cast<std::size_t>(txt - 1)], 2);
  // A larger width already recorded is kept: 5 survives a later write of V, whose width is 2.
  DXINC5.FLRLS[static_cast<std::size_t>(txt - 1)] = 5;
  write_whole(v);
  EXPECT_EQ(DXINC5.FLRLS[static_cast<std::size_t>(txt - 1)], 5);
  rewind_extra_file();
  KindRecord marker, kind;
  DescriptionRecord d;
  read_kind_record(exsun, marker);
  read_kind_record(exsun, kind);
  read_description_record(exsun, d);
  // Form, order "sso" and separator "," come from the fixture's entry for the spreadsheet file
  // TXT.
  EXPECT_EQ(d.form, "t");
  EXPECT_EQ(d.order, "sso");
  EXPECT_EQ(d.separator, ",");
}

// Each case builds its tokens, encodes with the given kind and expects the error text. It also
// checks whether the fatal-error notice appears and how many records were written before the
// refusal. For example, four records precede "not in memory" and two precede "WRMAP problem".
TEST_F(WriteEncoderTest, StatementsTheEncoderRefuses) {
  struct Case {
    std::string what;
    std::function<void()> tokens;
    std::string kind;
    std::string error;
    bool notice;
    std::size_t records;  // written before the refusal
  };
  auto whole = [&](i4 object) {
    // The object is captured by value because the returned closure runs after whole() has
    // returned.
    return [&, object] {
      op("BWRIT");
      put("ar", object);
      put("ln", -1);
      op("EWRIT");
    };
  };
  const std::vector<Case> cases = {
      {"no begin", [&] { op("BDISP"); }, "wr", "E-Expected begin operator", true, 0},
      {"no object", [&] { op("BWRIT"); put("ln", 1); }, "wr", "E-Expected AR, CS or ALL", false, 0},
      {"a set displayed", [&] { op("BDISP"); put("ar", -1); }, "ds", "E-Unexpected CSNO", true, 0},
      {"an index declared twice", [&] { op("BWRIT"); quantifier(1, com); quantifier(1, reg); }, "wr",
       "E-Index is already active", false, 0},
      {"eight quantifiers",
       [&] {
         op("BWRIT");
         for (i4 k = 1; k <= 8; ++k) quantifier(k, com);
       },
       "wr", "E-TPINSK too large", true, 0},
      {"eight arguments", whole(e8), "wr", "E-Cannot handle more than 7 arguments", true, 0},
      {"an integer coefficient of three arguments", whole(i3), "wr",
       "E-Reads/writes/disp of int coeff of at most 2 dim only", true, 0},
      {"a coefficient not in memory", whole(n), "wr", "E-Expect coeff in memory", true, 4},
      {"a coefficient by elements that is no mapping", whole(-10000 - w), "wr", "E-WRMAP problem", true, 2},
      {"no end", [&] { op("BDISP"); put("ar", w); op("EWRIT"); }, "ds", "E-Expected end operator", true, 0},
      {"past the statement's last record", [&] { op("BDISP"); put("ar", w); }, "ds", "E-MAXPOS too small", true, 0},
  };
  for (const Case& c : cases) {
    open_extra_file();
    nrec = 0;
    err = " ";
    // Builds the case's tokens from record 1, after the reset of nrec above.
    c.tokens();
    encode(c.kind);
    EXPECT_EQ(err, c.error) << c.what;
    const std::string term = out();
    // Only some refusals print the fatal-error notice ("no object" and "index declared twice" do
    // not), but every one names QBCD3T.
    EXPECT_EQ(term.find("A fatal error") != std::string::npos, c.notice) << c.what << term;
    EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QBCD3T)")) << c.what;
    EXPECT_EQ(record_sizes().size(), c.records) << c.what;
  }
}

TEST_F(WriteEncoderTest, AFailedWriteIsReported) {
  op("BDISP");
  put("ar", w);
  op("EDISP");
  // Arms a failure of a write to the extra file. The encoder must turn it into "E-WRITE ERROR"
  // rather than go on.
  rt::arm_fault(rt::FaultOp::Write, exsun, 2, 28);
  encode("ds");
  // Disarmed before the checks so that later file operations run normally.
  rt::disarm_faults();
  EXPECT_EQ(err, "E-WRITE ERROR");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QBCD3T)"));
}

// QBNXT2 reads one item starting at pos and sets it.next to the record after it, so each call can
// continue from the last one.
TEST_F(WriteEncoderTest, TheTokenReader) {
  const i4 seven = add_set("SEVEN", "f", {"a", "b", "c"});
  const CoefficientTable cs = coefficients();
  const SetColumns st = columns();
  EncoderItem it;
  auto read = [&](i4 pos) {
    const TokenSpan tokens{0, kRecords, list.ref(), nrec};
    QBNXT2(tokens, pos, it, cs, st, err);
  };
  // A coefficient with an index and an element argument.
  put("rv", v);
  put("in", 3);
  put("el", 2);
  put("st", seven);
  put("ln", 2);
  // The coefficient and its two arguments take records 1 to 4; "st" after "el" names the element's
  // set. it.next is therefore 5, the "ln" record. An index argument records set 0.
  read(1);
  EXPECT_EQ(it.type, "rv");
  EXPECT_EQ(it.nargs, 2);
  EXPECT_EQ(it.kinds[0], 'i');
  EXPECT_EQ(it.kinds[1], 'e');
  EXPECT_EQ(it.values[0], 3);
  EXPECT_EQ(it.values[1], 2);
  EXPECT_EQ(it.sets[0], 0);
  EXPECT_EQ(it.sets[1], seven);
  EXPECT_EQ(it.next, 5);
  // A quantifier, then its end; a whole object.
  nrec = 0;
  // A quantifier reads as opname "ALL" with its index and set; the EALL after it reads with qindex
  // 0.
  quantifier(1, 4);
  op("EALL");
  put("ar", a);
  // With value -3 the "rv" names no coefficient, so nothing more is read and next points past the
  // list.
  put("rv", -3);  // no coefficient: nothing more read
  read(1);
  EXPECT_EQ(it.opname, "ALL");
  EXPECT_EQ(it.qindex, 1);
  EXPECT_EQ(it.qset, 4);
  read(it.next);
  EXPECT_EQ(it.opname, "EALL");
  EXPECT_EQ(it.qindex, 0);
  read(it.next);
  EXPECT_EQ(it.type, "ar");
  EXPECT_EQ(it.nargs, 0);
  read(it.next);
  EXPECT_EQ(it.nargs, 0);
  EXPECT_EQ(it.next, nrec + 1);
  EXPECT_FALSE(err.is_error()) << err.view();
  EXPECT_EQ(out(), "");

  struct Case {
    i4 element, set;
    std::string message, error;
  };
  // Set 99 is outside the set table, RUN has no fixed elements, and elements 0 and 4 fall outside
  // SEVEN's range of 1 to 3.
  const std::vector<Case> faults = {
      {1, 99, "ELSTN(2)=99 is out of range.", "E-ELSTN out of range"},
      {1, run, "Set 'RUN' does not have fixed elements.", "E-STELST not fixed"},
      {0, seven, "Element number 0 is out of range for set 'SEVEN'.", "E-IEINT(INDREC) out of range"},
      {4, seven, "Element number 4 is out of range for set 'SEVEN'.", "E-IEINT(INDREC) out of range"},
  };
  for (const Case& c : faults) {
    // Each fault case starts a new token list and clears err, so each error text belongs to its
    // case alone.
    nrec = 0;
    err = " ";
    put("rv", v);
    put("in", 1);
    put("el", c.element);
    put("st", c.set);
    read(1);
    EXPECT_EQ(err, c.error);
    const std::string term = out();
    EXPECT_THAT(term, HasSubstr(c.message));
    EXPECT_THAT(term, HasSubstr("A fatal error"));
    EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QBNXT2)"));
  }
}

TEST_F(WriteEncoderTest, TransferOfAllUnreadHeaders) {
  auto& t = DXINC5;
  // Transfer 2 is header " % r" from file 1 to file 3; TRFLN1 and TRFLN2 are zero-based, so index
  // 1 is entry 2.
  t.TRHD.ref()(2) = " % r";
  t.TRFLN1[1] = 1;
  t.TRFLN2[1] = 3;
  QBCDTR({.exsun = exsun, .trno = 2, .mmntr = t.MMNTR, .trfln1 = t.TRFLN1, .trfln2 = t.TRFLN2, .trhd = t.TRHD.ref()},
         err);
  ASSERT_FALSE(err.is_error()) << err.view();
  rewind_extra_file();
  KindRecord kind;
  TransferRecord r;
  // A transfer writes only a kind record "tr" and a transfer record (6 and 16 bytes), with no
  // marker or description.
  EXPECT_EQ(read_kind_record(exsun, kind), 0);
  EXPECT_EQ(kind.kind, "tr");
  EXPECT_EQ(read_transfer_record(exsun, r), 0);
  EXPECT_EQ(r.header, " % r");
  EXPECT_EQ(r.from, 1);
  EXPECT_EQ(r.to, 3);
  EXPECT_THAT(record_sizes(), ElementsAre(6u, 16u));
  // A transfer outside the table.
  QBCDTR({.exsun = exsun, .trno = t.MMNTR + 1, .mmntr = t.MMNTR, .trfln1 = t.TRFLN1, .trfln2 = t.TRFLN2,
          .trhd = t.TRHD.ref()},
         err);
  EXPECT_TRUE(err.is_error());
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QBCDTR)"));
}

}  // namespace
}  // namespace kel
