// Finding and parsing stored Command-file statements, and the debug options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "services/command_file.h"
#include "support/command_store.h"
#include "services/command_statements.h"
#include "services/debug_options.h"
#include "start_of_run.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Fixture for the Command-file statement routines. Each helper passes the KLCM fields (statement
// characters, starts, ends and count) to the routine as they stand, so every call sees what
// earlier calls in the same test left there.
class StatementsTest : public test::start_of_run::Fixture {
 protected:
  // Each test loop stores a new list and then expects statement numbers counted from 1 again, so
  // each call is relied on to give a fresh set of statements.
  void store(const std::vector<std::string>& statements) { test::store_statements(statements); }
  // Collects every output of CMPSC. The zero defaults here are not what CMPSC reports for an
  // absent statement: it writes -1 into integer and real itself, as the absent-statement test
  // shows.
  struct Answer {
    bool found = false;
    Text<512> text;
    i4 integer = 0;
    float real = 0.0f;
    Text<70> err;
  };
  // exval picks the answer kind ("c" word, "i" integer, "r" real). word is the answer's word
  // number: in "log file = x ;" log, file and "=" are words 1 to 3, so the answer is word 4, and
  // in "steps = 0 ;" it is word 3.
  Answer parse(std::string_view leading, std::string_view exval, i4 word) {
    Answer a;
    CMPSC(leading, exval, word, a.found, a.text, a.integer, a.real, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST,
          KLCM.CMEN, KLCM.NUMCM, a.err);
    return a;
  }
  // Returns the number of the statement found, from 1, or 0 when none is left. The -1 seed shows
  // up if CMGNCK leaves n unwritten.
  i4 find(std::string_view leading) {
    i4 n = -1;
    Text<70> err;
    CMGNCK(leading, n, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, KLCM.NUMCM, err);
    EXPECT_FALSE(err.is_error());
    return n;
  }
};

// Matching ignores case, and a found statement is taken, so the same search then finds nothing. By
// the last two searches statements 1 and 3 are both taken, so "log" and "lo" find nothing.
TEST_F(StatementsTest, FindsStatementsByLeadingWordsOnce) {
  store({"log file = x.log ;", "CPU = yes ;", "log only = y.log ;"});
  EXPECT_EQ(find("cpu"), 2);
  // CMST is indexed from 0, so entry 1 belongs to statement 2. A found statement has its entry
  // made negative.
  EXPECT_LT(KLCM.CMST[1], 0);
  EXPECT_EQ(find("CPU"), 0);  // taken
  EXPECT_EQ(find("log only"), 3);
  EXPECT_EQ(find(""), 1);  // no leading words: the first untaken statement
  EXPECT_EQ(find("log"), 0);
  EXPECT_EQ(find("lo"), 0);
}

// CMRFPC copies a statement from a character position: "in" starts at character 6 of `file in =
// ...`. Copying from character 1 into Text<8> keeps only the first 8 characters.
TEST_F(StatementsTest, CopiesAndTakesWordsOfAStatement) {
  store({"file in = \"a b.har\" ;"});
  Text<40> text;
  Text<70> err;
  CMRFPC(1, 6, text, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, err);
  EXPECT_EQ(text, "in = \"a b.har\" ;");
  Text<8> cut;
  CMRFPC(1, 1, cut, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, err);
  EXPECT_EQ(cut, "file in ");

  Text<20> word;
  i4 next = 0;
  // The fifth argument counts words to pass over: 3 skips "file", "in" and "=". The quoted answer
  // comes back whole, blank included, and next is 20, the blank after the closing quote.
  CMGNWC(word, 1, 1, next, 3, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, err);
  EXPECT_EQ(word, "\"a b.har\"");
  EXPECT_EQ(next, 20);
  CMGNWC(word, 1, next, next, 0, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, err);
  EXPECT_EQ(word, ";");
  EXPECT_FALSE(err.is_error());
  // next now points past ";", so no word is left.
  CMGNWC(word, 1, next, next, 0, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, err);
  EXPECT_EQ(err.str().substr(0, 16), "E-Word not found");
}

// An absent statement is not an error: found stays false, the text is blank and both numbers come
// back as -1.
TEST_F(StatementsTest, AbsentStatementGivesTheDefaults) {
  store({"CPU = yes ;"});
  const Answer a = parse("log file", "c", 4);
  EXPECT_FALSE(a.found);
  EXPECT_EQ(a.text, "");
  EXPECT_EQ(a.integer, -1);
  EXPECT_EQ(a.real, -1.0f);
  EXPECT_FALSE(a.err.is_error());
}

// A word answer keeps its quotes, and a real may carry an exponent: -1.5E+03 reads as -1500.
TEST_F(StatementsTest, ParsesWordsIntegersAndReals) {
  store({"log file = \"my run.log\" ;", "steps = 0 ;", "accuracy = -1.5E+03 ;"});
  Answer a = parse("log file", "c", 4);
  EXPECT_TRUE(a.found);
  EXPECT_EQ(a.text, "\"my run.log\"");
  a = parse("steps", "i", 3);
  EXPECT_EQ(a.integer, 0);
  a = parse("accuracy", "r", 3);
  EXPECT_EQ(a.real, -1500.0f);
  EXPECT_FALSE(a.err.is_error());
}

// Each case is the second stored statement, so the report names statement number 2. A negative
// integer, an integer in exponent form and an extra word before ";" are all refused.
TEST_F(StatementsTest, RefusesMissingOrBadAnswers) {
  struct Case {
    std::string statement, leading, exval;
    i4 word;
    std::string line, err;
  };
  const std::vector<Case> cases = {
      {"log file = ;", "log file", "c", 4, "Expected word after \"log file\".",
       "E-Expected word in Command file statement"},
      {"steps = -5 ;", "steps", "i", 3, "Expected integer after \"steps\".",
       "E-Expected integer in Command file statement"},
      {"steps = 1e3 ;", "steps", "i", 3, "Expected integer after", "E-Expected integer in Command file statement"},
      {"accuracy = 1.2.3 ;", "accuracy", "r", 3, "Expected real number after",
       "E-Expected real number in Command file statement"},
      {"steps = 2 4 ;", "steps", "i", 3, " Expected ';' but found '4'.", "E-Error in Command file statement"},
  };
  for (const Case& c : cases) {
    store({"CPU = yes ;", c.statement});
    SCOPED_TRACE(c.statement);
    const Answer a = parse(c.leading, c.exval, c.word);
    EXPECT_EQ(trimmed(a.err.view()), c.err);
    const std::string shown = out();
    EXPECT_THAT(shown, HasSubstr("%% Semantic error in Command file statement number 2 near"));
    EXPECT_THAT(shown, HasSubstr(c.line));
  }
}

// The first CPU statement is taken and then a second one is found. This counts as found, with an
// error, and the report names statement 3, the repeat.
TEST_F(StatementsTest, ARepeatedStatementIsRefused) {
  store({"CPU = yes ;", "EAA = no ;", "CPU = NO ;"});
  const Answer a = parse("CPU", "c", 3);
  EXPECT_TRUE(a.found);
  EXPECT_EQ(trimmed(a.err.view()), "E-Repeated command not allowed here");
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("Semantic error in Command file statement number 3 near"));
  EXPECT_THAT(shown, HasSubstr("%% Found more than one command beginning with"));
  EXPECT_THAT(shown, HasSubstr("This should not happen."));
}

// CMPYN reads the answer without regard to case and echoes the third argument, or its negated form
// "Not doing ..." when the answer is no.
TEST_F(StatementsTest, YesOrNoStatementsSetTheFlagWithAnEcho) {
  store({"simulation = YES ;", "scale equations = no ;"});
  bool flag = false;
  Text<70> err;
  CMPYN("simulation", flag, "Doing a simulation", " ", KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN,
        KLCM.NUMCM, err);
  EXPECT_TRUE(flag);
  EXPECT_THAT(out(), HasSubstr("(Doing a simulation.)"));
  flag = true;
  CMPYN("scale equations", flag, "Doing a simulation", " ", KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN,
        KLCM.NUMCM, err);
  EXPECT_FALSE(flag);
  EXPECT_THAT(out(), HasSubstr("(Not doing a simulation.)"));
  flag = true;
  // With no CPU statement left, CMPYN leaves the flag as it was and reports no error.
  CMPYN("CPU", flag, "yes", "no", KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, KLCM.NUMCM, err);
  EXPECT_TRUE(flag);  // absent: unchanged
  EXPECT_FALSE(err.is_error());

  store({"method = Euler ;"});
  bool found = false;
  Text<1> letter("x");
  // Word 3 is "Euler". Its first letter, in lower case, must be one of "jge", and that letter is
  // returned.
  CMPSOC("method", 3, "jge", found, letter, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, KLCM.NUMCM,
         err);
  EXPECT_TRUE(found);
  EXPECT_EQ(letter, "e");
}

// An answer whose first letter is not allowed gives "E-No match", leaves letter as it was, and
// prints a semantic error without the fatal-error notice.
TEST_F(StatementsTest, AnAnswerWithNoAllowedLetterIsASemanticError) {
  struct Case {
    std::string statement;
    std::string_view leading, allowed;
    i4 word;
    std::string_view line;
  };
  // The leading words may include the "=" itself, as in the second case.
  const Case cases[] = {
      {"EAA = maybe ;", "EAA", "yn", 3, " Expected an answer beginning with 'y' or 'n' but found 'maybe'."},
      {"assertions = \"off\" ;", "assertions =", "ywn", 3,
       " Expected an answer beginning with 'y', 'w' or 'n' but found '\"off\"'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    store({"CPU = yes ;", c.statement});
    bool found = false;
    Text<1> letter("x");
    Text<70> err;
    CMPSOC(c.leading, c.word, c.allowed, found, letter, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN,
           KLCM.NUMCM, err);
    EXPECT_EQ(trimmed(err.view()), "E-No match");
    EXPECT_EQ(letter, "x");
    const std::string shown = out();
    // The marker stands under the answer's first character.
    const std::size_t answer = c.statement.find("= ") + 2;
    // For "EAA = maybe ;", find("= ") is 4, so answer is 6 and the "?" line holds 8 blanks. The
    // two extra blanks are the indent of the echoed statement.
    EXPECT_THAT(shown, HasSubstr(c.statement + "\n" + std::string(answer + 2, ' ') + "?\n"));
    EXPECT_THAT(shown, HasSubstr("Semantic error in Command file statement number 2 near"));
    EXPECT_THAT(shown, HasSubstr(c.line));
    EXPECT_THAT(shown, ::testing::Not(HasSubstr("A fatal error has occurred")));
  }
}

// Runs CMDBOP with a limit of 200 on a 202-entry array, so the last two entries lie beyond the
// limit.
class DebugOptionsTest : public StatementsTest {
 protected:
  Text<70> set(const std::vector<std::string>& statements) {
    store(statements);
    // Cleared before each run, so count() sees only what this run set.
    switches.fill(false);
    Text<70> err;
    CMDBOP(KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, KLCM.NUMCM, 200, switches, err);
    return err;
  }
  int count() const { return static_cast<int>(std::count(switches.begin(), switches.end(), true)); }
  std::array<bool, 202> switches{};
};

// Option n sets switches[n-1]. The repeated 5 sets one switch, but the message counts all 3
// numbers, so count() is 2.
TEST_F(DebugOptionsTest, SetsTheListedSwitches) {
  EXPECT_FALSE(set({"CPU = yes ;", "debug options = 5 5 17 ;"}).is_error());
  EXPECT_TRUE(switches[4]);
  EXPECT_TRUE(switches[16]);
  EXPECT_EQ(count(), 2);
  EXPECT_THAT(out(), HasSubstr("(3 debug options set.)"));

  EXPECT_FALSE(set({"debug options = 200 ;"}).is_error());
  EXPECT_TRUE(switches[199]);

  // With no debug statement, every switch stays false and no error is given.
  EXPECT_FALSE(set({"CPU = yes ;"}).is_error());
  EXPECT_EQ(count(), 0);
}

// Every bad statement is refused with no switch set. A number too large for four bytes is reported
// as over 200, not taken as a small option.
TEST_F(DebugOptionsTest, RefusesBadOptions) {
  struct Case {
    std::string statement, line, err;
  };
  const std::vector<Case> cases = {
      {"debug options = ;", "%% No debug options listed.", "E-No debug options listed"},
      {"debug options = 0 ;", "%% Positive integer debug options expected but not found.",
       "E-integer debug options expected"},
      {"debug options = x ;", "%% Positive integer debug options expected", "E-integer debug options expected"},
      {"debug options = 201 ;", "%% Debug options cannot exceed 200.", "E-debug option too large"},
      // Too large for a 4-byte integer: refused, never wrapped onto a small option number.
      {"debug options = 4294967301 ;", "%% Debug options cannot exceed 200.", "E-debug option too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(trimmed(set({c.statement}).view()), c.err);
    const std::string shown = out();
    EXPECT_THAT(shown, HasSubstr(c.line));
    EXPECT_THAT(shown, HasSubstr("Semantic error in Command file statement number 1 near\n       character number 2."));
    EXPECT_EQ(count(), 0);
  }
}

// Only the first statement is applied: 3 sets switches[2], while the second statement's 4 is
// refused.
TEST_F(DebugOptionsTest, OnlyOneStatementIsAllowed) {
  EXPECT_EQ(trimmed(set({"debug options = 3 ;", "debug options = 4 ;"}).view()), "E-Two 'DEBUG OPTIONS =' statements");
  EXPECT_TRUE(switches[2]);
  EXPECT_FALSE(switches[3]);
  EXPECT_THAT(out(), HasSubstr("%% Only one \"debug options = ... ;\" statement is allowed in a Command file."));
}

TEST_F(DebugOptionsTest, AtTheTerminalBadNumbersArePassedOverInRecoveryMode) {
  // The terminal answers are a count of 3, then the numbers 0, 7 and 201.
  input("3\n0 7 201\n");
  Text<70> err;
  // All switches start true, which shows which ones KLDBSL clears.
  switches.fill(true);
  KLDBSL(200, switches, err);
  EXPECT_FALSE(err.is_error());
  // Entries 0 to 199 end false except switches[6], set by option 7. Entries 200 and 201 lie beyond
  // the limit and keep their true, so the count is 3.
  EXPECT_EQ(count(), 1 + 2);  // 7, and the two switches beyond the limit left alone
  EXPECT_TRUE(switches[6]);
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("Setting DEBUG options"));
  EXPECT_THAT(shown, HasSubstr("DEBUG option number 0 is invalid and has been ignored."));
  EXPECT_THAT(shown, HasSubstr("DEBUG option number 201 is invalid and has been ignored."));

  input("1\n201\n");
  // With recovery mode off, an invalid number is an error rather than being passed over.
  KLSREC(false);
  KLDBSL(200, switches, err);
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected input in non-recovery mode");
}

}  // namespace
}  // namespace kel
