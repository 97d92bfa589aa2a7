// The SUBSET statement of xsubset: declarations checked against both sets
// and the earlier declarations, by elements or by numbers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/parse/subset_statement.h"
#include "model_tables.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// The fixture loads the model and adds NOELS and NOELS2 with no elements. TIMES is intertemporal
// with status "i". TXT is a file of type "t", for the by-numbers file faults.
class SubsetStatementTest : public test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    load_model();
    add_set("NOELS", "u");
    add_set("NOELS2", "u");
    add_set("TIMES", "i", {}, "i");
    add_file("TXT", "old", "t");
  }
  struct Result {
    bool eoi = false;
    i4 newss = -1, flno = -1;
    std::string kind, header;
  };
  // The defaults of -1 for newss and flno stay in the Result when the statement is refused. The
  // kind is one character and the header four.
  Result parse(const std::string& statement) {
    store({statement});
    Result r;
    Text<1> kind;
    Text<4> header;
    auto& m = DXINC5;
    QBSSS({.eoi = r.eoi, .mmnfl = m.MMNFL, .numfl = numfl, .fllnam = m.FLLNAM.ref(), .fltyp = m.FLTYP.ref(),
           .flfm = m.FLFM.ref(), .mmnss = m.MMNSS, .numss = m.NUMSS, .ssltsn = m.SSLTSN, .ssbgsn = m.SSBGSN,
           .mmnst = m.MMNST, .numst = m.NUMST, .stnm = m.STNM.ref(), .sttp = m.STTP.ref(), .elad = m.ELAD,
           .stelst = m.STELST.ref(), .szub = m.SZUB, .stistm = m.STISTM.ref(), .stiscn = m.STISCN,
           .stiecn = m.STIECN, .stisin = m.STISIN, .stiein = m.STIEIN, .newss = r.newss, .kind = kind,
           .flno = r.flno, .header = header, .mmstel = 1, .stel = CharArrayRef(), .src = src},
          err);
    r.kind = kind.str();
    r.header = header.str();
    return r;
  }
  // An intertemporal set with a stem and a range over coefficient 0 (plain numbers).
  i4 add_range(std::string_view name, std::string_view stem, i4 first, i4 last) {
    const i4 s = add_set(name, "i", {}, "i");
    const auto i = static_cast<std::size_t>(s - 1);
    // STISTM is read through a 1-based ref(), while the integer arrays are indexed from 0.
    DXINC5.STISTM.ref()(i + 1) = stem;
    DXINC5.STISCN[i] = DXINC5.STIECN[i] = 0;
    DXINC5.STISIN[i] = first;
    DXINC5.STIEIN[i] = last;
    return s;
  }
  // The search starts past "xsubset ", so text inside the keyword isn't found. Adding one turns
  // the index into the 1-based column: YEARS in "xsubset EARLY IS SUBSET OF YEARS ;" is at index
  // 27, column 28.
  i4 at_text(const std::string& statement, std::string_view text) {
    return static_cast<i4>(statement.find(text, 8)) + 1;
  }
};

TEST_F(SubsetStatementTest, AcceptedDeclarations) {
  const i4 before = DXINC5.NUMSS;
  Result r = parse("xsubset FOCUS is subset of PARTNERS ;");
  // The new subset is appended as entry before + 1, with the small and big set numbers in SSLTSN
  // and SSBGSN.
  EXPECT_EQ(r.newss, before + 1);
  EXPECT_EQ(DXINC5.NUMSS, before + 1);
  EXPECT_EQ(DXINC5.SSLTSN[static_cast<std::size_t>(before)], set_number("FOCUS"));
  EXPECT_EQ(DXINC5.SSBGSN[static_cast<std::size_t>(before)], set_number("PARTNERS"));
  EXPECT_EQ(r.kind, "e");
  EXPECT_EQ(r.flno, 0);
  // A by-numbers subset records kind "n", INDATA as file 1 and its header.
  r = parse("xsubset (by_numbers) noels IS SUBSET OF REGION READ ELEMENT NUMBERS FROM FILE INDATA HEADER \"NPOS\" ;");
  EXPECT_EQ(r.newss, before + 2);
  EXPECT_EQ(r.kind, "n");
  EXPECT_EQ(r.flno, 1);
  EXPECT_EQ(r.header, "NPOS");
  EXPECT_EQ(out() + info(), "");
}

TEST_F(SubsetStatementTest, ElementsOfTheSmallSetMustBeInTheBigOne) {
  const std::string s = "xsubset FACTORS IS SUBSET OF mobile ;";
  const i4 before = DXINC5.NUMSS;
  // The report points at the big set's name, and no subset entry is added.
  EXPECT_EQ(parse(s).newss, -1);
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, at_text(s, "mobile"))));
  EXPECT_EQ(info(), " Element 'Land' of the first set is not in this set.\n");
  EXPECT_EQ(DXINC5.NUMSS, before);
  // Names compare without regard to case; an intertemporal small set must sit without gaps.
  add_set("BIG", "f", {"y1", "y2", "y3", "y4", "y5", "y6"}, "i");
  // Y3 matches y3 despite the case. A missing Y5 between Y4 and Y6 is what the gap message
  // refuses.
  add_set("SMALL", "f", {"Y3", "Y4", "Y6"}, "i");
  add_set("SMALL2", "f", {"x1", "y2", "x3"}, "n");
  parse("xsubset SMALL IS SUBSET OF BIG ;");
  EXPECT_EQ(info(), " This intertemporal set has a gap in its elements.\n");
  // The type clash and each missing element are all reported. y2 matches, so only x1 and x3 are
  // named.
  parse("xsubset small2 IS SUBSET OF big ;");
  EXPECT_EQ(words(info()), words(" Sets 'SMALL2' and 'BIG' are of different types; one is\n  intertemporal, the other "
                                 "is not. Element 'x1' of the first set is not in this set. Element 'x3' of the "
                                 "first set is not in this set."));
}

TEST_F(SubsetStatementTest, IntertemporalRanges) {
  // YEARS runs 2..8. EARLY starts one below it, at 1. LATE ends one beyond it, at 9. INSIDE equals
  // it. OTHER has stem t.
  const i4 big = add_range("YEARS", "y", 2, 8);
  add_range("EARLY", "Y", 1, 5);
  add_range("LATE", "y", 3, 9);
  add_range("INSIDE", "y", 2, 8);
  const i4 other = add_range("OTHER", "t", 3, 4);
  // A start 1 below or an end 1 beyond: the line goes to the terminal only.
  std::string s = "xsubset EARLY IS SUBSET OF YEARS ;";
  // Stem Y matches y, so EARLY fails on its first element, not on the stem.
  parse(s);
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, at_text(s, "YEARS")) +
                               "  The first element of 'EARLY' is not in 'YEARS'.\n"));
  // The element fault of a range goes only to the terminal; info stays empty.
  EXPECT_EQ(info(), "");
  parse("xsubset LATE IS SUBSET OF YEARS ;");
  EXPECT_THAT(out(), HasSubstr("  The last element of 'LATE' is not in 'YEARS'.\n"));
  parse("xsubset OTHER IS SUBSET OF YEARS ;");
  EXPECT_EQ(info(), " The sets have different intertemporal elements stems.\n");
  // Ranges over different coefficients are not compared.
  DXINC5.STISCN[static_cast<std::size_t>(big - 1)] = 3;
  EXPECT_EQ(parse("xsubset EARLY IS SUBSET OF YEARS ;").newss, DXINC5.NUMSS);
  EXPECT_EQ(parse("xsubset INSIDE IS SUBSET OF YEARS ;").newss, DXINC5.NUMSS);
  // The three semantic errors are those of EARLY, LATE and OTHER above.
  EXPECT_EQ(QBSDI.NSEMER, 3);
  // A listed intertemporal set and a range, either way round, are refused at the big set.
  DXINC5.STELST.ref()(static_cast<std::size_t>(other)) = "f";
  const i4 before = DXINC5.NUMSS;
  const struct {
    std::string statement, big, names;
  } kinds[] = {{"xsubset OTHER IS SUBSET OF YEARS ;", "YEARS", "'OTHER' and 'YEARS'"},
               {"xsubset INSIDE IS SUBSET OF other ;", "other", "'INSIDE' and 'OTHER'"}};
  for (const auto& k : kinds) {
    EXPECT_EQ(parse(k.statement).newss, -1) << k.statement;
    // The report stands at the big set's name as written. The message prints both names in
    // capitals, as 'OTHER' for other.
    EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, at_text(k.statement, k.big)))) << k.statement;
    EXPECT_EQ(info(),
              " Sets " + k.names + " are intertemporal sets of different\n  kinds; one is listed, the other a range.\n")
        << k.statement;
  }
  EXPECT_EQ(DXINC5.NUMSS, before);
}

TEST_F(SubsetStatementTest, DeclarationsMadeBeforeOrFollowingFromEarlierOnes) {
  std::string s = "xsubset MOBILE IS SUBSET OF FACTORS ;";
  parse(s);
  // A repeated declaration is reported at the ";", the last character, whose 1-based column equals
  // the statement's length.
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, static_cast<i4>(s.size()))));
  EXPECT_EQ(info(), " This subset declaration has been made before.\n");
  // MOBILE in FACTORS and FACTORS in INPUTS give MOBILE in INPUTS; a set lies in itself.
  const i4 before = DXINC5.NUMSS;
  const std::string information = "Declaration of '%s' as a SUBSET of '%s'.\n%% Information only. \n    This subset "
                                  "relation is a consequence of earlier subset declarations.";
  // Each pair is accepted and added. It is reported as information only, because the walk over
  // earlier declarations already finds it.
  for (const auto& [small, big] : {std::pair{"MOBILE", "INPUTS"}, std::pair{"REGION", "REGION"}}) {
    const Result r = parse(std::string("xsubset ") + small + " IS SUBSET OF " + big + " ;");
    std::string expected = information;
    expected.replace(expected.find("%s"), 2, small);
    expected.replace(expected.find("%s"), 2, big);
    EXPECT_EQ(words(info()), words(expected));
    EXPECT_EQ(r.newss, DXINC5.NUMSS);
  }
  // Both consequences were added as entries, and the statement still counts as correct.
  EXPECT_EQ(DXINC5.NUMSS, before + 2);
  EXPECT_TRUE(QBSDL.STMTOK);
}

struct RejectedSubset {
  std::string statement;
  // Each pair is a report kind and the text its column is taken from. TERMINAL gives two syntax
  // reports.
  std::vector<std::pair<std::string, std::string>> reports;  // kind, text the report is shown at
  std::string lines;
};
// Every statement here is refused. The table is shared by Faults and by the prefix test.
const std::vector<RejectedSubset> kRejectedSubset = {
    {"xsubset NOELS IS SUBSET OF FACTORS ;", {{"Semantic", "NOELS"}},
     " Cannot be a subset (BY_ELEMENTS) as no elements of it have been specified."},
    {"xsubset (BY_NUMBERS) TIMES IS SUBSET OF NOELS READ ELEMENT NUMBERS FROM FILE INDATA HEADER \"a\" ;",
     {{"Semantic", "TIMES"}}, " Intertemporal sets are not allowed in SUBSET (BY_NUMBERS)."},
    {"xsubset (BY_NUMBERS) MOBILE IS SUBSET OF FACTORS READ ELEMENT NUMBERS FROM FILE INDATA HEADER \"a\" ;",
     {{"Semantic", "FACTORS"}}, " Cannot be 'BY_NUMBERS' as both sets have elements specified."},
    {"xsubset (BY_NUMBERS) NOELS IS SUBSET OF REGION READ ELEMENT NUMBERS FROM TERMINAL ;",
     {{"Syntax", "TERMINAL"}, {"Syntax", "TERMINAL"}},
     " Header Array file required here. Expecting 'FILE' or 'TERMINAL'."},
    {"xsubset (BY_NUMBERS) NOELS IS SUBSET OF REGION READ ELEMENT NUMBERS FROM FILE TXT ;",
     {{"Semantic", "TXT"}}, " Header Array file expected."},
    {"xsubset (BY_NUMBERS) NOELS IS SUBSET OF REGION READ ELEMENT NUMBERS FROM FILE INDATA ;",
     {{"Semantic", ";"}}, " Header not specified but file is Header Array file."},
    {"xsubset (BY_ELEMENTS) ( MOBILE IS SUBSET OF FACTORS ;", {{"Syntax", "( MOB"}},
     " Expecting name of the small set."},
    {"xsubset (BY_SETS) MOBILE IS SUBSET OF FACTORS ;", {{"Syntax", "BY_SETS"}},
     " Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS)."},
    {"xsubset (BY_NUMBERS MOBILE IS SUBSET OF FACTORS ;", {{"Syntax", "MOBILE"}}, " Expecting ')'."},
    {"xsubset MOBILE IS SUBSETS OF FACTORS ;", {{"Syntax", "SUBSETS"}}, " Expecting 'SUBSET'."},
    {"xsubset MOBILE IS SUBSET OF \"FACTORS\" ;", {{"Syntax", "\"FAC"}}, " Expecting name of the big set."},
    {"xsubset MOBILE IS SUBSET OF NOSUCH ;", {{"Semantic", "NOSUCH"}}, " Unknown set."},
    {"xsubset GOODS IS SUBSET OF INPUTS , ;", {{"Syntax", ", ;"}}, " Expecting ';'."},
    {"xsubset (BY_NUMBERS) NOELS IS SUBSET OF REGION READ ELEMENTS NUMBERS ;", {{"Syntax", "ELEMENTS"}},
     " Expecting 'ELEMENT'."},
    {"xsubset GOODS IS % SUBSET OF INPUTS ;", {{"Syntax", "%"}},
     " Unexpected character '%'. [ICHAR value is 37.]"},
    {"xsubset GOODS IS SUBSET OF % ;", {{"Syntax", "%"}},
     " Unexpected character '%'. [ICHAR value is 37.] Expecting name of the big set."},
};
TEST_F(SubsetStatementTest, Faults) {
  for (const RejectedSubset& c : kRejectedSubset) {
    const i4 before = DXINC5.NUMSS;
    const Result r = parse(c.statement);
    // newss keeps -1 and NUMSS is unchanged for every refused statement.
    EXPECT_EQ(r.newss, -1) << c.statement;
    EXPECT_EQ(DXINC5.NUMSS, before);
    expect_reports(out(), c.statement, c.reports);
    EXPECT_EQ(words(info()), words(c.lines)) << c.statement;
    EXPECT_FALSE(err.is_error()) << err.view();
  }
  // An end of the text where the big set's name should stand.
  const Result r = parse("xsubset GOODS IS SUBSET OF");
  EXPECT_TRUE(r.eoi);
  EXPECT_EQ(info(), " Expecting name of the big set.\n");
}

TEST_F(SubsetStatementTest, EveryPrefixEndsInAReportOrAnEntry) {
  for (const RejectedSubset& c : kRejectedSubset) {
    // Cuts start at 7, the length of "xsubset". Each prefix gets " ;" added and must end without a
    // fatal error and with the read position inside the text.
    for (std::size_t cut = 7; cut < c.statement.size(); ++cut) {
      const i4 before = DXINC5.NUMSS;
      parse(c.statement.substr(0, cut) + " ;");
      EXPECT_FALSE(err.is_error()) << c.statement.substr(0, cut) << err.view();
      EXPECT_LE(QBSDI.RDCPOS, src.endpos);
      // Some prefixes form accepted declarations. Restoring NUMSS keeps earlier entries from
      // making later prefixes duplicates.
      DXINC5.NUMSS = before;
    }
  }
}

}  // namespace
}  // namespace kel
