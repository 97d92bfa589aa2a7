// Reading the Command file against prototype commands, and showing an error
// in a stored statement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "services/command_error.h"
#include "services/command_file.h"
#include "start_of_run.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Statements are stored in the prototype's spelling, so "cpu=y" becomes "CPU = yes". In a
// prototype, "*" stands for one typed word, which is kept as typed, and "..." stands for the words
// up to ";". "s" abbreviates both "steps" and "solution file", which the ambiguous-keyword case
// relies on.
const std::vector<std::string> kProtos = {
    "CPU = yes|NO ;",       "EAA = yes|NO ;",          "log file|only = * ;",         "steps = ... ;",
    "solution file = * ;",  "file * = * ;",            "debug options = ... ;",       "simulation = YES|no ;",
    "verbal description = ... ;",
};

// The unit the Command file is opened on; the first test expects it to be disconnected once both
// reads are done.
constexpr i4 kUnit = 20;

// counted_ok and ok are the OK flags CMRDF returns from the count-only read and from the storing
// read.
struct ReadResult {
  i4 counted = 0;        // statements of the count-only read
  i4 counted_chars = 0;  // characters it asks for
  bool counted_ok = false;
  std::string stored;    // CMCH after the storing read
  bool ok = false;
  Text<70> err;
  std::string shown;     // terminal output of the storing read
};

// Relies on the start-of-run fixture for out() and for the KLCM store that CMRDF fills.
class CommandFileTest : public test::start_of_run::Fixture {
 protected:
  // Reads content as the main program does: a count-only read into a store
  // of capacity 1 and 1, then a storing read into a store of the counted sizes.
  ReadResult read(const std::string& content, const std::vector<std::string>& protos = kProtos) {
    test::write_file("job.cmf", content);
    rt::OpenOptions options;
    options.status = rt::OpenStatus::Old;
    // Opened once with status Old; both CMRDF calls below use this same unit.
    EXPECT_EQ(rt::open(kUnit, "job.cmf", options), 0);
    CharArray table(256, protos.size());
    // table(i + 1) shows that the prototype table is indexed from 1.
    for (std::size_t i = 0; i < protos.size(); ++i) table(i + 1) = protos[i];
    const i4 n = static_cast<i4>(protos.size());

    ReadResult r;
    // The count-only read gets stores of capacity 1. It returns the number of statements in NUMCM
    // and the number of characters needed in CMST[0], and read() takes both from there.
    KLCM.MMCM = KLCM.MMCMCH = 1;
    KLCM.CMST.assign(1, 0);
    KLCM.CMEN.assign(1, 0);
    KLCM.CMCH.assign(1, ' ');
    CMRDF(kUnit, n, table, true, KLCM.MMCMCH, "MMCMCH", KLCM.CMCH, KLCM.MMCM, "MMCM", KLCM.CMST, KLCM.CMEN,
          KLCM.NUMCM, r.counted_ok, r.err);
    // An error in the count-only read returns at once, so the storing read never runs; the
    // control-character test depends on this.
    if (r.err.is_error()) {
      r.shown = out();
      return r;
    }
    // Discards the count-only read's output, so shown holds only what the storing read printed.
    out();
    r.counted = KLCM.NUMCM;
    r.counted_chars = KLCM.CMST[0];

    // std::max keeps each store at least 1 long when a file has no statements and both counts are
    // 0.
    KLCM.MMCM = std::max(1, r.counted);
    KLCM.MMCMCH = std::max(1, r.counted_chars);
    KLCM.CMST.assign(static_cast<std::size_t>(KLCM.MMCM), 0);
    KLCM.CMEN.assign(static_cast<std::size_t>(KLCM.MMCM), 0);
    KLCM.CMCH.assign(static_cast<std::size_t>(KLCM.MMCMCH), ' ');
    CMRDF(kUnit, n, table, false, KLCM.MMCMCH, "MMCMCH", KLCM.CMCH, KLCM.MMCM, "MMCM", KLCM.CMST, KLCM.CMEN,
          KLCM.NUMCM, r.ok, r.err);
    // The whole store is copied. After a bad statement it can hold more than was kept, which is
    // why BadStatements compares only a prefix.
    r.stored.assign(KLCM.CMCH.begin(), KLCM.CMCH.end());
    r.shown = out();
    return r;
  }
};

TEST_F(CommandFileTest, StoresStatementsInNormalisedFormWithTheirPositions) {
  const ReadResult r = read("! two statements on one line\ncpu=y; eaa = no ;\n");
  EXPECT_FALSE(r.err.is_error()) << r.err.str();
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.counted, 2);
  // "CPU = yes ;" is 11 characters and "EAA = NO ;" is 10, giving 21. CMST and CMEN hold the
  // 1-based start and end of each statement, 1–11 and 12–21.
  EXPECT_EQ(r.counted_chars, 21);
  EXPECT_EQ(KLCM.NUMCM, 2);
  EXPECT_EQ(r.stored, "CPU = yes ;EAA = NO ;");
  EXPECT_EQ(KLCM.CMST, (std::vector<i4>{1, 12}));
  EXPECT_EQ(KLCM.CMEN, (std::vector<i4>{11, 21}));
  EXPECT_THAT(r.shown, HasSubstr("--> Reading the Command file."));
  // Each line read is echoed on the terminal with a leading blank.
  EXPECT_THAT(r.shown, HasSubstr(" cpu=y; eaa = no ;"));
  EXPECT_THAT(r.shown, HasSubstr("(Finished reading the command file.)"));
  EXPECT_FALSE(rt::is_connected(kUnit));  // closed, and kept
  EXPECT_TRUE(test::file_exists("job.cmf"));
}

TEST_F(CommandFileTest, StatementsRunOverLinesWithTabsCommentsAndQuotedWords) {
  const ReadResult r = read(
      "log\tfile =\n"
      "  \"my run!!1.log\"   ! the log\n"
      ";file in = \"a b.har\" ; steps = 2 4 8 ;\n");
  EXPECT_TRUE(r.ok);
  // A tab and a line break each become one blank, the comment after a lone "!" is dropped, and the
  // "!!" inside quotes is stored as a single "!".
  EXPECT_EQ(r.stored, "log file = \"my run!1.log\" ;file in = \"a b.har\" ;steps = 2 4 8 ;");
  EXPECT_EQ(KLCM.NUMCM, 3);
  // The count-only read asks for exactly as many characters as the storing read uses.
  EXPECT_EQ(r.counted_chars, static_cast<i4>(r.stored.size()));
}

TEST_F(CommandFileTest, AFileOfNoStatementsGivesAnEmptyStore) {
  // An empty file and a file of only blanks and comments both give zero statements and still
  // finish normally.
  for (const std::string content : {"", "\n  \n! only a comment\n"}) {
    const ReadResult r = read(content);
    EXPECT_FALSE(r.err.is_error());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.counted, 0);
    EXPECT_EQ(r.counted_chars, 0);
    EXPECT_EQ(KLCM.NUMCM, 0);
    EXPECT_THAT(r.shown, HasSubstr("(Finished reading the command file.)"));
  }
}

TEST_F(CommandFileTest, BadStatementsAreReportedAndSkippedToTheirEnd) {
  struct Case {
    std::string content;
    std::string line;    // the message line shown
    std::string stored;  // what is kept
    i4 statements;
  };
  // No case sets err. A bad statement is reported, both OK flags go false, and reading carries on.
  // The words matched before the error stay in the store and count as a statement, as "CPU =" does
  // for "yesss". A final statement without ";" is reported as incomplete but is stored as far as
  // it was read.
  const std::vector<Case> cases = {
      {"xyz = 1 ; cpu = yes ;", "%% Unknown keyword 'xyz'", "CPU = yes ;", 1},
      {"s = 1 ; cpu = yes ;", "%% Ambiguous keyword 's'", "CPU = yes ;", 1},
      // The ";" that caused the error is not looked at again: the next statement is passed over.
      {"log file ; cpu = yes ; eaa = no ;", "%% Unexpected input ';'", "log fileEAA = NO ;", 2},
      {"cpu = yesss ;", "%% Unexpected input 'yesss'", "CPU =", 1},
      {"eaa = no ;\ncpu = yes", "%% Last command not complete 'yes'", "EAA = NO ;CPU = yes", 2},
  };
  for (const Case& c : cases) {
    const ReadResult r = read(c.content);
    SCOPED_TRACE(c.content);
    EXPECT_FALSE(r.err.is_error()) << r.err.str();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.counted_ok);
    EXPECT_THAT(r.shown, HasSubstr(c.line));
    EXPECT_EQ(r.stored.substr(0, c.stored.size()), c.stored);
    EXPECT_EQ(KLCM.NUMCM, c.statements);
  }
}

TEST_F(CommandFileTest, AFreeWordTakesTheSemicolonSoAnEmptyAnswerIsStored) {
  // The ";" right after "=" is taken as the "*" word, yet the statement is still stored complete.
  const ReadResult r = read("log file = ;\n");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.stored, "log file = ;");
}

TEST_F(CommandFileTest, LinesAreLimitedTo500CharactersBeforeTheComment) {
  // 8 + 490 + 2 gives 500 characters, the most a line may have before its comment.
  const std::string ok = "steps = " + std::string(490, '1') + " ;";
  ASSERT_EQ(ok.size(), 500u);
  ReadResult r = read(ok + "! a comment right after it\n");
  EXPECT_FALSE(r.err.is_error()) << r.err.str();
  EXPECT_TRUE(r.ok);

  const std::string tail = std::string(40, '2') + " ;";
  // 8 + 451 + 42 gives 501 characters, one over the limit.
  r = read("steps = " + std::string(451, '1') + tail + "\n");
  EXPECT_EQ(r.counted, 1);  // the count-only read does not test the length
  EXPECT_EQ(r.err.str().substr(0, 15), "E-Line too long");
  EXPECT_THAT(r.shown, HasSubstr("%% This line of the Command file is too long."));
  EXPECT_THAT(r.shown, HasSubstr("At most 500 characters are allowed in each line."));
  EXPECT_THAT(r.shown, HasSubstr("'" + tail.substr(1) + "'."));  // its last 41 characters

  // A statement beyond the 512 columns read is not dropped silently ...
  r = read("cpu = yes ;" + std::string(600, ' ') + "eaa = no ;\n");
  EXPECT_EQ(r.err.str().substr(0, 15), "E-Line too long");
  EXPECT_THAT(r.shown, HasSubstr("'" + std::string(31, ' ') + "eaa = no ;'."));
  // ... while a comment out there leaves the line as short as it looks.
  r = read("cpu = yes ;" + std::string(600, ' ') + "! eaa = no ;\n");
  EXPECT_FALSE(r.err.is_error()) << r.err.str();
  EXPECT_EQ(r.stored, "CPU = yes ;");
  // The same far beyond the columns read, the line taken in parts.
  r = read("cpu = yes ;" + std::string(200000, '\t') + "! " + std::string(200000, 'c') + "\neaa = no ;\n");
  EXPECT_FALSE(r.err.is_error()) << r.err.str();
  EXPECT_EQ(r.stored, "CPU = yes ;EAA = NO ;");
  // Here "!!" does not start a comment, so the line is too long. The quote of its last 41
  // characters, 30 blanks and "!eaa = no ;", shows the pair as a single "!".
  r = read("cpu = yes ;" + std::string(200000, ' ') + "!!eaa = no ;\n");
  EXPECT_EQ(r.err.str().substr(0, 15), "E-Line too long");
  EXPECT_THAT(r.shown, HasSubstr("'" + std::string(30, ' ') + "!eaa = no ;'."));
}

TEST_F(CommandFileTest, ControlCharactersEndTheReadWithTheirLinePositionAndCode) {
  // Refused already by the count-only read.
  const ReadResult r = read("cpu = yes ;\neaa\a = no ;\n");
  EXPECT_EQ(r.err.str().substr(0, 35), "E-Control character in Command file");
  EXPECT_THAT(r.shown, HasSubstr("%% Found a Control Character in the Command file"));
  EXPECT_THAT(r.shown, HasSubstr("at character position 4 of line number 2."));
  EXPECT_THAT(r.shown, HasSubstr("[The offending character has ICHAR value 7.]"));
  EXPECT_THAT(r.shown, HasSubstr("(ERROR RETURN FROM ROUTINE: CMRDF )"));
}

TEST_F(CommandFileTest, AControlZIsAllowedOnlyAtTheEndOfTheFile) {
  // A Control-Z followed only by blank lines ends the file quietly.
  ReadResult r = read("cpu = yes ;\x1a\n   \n");
  EXPECT_FALSE(r.err.is_error()) << r.err.str();
  EXPECT_EQ(r.stored, "CPU = yes ;");

  // A later non-blank line: the report names the Control-Z's own line and position.
  r = read("cpu = yes ;\x1a\n\neaa = no ;\n");
  EXPECT_EQ(r.err.str().substr(0, 35), "E-Control character in Command file");
  EXPECT_THAT(r.shown, HasSubstr("%% Found a Control-Z character in the Command file"));
  EXPECT_THAT(r.shown, HasSubstr("at character position 12 of line number 1."));
}

TEST_F(CommandFileTest, FreeTextStatementsKeepTheirLinesMarkedForBreaking) {
  // In the expected store, the blank at position 61 of the 91-character line becomes \x01 and
  // another \x01 comes before " last line ;". The whole text stays one statement that ends at the
  // end of the store.
  const std::string long_line = std::string(60, 'a') + " " + std::string(30, 'b');  // 91 characters
  const ReadResult r = read("verbal description = first words\n" + long_line + "\n last line ;\n");
  EXPECT_TRUE(r.ok);
  const char np = '\x01';
  const std::string marked = std::string(60, 'a') + np + std::string(30, 'b');
  EXPECT_EQ(r.stored, std::string("verbal description = first words") + marked + np + " last line ;");
  EXPECT_EQ(KLCM.NUMCM, 1);
  EXPECT_EQ(KLCM.CMEN[0], static_cast<i4>(r.stored.size()));
}

TEST(CommandMatch, WordsMatchWholeAlternativesTheyAbbreviate) {
  struct Case {
    std::string typed, proto;
    bool matched;
    std::string match;
  };
  // A typed word matches an alternative it abbreviates, whatever its case. match gets the
  // alternative as the prototype spells it, and len gets its length. "w" fits both "warn" and
  // "write" and "yesx" is longer than "yes", so neither matches; a failed match gives " " and a
  // len of 1.
  const std::vector<Case> cases = {
      {"y", "yes|NO", true, "yes"},   {"No", "yes|NO", true, "NO"},     {"yesx", "yes|NO", false, " "},
      {"w", "warn|write", false, " "}, {"\"a b\"", "*", true, "\"a b\""}, {";", "...", true, ";"},
      {"DEL", "DELETE|keep", true, "DELETE"},
  };
  for (const Case& c : cases) {
    // Starts opposite to the expected result, so the check shows that CMMAT set it.
    bool matched = !c.matched;
    Text<20> match;
    i4 len = 0;
    Text<70> err;
    CMMAT(c.typed, c.proto, matched, match, len, err);
    EXPECT_EQ(matched, c.matched) << c.typed << " " << c.proto;
    EXPECT_EQ(std::string(trimmed(match.view())), std::string(trimmed(c.match))) << c.typed;
    EXPECT_EQ(len, c.matched ? static_cast<i4>(c.match.size()) : 1);
    EXPECT_FALSE(err.is_error());
  }
}

TEST(CommandMatch, AMatchLongerThanItsTextIsAnInternalError) {
  test::TempDir dir;
  test::Terminal term;
  bool matched = true;
  Text<3> match;
  i4 len = 0;
  Text<70> err;
  // "dele" matches "DELETE", which is 6 characters, but match holds only 3, so CMMAT reports an
  // error and clears matched.
  CMMAT("dele", "DELETE|keep", matched, match, len, err);
  EXPECT_EQ(err.str().substr(0, 17), "E-MATCH too short");
  EXPECT_FALSE(matched);
}

TEST(CommandMatch, PicksTheNthWord) {
  bool found = false;
  i4 s = 0, e = 0;
  Text<70> err;
  // The words are log, file, =, * and ;, so word 3, "=", starts and ends at column 13, after two
  // blanks, "log", one blank, "file" and two blanks; there is no word 6.
  CMSUBW("  log file  = * ;", 3, found, s, e, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(s, 13);
  EXPECT_EQ(e, 13);
  CMSUBW("  log file  = * ;", 6, found, s, e, err);
  EXPECT_FALSE(found);
  EXPECT_EQ(s, 13);  // unchanged when not found
}

// CMSEP on one statement stored at positions 11 onward of the store.
class StatementErrorTest : public test::start_of_run::Fixture {
 protected:
  // Ten '#' put the statement at store position 11; entry 1 of cmst and cmen is a dummy, and the
  // report still gives START=11.
  void store(const std::string& statement) {
    chars = std::string(10, '#') + statement;
    cmst = {5, -11};  // statement 2, already taken
    cmen = {9, static_cast<i4>(chars.size())};
  }
  // Shows statement 2 of 2 with the error at store position pos. In the outputs, kind "sm" reports
  // a semantic error and "sy" a syntax error.
  Text<70> show(i4 pos, std::string_view kind = "sm") {
    Text<70> err;
    CMSEP(kind, 2, 2, cmst, cmen, static_cast<i4>(chars.size()), pos, chars, err);
    return err;
  }
  std::string chars;
  std::vector<i4> cmst, cmen;
};

TEST_F(StatementErrorTest, ShowsTheStatementAndMarksThePlace) {
  store("log file = ;");
  // The ";" is the statement's 12th character, at store position 22; the report names 12 and puts
  // "?" under it, after the two-blank indent.
  const i4 semicolon = 10 + 12;
  EXPECT_FALSE(show(semicolon).is_error());
  EXPECT_EQ(out(),
            "  \n"
            "  log file = ;\n"
            "             ?\n"
            "  %% Semantic error in Command file statement number 2 near\n"
            "       character number 12.\n");
  // One to three characters after the end are shown at the ";".
  for (i4 after = 1; after <= 3; ++after) {
    // Positions 23 to 25 lie past the statement's end, yet the "?" stays under the ";".
    EXPECT_FALSE(show(semicolon + after, "sy").is_error());
    const std::string shown = out();
    EXPECT_THAT(shown, HasSubstr("             ?\n"));
    EXPECT_THAT(shown, HasSubstr("Syntax error in Command file statement number 2 near"));
  }
}

TEST_F(StatementErrorTest, APositionOutsideTheStatementIsAnInternalError) {
  store("log file = ;");
  // Position 26 is four past the end, one more than the three allowed, so CMSEP fails and prints
  // START, END and CMCHPS; an unknown kind such as "xx" also fails.
  EXPECT_EQ(show(10 + 12 + 4).str().substr(0, 24), "E-CMCHPS is out of range");
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("%% START=11, END=22"));
  EXPECT_THAT(shown, HasSubstr("but CMCHPS=26"));
  EXPECT_THAT(shown, HasSubstr("A fatal error has occurred"));
  EXPECT_EQ(show(11, "xx").str().substr(0, 17), "E-Unexpected TYPE");
}

// A statement of up to 76 characters is shown whole. A longer one is shown in 76 characters: the
// last 76 when the error is at most 38 before the end, the first 76 when it is at most 38 after
// the start, and otherwise a window with the "?" at column 38. For a length of 150 and an error at
// 111, the window starts at 74, and 111 − 74 + 1 = 38.
TEST_F(StatementErrorTest, LongStatementsAreShownIn76CharacterWindows) {
  std::string text;
  // Letters cycling from a to z, so each window's text shows where it starts.
  for (int i = 0; i < 200; ++i) text += static_cast<char>('a' + i % 26);
  struct Case {
    std::size_t length;  // of the statement
    i4 at;               // statement position of the error
    std::size_t first;   // statement position of the window's first character
    i4 marker;           // column of "?"
  };
  const std::vector<Case> cases = {
      {76, 70, 1, 70},            // shown whole
      {77, 70, 2, 69},            // 7 before the end: the last 76
      {150, 150 - 38, 75, 38},    // 38 before the end: the last 76
      {150, 150 - 39, 74, 38},    // 39 before the end: centred
      {150, 39, 1, 39},           // 38 after the start: the first 76
      {150, 40, 3, 38},           // 39 after the start: centred
  };
  for (const Case& c : cases) {
    store(text.substr(0, c.length));
    // Packs the length and the error position into one number to tell the cases apart.
    SCOPED_TRACE(c.length * 1000 + static_cast<std::size_t>(c.at));
    EXPECT_FALSE(show(10 + c.at).is_error());
    const std::string window = text.substr(c.first - 1, 76);
    const std::string marks = std::string(static_cast<std::size_t>(c.marker) - 1, ' ') + "?";
    EXPECT_THAT(out(), HasSubstr("\n  " + window + "\n  " + marks + "\n"));
  }
}

}  // namespace
}  // namespace kel
