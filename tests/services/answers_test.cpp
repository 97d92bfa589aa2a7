// Answers from the terminal, a Stored-input file or a text file.
#include "services/answers.h"

#include <memory>
#include <string>

#include "platform/fault.h"
#include "platform/files.h"
#include "services/line_cleaning.h"
#include "services/run_state.h"
#include "session_fixture.h"

namespace kel::test {
namespace {

using AnswersTest = SessionTest;

// in is the raw line, out the text left after the comment is removed, and noncom the length of
// what stands before the comment mark once each pair of marks has become one mark; blanks before
// the mark count.
struct CommentCase {
  std::string_view in;
  std::string_view out;
  i4 noncom;
};

// Worked case: "a!!b !c" becomes "a!b " before the single mark, giving noncom 4 and trimmed text
// "a!b". "a!!!" is a pair and then a comment mark, giving "a!" and noncom 2.
TEST(CommentsTest, PairsStandForOneMarkAndASingleMarkStartsTheComment) {
  const CommentCase cases[] = {
      {"ab !x", "ab", 3}, {"a!!b !c", "a!b", 4}, {"!!x", "!x", 2},    {"ab!", "ab", 2},    {"ab!!", "ab!", 3},
      {"a!!!", "a!", 2},  {"abc", "abc", 3},     {"!comment", "", 0}, {"!!!!x", "!!x", 3}, {"a!!b!!c", "a!b!c", 5},
  };
  for (const auto& c : cases) {
    std::string text(c.in);
    Text<70> err;
    i4 noncom = -1;
    KLISEX(text, noncom, err);
    EXPECT_EQ(noncom, c.noncom) << c.in;
    EXPECT_EQ(trimmed(text), c.out) << c.in;
    // The text keeps its original length, so the removed part is left as padding and never
    // shortens the string.
    EXPECT_EQ(text.size(), c.in.size());
  }
}

TEST(ControlCharactersTest, BlanksetIsSilentOthersAreReportedAtTheirFirstPosition) {
  Text<10> out;
  Text<70> err;
  i4 found = -1, pos = -1;
  // A tab, named in the blank set, becomes a blank without being reported; the codes 1 and 127 are
  // also replaced by blanks, and found is set. pos is 4, the 1-based place of the first one: a,
  // tab, b, then code 1.
  KLRMCC(
      "a\tb\x01"
      "c\x7f",
      "\t", " ", out, found, pos, err);
  EXPECT_EQ(out.str(), "a b c     ");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(pos, 4);
  // Characters with codes above 127 are kept as text, so found is 0.
  KLRMCC("\xe9t\xe9", "\t", " ", out, found, pos, err);  // codes above 127 are text
  EXPECT_EQ(found, 0);
  Text<2> small;
  TempDir dir;
  Terminal term;
  // An output text of 2 characters cannot hold the 3-character input, and the call reports an
  // error instead of cutting the input short.
  KLRMCC("abc", "\t", " ", small, found, pos, err);
  EXPECT_EQ(trimmed(err.view()), "E-OUTSTR not long enough");
}

// Joins n copies of s, for building long runs of comment-mark pairs.
std::string repeat(std::string_view s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Where the answers come from: the terminal, or a Stored-input file that
// stands in for it.
enum class Source { Terminal, StoredInput };

// Each test runs twice, once taking answers from the terminal and once from a Stored-input file of
// kind "u" opened on a fresh unit. In both cases a Terminal object captures what is written.
class AnswerSourceTest : public SessionTest, public ::testing::WithParamInterface<Source> {
 protected:
  // Makes content the next answers from the source; the terminal is captured.
  void answers(const std::string& content) {
    term_.reset();  // the terminal goes back to the process's own before it is captured again
    if (GetParam() == Source::Terminal) {
      term_ = std::make_unique<Terminal>(content);
      return;
    }
    term_ = std::make_unique<Terminal>();
    // The file is written before its unit is opened as an existing file, and only then is it set
    // as the Stored-input source.
    write_file("answers.sti", content);
    const i4 unit = take_unit();
    ASSERT_EQ(rt::open(unit, "answers.sti", {rt::OpenStatus::Old}), 0);
    KLSSTI("u", unit, err_);
  }
  // A SIF file on a unit of width 512, as the basic option opens it.
  i4 sif_file() {
    i4 sif = take_unit();
    // The 512 width is set on the unit before it is opened; the unit is returned so the test can
    // close it, and so flush it, before reading the copy back.
    KLUNIT("w512", sif, err_);
    EXPECT_EQ(rt::open(sif, "answers.sif", {rt::OpenStatus::New}), 0);
    KLSSIF(true, sif, err_);
    return sif;
  }
  std::unique_ptr<Terminal> term_;
};

TEST_P(AnswerSourceTest, CommentLinesAreSkippedAndEveryLineIsEchoed) {
  // The remark line is echoed but not returned as an answer. The pair in "a!!b" becomes one mark,
  // and the single mark after it starts a comment.
  answers("! just a remark\na!!b !c\n\n");
  Text<80> line;
  KLINCS(line, err_);
  EXPECT_TRUE(len_trim(err_.view()) == 0) << err_.str();
  EXPECT_EQ(trimmed(line.view()), "a!b");
  const std::string out = term_->take();
  EXPECT_TRUE(contains(out, "! just a remark")) << out;
  EXPECT_TRUE(contains(out, " a!!b !c\n")) << out;
  // The third line is empty; it gives a blank answer, not an error.
  KLINCS(line, err_);  // Enter alone is a blank answer
  EXPECT_TRUE(line.blank());
  EXPECT_FALSE(err_.is_error());
}

TEST_P(AnswerSourceTest, TabBecomesBlankInTheAnswerTheEchoAndTheSifCopy) {
  // A comment line longer than the 512-column read keeps to one line of the
  // SIF copy, so that the copy reads back as the same answers.
  const std::string long_comment = "! " + std::string(700, 'c');
  // The 700-character comment is longer than one read of 512 columns. It is still skipped as a
  // single line, so the second answer read is "z".
  answers("x\ty ! note\n" + long_comment + "\nz\n");
  const i4 sif = sif_file();
  Text<80> line;
  KLINCS(line, err_);
  ASSERT_FALSE(err_.is_error()) << err_.str();
  EXPECT_EQ(trimmed(line.view()), "x y");
  EXPECT_TRUE(contains(term_->take(), " x y ! note\n"));
  KLINCS(line, err_);
  EXPECT_EQ(trimmed(line.view()), "z");
  rt::close(sif);
  // The SIF copy has the tab turned into a blank and keeps the comment, while the long comment
  // line is cut to its first 512 columns.
  EXPECT_EQ(read_file("answers.sif"), "x y ! note\n" + long_comment.substr(0, 512) + "\nz\n");
}

TEST_P(AnswerSourceTest, AtMost500CharactersMayStandBeforeTheComment) {
  struct Case {
    std::string input;
    bool accepted;
  };
  // The limit is 500 characters before the comment, counted after pairs of marks are joined.
  // Worked cases: 490 letters plus a blank make 491, which is accepted. Ten letters and 495 blanks
  // put the mark at column 506, inside the read, so 505 count and the line is refused. 700 pairs
  // make 700 marks, which is refused, while 250 pairs make 250 and are accepted. Tabs before a
  // distant comment count like blanks.
  const Case cases[] = {
      {std::string(500, 'a'), true},
      {std::string(501, 'a'), false},
      {std::string(490, 'a') + " ! " + std::string(300, 'c'), true},
      // Text far beyond the 512-character read width is not lost silently.
      {std::string(10, 'a') + std::string(600, ' ') + "z", false},
      // Blanks before a comment count where the 512-column read sees it ...
      {std::string(10, 'a') + std::string(495, ' ') + "! near", false},
      // ... but a comment beyond that read leaves the answer as short as it looks.
      {std::string(10, 'a') + std::string(600, ' ') + "! far", true},
      // Lines longer than twice the read width are judged whole as well.
      {std::string(10, 'a') + std::string(2000, ' ') + "z", false},
      {std::string(10, 'a') + std::string(2000, ' ') + "! far " + std::string(3000, 'c'), true},
      {std::string(10, 'a') + std::string(2000, '\t') + "! far", true},
      {repeat("!!", 700) + "! c", false},
      {repeat("!!", 250) + std::string(2000, ' ') + "! far", true},
  };
  for (const auto& c : cases) {
    // The session and the error text are reset for each case, so that the failure of one case does
    // not decide the next.
    reset_session();
    err_ = "";
    answers(c.input + "\n");
    Text<512> line;
    KLINCS(line, err_);
    if (c.accepted) {
      EXPECT_FALSE(err_.is_error()) << err_.str();
      // Only the first ten characters are compared; that is enough to show that the answer was
      // taken from this input.
      EXPECT_EQ(line.view().substr(0, 10), c.input.substr(0, 10));
    } else {
      EXPECT_EQ(trimmed(err_.view()), "E-Terminal input too long");
      EXPECT_TRUE(contains(term_->take(), "Maximum number of characters accepted is 500 but"));
    }
  }
}

TEST_P(AnswerSourceTest, ControlCharacterEndsTheRunEvenInRecoveryMode) {
  // The second line holds code 1 at position 3. Reading it fails with an error, although recovery
  // mode would let other bad input be asked for again.
  answers("first\nab\x01" "cd\n");
  Text<80> line;
  KLINCS(line, err_);
  KLINCS(line, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Control character in Stored-input file/terminal input");
  const std::string out = term_->take();
  const std::string where =
      GetParam() == Source::Terminal ? "terminal data (or input file)" : "Stored-input file";
  EXPECT_TRUE(contains(out, "Found a Control Character in the " + where)) << out;
  // The echo shows the offending character as a blank, and the message gives its position, its
  // line and its character code; the name of the source differs between the terminal and the file.
  EXPECT_TRUE(contains(out, "at character position 3 in line 2\n ab cd\n")) << out;
  EXPECT_TRUE(contains(out, "[The offending character has ICHAR value 1.]")) << out;
}

TEST_P(AnswerSourceTest, ControlCharactersAreFoundAnywhereInALongLine) {
  // Beyond the columns kept: reported at its place; a Control-Z closing the
  // line is accepted there too, and the next line then fails.
  answers("ab" + std::string(1500, ' ') + "\x01" "cd\n");
  Text<80> line;
  KLINCS(line, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Control character in Stored-input file/terminal input");
  EXPECT_TRUE(contains(term_->take(), "at character position 1503 in line 1\n ab\n")) << term_->take();

  reset_session();
  err_ = "";
  answers("ok" + std::string(1500, ' ') + "\x1a\nmore\n");
  KLINCS(line, err_);
  EXPECT_FALSE(err_.is_error()) << err_.str() << term_->take();
  EXPECT_EQ(trimmed(line.view()), "ok");
  KLINCS(line, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Control character in Stored-input file/terminal input");
  EXPECT_TRUE(contains(term_->take(), "at character position 1503 in line 1.")) << term_->take();
}

INSTANTIATE_TEST_SUITE_P(FromTerminalAndStoredInputFile, AnswerSourceTest,
                         ::testing::Values(Source::Terminal, Source::StoredInput));

TEST_F(AnswersTest, ControlZClosingTheLastLineIsAcceptedAndALaterLineFails) {
  // ok.sti ends with a Control-Z closing its last line. bad.sti has a Control-Z after its first
  // line, which is followed by more lines.
  write_file("ok.sti", "first\nlast\x1a\n");
  write_file("bad.sti", "first\x1a\n  \nmore\n");
  Terminal term;
  const i4 unit = take_unit();
  Text<80> line;

  ASSERT_EQ(rt::open(unit, "ok.sti", {rt::OpenStatus::Old}), 0);
  KLSSTI("u", unit, err_);
  KLINCS(line, err_);
  KLINCS(line, err_);
  ASSERT_FALSE(err_.is_error()) << err_.str();
  EXPECT_EQ(trimmed(line.view()), "last");
  KLINCS(line, err_);
  // After the last line has been read, the next read reports end of file and not a control
  // character.
  EXPECT_EQ(trimmed(err_.view()), "E--END OF FILE DURING READ");

  reset_session();
  err_ = "";
  // Discards the output of the first file, so that the messages checked below belong to bad.sti
  // alone.
  term.take();
  ASSERT_EQ(rt::open(unit, "bad.sti", {rt::OpenStatus::Old}), 0);
  KLSSTI("u", unit, err_);
  KLINCS(line, err_);
  EXPECT_EQ(trimmed(line.view()), "first");
  KLINCS(line, err_);  // a blank line after the Control-Z is still fine
  EXPECT_FALSE(err_.is_error()) << err_.str();
  KLINCS(line, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Control character in Stored-input file/terminal input");
  const std::string out = term.take();
  EXPECT_TRUE(contains(out, "Found a Control-Z character in the Stored-input file")) << out;
  EXPECT_TRUE(contains(out, "at character position 6 in line 1.")) << out;
  EXPECT_FALSE(contains(out, " more\n")) << out;
}

TEST_F(AnswersTest, IncompleteStoredInputIsCompletedFromTheTerminalAndAppended) {
  write_file("part.sti", "a1\na2 ! two\n");
  Terminal term("t3\nt4\n");
  const i4 unit = take_unit();
  ASSERT_EQ(rt::open(unit, "part.sti", {rt::OpenStatus::Old}), 0);
  // Kind "a" takes answers from the file until it runs out and then from the terminal. The log is
  // set to mode "l", so prompts go only to the log while the file lasts.
  KLSSTI("a", unit, err_);
  const i4 log = take_unit();  // output to the log file only while the file lasts
  ASSERT_EQ(rt::open(log, "run.log", {rt::OpenStatus::New}), 0);
  KLSLOG(true, log, "l", err_);
  Text<80> line;
  std::string answers;
  for (int i = 0; i < 4; ++i) {
    KLINCS(line, err_);
    ASSERT_FALSE(err_.is_error()) << err_.str();
    answers += std::string(trimmed(line.view())) + ";";
  }
  // The comment on the second file line is stripped from the answer, and the last two answers come
  // from the terminal.
  EXPECT_EQ(answers, "a1;a2;t3;t4;");
  Text<1> kind;
  i4 sti = 0;
  // Once the file is used up, the source kind reads back as 'n' and the log mode as 'b' on the
  // same log unit.
  KLSTI(kind, sti, err_);
  EXPECT_EQ(kind[0], 'n');
  Text<1> mode;
  i4 log_unit = 0;
  KLLOG(mode, log_unit, err_);
  EXPECT_EQ(mode[0], 'b');  // the prompts reach the terminal again
  EXPECT_EQ(log_unit, log);
  const std::string out = term.take();
  // Answers from the file are not echoed to the terminal, but answers typed there are.
  EXPECT_FALSE(contains(out, " a1\n")) << out;
  EXPECT_TRUE(contains(out, " t3\n")) << out;
  EXPECT_TRUE(contains(out, "Finished reading incomplete Stored-input file")) << out;
  EXPECT_TRUE(contains(out, "Your answers will be added to this Stored-input file.")) << out;
  // The unit is closed before the file is read, so that the appended answers are on disk. The
  // terminal answers follow the file's own lines, and the file's comment is kept.
  rt::close(unit);
  EXPECT_EQ(read_file("part.sti"), "a1\na2 ! two\nt3\nt4\n");
}

TEST_F(AnswersTest, TextFileLinesKeepTabsSkipCommentsAndEndQuietlyInRecoveryMode) {
  write_file("data.txt", "! heading\n1\t2 ! note\n");
  Terminal term;
  const i4 unit = take_unit();
  ASSERT_EQ(rt::open(unit, "data.txt", {rt::OpenStatus::Old}), 0);
  Text<80> line;
  i4 got = 0;
  // Reading a text file skips comment lines and trailing comments but keeps tabs; got is 1 for a
  // line read, and nothing is echoed to the terminal.
  KLINC2(unit, line, got, err_);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(trimmed(line.view()), "1\t2");
  EXPECT_EQ(term.take(), "");  // file lines are not echoed
  // At end of file in recovery mode, got is 0 and the error text stays clear; only a message is
  // written.
  KLINC2(unit, line, got, err_);
  EXPECT_EQ(got, 0);
  EXPECT_FALSE(err_.is_error());
  EXPECT_TRUE(contains(term.take(), "Error reading from file."));

  KLSREC(false);
  // Out of recovery mode the same end of file becomes an error.
  KLINC2(unit, line, got, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Unexpected input in non-recovery mode");
}

TEST_F(AnswersTest, AnUnreadableLineIsAskedForAgainOnlyInRecoveryMode) {
  Terminal term("good\n");
  // With a read fault armed on standard input, recovery mode reports the failed read, asks again
  // and then gets "good".
  rt::arm_fault(rt::FaultOp::Read, rt::kStdIn, 1, 5);
  Text<80> line;
  KLINCS(line, err_);
  EXPECT_FALSE(err_.is_error()) << err_.str();
  EXPECT_EQ(trimmed(line.view()), "good");
  EXPECT_TRUE(contains(term.take(), "  Error reading your input.\n  \n  Please input it again.\n"));

  KLSREC(false);
  // The same fault out of recovery mode gives the non-recovery error and no second request. The
  // faults are disarmed at the end, so later tests read normally.
  rt::arm_fault(rt::FaultOp::Read, rt::kStdIn, 1, 5);
  KLINCS(line, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Unexpected input in non-recovery mode");
  EXPECT_FALSE(contains(term.take(), "Please input it again."));
  rt::disarm_faults();
}

TEST_F(AnswersTest, EndOfTerminalInputEndsTheRun) {
  // Empty terminal input reports end of file and names the default input unit in its message.
  Terminal term("");
  Text<80> line;
  KLINCS(line, err_);
  EXPECT_EQ(trimmed(err_.view()), "E--END OF FILE DURING READ");
  EXPECT_TRUE(contains(term.take(), "a read statement from default input unit *."));
}

TEST_F(AnswersTest, LineCountsAreKeptPerSource) {
  Terminal term;
  Text<1> ch;
  i4 line = 0, pos = 0, count = 0;
  // Action "i" raises the count for the named source only. After two on "n" and one on "u", the
  // count returned for "u" is 1 and a following "L" on "n" returns 2. An unknown action is
  // reported as an error.
  KLSTIL("i", "n", ch, line, pos, count, err_);
  KLSTIL("i", "n", ch, line, pos, count, err_);
  KLSTIL("i", "u", ch, line, pos, count, err_);
  EXPECT_EQ(count, 1);
  KLSTIL("L", "n", ch, line, pos, count, err_);
  EXPECT_EQ(count, 2);
  KLSTIL("x", "n", ch, line, pos, count, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Unexpected ACTION=x");
}

}  // namespace
}  // namespace kel::test
