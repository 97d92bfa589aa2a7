// Argument lists after a coefficient's name: indices and quoted elements with
// their tokens, how much of the coefficient they cover, index offsets, and
// the faults of the list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/lexer/lexer.h"
#include "extra/parse/argument_list.h"
#include "write_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Fixture for QBSGA on argument lists: SetUp registers five coefficients with different argument
// sets, and parse() runs one statement through QBSGA and returns the ArgumentList it filled, which
// the tests compare together with the token records and the terminal and info text.
class ArgumentListTest : public test::WriteTest {
 protected:
  // The base SetUp runs first so the tables exist. The coefficients then cover one argument (W),
  // two different sets (V), one set twice (VV), an argument over YEARS (Y) and one over run (X).
  void SetUp() override {
    WriteTest::SetUp();
    v = add_coefficient("V", {com, reg});
    w = add_coefficient("W", {com});
    vv = add_coefficient("VV", {com, com});
    y = add_coefficient("Y", {years});
    x = add_coefficient("X", {com, run});
  }

  // Parses the quantifiers, the coefficient's name and its list.
  test::Token name;
  // The statement is stored as the only text, and its leading quantifiers must be accepted before
  // the name is read. Every table view is built afresh on each call, so a test may change the
  // tables between two parses.
  ArgumentList parse(const std::string& statement) {
    store({statement});
    EXPECT_TRUE(quantifiers()) << statement;
    name = next();
    i4 c = 0;
    // The scan is 1-based and runs up to numcs inclusive. The last matching name wins, and c stays
    // 0 when no coefficient has the name.
    for (i4 k = 1; k <= numcs; ++k)
      if (text_eq(csnm.ref().get(static_cast<std::size_t>(k)), name.text)) c = k;
    ArgumentList out;
    const CoefficientTable cs = coefficients();
    const SetTables st = set_tables();
    const IndexTable it{7, tpinsk, ids, sets, names.ref()};
    // The kind is "wr" and which is "c". InternalFaults shows that a which of "x" is refused
    // through err, while faults of the statement itself only reach the terminal and info text.
    QBSGA({.kind = "wr", .cvno = c, .which = "c", .out = out, .linemode = false, .cs = cs, .sets = st,
           .innames = innames.ref(), .indices = it, .mmrec = kRecords, .list = list.ref(), .nrec = nrec, .src = src},
          err);
    return out;
  }

  // Coefficient numbers returned by add_coefficient; they stay 0 until SetUp has run.
  i4 v = 0, w = 0, vv = 0, y = 0, x = 0;
};

TEST_F(ArgumentListTest, ArgumentsTheirTokensAndHowMuch) {
  // how is "a" for V(c,r) and W(C), where each index covers its full set, and for a name with no
  // list. It is "s" when a subset (MAN) or a quoted element narrows an argument.
  struct Case {
    std::string statement;
    std::string tokens;  // after the quantifiers' own
    std::string how;
    // The number of arguments: 2 for V(c,"eu"), 0 when the name has no list.
    i4 n;
  };
  const std::vector<Case> cases = {
      {"xwrite (all,c,COM)(all,r,REG) V(c,r) ;", "I1  ;I2  ;", "a", 2},
      {"xwrite (all,c,MAN) W(c) ;", "I1  ;", "s", 1},       // over a subset
      {"xwrite (all,c,COM) V(c,\"eu\") ;", "I1  ;E2  ;S2  ;", "s", 2},
      {"xwrite (all,c,COM) W(C) ;", "I1  ;", "a", 1},       // case ignored
      {"xwrite W to terminal ;", "", "a", 0},                // no list: the token is left
  };
  for (const Case& c : cases) {
    // Resetting the record and index counters makes each statement's records start at the same
    // place, so a fixed prefix length can strip the quantifiers.
    nrec = 0;
    nin = 0;
    const ArgumentList got = parse(c.statement);
    // substr(0, n) clamps to the string's length. When there are no quantifiers, as in "xwrite W
    // to terminal", the prefix is the whole text and the remainder compared is "".
    const std::string quantifier_tokens = records().substr(0, static_cast<std::size_t>(15 * tpinsk));
    EXPECT_EQ(records().substr(quantifier_tokens.size()), c.tokens) << c.statement;
    EXPECT_EQ(got.how, c.how) << c.statement;
    EXPECT_EQ(got.n, c.n) << c.statement;
    // An accepted list never sets stop or eot.
    EXPECT_FALSE(got.stop || got.eot) << c.statement;
    EXPECT_EQ(out() + info(), "") << c.statement;
    EXPECT_TRUE(QBSDL.STMTOK) << c.statement;
  }
  // The token after a name without a list is read next.
  EXPECT_EQ(next().text, "to");
  EXPECT_FALSE(err.is_error());
}

TEST_F(ArgumentListTest, AnElementOfASetKnownAtRunTimeRangesOverAOneElementSet) {
  // The count is taken first, so the one-element set that X(c,"r1") creates must be number
  // sets_before + 1.
  const i4 sets_before = DXINC5.NUMST;
  const ArgumentList got = parse("xwrite (all,c,COM) X(c,\"r1\") ;");
  EXPECT_EQ(DXINC5.NUMST, sets_before + 1);
  EXPECT_EQ(trimmed(DXINC5.STNM.ref().get(static_cast<std::size_t>(sets_before + 1))), "S@r1");
  EXPECT_EQ(got.number[1], 1);
  // The last record carries the new set's number. It is built with to_string, so the check holds
  // whatever number of sets SetUp left.
  EXPECT_EQ(records().substr(15), "I1  ;E1  ;S" + std::to_string(sets_before + 1) + "  ;");
}

TEST_F(ArgumentListTest, Faults) {
  struct Case {
    std::string statement;
    std::vector<std::string> lines;  // explanations, in order
    // Cases that omit these fields take stop false, offset 0 and how "s".
    bool stop = false;
    i4 offset = 0;                   // QBIEOS word 1
    std::string how = "s";
  };
  // For k = 0 no comma is added and for k = 1..10 one is, which gives 11 quoted arguments: one
  // above the limit of 10 named in the message, while W takes 1.
  std::string eleven = "xwrite W(";
  for (int k = 0; k < 11; ++k) eleven += std::string(k ? "," : "") + "\"food\"";
  eleven += ") ;";
  // The refusal line that every index offset draws first; some cases expect a second line after
  // it.
  const std::string refused =
      " Index offsets [that is, index+integer or index-integer] are not allowed\n  in a READ, WRITE, DISPLAY, "
      "nor on the LHS of a FORMULA(INITIAL).";
  const std::vector<Case> cases = {
      {"xwrite W() ;", {" Expecting a set mapping, index or element name."}, true},
      {"xwrite (all,c,COM) W(c c) ;", {" Expecting ',' or ')' to end an argument."}, true},
      {eleven, {" Number of arguments must not exceed 10.", " Expected 1 argument(s), but found 11."}},
      {"xwrite W(k) ;", {" Index is not active."}},
      {"xwrite (all,c,COM) VV(c,c) ;", {" Repeated indices not allowed here."}},
      {"xwrite (all,r,REG) W(r) ;", {" Expected index to range over (a subset of) 'COM'."}},
      {"xwrite (all,c,COM) W(c+1) ;",
       {refused, " Index offsets only allowed for indices ranging over an intertemporal set."}, false, 1},
      {"xwrite (all,t,YEARS) Y(t-2) ;", {refused}, false, -2},
      {"xwrite (all,c,COM) W(c-0) ;", {refused}},
      {"xwrite (all,c,COM) W(c+x) ;", {refused, " Expecting an integer as part of intertemporal index."}},
      {"xwrite (all,c,COM)(all,r,REG) V to file ;",
       {" ALL index 'c           ' expected in one argument.", " ALL index 'r           ' expected in one argument."},
       false, 0, "a"},  // decided before the indices are checked
  };
  for (const Case& c : cases) {
    // Set again on every case, since a parse may change it.
    PFLGL.NOERRS = true;
    nrec = 0;
    nin = 0;
    const ArgumentList got = parse(c.statement);
    std::string expected;
    // The expected info is each line in order, each one followed by a newline.
    for (const std::string& line : c.lines) expected += line + "\n";
    EXPECT_EQ(info(), expected) << c.statement;
    // The terminal text is read and dropped so that it does not carry into the next case.
    out();
    EXPECT_EQ(got.stop, c.stop) << c.statement;
    EXPECT_FALSE(got.eot) << c.statement;
    EXPECT_EQ(got.how, c.how) << c.statement;
    // The signed offset written after the index: +1 for W(c+1), -2 for Y(t-2), and 0 for W(c-0) or
    // when no offset is read.
    EXPECT_EQ(QBIEOS.words[0], c.offset) << c.statement;
    EXPECT_EQ(records().find("I1  ;I"), std::string::npos) << c.statement;  // no argument tokens
    // A fault in the statement leaves err clear; only internal faults set it.
    EXPECT_FALSE(err.is_error()) << c.statement;
  }
}

TEST_F(ArgumentListTest, ReportsAreShownWhereTheFaultIs) {
  // The subset check is reported at the token after the index.
  parse("xwrite (all,r,REG) W(r) ;");
  // Column 23 is the ')' after r in "xwrite (all,r,REG) W(r) ;", the token after the index.
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 23)));
  // A list cut short by the end of the text.
  const ArgumentList cut = parse("xwrite (all,c,COM) W(c,");
  // The text ends right after "c,", so the list stops at the end of the text, and both flags are
  // set.
  EXPECT_TRUE(cut.stop && cut.eot);
  EXPECT_THAT(out(), HasSubstr(report("Syntax", 1, 23)));
  // info was not read after the first parse, so it holds the lines of both statements in order.
  EXPECT_EQ(info(), " Expected index to range over (a subset of) 'COM'.\n"
                    " Expecting a set mapping, index or element name.\n");
}

// In "xdisplay (all,i,COM) W(i+ ;", column 25 is '+' and column 27 is ';'. The ';' is reported as
// a missing integer and then as not ending the argument, yet it is not taken as the end of the
// text, so eot stays false.
TEST_F(ArgumentListTest, AStatementEndAfterAnOffsetSignIsLeftForTheListEnd) {
  const ArgumentList got = parse("xdisplay (all,i,COM) W(i+ ;");
  EXPECT_TRUE(got.stop);
  EXPECT_FALSE(got.eot);
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr(report("Semantic", 1, 25)));
  EXPECT_THAT(term, HasSubstr(report("Semantic", 1, 27)));
  EXPECT_THAT(term, HasSubstr(report("Syntax", 1, 27)));
  EXPECT_THAT(info(), testing::EndsWith(" Expecting an integer as part of intertemporal index.\n"
                                        " Expecting ',' or ')' to end an argument.\n"));
  EXPECT_FALSE(err.is_error());
}

// The tables are built as in parse(), but no quantifiers are read. Only the unknown which value is
// under test.
TEST_F(ArgumentListTest, InternalFaults) {
  ArgumentList got;
  const CoefficientTable cs = coefficients();
  const SetTables st = set_tables();
  const IndexTable it{7, tpinsk, ids, sets, names.ref()};
  store({"xwrite W ;"});
  QBSGA({.kind = "wr", .cvno = w, .which = "x", .out = got, .linemode = false, .cs = cs, .sets = st,
         .innames = innames.ref(), .indices = it, .mmrec = kRecords, .list = list.ref(), .nrec = nrec, .src = src},
        err);
  // err names the argument refused, and the terminal shows the routine that returned with it.
  EXPECT_EQ(err, "E-Unexpected WHICH");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: QBSGA)"));
}

}  // namespace
}  // namespace kel
