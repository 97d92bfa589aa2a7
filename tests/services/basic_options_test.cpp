// The basic options: menu, answers, choices and help pages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "services/basic_options.h"
#include "services/end_of_run.h"
#include "services/log_files.h"
#include "services/options_help.h"
#include "services/run_state.h"
#include "services/stop.h"
#include "services/unit_table.h"
#include "platform/files.h"
#include "start_of_run.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Terminal lines as written: a blank column, then the line; an empty line is one blank.
std::string terminal(const std::vector<std::string>& lines) {
  // An empty line becomes a blank column plus one blank, as the terminal writes an all-blank line.
  std::string out;
  for (const std::string& l : lines) out += (l.empty() ? "  " : " " + l) + "\n";
  return out;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Unlike count_of, this steps on by one character after each match, so overlapping matches are
  // counted too.
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Puts everything written to files so far on disk.
void flush_all() {
  // Flushes every connected unit except standard input, so that read_file sees what the options
  // have written so far.
  for (i4 u = 1; u <= 99; ++u)
    if (u != rt::kStdIn && rt::is_connected(u)) rt::flush(u);
}

// Adds up the unit table's in-use entries; comparing the sum before and after shows whether units
// were given back.
int units_in_use() { return std::accumulate(UNIT_TABLE.in_use.begin(), UNIT_TABLE.in_use.end(), 0); }

class BasicOptionsTest : public test::start_of_run::Fixture {
 protected:
  // The dialogue in menu mode, answering from the terminal, after the
  // temporary log has been opened as at start-up.
  Text<70> dialogue(std::string_view answers) {
    // The temporary log is opened first, as at start-up. Tests check that klxx1.log is gone once
    // the choice ends.
    Text<70> err;
    KLTLOG("keldrovan id", err);
    EXPECT_FALSE(err.is_error()) << err.str();
    input(answers);
    // Menu mode with the queued answers; the returned text is the error of the whole choice.
    KLCBOP("keldrovan id", false, err);
    return err;
  }
};

TEST_F(BasicOptionsTest, TheMenuReadsAsDrawn) {
  Text<70> err;
  // The flags mark BAT, SIF and LOG and leave BPR unmarked. The kind "n" marks neither STI nor
  // ASI, and together the "top" and "bot" parts make the whole menu.
  KLDBOP("KALIDOR", "top", 1, 0, "n", 1, 1, err);
  KLDBOP(" ", "bot", 1, 0, "n", 1, 1, err);
  EXPECT_FALSE(err.is_error());
  EXPECT_EQ(out(), terminal({
                       "",
                       "",
                       " ++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++",
                       "",
                       "",
                       "                   KALIDOR OPTIONS",
                       "              ( --> indicates those in effect )",
                       "",
                       "  --> BAT Run in batch              STI Take inputs from a Stored-input file",
                       "      BPR Brief prompts         --> SIF Store inputs on a file",
                       "  --> LOG Output to log file        ASI Add to incomplete Stored-input file",
                       "",
                       " Select an option   :  <opt>      Deselect an option      : -<opt>",
                       " Help for an option : ?<opt>      Help on all options     : ??",
                       " Redisplay options  : /           Finish option selection : Carriage return",
                       "",
                   }));
  // STI is marked only for kind "u", ASI only for "a".
  KLDBOP("KALIDOR", "top", 0, 1, "a", 0, 0, err);
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("      BAT Run in batch              STI"));
  EXPECT_THAT(shown, HasSubstr("  --> BPR Brief prompts             SIF"));
  EXPECT_THAT(shown, HasSubstr("--> ASI Add to incomplete"));
  KLDBOP("KALIDOR", "mid", 0, 1, "a", 0, 0, err);
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected PART");
}

TEST_F(BasicOptionsTest, KnowsTheTenCodesExactly) {
  // KLBOP knows exactly these ten lower-case codes. Upper case, a shortened or a longer word, and
  // a leading blank are all refused.
  for (const std::string_view code : {"bat", "bpr", "asi", "sti", "sif", "log", "rpt", "klg", "dro", "dre"}) {
    i4 is = 0;
    Text<70> err;
    KLBOP(code, is, err);
    EXPECT_EQ(is, 1) << code;
  }
  for (const std::string_view word : {"BAT", "ba", "batch", " bat"}) {
    i4 is = 1;
    Text<70> err;
    KLBOP(word, is, err);
    EXPECT_EQ(is, 0) << word;
  }
}

TEST_F(BasicOptionsTest, AnInvalidAnswerIsAskedAgainAtTheTerminal) {
  // Answers xyz, "-" and " BAT" are invalid, while "BAT" is taken as batch and the blank ends the
  // choice. That makes five prompts and three invalid answers, so upper case is accepted at the
  // menu though KLBOP refuses it.
  const Text<70> err = dialogue("xyz\n-\n BAT\nBAT\n\n");
  EXPECT_FALSE(err.is_error()) << err.str();
  const std::string shown = out();
  EXPECT_EQ(count(shown, "Your selection >"), 5u);
  EXPECT_EQ(count(shown, " Invalid option\n"), 3u);
  EXPECT_THAT(shown, HasSubstr(" Running in batch\n"));
  bool recovery = true;
  Text<70> e2;
  KLREC(recovery, e2);
  EXPECT_FALSE(recovery);  // batch reaches the run state at the end of the choice
  EXPECT_FALSE(test::file_exists("klxx1.log"));  // the temporary log ended with the choice
}

TEST_F(BasicOptionsTest, InBatchAnInvalidAnswerEndsTheRunWithStatus1) {
  input("bat\nxyz\n");
  // In batch an invalid answer cannot be asked again, so the dialogue runs in a child process,
  // where KLSTOP's status 1 can be seen without ending the test.
  const int status = test::run_in_child([&] {
    Text<70> err;
    KLTLOG("keldrovan id", err);
    KLCBOP("keldrovan id", false, err);
    KLSTOP(err);
  });
  EXPECT_EQ(status, 1);
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("\n  Invalid option\n"));
  EXPECT_THAT(shown, HasSubstr("(E-Unexpected input in non-recovery mode)"));
}

TEST_F(BasicOptionsTest, SlashShowsTheMenuAgain) {
  dialogue("/\n\n");
  // The title appears once at the start and once more for the slash.
  EXPECT_EQ(count(out(), "KALIDOR OPTIONS"), 2u);
}

TEST_F(BasicOptionsTest, HelpOnAllOptionsShowsSixPagesWithPauses) {
  // Blank answers go through all six pages. There are five pauses, since the last page has none.
  dialogue("??\n\n\n\n\n\n\n");
  std::string shown = out();
  EXPECT_EQ(count(shown, "Enter <Carriage Return> to continue HELP information, or"), 5u);
  std::size_t at = 0;
  for (const std::string title : {"BAT  Run in batch", "BPR  Brief Prompts", "LOG  Output to a log file",
                                  "STI  Take inputs from a Stored-input file", "SIF  Store inputs on a file",
                                  "ASI  Add to a Stored-Input file"}) {
    // Each title must be found after the one before it, so the pages come in this order.
    const std::size_t p = shown.find(title, at);
    ASSERT_NE(p, std::string::npos) << title;
    at = p;
  }
  EXPECT_THAT(shown.substr(at), Not(HasSubstr("Enter <Carriage Return>")));
  // Each pause follows a rule of a blank and 77 equals signs and a blank line.
  EXPECT_THAT(shown, HasSubstr(terminal({"", " ======================================" + std::string(39, '='), "",
                                         " Enter <Carriage Return> to continue HELP information, or",
                                         " any other key to stop HELP information."})));
  EXPECT_THAT(shown, HasSubstr(terminal({"", " End of help - Returned to main menu", ""})));

  // Any other answer at a pause ends the help at once.
  dialogue("??\nq\n\n");
  shown = out();
  EXPECT_THAT(shown, HasSubstr("BAT  Run in batch"));
  EXPECT_THAT(shown, Not(HasSubstr("BPR  Brief Prompts")));
  EXPECT_THAT(shown, HasSubstr("End of help - Returned to main menu"));
}

TEST_F(BasicOptionsTest, HelpOnOneOption) {
  const std::string bat_page = terminal({
      "",
      " ============== BAT  Run in batch ============================================",
      "",
      "           If you are running in any mode where it is not possible to",
      "           make corrections to invalid input, choose option BAT.",
      "",
      "           After encountering invalid input, the program will give an",
      "           error message and then stop.",
      "",
      "           If you select option STI, SIF or ASI then BAT is selected",
      "           as well.",
      "",
      "           Further details are given in KALIDOR Document",
      "                 KLD-1 Section 5.3.",
      "",
      "",
      " End of help - Returned to main menu",
      "",
  });
  // A blank after the mark, a longer word and upper case all lead to the BAT page; a single page
  // ends without a pause.
  for (const std::string_view answer : {"?bat\n\n", "? bat\n\n", "?batch\n\n", "?BAT\n\n"}) {
    dialogue(answer);
    const std::string shown = out();
    EXPECT_THAT(shown, HasSubstr(bat_page)) << answer;
    EXPECT_THAT(shown, Not(HasSubstr("Enter <Carriage Return>")));
  }
  // An unknown code, and a known code with no page such as rpt, each give the same message and no
  // end-of-help line.
  dialogue("?xyz\n?rpt\n\n");
  std::string shown = out();
  EXPECT_THAT(shown, HasSubstr(" Either 'xyz' is not an option or no help is available yet."));
  EXPECT_THAT(shown, HasSubstr(" Either 'rpt' is not an option or no help is available yet."));
  EXPECT_THAT(shown, Not(HasSubstr("End of help")));

  // dro has no page but still ends with the end-of-help line, so no rule of equals signs is shown.
  dialogue("?dro\n\n");
  shown = out();
  EXPECT_THAT(shown, HasSubstr("End of help - Returned to main menu"));
  EXPECT_THAT(shown, Not(HasSubstr("=====")));

  // "?" alone asks for the option; a word typed there is taken as typed.
  dialogue("?\n\nBAT\n\n");
  shown = out();
  EXPECT_EQ(count(shown, "Please enter help option"), 2u);
  EXPECT_THAT(shown, HasSubstr(" Either 'BAT' is not an option"));
}

TEST(HelpHeading, ALongTitleStartsAtColumn6WithoutTheRuleAfterIt) {
  CharArray page(79, 24);
  Text<70> err;
  // A 57-character title cannot start at column 16 within 78 columns: 15 + 6 + 57 + 1 = 79. The
  // heading therefore starts at column 6 with four equals signs and has no rule after it.
  KLBHM("ABC", std::string(57, 's'), 79, page, err);
  EXPECT_EQ(trimmed(page.get(2)), " ==== ABC  " + std::string(57, 's'));
  // With 40 characters, 15 leading characters plus " ABC  " plus the title plus a blank make 62,
  // and 16 equals signs fill the line to column 78. Column 79 stays blank.
  KLBHM("ABC", std::string(40, 's'), 79, page, err);
  EXPECT_EQ(trimmed(page.get(2)), " ============== ABC  " + std::string(40, 's') + " " + std::string(16, '='));
  EXPECT_EQ(page.get(2).size(), 79u);
  EXPECT_EQ(page.get(2)[78], ' ');
}

TEST_F(BasicOptionsTest, SifWritesItsFirstLineAndTheAnswersTyped) {
  // The answers are sif, the file name, a comment line, bpr, and a blank to end the choice.
  const Text<70> err = dialogue("sif\nanswers.sif\n! a comment\nbpr\n\n");
  EXPECT_FALSE(err.is_error()) << err.str();
  EXPECT_THAT(out(), HasSubstr("FILE TO STORE INPUTS ON"));
  flush_all();
  const std::string sif = test::read_file("answers.sif");
  // The SIF file starts with a bat statement that carries its own comment, and the answers typed
  // after it, the comment line included, follow it in the file.
  EXPECT_EQ(sif.substr(0, sif.find('\n')), "bat  !  This runs the program in \"batch\" mode");
  EXPECT_THAT(sif, HasSubstr("\n! a comment\nbpr\n"));
}

TEST_F(BasicOptionsTest, RptWritesTheReportFilesOpeningLines) {
  // The executable path is known and the current directory is not; the report states both.
  KLBAS1.exe_path = "/opt/kel/keldrovan";
  KLBAS1.exe_path_found = 1;
  KLBAS1.cur_dir_found = 0;
  // The second rpt finds a report file already open and only says so.
  const Text<70> err = dialogue("rpt\nrun.rpt\nrpt\n\n");
  EXPECT_FALSE(err.is_error()) << err.str();
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("FILE TO WRITE REPORTS TO"));
  EXPECT_THAT(shown, HasSubstr(" Writing a report file\n"));
  EXPECT_THAT(shown, HasSubstr(" Is already a report file open\n"));
  flush_all();
  EXPECT_EQ(test::read_file("run.rpt"),
            "[Result]\n"
            "KLVer Large = 80001\n"
            "PRVer Integer = 32000\n"
            "Compiler Name = LF95\n"
            "Full path name of EXE known = yes\n"
            "Full path name of EXE = /opt/kel/keldrovan\n"
            "Current directory known = no\n"
            "Release = 8.0-001   October 2003>\n");
}

TEST_F(BasicOptionsTest, UnitsOfFilesNotOpenedGoBack) {
  const int before = units_in_use();
  // Each file fails to open: the first three lie in a directory that does not exist, and the file
  // for dro is missing. Each failure is answered "n". Each option then reports it is not in
  // effect, and every unit taken is given back.
  const Text<70> err = dialogue("rpt\nno/such/dir/run.rpt\nn\nsif\nno/such/dir/x.sif\nn\nlog\nno/such/dir/x.log\nn\n"
                                "dro\nmissing.txt\nn\n\n");
  EXPECT_FALSE(err.is_error()) << err.str();
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("(Not writing a report file)"));
  EXPECT_THAT(shown, HasSubstr("(Not storing inputs on a file)"));
  EXPECT_THAT(shown, HasSubstr("(Not sending output to a log file)"));
  EXPECT_THAT(shown, HasSubstr("(Could not open file to delete)"));
  EXPECT_EQ(units_in_use(), before);
}

TEST_F(BasicOptionsTest, TurningOptionsOffAndRepeats) {
  test::write_file("old.txt", "x");
  // -sif and -log turn those options off. -dro is an invalid answer, and dro a second time is
  // refused as already chosen.
  const Text<70> err = dialogue("-sif\n-log\n-dro\ndro\nold.txt\ndro\n-sti\n\n");
  EXPECT_FALSE(err.is_error()) << err.str();
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr(" Not storing inputs on a file\n"));
  EXPECT_THAT(shown, HasSubstr(" Not sending output to a log file\n"));
  EXPECT_THAT(shown, HasSubstr(" Invalid option\n"));
  EXPECT_THAT(shown, HasSubstr(" Deleting specified file if run ok\n"));
  EXPECT_THAT(shown, HasSubstr(" DRO already chosen\n"));
  EXPECT_THAT(shown, HasSubstr(" Not taking inputs from a Stored-input file\n"));
}

TEST_F(BasicOptionsTest, LogChosenTwiceInteractivelyIsOnlyTold) {
  // A second log answer in menu mode is only told that a log is in use; the notice reaches the
  // terminal and the log alike.
  const Text<70> err = dialogue("log\nrun.log\nlog\n\n");
  EXPECT_FALSE(err.is_error()) << err.str();
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr(" Sending output to a log file (and the terminal)\n"));
  EXPECT_THAT(shown, HasSubstr(" There is already a log file in use."));
  EXPECT_FALSE(test::file_exists("klxx1.log"));
  flush_all();
  const std::string log = test::read_file("run.log");
  EXPECT_THAT(log, HasSubstr("This KALIDOR log file was created"));
  EXPECT_THAT(log, HasSubstr("There is already a log file in use."));
}

}  // namespace
}  // namespace kel

namespace kel {
namespace {

TEST_F(BasicOptionsTest, ALogFileTurnedOffIsDeletedAndTheNextOneGetsItsOwnHeader) {
  // Turning the log off deletes first.log.
  const Text<70> err = dialogue("log\nfirst.log\n-log\nlog\nsecond.log\n\n");
  EXPECT_FALSE(err.is_error()) << err.str();
  EXPECT_FALSE(test::file_exists("first.log"));
  flush_all();
  const std::string log = test::read_file("second.log");
  // Not a copy of the temporary log (that went into the first): the header, then what followed.
  EXPECT_THAT(log, ::testing::StartsWith(" \n This KALIDOR log file was created at "));
  EXPECT_THAT(log, HasSubstr(" by the program\n  keldrovan id\n which accesses some of the routines in the KALIDOR"
                             " software release\n  <KALIDOR  Release 8.0-001   October 2003>\n"));
  EXPECT_THAT(log, Not(HasSubstr("OPTIONS")));
  EXPECT_THAT(log, HasSubstr(" Sending output to a log file (and the terminal)\n"));
}

TEST_F(BasicOptionsTest, LogAfterBatchAsksWhereOutputGoes) {
  // After bat, choosing log asks where output goes. The answer "l" sends it to the log alone, so
  // no later line reaches the terminal.
  const Text<70> err = dialogue("bat\nlog\nl\nrun.log\n\n");
  EXPECT_FALSE(err.is_error()) << err.str();
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("Do you want output to go both to the terminal and the log file   [B]"));
  EXPECT_THAT(shown, HasSubstr("or just to the log file  [L]?  ([B] is the default)"));
  EXPECT_THAT(shown, Not(HasSubstr("Sending output")));  // from now on to the log file only
  flush_all();
  EXPECT_THAT(test::read_file("run.log"), HasSubstr(" Sending output just to a log file\n"));
  Text<1> mode;
  i4 unit = 0;
  Text<70> e2;
  KLLOG(mode, unit, e2);
  EXPECT_EQ(mode, "l");
}

TEST_F(BasicOptionsTest, AddingToAStoredInputFileGivesUpTheSifFile) {
  test::write_file("part.sti", "bpr\n/\n");
  // Choosing asi gives up the SIF file chosen before it, so new.sif is never left on disk. The
  // Stored-input file then supplies bpr and "/", which redraws the menu with BPR marked.
  const Text<70> err = dialogue("sif\nnew.sif\nasi\npart.sti\n\n");
  EXPECT_FALSE(err.is_error()) << err.str();
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr(" Adding to incomplete Stored-input file\n"));
  EXPECT_THAT(shown, HasSubstr("  --> BPR Brief prompts             SIF Store inputs on a file"));
  EXPECT_FALSE(test::file_exists("new.sif"));
  Text<1> kind;
  i4 unit = 0;
  Text<70> e2;
  KLSTI(kind, unit, e2);
  // Once part.sti runs out, the source kind is 'n' and the answers continue from the terminal.
  EXPECT_EQ(kind, "n");  // the file ran out and is now completed from the terminal
}

TEST_F(BasicOptionsTest, TheEndOfTheChoiceWritesTheReleaseAndStoredInputLines) {
  test::write_file("run.sti", "");
  rt::OpenOptions options;
  options.status = rt::OpenStatus::Old;
  // Units 30 and 31 are opened directly, so the Stored-input file and the report file are set
  // without the dialogue.
  ASSERT_EQ(rt::open(30, "run.sti", options), 0);
  options.status = rt::OpenStatus::New;
  ASSERT_EQ(rt::open(31, "run.rpt", options), 0);
  Text<70> err;
  KLSSTI("u", 30, err);
  KLSRPT(true, 31);
  // Ending the choice writes the release line and the Stored-input file name to the report, and it
  // turns recovery mode off.
  KLSBOP(1, 1, err);
  EXPECT_FALSE(err.is_error()) << err.str();
  rt::flush(31);
  EXPECT_EQ(test::read_file("run.rpt"), "Release = 8.0-001   October 2003>\nSTI file = run.sti\n");
  bool recovery = true;
  KLREC(recovery, err);
  EXPECT_FALSE(recovery);
}

}  // namespace
}  // namespace kel
