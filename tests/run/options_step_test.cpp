// The options step as the main program runs it, in a child process that
// starts the run, takes the options with the terminal's input from a file,
// writes what the step handed back, and stops: defaults, the choices handed
// back, Command files from the menu and from the command line, and the
// stops of the run.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "options_driver.h"
#include "screens.h"

namespace kel {
namespace {

using test::answer;
using test::in_order;
using test::line;
using Values = std::map<std::string, std::string>;

// What the step hands back when Enter is pressed at once: the defaults.
const Values kDefaults = {
    {"copsw1", "1"},  {"copsw2", "0"},      {"rqf", "0"},       {"notiz1", "0"},     {"kz2", "0"},
    {"usecmf", "0"},  {"cmfun", "0"},       {"cpu", "0"},       {"svx", "0"},        {"reuse", "1"},
    {"refine", "1"},  {"dspwid", "80"},     {"dsplen", "58"},   {"dspdec", "6"},     {"dwscpy", "0"},
    {"optdws", "0"},  {"tword", "row"},     {"warn", "1"},      {"nsubint", "1"},    {"axsroot", "keldrovan"},
    {"axtroot", "keldrovan"}, {"bcvsw", "1"}, {"notdpn", "0"},  {"optdoi", "0"},     {"notd1c", "1"},
    {"optnel", "0"},  {"lowmem", "0"},      {"eqonly", "0"},    {"neq", "0"},        {"nds", "0"},
    {"nwr", "0"},     {"nud", "0"},         {"nosim", "0"},     {"eaa", "' '"},      {"notm28", "1"},
    {"tmplog", "1"},  {"keeptl", "0"},      {"nas", "0"},       {"newton", "0"},     {"sui", "0"},
    {"qgchel", "wfnn"}, {"debug", "201"},   {"recovery", "1"},  {"cmfflag", "0"},    {"logmode", "b"},
};

// run_driver fills handed with the names and values the step handed back, so one test can drive
// several runs in turn and read each result.
class OptionsStepTest : public test::OptionsTest {
 protected:
  // Runs the driver with the terminal's answers; its exit status.
  int drive(std::string_view answers, const std::vector<std::string>& args = {}) {
    // The answers are set before the child starts because it reads them as the terminal's input.
    input(answers);
    return test::run_driver(opts, args, handed);
  }
  // The defaults with the changes given.
  static Values with(Values changes) {
    // Starts from a copy of kDefaults; operator[] replaces a key or adds a missing one, so
    // with({{"qgchel", "fffn"}}) differs from the defaults only at qgchel.
    Values v = kDefaults;
    for (auto& [k, x] : changes) v[k] = x;
    return v;
  }
  Values handed;
};

// crn followed by -crw gives back the default qgchel, and nax followed by -nax restores both
// roots. deb reads a count, 2, then the values, and hands back 5,95,201 with the default 201 kept.
TEST_F(OptionsStepTest, ChoicesHandedBack) {
  struct Case {
    std::string_view answers;
    Values expected;
  };
  // Each answer string ends with enough blank lines to leave every screen it opened: after dto,
  // one Enter closes the display screen and another finishes the main one.
  const Case cases[] = {
      {"\n", kDefaults},
      {"crf\n\n", with({{"qgchel", "fffn"}})},
      {"crn\n-crw\n\n", kDefaults},
      {"crn\n\n", with({{"qgchel", "nnnn"}})},
      {"dto\ntwc\n\n\n", with({{"tword", "col"}})},
      {"nax\nalt/model\n\n", with({{"axsroot", "alt/model"}, {"axtroot", "alt/model"}})},
      {"nax\nalt/model\n-nax\n\n", kDefaults},
      {"deb\n2\n5 95\n\n", with({{"debug", "5,95,201"}})},
      {"-iz1\nkz2\neaa\nnrp\nnir\ncpu\nsvx\nneq\nnds\nnwr\nnud\nnsm\nnas\nnwt\nsui\nnwe\nm28\nrqf\n3\nssi\n4\n\n",
       with({{"notiz1", "1"}, {"kz2", "1"}, {"eaa", "'y'"}, {"reuse", "0"}, {"refine", "0"}, {"cpu", "1"},
             {"svx", "1"}, {"neq", "1"}, {"nds", "1"}, {"nwr", "1"}, {"nud", "1"}, {"nosim", "1"}, {"nas", "1"},
             {"newton", "1"}, {"sui", "1"}, {"warn", "0"}, {"notm28", "0"}, {"rqf", "3"}, {"nsubint", "4"}})},
      {"-eaa\n\n", with({{"eaa", "'n'"}})},
      {"dto\ndws\n-dpn\nd1c\ndoi\nnel\ndpw\n120\n\n\n",
       with({{"dwscpy", "1"}, {"optdws", "1"}, {"notdpn", "1"}, {"notd1c", "0"}, {"optdoi", "1"}, {"optnel", "1"},
             {"dspwid", "120"}})},
      {"bat\n\n", with({{"recovery", "0"}})},
  };
  // Each case is a fresh run; exit status 0 shows the step finished without stopping the run, and
  // the answers name a failing case.
  for (const Case& c : cases) {
    EXPECT_EQ(drive(c.answers), 0) << c.answers;
    EXPECT_EQ(handed, c.expected) << c.answers;
  }
}

// With a log file named, cmf first asks whether output goes to both places or only to the log, and
// Enter takes B. When a file won't open and no retry is wanted, the step returns to the menu, and
// a second cmf asks again.
TEST_F(OptionsStepTest, CommandFileAtTheMenuWithALogFile) {
  test::write_file("run.cmf", "! a Command file\n");
  const std::string question = line(" Do you want output to go both to the terminal and the log file   [B]") +
                               line("  or just to the log file  [L]?  ([B] is the default)");
  EXPECT_EQ(drive("log\nrun.log\ncmf\n\nmissing.cmf\nn\ncmf\n\nrun.cmf\n"), 0);
  EXPECT_TRUE(in_order(out(), {answer("log"), answer("run.log"), answer("cmf"), question, answer(""),
                               line(" Command file to use"), answer("missing.cmf"),
                               line(" Do you wish to enter a different file name?    [Y/n]"), answer("n"),
                               line("Unable to open command file"), line("Your selection >"), answer("cmf"), question,
                               answer(""), line(" Command file to use"), answer("run.cmf"),
                               line(" (Taking inputs from a command file.)")}));
  // A Command file taken here also hands back tmplog 0 and recovery 0.
  EXPECT_EQ(handed, with({{"usecmf", "1"}, {"cmfun", "unit"}, {"tmplog", "0"}, {"recovery", "0"},
                          {"cmfflag", "1"}, {"logmode", "b"}}));

  // Answering L instead hands back logmode "l".
  EXPECT_EQ(drive("log\nrun.log\ncmf\nL\nrun.cmf\n"), 0);
  EXPECT_EQ(handed["logmode"], "l");
}

// When cmf comes from the stored input file, the log question is skipped even though -log names a
// log file, yet tmplog still turns to 0.
TEST_F(OptionsStepTest, CommandFileFromAStoredInputFileAsksNoLogQuestion) {
  test::write_file("run.cmf", "! a Command file\n");
  test::write_file("run.sti", "cmf\nrun.cmf\n");
  EXPECT_EQ(drive("", {"-sti", "run.sti", "-log", "run.log"}), 0);
  const std::string shown = out();
  EXPECT_TRUE(in_order(shown, {test::main_screen({"IZ1", "STI", "LOG"}), line("Your selection >"),
                               answer("cmf"), line(" Command file to use"), answer("run.cmf"),
                               line(" (Taking inputs from a command file.)")}));
  EXPECT_EQ(shown.find("Do you want output"), std::string::npos);
  EXPECT_EQ(handed["usecmf"], "1");
  EXPECT_EQ(handed["tmplog"], "0");
}

TEST_F(OptionsStepTest, CommandFileFromTheCommandLine) {
  test::write_file("run.cmf", "! a Command file\n");
  EXPECT_EQ(drive("", {"-cmf", "run.cmf"}), 0);
  const std::string shown = out();
  // The options screen is drawn once and no menu prompt follows, because the Command file is
  // opened straight from the command line.
  EXPECT_EQ(test::count_of(shown, "QUELT-GENERATED PROGRAM OPTIONS"), 1u);
  EXPECT_TRUE(in_order(shown, {test::main_screen({"IZ1"}), line(""), line("(Opened existing file 'run.cmf'.)"),
                               line(" (Taking inputs from a command file.)")}));
  for (const std::string_view absent : {"Your selection >", "Do you want output", "Command file to use"})
    EXPECT_EQ(shown.find(absent), std::string::npos) << absent;
  // No log file is named here, so unlike the menu case, tmplog and logmode keep their defaults.
  EXPECT_EQ(handed, with({{"usecmf", "1"}, {"cmfun", "unit"}, {"recovery", "0"}, {"cmfflag", "1"}}));

  // A file that won't open ends the run with status 1, and usecmf is handed back as 0.
  EXPECT_EQ(drive("", {"-cmf", "missing.cmf"}), 1);
  EXPECT_TRUE(in_order(out(), {line("(ERROR RETURN FROM ROUTINE: QGCOP )"), line("(E-Unable to open Command file)"),
                               "(The program terminated with an error.)"}));
  EXPECT_EQ(handed["usecmf"], "0");
}

TEST_F(OptionsStepTest, InvalidCodesOutsideRecoveryModeEndTheRun) {
  test::write_file("run.sti", "xyz\n");
  const std::string stop = line("(E-Unexpected input in non-recovery mode)");
  // An invalid code read from a stored input file ends the run at once with status 1.
  EXPECT_EQ(drive("", {"-sti", "run.sti"}), 1);
  EXPECT_TRUE(in_order(out(), {answer("xyz"), line("") + line(" Invalid option code"), line(""),
                               line("(ERROR RETURN FROM ROUTINE: QGCOP )"), stop}));
  // bat turns recovery off (recovery 0 in the cases above), so a typed invalid code also ends the
  // run.
  EXPECT_EQ(drive("bat\nxyz\n"), 1);
  EXPECT_TRUE(in_order(out(), {answer("xyz"), line(" Invalid option code"), stop}));
  // Inside the display screen, the error passes up through QGCXO1 before QGCOP reports it.
  EXPECT_EQ(drive("bat\ndto\nxyz\n"), 1);
  EXPECT_TRUE(in_order(out(), {test::display_screen({"DPN"}), answer("xyz"), line(" Invalid option code"),
                               line("(ERROR RETURN FROM ROUTINE: QGCXO1)"), stop,
                               line("(ERROR RETURN FROM ROUTINE: QGCOP )")}));
}

TEST_F(OptionsStepTest, RetiredOptionsEndTheRun) {
  // The retired code stops the run whether it is typed plain, with the minus prefix or with the
  // question-mark prefix.
  for (const std::string_view code : {"nsc", "-nse", "?nsc"}) {
    EXPECT_EQ(drive(std::string(code) + "\n"), 1) << code;
    EXPECT_TRUE(in_order(out(), {answer(code), line(" %% The options NSC and NSE are no longer available."),
                                 line(" See section 14.4 of KLD-3."), line("(E-Options NSC/NSE no longer available)"),
                                 "(The program terminated with an error.)"}))
        << code;
  }
}

TEST_F(OptionsStepTest, UnknownCallerIsRefused) {
  input("");
  Text<70> err;
  // QGCOP is called directly here rather than through the driver, with the unknown caller "zz";
  // the first 19 characters of err are exactly the error text.
  QGCOP(opts.args("zz"), err);
  EXPECT_EQ(err.str().substr(0, 19), "E-Unexpected CALLER");
  EXPECT_TRUE(in_order(out(), {"A fatal error has occurred", line("(ERROR RETURN FROM ROUTINE: QGCOP )"),
                               line("(E-Unexpected CALLER)")}));
}

}  // namespace
}  // namespace kel
