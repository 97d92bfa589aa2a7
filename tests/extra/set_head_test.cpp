// The head of a SET statement: qualifier, name, information, SIZE and
// MAXIMUM SIZE, a size coefficient, the Expecting messages and the commit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "set_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// One set, REG, and five coefficients. NREG is coefficient 1, with the defaults: type i, no
// arguments, a parameter, in memory. Each of the others breaks one of these: REAL has type r,
// BYREG has one argument, NOTPAR is not a parameter and FAR is not in memory.
class SetHeadTest : public test::SetStatementTest {
 protected:
  void SetUp() override {
    SetStatementTest::SetUp();
    add_set("REG", "f", {"north", "south"});
    add_coefficient("NREG");
    add_coefficient("REAL", "r");
    add_coefficient("BYREG", "i", 1);
    add_coefficient("NOTPAR", "i", 0, false);
    add_coefficient("FAR", "i", 0, true, false);
  }
};

// REG is set 1, so s becomes set 2. SIZE fixes its bound at 10, but its names stay unknown: status
// u, no element records, ELAD 0.
TEST_F(SetHeadTest, SizeAloneIsAccepted) {
  const i4 before = QGTPEI.NELUSE;
  Values v = parse("s SIZE 10 ;");
  EXPECT_EQ(out() + info(), "");
  ASSERT_EQ(DXINC5.NUMST, 2);
  EXPECT_EQ(v.newset, 2);
  EXPECT_EQ(name_of(2), "s");
  EXPECT_EQ(szub_of(2), 10);
  EXPECT_EQ(v.szst.view(), "f");
  EXPECT_EQ(status_of(2), "u");
  EXPECT_EQ(type_of(2), "n");
  EXPECT_EQ(DXINC5.ELAD[1], 0);
  EXPECT_EQ(QGTPEI.NELUSE, before);
  EXPECT_EQ(v.iscn, -1);
  EXPECT_EQ(v.iecn, -1);
  EXPECT_EQ(v.construction.view(), " ");
  EXPECT_FALSE(v.eot);

  // A size coefficient, alone or after MAXIMUM SIZE; qualifiers and information.
  v = parse("(non_intertemporal) t #Regions and more# SIZE nreg ;");
  EXPECT_EQ(out() + info(), "");
  // With a coefficient as its size, szst is c and szcn is the coefficient's number, 1 for NREG.
  // The text between the # signs becomes the label of set 3.
  EXPECT_EQ(v.szst.view(), "c");
  EXPECT_EQ(v.szcn, 1);
  EXPECT_EQ(trimmed(DXINC5.STLB.ref().get(3)), "Regions and more");
  // MAXIMUM SIZE 20 sets the bound, while SIZE NREG still names the coefficient.
  v = parse("u MAXIMUM SIZE 20 SIZE NREG ;");
  EXPECT_EQ(v.szst.view(), "c");
  EXPECT_EQ(szub_of(4), 20);
  EXPECT_EQ(v.szcn, 1);
  v = parse("w MAXIMUM SIZE NREG ;");
  EXPECT_EQ(v.szst.view(), "c");
  // REG plus the four sets s, t, u and w.
  EXPECT_EQ(DXINC5.NUMST, 5);
  EXPECT_EQ(out() + info(), "");
}

// Each statement, the kind of its one report, the text at which it is
// shown, the lines after it, and whether the parse went on to the commit.
struct HeadCase {
  std::string statement;
  std::string kind;
  std::string at;
  std::string lines;
};

// Every case gives its report at the given text with its message lines, enters no set, writes no
// element records and leaves err clear. Neither SIZ nor SIZES is taken as SIZE, and FAR is
// reported at the ";" after the coefficient has been read.
TEST_F(SetHeadTest, FaultsOfTheHead) {
  const std::vector<HeadCase> cases = {
      {"s SIZE 0 ;", "Semantic", "0", " At present, size zero is not allowed.\n"},
      {"s SIZE 1234567890 ;", "Syntax", "1234567890", " Set sizes are restricted to 9 characters.\n"},
      {"s SIZE 2.5 ;", "Syntax", "2.5", " Set sizes cannot contain a decimal point.\n"},
      {"1s SIZE 3 ;", "Syntax", "1s", " Set names must begin with a letter.\n"},
      {"reg SIZE 3 ;", "Semantic", "reg", " This has already been used as a set.\n"},
      {"SUM SIZE 3 ;", "Syntax", "SUM",
       " SUM is reserved as an operator. It cannot be used as a SET name.\n (See section 4.2.1 of DOZ-2.)\n"},
      {"(TEMPORAL) s SIZE 3 ;", "Semantic", "TEMPORAL",
       " Unexpected SET qualifier. Expected 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'.\n"},
      {"s SIZ 3 ;", "Syntax", "SIZ", "Expecting ';' or 'READ ELEMENTS FROM ...'.\n"},
      {"s SIZES 3 ;", "Syntax", "SIZES", "Expecting ';' or 'READ ELEMENTS FROM ...'.\n"},
      {"s READ ELEMTS FROM FILE f ;", "Syntax", "ELEMTS", " Expecting 'ELEMENTS'.\n"},
      {"s SIZE xyz ;", "Semantic", "xyz", " Unknown coefficient.\n"},
      {"s SIZE real ;", "Semantic", "real", " This is not an integer coefficient.\n"},
      {"s SIZE BYREG ;", "Semantic", "BYREG", " Set size coefficients must have no arguments.\n"},
      {"s SIZE NOTPAR ;", "Semantic", "NOTPAR", " Set size coefficients must be parameters.\n"},
      {"s SIZE FAR ;", "Semantic", ";",
       " Coefficient 'FAR' cannot be used in the definition of\n  an \"extra\" set since it is not in memory.\n"},
  };
  for (const HeadCase& c : cases) {
    // Tables persist across cases, so the counts are taken per case.
    const i4 numst = DXINC5.NUMST, nelused = QGTPEI.NELUSE;
    parse(c.statement);
    const std::string term = out();
    EXPECT_THAT(term, HasSubstr(report(c.kind, 1, place(c.statement, c.at)))) << c.statement << "\n" << term;
    EXPECT_EQ(words(info()), words(c.lines)) << c.statement;
    EXPECT_EQ(DXINC5.NUMST, numst) << c.statement;
    EXPECT_EQ(QGTPEI.NELUSE, nelused) << c.statement;
    EXPECT_FALSE(err.is_error()) << c.statement << err.view();
  }
}

TEST_F(SetHeadTest, NamesAndInformationAfterTheirFaults) {
  // A 13-character name: its first 12 characters stand in the entry.
  parse("abcdefghijklm SIZE 3 ;");
  // Column 6 is where the name starts, right after the five characters of "xset ".
  EXPECT_THAT(out(), HasSubstr(report("Syntax", 1, 6)));
  EXPECT_EQ(info(), " Set names are restricted to 12 characters.\n");
  EXPECT_EQ(name_of(2), "abcdefghijkl");
  // A second information text is refused and the parse goes on; the first stays.
  const std::string s = "s #first# #second# SIZE 0 ;";
  parse(s);
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr(report("Syntax", 1, place(s, "#second"))));
  EXPECT_THAT(term, HasSubstr(report("Semantic", 1, place(s, "0 ;"))));
  EXPECT_EQ(words(info()), words(" More than one lot of information given.  All but the first are ignored.\n"
                               " At present, size zero is not allowed.\n"));
  // The second statement also writes its label in entry 2, so the first statement, reported for
  // its long name, was not committed.
  EXPECT_EQ(trimmed(DXINC5.STLB.ref().get(2)), "first");
  EXPECT_EQ(QBSDI.NSYNER, 2);
  EXPECT_EQ(QBSDI.NSEMER, 1);
}

// Each statement stops in a different parser state. info shows only that state's Expecting
// message, one more syntax error is counted, and STMTOK is false.
TEST_F(SetHeadTest, ExpectingMessageOfEachState) {
  add_set("A", "f", {"a", "b"});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"(INTERTEMPORAL) \"x\" ;", "Expecting set name."},
      {"\"x\" ;", "Expecting set name or '('."},
      {"s MAXIMUM 5 ;", "Expecting 'SIZE'."},
      {"s ;", "Looking for information, 'MAXIMUM', 'SIZE' or '('."},
      {"s #info# ;", "Expecting 'MAXIMUM', 'SIZE' or '('."},
      {"s MAXIMUM SIZE ;", "Expecting set maximum size."},
      {"s SIZE ;", "Expecting set size."},
      {"s ( , a) ;", "Expecting a set element name [or \")\" if defining empty set]."},
      {"s (a, ) ;", "Expecting a set element name."},
      {"s (a b) ;", "Expecting ',' or '-' or ')' as part of list of fixed set elements."},
      {"s SIZE 3 \"x\" ;", "Expecting ';' or 'READ ELEMENTS FROM ...'."},
      {"s MAXIMUM SIZE 10 ;", "Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."},
      {"(INTERTEMPORAL) t SIZE 3 \"x\" ;", "Expecting '(', ';' or 'READ ELEMENTS FROM ...'."},
      {"(INTERTEMPORAL) t MAXIMUM SIZE 3 ;", "Expecting '(', 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."},
      {"s MAXIMUM SIZE 10 SIZE 5 ;", "Expecting integer coefficient name."},
      {"s SIZE NREG NREG ;", "Expecting ';'."},
      {"(5) s ;", "Expecting a SET qualifier 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'."},
      {"(INTERTEMPORAL s ;", "Expecting ')'."},
      {"(INTERTEMPORAL) t (p[0] - 5) ;", "Expecting intertemporal element stem."},
      {"(INTERTEMPORAL) t SIZE 3 (p 0) ;", "Expecting '[' as part of intertemporal element specification."},
      {"(INTERTEMPORAL) t (p[]) ;", "Expecting coefficient or integer."},
      {"(INTERTEMPORAL) t (p[-]) ;", "Expecting integer."},
      {"(INTERTEMPORAL) t (p[NREG NREG]) ;", "Expecting '+', '-' or ']' as part of intertemporal element."},
      {"(INTERTEMPORAL) t (p[1 1]) ;", "Expecting ']' as part of intertemporal element specification."},
      {"(INTERTEMPORAL) t (p[1] - p[3] - p[5]) ;", "Expecting ')' as part of intertemporal element specification."},
      {"(INTERTEMPORAL) t (p[1] p[3]) ;", "Expecting '-' or ')' as part of intertemporal element specification."},
      {"s = 5 ;", "Expecting first set name as part of set complement statement."},
      {"s = A B ;", "Expecting '-',UNION,INTERSECT,'+' in set complement/union/intersect."},
      {"s = A - ;", "Expecting second set name as part of set complement statement."},
  };
  for (const auto& [statement, message] : cases) {
    const i4 syntax = QBSDI.NSYNER;
    parse(statement);
    EXPECT_THAT(out(), HasSubstr("Syntax error in Command file statement number 1 near")) << statement;
    EXPECT_EQ(info(), message + "\n") << statement;
    EXPECT_EQ(QBSDI.NSYNER, syntax + 1) << statement;
    EXPECT_FALSE(QBSDL.STMTOK) << statement;
  }
}

TEST_F(SetHeadTest, StatementEndsBeforeItIsComplete) {
  // The statement's end position before its ";": the parser meets the end of its text.
  store({"xset s SIZE 3 ;"});
  // Taking two from endpos drops " ;", so the text ends right after the size 3. eot is set, the
  // message is that of the state after a size, and only REG stays in the table.
  src.endpos -= 2;
  const Values v = run_parser();
  EXPECT_TRUE(v.eot);
  EXPECT_EQ(info(), "Expecting ';' or 'READ ELEMENTS FROM ...'.\n");
  EXPECT_EQ(DXINC5.NUMST, 1);
}

TEST_F(SetHeadTest, LexicalFaults) {
  // The state's Expecting message follows the lexer's line; after READ and
  // in the location clause there is none.
  parse("s (a, !b) ;");
  EXPECT_EQ(info(), " QUELT-like comments are not allowed in \"extra\" statements.\n"
                    "Expecting a set element name.\n");
  parse("s READ !x ;");
  EXPECT_EQ(info(), " QUELT-like comments are not allowed in \"extra\" statements.\n");
  EXPECT_EQ(QBSDI.NSYNER, 2);
  EXPECT_FALSE(err.is_error());
  // The text ending right after READ: a state without a message is an internal error.
  store({"xset s READ ;"});
  src.endpos -= 2;
  run_parser();
  // err carries this internal error, while the user-facing faults above leave it clear.
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected message state");
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr("A fatal error has occurred"));
  EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QBSST)"));
}

TEST_F(SetHeadTest, SizesBeyondFourBytes) {
  const i4 big = add_set("BIG", "u");
  DXINC5.SZUB[static_cast<std::size_t>(big - 1)] = 2000000000;
  // Names known when the union is carried out.
  const i4 formed = add_set("FORMED", "U");
  DXINC5.SZUB[static_cast<std::size_t>(formed - 1)] = 2000000000;
  // BIG x BIG would need 2000000000 x 2000000000 elements and FORMED UNION FORMED 4000000000, both
  // beyond 2147483647. Neither is entered, and NUMST stays at REG, BIG and FORMED.
  for (const std::string s : {"p = BIG x BIG ;", "u = FORMED UNION FORMED ;"}) {
    parse(s);
    EXPECT_EQ(info(), " This set would have more than 2147483647 elements.\n") << s;
    EXPECT_EQ(DXINC5.NUMST, 3) << s;
  }
}

TEST_F(SetHeadTest, EveryPrefixEndsInAReportOrAnEntry) {
  add_set("A", "f", {"a", "b"});
  add_set("B", "f", {"b"});
  // B (set 3) is entered as a subset of A (set 2), REG being set 1.
  add_subset(3, 2);
  add_coefficient("NT");
  for (const std::string full : {"(INTERTEMPORAL) t #info# MAXIMUM SIZE 20 (p[NT - 1] - p[NT + 2]) ;",
                                 "s #x# (a, b, c1 - c10, SUM) ;", "u = A UNION B ;", "d = A - B ;", "p = A x B ;",
                                 "q = A ;", "s = (ALL,i,A: NT(i) > 0) ;", "s MAXIMUM SIZE 5 SIZE NREG ;"}) {
    // Each statement is cut at each blank and closed with " ;". For example, "u = A UNION B ;"
    // gives "u ;", "u = ;", "u = A ;", "u = A UNION ;" and finally the whole statement.
    for (std::size_t end = full.find(' '); end != std::string::npos; end = full.find(' ', end + 1)) {
      const std::string s = full.substr(0, end) + " ;";
      const i4 numst = DXINC5.NUMST;
      parse(s);
      EXPECT_FALSE(err.is_error()) << s << err.view();
      // Accepted, or reported.
      EXPECT_TRUE(DXINC5.NUMST == numst + 1 || QBSDI.NSEMER + QBSDI.NSYNER > 0) << s;
      // Each prefix must start from the same tables: the set count as before, the one subset entry
      // from add_subset, no kind entries, and the output drained.
      DXINC5.NUMST = numst;
      DXINC5.NUMSS = 1;
      DXINC5.NUMIG = 0;
      out();
      info();
    }
  }
}

TEST_F(SetHeadTest, FormsOnlyTheTranslatorRefuses) {
  // The switch is never set while extra statements are parsed.
  QBSDL3.strict = true;
  for (const std::string s : {"s SIZE NREG ;", "s READ ELEMENTS FROM FILE f ;", "(INTERTEMPORAL) t (p[0] - p[2]) ;"}) {
    // Each of these forms gives a syntax error and enters no set. reset afterwards restores the
    // switch, so later tests are unaffected.
    parse(s);
    EXPECT_THAT(out(), HasSubstr("Syntax error in Command file statement number 1")) << s;
    EXPECT_EQ(DXINC5.NUMST, 1) << s;
    info();
  }
  QBSDL3.reset();
}

TEST_F(SetHeadTest, SetDefinedByACondition) {
  add_set("A", "f", {"a", "b"});
  const std::string s = "s = (ALL,i,A: NREG(i) > 0) ;";
  // condition is set to 1 even though the statement is refused at the "=" sign. Only REG and A
  // stay in the table, and no subset entry is made.
  const Values v = parse(s);
  EXPECT_EQ(v.condition, 1);
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, place(s, "="))));
  EXPECT_EQ(words(info()), words(" At present, sets defined by a condition are not\n  allowed in \"extra\" statements "
                               "(that is, those on a Command file).\n"));
  EXPECT_EQ(DXINC5.NUMST, 2);
  EXPECT_EQ(DXINC5.NUMSS, 0);
}

}  // namespace
}  // namespace kel
