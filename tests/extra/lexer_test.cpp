// The statement lexer: tokens, lexical faults and their reports, keyword
// checks and the saved read position.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/lexer/lexer.h"
#include "parser_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Adds to the parser fixture a helper that drains the lexer for the current statement, so each
// case can be compared as one list of "class:text" strings.
class LexerTest : public test::ParserTest {
 protected:
  // "class:text" of each token up to ";", the end or a fault.
  std::vector<std::string> tokens() {
    std::vector<std::string> all;
    for (;;) {
      const test::Token t = next();
      // Lexical faults are shown on the terminal and the information file, not returned in err;
      // err set here would mean a failure of the program itself.
      EXPECT_FALSE(err.is_error()) << err.view();
      all.push_back(t.cls + ":" + t.text);
      // Class "e" is the token given at a fault and "f" the one given after the statement has
      // ended; the size check only keeps a lexer that never ends from looping forever.
      if (t.cls == "e" || t.cls == "f" || t.text == ";" || all.size() > 20) return all;
    }
  }
};

TEST_F(LexerTest, TokensAndLexicalFaults) {
  struct Case {
    // Because "xt " comes first, character 4 of the statement is the first of input; in "12.5.3"
    // the second decimal point is character 8 (1=4, 2=5, .=6, 5=7, .=8).
    std::string input;  // the statement is "xt " input " ;"
    std::vector<std::string> tokens;
    i4 fault_at = 0;    // character of the statement where the fault is shown
    std::string line;   // the line that names it
  };
  // Eighty characters is the longest quoted string accepted; adding "y" gives 81 and the fault
  // "Expected '\"'".
  const std::string x80(80, 'x');
  // The word is cut to its first 80 letters: all 45 "a"s and 35 "b"s.
  const std::string letters90 = std::string(45, 'a') + std::string(45, 'b');
  const std::vector<Case> cases = {
      {"abc,def", {"n:abc", "o:,", "n:def", "o:;"}, 0, ""},
      {"12 12.5 .5 12.", {"d:12", "r:12.5", "r:.5", "r:12.", "o:;"}, 0, ""},
      {"12.5.3", {"e: "}, 8, " Two decimal points."},
      {"a.b", {"n:a", "r:.", "n:b", "o:;"}, 0, ""},
      {"sum Sum SUM summ", {"o:SUM", "o:SUM", "o:SUM", "n:summ", "o:;"}, 0, ""},
      {"$pos $Pos", {"$:$POS", "$:$POS", "o:;"}, 0, ""},
      {"$posx", {"e: "}, 8, " Unexpected word."},
      {"< > <= a", {"o:LT", "o:GT", "o:LT", "o:=", "n:a", "o:;"}, 0, ""},
      {"\"Ab c #d!\" \"\"", {"q:Ab c #d!", "q: ", "o:;"}, 0, ""},
      {"#some info# \"" + x80 + "\"", {"i:some info", "q:" + x80, "o:;"}, 0, ""},
      {"\"" + x80 + "y\"", {"e: "}, 4, " Expected '\"'."},
      {"#info", {"e: "}, 4, " Expected '#'."},
      {"a!b", {"n:a", "e: "}, 5, " QUELT-like comments are not allowed in \"extra\" statements."},
      {"%", {"e: "}, 4, " Unexpected character '%'.\n   [ICHAR value is 37.]"},
      {letters90 + ",", {"n:" + letters90.substr(0, 80), "o:,", "o:;"}, 0, ""},
  };
  for (const Case& c : cases) {
    store({"xt " + c.input + " ;"});
    EXPECT_EQ(tokens(), c.tokens) << c.input;
    const std::string term = out();
    // A fault_at of 0 means a clean case: nothing on the terminal and the statement still marked
    // good.
    if (c.fault_at == 0) {
      EXPECT_EQ(term, "") << c.input;
      EXPECT_TRUE(QBSDL.STMTOK) << c.input;
      continue;
    }
    std::string shown_line = " " + c.line;  // each terminal line begins with a blank
    // Each message line after a line end also gets a leading blank; stepping to p + 2 skips the
    // line end and the blank just inserted, so the same line end is never found twice.
    for (std::size_t p = shown_line.find('\n'); p != std::string::npos; p = shown_line.find('\n', p + 2))
      shown_line.insert(p + 1, " ");
    EXPECT_THAT(term, HasSubstr(report("Syntax", 1, c.fault_at) + shown_line + "\n")) << c.input;
    // The marked copy of the statement is checked only for inputs shorter than 70 characters.
    if (c.input.size() < 70) {
      EXPECT_THAT(term, HasSubstr(marked(c.fault_at))) << c.input;
    }
    // The information file gets the message without the terminal's extra leading blank.
    EXPECT_EQ(info(), c.line + "\n") << c.input;
    EXPECT_FALSE(QBSDL.STMTOK);
    EXPECT_FALSE(PFLGL.NOERRS);
  }
  // Six cases fault, and each counts exactly one syntax error.
  EXPECT_EQ(QBSDI.NSYNER, 6);
}

TEST_F(LexerTest, PositionsLengthsAndTheEnd) {
  store({"xt abc,<\"\" ;"});
  // Pairs of character and length in "xt abc,<\"\" ;", where "abc" starts at 4 and the ";" is
  // character 12.
  const std::vector<std::array<i4, 2>> expected = {{4, 3}, {7, 1}, {8, 2}, {9, 1}, {12, 1}};
  for (const auto& [k, len] : expected) {
    const test::Token t = next();
    EXPECT_EQ(t.pos, at(k));
    EXPECT_EQ(t.len, len);
  }
  // After the ";" the statement has ended, at every further call.
  for (int i = 0; i < 2; ++i) {
    const test::Token t = next();
    EXPECT_EQ(t.cls, "f");
    EXPECT_EQ(t.pos, at(12));
    EXPECT_EQ(t.len, 1);
  }
  // A word of 90 letters keeps its first 80, with length 80.
  store({"xt " + std::string(90, 'w') + " ;"});
  const test::Token t = next();
  EXPECT_EQ(t.len, 80);
  EXPECT_EQ(t.text, std::string(80, 'w'));
  EXPECT_EQ(next().text, ";");
}

// QBSXW matches the keyword whatever its case, but "FILES" (character 14) and the quoted "FILE"
// (character 20) are refused, each with a syntax report at its first character.
TEST_F(LexerTest, KeywordCheck) {
  store({"xt file File FILES \"FILE\" ;"});
  const std::vector<std::pair<bool, i4>> expected = {{false, 0}, {false, 0}, {true, 14}, {true, 20}};
  for (const auto& [missing_expected, k] : expected) {
    const test::Token t = next();
    bool missing = false;
    QBSXW(t.text, t.cls, 0, t.pos, "FILE", UNITS1.INFUN, missing, src, err);
    EXPECT_EQ(missing, missing_expected) << t.text;
    if (!missing) continue;
    EXPECT_THAT(out(), HasSubstr(report("Syntax", 1, k) + "  Expecting 'FILE'.\n"));
    EXPECT_EQ(info(), " Expecting 'FILE'.\n");
  }
  // Each missing keyword's report was read by the out() call inside the loop, so nothing is left;
  // refusals never set err.
  EXPECT_EQ(out(), "");
  EXPECT_FALSE(err.is_error());
}

TEST_F(LexerTest, SavedReadPositionServesOneRestore) {
  store({"xt a b ;"});
  // Saves the read position just after the keyword, so the restore below returns the lexer to "a".
  QBSSRP(err);
  EXPECT_EQ(next().text, "a");
  EXPECT_EQ(next().text, "b");
  QBSRRP(err);
  EXPECT_FALSE(err.is_error());
  EXPECT_EQ(next().text, "a");
  // The saved position serves one restore only: a second restore with no new save is a fatal
  // error, shown on the terminal and written to the information file.
  QBSRRP(err);
  EXPECT_EQ(err, "E-values not stored");
  const std::string term = out();
  EXPECT_THAT(term, HasSubstr("A fatal error has occurred"));
  EXPECT_THAT(term, HasSubstr("(ERROR RETURN FROM ROUTINE: QBSRRP)\n (E-values not stored)"));
  EXPECT_THAT(info(), HasSubstr("A fatal error has occurred"));
}

}  // namespace
}  // namespace kel
