// Quantifiers (ALL, index, set): recognising one, parsing it with its index
// and set, its tokens, and the faults of its text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "extra/lexer/quantifiers.h"
#include "model_tables.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Fixture over TablesTest with two sets of status "f": S holding a and b, and T holding c.
class QuantifiersTest : public test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    add_set("S", "f", {"a", "b"});
    add_set("T", "f", {"c"});
  }
  // The outputs of one QBSGQ call. setno starts at -7 so a test can tell that the call wrote it.
  struct Result {
    bool eot = false, fault = false, condition = false;
    std::string index, set;
    i4 id = 0, setno = -7;
  };
  // Parses the quantifier of statement n (a new statement: its index table empty).
  Result parse(i4 n, std::string_view kind = "wr") {
    // tpinsk is reset so the statement's index table starts empty. innames and nin are not reset,
    // which is how an index name keeps its identifier from one statement to the next.
    begin(n);
    tpinsk = 0;
    Result r;
    Text<80> index, set;
    i4 index_len = 0, set_len = 0;
    // The capacities passed must match the fixture's arrays: list 50 records, innames 100 names,
    // and an index table of 7 (mminsk).
    QBSGQ({.kind = kind, .eot = r.eot, .fault = r.fault, .quiet = false, .index = index, .index_len = index_len,
           .index_id = r.id, .set = set, .set_len = set_len, .setno = r.setno, .condition = r.condition,
           .linemode = false, .mmnst = DXINC5.MMNST, .numst = DXINC5.NUMST, .stnm = DXINC5.STNM.ref(),
           .mmrec = 50, .nrec = nrec, .list = list, .mmnin = 100, .nin = nin, .innames = innames, .mminsk = 7,
           .tpinsk = tpinsk, .ids = ids, .sets = sets, .names = names, .src = src},
          err);
    // index and set are fixed-width texts, so only their first index_len and set_len characters
    // hold the names.
    r.index = index.str().substr(0, static_cast<std::size_t>(index_len));
    r.set = set.str().substr(0, static_cast<std::size_t>(set_len));
    return r;
  }
  // Joins every token record written so far, each followed by ';'. For example, one quantifier
  // gives "OALL;I1  ;S1  ;".
  std::string records() {
    std::string s;
    for (i4 r = 1; r <= nrec; ++r) s += std::string(list.get(static_cast<std::size_t>(r))) + ";";
    return s;
  }

  // Token records of 4 characters, up to 50; nrec counts those in use.
  CharArray list{4, 50};
  i4 nrec = 0;
  // Index names known across statements, up to 100 of 12 characters; nin counts them.
  CharArray innames{12, 100};
  i4 nin = 0;
  // The current statement's index table: names, their identifiers and their set numbers, 7 entries
  // each.
  CharArray names{12, 7};
  std::array<i4, 7> ids{}, sets{};
  i4 tpinsk = 0;
};

TEST_F(QuantifiersTest, AQuantifierEntersItsIndexAndPutsItsTokens) {
  store({"xwrite (all,i,S) ;", "xwrite (ALL,j,t) ;", "xwrite (ALL,i,T) ;"});
  const Result r = parse(1);
  EXPECT_FALSE(r.fault || r.eot || r.condition);
  EXPECT_EQ(r.index, "i");
  EXPECT_EQ(r.set, "S");
  EXPECT_EQ(r.id, 1);
  EXPECT_EQ(r.setno, 1);
  EXPECT_EQ(tpinsk, 1);
  EXPECT_EQ(sets[0], 1);
  // One quantifier gives three tokens: ALL, the index with its identifier, and the set with its
  // number.
  EXPECT_EQ(records(), "OALL;I1  ;S1  ;");
  // Case is ignored; an index keeps its identifier across statements.
  EXPECT_EQ(parse(2).id, 2);
  EXPECT_EQ(parse(3).id, 1);
  // Records build up across statements. "t" finds set 2 (T) whatever its case, and i's third use
  // keeps identifier 1.
  EXPECT_EQ(records(), "OALL;I1  ;S1  ;OALL;I2  ;S2  ;OALL;I1  ;S2  ;");
  // Only i and j are entered in innames, because the third statement reuses i.
  EXPECT_EQ(nin, 2);
  EXPECT_EQ(out() + info(), "");
  EXPECT_TRUE(QBSDL.STMTOK);
}

TEST_F(QuantifiersTest, FaultsOfTheText) {
  struct Case {
    std::string statement;
    i4 fault_at;        // character of the statement where the syntax error is shown; 0: none
    std::string item;   // what the quantifier expected
    bool eot;
  };
  const std::vector<Case> cases = {
      {"xwrite (ALL i,S) ;", 13, ",", false},
      {"xwrite (ALLX,i,S) ;", 9, "ALL", false},
      {"xwrite (ALL,i,S ;", 17, ")", false},
      {"xwrite (ALL,i,(S) ;", 15, "set name", false},
      {"xwrite (ALL,1,S) ;", 13, "index name", false},
      {"xwrite (ALL,i,S %) ;", 0, ")", false},  // the lexer has reported its fault
      {"xwrite (ALL", 11, ",", true},            // a text that ends inside the quantifier
  };
  // In every case the parse sets fault, writes no tokens and leaves err without an error; only the
  // place and the expected item differ.
  for (const Case& c : cases) {
    store({c.statement});
    const Result r = parse(1);
    EXPECT_TRUE(r.fault) << c.statement;
    EXPECT_EQ(r.eot, c.eot) << c.statement;
    const std::string term = out();
    // A fault_at of 0 marks the case where the lexer's own report comes first, so only the
    // "Expecting" line is checked.
    if (c.fault_at > 0) {
      EXPECT_THAT(term, HasSubstr(report("Syntax", 1, c.fault_at))) << c.statement;
    }
    const std::string line = " Expecting '" + c.item + "' as part of a quantifier.";
    // The terminal copy of the line has one more leading space than the copy in info().
    EXPECT_THAT(term, HasSubstr(" " + line + "\n")) << c.statement;
    EXPECT_THAT(info(), testing::EndsWith(line + "\n")) << c.statement;
    EXPECT_FALSE(err.is_error());
    EXPECT_EQ(nrec, 0);
  }
}

TEST_F(QuantifiersTest, ConditionsAndUnknownSetsAreSemanticErrors) {
  store({"xwrite (ALL,i,S: X(i) gt 0) ;", "xwrite (ALL,k,U) ;"});
  Result r = parse(1);
  EXPECT_TRUE(r.condition);
  EXPECT_FALSE(r.fault);
  // Column 16 is the ':' in "xwrite (ALL,i,S: X(i) gt 0) ;", where the condition begins.
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 16) + "  Conditionals not allowed here.\n"));
  EXPECT_EQ(nrec, 0);  // the statement has an error: no tokens
  r = parse(2);
  EXPECT_FALSE(r.fault);
  // An unknown set gives setno 0 and -1 in the index table's set entry, without a fault.
  EXPECT_EQ(r.setno, 0);
  EXPECT_EQ(sets[0], -1);
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 2, 15) + "  Unknown set.\n"));
  EXPECT_EQ(info(), " Conditionals not allowed here.\n Unknown set.\n");
  EXPECT_EQ(nrec, 0);
  // Each statement adds one semantic error, so there are two in all.
  EXPECT_EQ(QBSDI.NSEMER, 2);
}

TEST_F(QuantifiersTest, WhetherAQuantifierFollows) {
  store({"xwrite (ALL,i,S) ;", "xwrite (i) ;", "xwrite (SET) ;", "xwrite (% ;", "xwrite ;"});
  // The pairs are (follows, lexfault) for each statement in order. Only an opening ALL follows,
  // and only "(%" is a lexer fault.
  const std::vector<std::pair<bool, bool>> expected = {{true, false}, {false, false}, {false, false},
                                                       {false, true}, {false, false}};
  for (i4 n = 1; n <= 5; ++n) {
    begin(n);
    // Both flags start true so the test sees that QBSIQ writes false where expected.
    bool lexfault = true, follows = true;
    QBSIQ(3, lexfault, follows, src, err);
    EXPECT_EQ(follows, expected[static_cast<std::size_t>(n - 1)].first) << n;
    EXPECT_EQ(lexfault, expected[static_cast<std::size_t>(n - 1)].second) << n;
  }
  EXPECT_FALSE(err.is_error());
  bool lexfault = false, follows = false;
  // The first argument 3 is accepted, but 4 makes QBSIQ fail with an error naming NMCHRQ.
  QBSIQ(4, lexfault, follows, src, err);
  EXPECT_EQ(err, "E-Unexpected value of NMCHRQ");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QBSIQ)"));
}

}  // namespace
}  // namespace kel
