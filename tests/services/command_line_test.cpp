// The command line: keys, file names and the log file's name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input_files.h"
#include "platform/system.h"
#include "services/command_line.h"
#include "services/run_state.h"
#include "services/startup_block.h"
#include "start_of_run.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Runs KLPCML over arguments set through rt::set_command_line; TearDown empties the line so that
// later tests see no arguments.
class CommandLineTest : public test::start_of_run::Fixture {
 protected:
  void TearDown() override {
    set_args({});
    Fixture::TearDown();
  }
  static void set_args(const std::vector<std::string>& args) {
    // The first entry stands for the program and does not appear in the rebuilt line.
    std::vector<const char*> argv = {"keldrovan"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    rt::set_command_line(static_cast<int>(argv.size()), argv.data());
  }
  // Results go into KLBAS1. Under a program name other than "QGPROG", "-cmf" is refused, as
  // RefusesWrongUse shows.
  Text<70> parse(const std::vector<std::string>& args, std::string_view pname = "QGPROG") {
    set_args(args);
    Text<70> err;
    KLPCML(pname, KLBAS1.log_given, KLBAS1.lon_given, KLBAS1.log_name, KLBAS1.sti_given, KLBAS1.sti_name,
           KLBAS1.cmf_given, KLBAS1.cmf_name, err);
    return err;
  }
  // Character 8 of the run's switches is 'n' when no key asks for the log only and 's' after
  // "-los".
  static char switch8() { return KLRUN.rcon(8); }
};

TEST_F(CommandLineTest, RebuildsTheLineKeepingNamesWithBlanksTogether) {
  set_args({"-sti", "a.sti", "b", "-log", "my run.log"});
  Text<1024> line;
  Text<70> err;
  KLCML(line, err);
  // The words after a key until the next key join into its name, and a name containing a blank is
  // quoted. Each key is preceded by a blank.
  EXPECT_EQ(trimmed(line.view()), " -sti \"a.sti b\" -log \"my run.log\"");
  set_args({});
  KLCML(line, err);
  EXPECT_EQ(trimmed(line.view()), "");
}

TEST_F(CommandLineTest, TakesKeysInAnyCaseAndTheirFileNames) {
  EXPECT_FALSE(parse({}).is_error());
  EXPECT_EQ(KLBAS1.sti_given + KLBAS1.cmf_given + KLBAS1.log_given + KLBAS1.lon_given, 0);
  EXPECT_EQ(switch8(), 'n');
  EXPECT_EQ(out(), "");

  EXPECT_FALSE(parse({"-STI", "a.sti"}).is_error());
  EXPECT_EQ(KLBAS1.sti_given, 1);
  EXPECT_EQ(KLBAS1.sti_name, "a.sti");

  EXPECT_FALSE(parse({"-cmf", "My Job.cmf"}).is_error());
  EXPECT_EQ(KLBAS1.cmf_given, 1);
  EXPECT_EQ(KLBAS1.sti_given, 0);  // reset on entry
  EXPECT_EQ(KLBAS1.cmf_name, "My Job.cmf");

  EXPECT_FALSE(parse({"-sti", "two words.sti"}).is_error());
  EXPECT_EQ(KLBAS1.sti_name, "two words.sti");
}

TEST_F(CommandLineTest, NamesTheLogFileAfterTheStoredInputOrCommandFile) {
  struct Case {
    std::vector<std::string> args;
    std::string log;
  };
  // "%" or "#" followed by sti or cmf takes the root of that file's name. "%" adds ".log", and "#"
  // adds what follows as written, which may be nothing. A root without a point, such as "job",
  // still gets ".log".
  const std::vector<Case> cases = {
      {{"-sti", "run.sti", "-log", "%sti"}, "run.log"},
      {{"-sti", "run.sti", "-log", "#sti.txt"}, "run.txt"},
      {{"-sti", "run.sti", "-log", "#sti"}, "run"},
      {{"-cmf", "job.cmf", "-lon", "%CMF"}, "job.log"},
      {{"-cmf", "job", "-log", "%cmf"}, "job.log"},  // no point: the suffix is added
      {{"-log", "x.log", "-sti", "a.sti"}, "x.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[3]);
    const Text<70> err = parse(c.args);
    EXPECT_FALSE(err.is_error()) << err.str();
    EXPECT_EQ(trimmed(KLBAS1.log_name.view()), c.log);
  }
}

TEST_F(CommandLineTest, LosGivesLogModeLAtOnce) {
  Text<70> err;
  // KLSLOG gives the temporary log mode "b" on unit 9. "-los" then switches it to mode "l" on the
  // same unit during parsing.
  KLSLOG(true, 9, "b", err);
  EXPECT_FALSE(parse({"-sti", "a.sti", "-los", "x.log"}).is_error());
  EXPECT_EQ(KLBAS1.lon_given, 1);
  EXPECT_EQ(switch8(), 's');
  Text<1> mode;
  i4 unit = 0;
  KLLOG(mode, unit, err);
  EXPECT_EQ(mode, "l");
  EXPECT_EQ(unit, 9);
}

TEST_F(CommandLineTest, RefusesWrongUse) {
  struct Case {
    std::vector<std::string> args;
    std::string err, line;
  };
  // Keys must be spelled out in full, so "-stix" and "-st" are both unknown. "-los" and "-lon"
  // count as the same key when a repeat is checked. A name of 513 characters is over the limit of
  // 512. The last line is 6 + 510 + 6 + 510 = 1032 characters once rebuilt.
  const std::vector<Case> cases = {
      {{"-stix", "a.sti"}, "E-Unexpected word on command line",
       "%% Unexpected word '-stix' on the command line;\n   expecting -log, -lon, -sti or -cmf."},
      {{"-st", "a.sti"}, "E-Unexpected word on command line", "Unexpected word '-st'"},
      {{"-sti"}, "E-File name missing on command line", "%% Expected a file name to follow '-sti' on the command line."},
      {{"-sti", "a", "-sti", "b"}, "E-Repeated key on command line", "%% \"-sti\" appears twice on the command line."},
      {{"-sti", "a", "-los", "b", "-lon", "c"}, "E-Repeated key on command line", "\"-lon\" appears twice"},
      {{"-sti", "a", "-log", "b", "-lon", "c"}, "E-log and lon both on command line",
       "%% Both \"-log\" and \"-lon\" appear on the command line."},
      {{"-sti", "a.sti", "b", "-cmf", "c.cmf"}, "E-sti and cmf both on command line",
       "%% Both \"-sti\" and \"-cmf\" appear on the command line."},
      {{"-log", "%sti", "-sti", "run.sti"}, "E-Need \"-sti\" first",
       "%% \"-log %sti\" can only appear after \"-sti\" part of the command line."},
      {{"-sti", "run.sti", "-log", "#cmf.x"}, "E-Need \"-cmf\" first", "can only appear after \"-cmf\" part of"},
      {{"-log", "x"}, "E-log/lon without sti/cmf",
       "%% Cannot have \"-log\" or \"-lon\" on the command\n    line without having \"-sti\" or \"-cmf\" also."},
      // Names are refused, never cut: a shorter name could name another file.
      {{"-sti", std::string(513, 's')}, "E-File name too long on command line",
       "%% The file name following '-sti' on the command line is too long."},
      {{"-cmf", "run.cmf", "-LOG", "\"" + std::string(513, 'l') + "\""}, "E-File name too long on command line",
       "%% The file name following '-log' on the command line is too long."},
      // Two names that fit, on a line longer than its 1024 characters.
      {{"-cmf", std::string(510, 'c'), "-log", std::string(510, 'l')}, "E-Command line too long",
       "%% The command line is longer than 1024 characters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    EXPECT_EQ(trimmed(parse(c.args).view()), c.err);
    const std::string shown = out();
    // Every refusal also prints KLPCML's error-return line.
    EXPECT_THAT(shown, HasSubstr(c.line));
    EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: KLPCML)"));
  }
  EXPECT_EQ(trimmed(parse({"-cmf", "job.cmf"}, "OTHER").view()), "E-\"-cmf\" not allowed here on command line");
  EXPECT_THAT(out(), HasSubstr("%% \"-cmf\" cannot appear on the command line with this program."));
  // "-los" needs the temporary log's mode "b".
  EXPECT_EQ(trimmed(parse({"-sti", "a", "-los", "b"}).view()), "E-Unexpected TLOGCH");
}

// A name of 512 characters with a blank, quoted by the rebuilt line, is
// kept whole: its quotes come off before its length is taken.
TEST_F(CommandLineTest, ANameOfFullLengthIsKeptWhole) {
  // 300 + 1 + 207 + 4 gives 512 characters, the limit; the quotes of the rebuilt line would make
  // it 514.
  const std::string full = std::string(300, 'a') + " " + std::string(207, 'b') + ".sti";
  ASSERT_EQ(full.size(), 512u);
  EXPECT_FALSE(parse({"-sti", full}).is_error()) << out();
  EXPECT_EQ(KLBAS1.sti_name.view(), full);
}

TEST_F(CommandLineTest, TheStoredInputAndCommandFilesAreInputsAtOnce) {
  test::write_file("job.cmf", "! statements\n");
  test::write_file("answers.sti", "! answers\n");
  // Naming a Command file or Stored-input file marks it as an input while the line is parsed; the
  // log file is never marked.
  EXPECT_FALSE(parse({"-cmf", "job.cmf", "-log", "x.log"}).is_error());
  EXPECT_TRUE(rt::is_input_file("job.cmf"));
  EXPECT_FALSE(parse({"-sti", "answers.sti"}).is_error());
  EXPECT_TRUE(rt::is_input_file("answers.sti"));
  EXPECT_FALSE(rt::is_input_file("x.log"));
}

// Whether the run asks for its log only, read quietly before the line is
// parsed (for a run whose temporary log cannot be made): "-los" in any case
// where a key stands; a file name that is "-los", or holds it, asks nothing.
TEST_F(CommandLineTest, TheLogOnlyIsSeenAsKLPCMLWouldSeeIt) {
  struct Case {
    std::vector<std::string> args;
    bool asked;
  };
  const Case cases[] = {
      {{}, false},
      {{"-cmf", "job.cmf", "-los", "x.log"}, true},
      {{"-LOS", "x.log", "-sti", "a.sti"}, true},
      {{"-cmf", "job.cmf", "-lon", "x.log"}, false},
      {{"-cmf", "job", "now", "-los", "x.log"}, true},  // a name of two words
      {{"-cmf", "-los", "x.log"}, false},               // "-los" names the Command file
      {{"-cmf", "a -los b"}, false},                    // one name with blanks
      {{"job.cmf", "-los", "x.log"}, false},            // no key first
  };
  for (const Case& c : cases) {
    set_args(c.args);
    // log_only_asked reads the line set last, and prints nothing, which is checked after the loop.
    EXPECT_EQ(log_only_asked(), c.asked) << ::testing::PrintToString(c.args);
  }
  EXPECT_EQ(out(), "");
}

}  // namespace
}  // namespace kel
