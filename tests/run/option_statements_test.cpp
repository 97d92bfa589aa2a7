// The option statements of the Command file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "command_file_fixture.h"
#include "platform/files.h"
#include "run/command_file/option_statements.h"
#include "services/log_files.h"
#include "services/message_formatter.h"
#include "terminal_text.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The main program's run options as the options step leaves them.
struct RunOptions {
  i4 rqf = 0;
  bool notiz1 = false, kz2 = false;
  i4 cpu = 0, reuse = 1, refine = 1;
  i4 dspwid = 80, dsplen = 58, dspdec = 6;
  bool dwscpy = false, optdws = false;
  Text<3> tword{"row"};
  i4 warn = 1;
  Text<70> banner{"<keldrovan 13-DEC-2005>"};
  bool delbcv = true, notdpn = false, optdoi = false, notd1c = true, optnel = false, lowmem = false, eqnamed = false;
  bool neq = false, nds = false, nwr = false, nud = false, nosim = false;
  Text<1> eaa;
  bool notm28 = true, tmplog = false, nas = false, newton = false;
  Text<1> ssl{"n"}, sup{"n"};
  bool sui = false, shock_ok = false, levres = true, clifil = false;
  Text<512> clinam;
  bool svifil = false;
  Text<512> svinam;
  bool rndmiz = true, sersty = true, cpaprx = true, cprstc = true;
  i4 cpstps = -1;
  bool redo = true;
  float cprmin = 0.005f;
  bool fatal = true, noacc = false, autshk = true, solve = false;

  bool operator==(const RunOptions&) const = default;

  // Passes the fields to QGOPCF in the order it takes them, with klcm_store() in its slot. The
  // function is non-const and the tests read these fields after QGOPCF returns, to see what the
  // statements set.
  QgopcfArgs args() {
    return {"qg",   rqf,    notiz1, kz2,    cpu,    reuse,  refine,  dspwid, dsplen, dspdec,       dwscpy, optdws,
            tword,  warn,   klcm_store(),   banner, delbcv, notdpn,  optdoi, notd1c, optnel,       lowmem, eqnamed,
            neq,    nds,    nwr,    nud,    nosim,  eaa,    notm28,  tmplog, nas,    newton,       ssl,    sup,
            sui,    shock_ok, levres, clifil, clinam, svifil, svinam, rndmiz, sersty, cpaprx,     cprstc, cpstps,
            redo,   cprmin, fatal,  noacc,  autshk, solve};
  }
};

// Each test writes a Command file, reads it, and runs the options step on it. It then checks three
// things: the error text, the fields of opts, and what was shown on the terminal.
class OptionStatements : public test::CommandFileTest {
 protected:
  // Reads the Command file and acts on its option statements: the error text.
  std::string act(std::string_view content, std::string_view name = "run.cmf") {
    // Reading must succeed before the options step runs. A read result beginning with a blank is
    // taken as no error, so a failure here points at the Command file rather than at QGOPCF.
    const std::string read = read_cmf(content, name);
    EXPECT_THAT(read, StartsWith(" ")) << read;
    out();
    Text<70> err;
    QGOPCF(opts.args(), err);
    return err.str();
  }
  RunOptions opts;
};

using test::kBlank;

// method and file statements belong to other steps. Statements 1 and 2 must not be marked taken,
// and the only visible effects are the assertion letter "y" and the levels text "wfnn".
TEST_F(OptionStatements, WithoutOptionStatementsOnlyTheAssertionLetterIsSet) {
  const RunOptions before = opts;
  EXPECT_EQ(act("method = euler ;\nfile in = a.har ;\n"), kBlank);
  EXPECT_EQ(opts, before);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(QGAS1.letter, "y");
  EXPECT_EQ(QGCHEL.levels, "wfnn");
  EXPECT_FALSE(taken(1));
  EXPECT_FALSE(taken(2));
}

// Each bound is tried on both sides: width 70..200, length at least 20, decimals 0..10. A refused
// value still prints its "%%" message.
TEST_F(OptionStatements, DisplaySettingsAreTakenWithinTheirBounds) {
  struct Case {
    std::string_view statement;
    // A pointer to member lets one table cover the three display settings.
    i4 RunOptions::*setting;
    i4 value;
    bool taken;
    std::string_view echo;
  };
  const Case cases[] = {
      {"display width = 70 ;", &RunOptions::dspwid, 70, true, "(Display file width set to 70.)"},
      {"display width = 200 ;", &RunOptions::dspwid, 200, true, "(Display file width set to 200.)"},
      {"display width = 69 ;", &RunOptions::dspwid, 69, false, "%% Display width must be between 70 and 200."},
      {"display width = 201 ;", &RunOptions::dspwid, 201, false, "%% Display width must be between 70 and 200."},
      {"display length = 20 ;", &RunOptions::dsplen, 20, true, "(Display file length set to 20.)"},
      {"display length = 19 ;", &RunOptions::dsplen, 19, false, "%% Display length must be at least 20."},
      {"display decimals = 0 ;", &RunOptions::dspdec, 0, true, "(0 figures after decimal place in display files.)"},
      {"display decimals = 10 ;", &RunOptions::dspdec, 10, true, "(10 figures after decimal place in display files.)"},
      {"display decimals = -1 ;", &RunOptions::dspdec, -1, false, "%% Display decimals must be between 0 and 10."},
      {"display decimals = 11 ;", &RunOptions::dspdec, 11, false, "%% Display decimals must be between 0 and 10."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // SetUp() and a fresh RunOptions give each case a clean fixture, so an earlier case's
    // statement cannot be counted as a repeat.
    SetUp();
    opts = RunOptions();
    // This is the default, for example 80 for width. A refused 69 must leave it at 80.
    const i4 before = opts.*c.setting;
    const std::string err = act(std::string(c.statement) + "\n");
    EXPECT_THAT(out(), HasSubstr(c.echo));
    if (c.taken) {
      EXPECT_EQ(err, kBlank);
      EXPECT_EQ(opts.*c.setting, c.value);
    } else {
      // Out-of-range values stop the step as an error in non-recovery mode, not as a warning.
      EXPECT_THAT(err, StartsWith("E-Unexpected input in non-recovery mode"));
      EXPECT_EQ(opts.*c.setting, before);
    }
  }
}

// Several switches invert their word. "NRP = yes" gives reuse 0, "TWC = yes" turns tword from
// "row" to "col", and "SSL = last" stores the letter "l". "M28 = no" leaves notm28 at its default
// of true.
TEST_F(OptionStatements, SwitchesAreSetAndEchoed) {
  EXPECT_EQ(act("simulation = no ;\nNRP = yes ;\nCPU = yes ;\nTWC = yes ;\nDWS = yes ;\nEAA = no ;\nM28 = no ;\n"
                "NEQ = yes ;\nSSL = last ;\nlevels results = no ;\n"),
            kBlank);
  const std::string shown = out();
  EXPECT_TRUE(opts.nosim);
  EXPECT_EQ(opts.reuse, 0);
  EXPECT_EQ(opts.cpu, 1);
  EXPECT_EQ(opts.tword, "col");
  EXPECT_TRUE(opts.dwscpy && opts.optdws);
  EXPECT_EQ(opts.eaa, "n");
  EXPECT_TRUE(opts.notm28);
  EXPECT_TRUE(opts.neq);
  EXPECT_EQ(opts.ssl, "l");
  EXPECT_FALSE(opts.levres);
  for (const std::string_view echo :
       {"(Not doing a simulation.)", "(Not reusing pivots.)", "(Reporting CPU times.)",
        "(Writes to the terminal will be in column order.)", "(Not echoing all activity.)",
        "(Using MA48 routines (rather than MA28).)", "(Doing no equations.)",
        "(Will not put levels results on Solution file.)"})
    EXPECT_THAT(shown, HasSubstr(echo));
}

TEST_F(OptionStatements, AssertionsSetTheLetterAndTheNasSwitch) {
  struct Case {
    std::string_view answer, letter;
    bool nas;
    std::string_view echo;
  };
  for (const Case& c : {Case{"warn", "w", false, "(Will only warn about assertion failures.)"},
                        Case{"no", "n", true, "(Will ignore any assertion failures.)"},
                        Case{"yes", "y", false, "(Assertion failures will be treated as fatal.)"}}) {
    SCOPED_TRACE(c.answer);
    SetUp();
    opts = RunOptions();
    // Starting nas at the opposite value makes each case prove that the statement sets it, in both
    // directions.
    opts.nas = !c.nas;
    EXPECT_EQ(act("assertions = " + std::string(c.answer) + " ;\n"), kBlank);
    EXPECT_EQ(QGAS1.letter, c.letter);
    EXPECT_EQ(opts.nas, c.nas);
    EXPECT_THAT(out(), HasSubstr(c.echo));
  }
}

TEST_F(OptionStatements, InitialCoefficientValues) {
  struct Case {
    std::string_view statement;
    bool fill;
    float value;
    std::string_view shown;
  };
  for (const Case& c :
       {Case{"initialise coefficients = 1.5e2 ;", true, 150.0f, "(Will initialise all coefficients to 1.5e2.)"},
        Case{"initialize coefficients = YES ;", true, 0.0f, "(Will initialise all coefficients to zero.)"},
        Case{"initialise coefficients = no ;", false, 0.0f, "(Will not initialise coefficients.)"}}) {
    SCOPED_TRACE(c.statement);
    SetUp();
    // Preloading the opposite fill and a value of -1 means each case must set both. "YES" must
    // give a value of exactly zero.
    QGINCF.fill = !c.fill;
    QGINCF.value = -1.0f;
    EXPECT_EQ(act(std::string(c.statement) + "\n"), kBlank);
    EXPECT_EQ(QGINCF.fill, c.fill);
    EXPECT_EQ(QGINCF.value, c.value);
    EXPECT_THAT(out(), HasSubstr(c.shown));
  }
  SetUp();
  EXPECT_THAT(act("initialise coefficients = lots ;\n"), StartsWith("E-Unexpected input in non-recovery mode"));
  EXPECT_THAT(out(), HasSubstr(R"(since "lots" does not represent a real number.)"));
  SetUp();
  // Both spellings in one file are refused even though the values differ.
  EXPECT_THAT(act("initialise coefficients = 1 ;\ninitialize coefficients = 2 ;\n"),
              StartsWith("E-Unexpected input in non-recovery mode"));
  EXPECT_THAT(out(), HasSubstr(R"("INITIALIZE COEFFICIENTS =" cannot both occur.)"));
}

// Every refusal returns an error starting with the given prefix. The terminal shows the
// explanation and then the QGOPCF return line. For example, 0.95 is refused because the bound is
// 0.9.
TEST_F(OptionStatements, RefusedValuesStopTheRun) {
  struct Case {
    std::string_view statements, err, shown;
  };
  const Case cases[] = {
      {"complementarity redo_step_min_fraction = 0.95 ;", "E-Unexpected redo_step_min_fraction",
       "redo_step_min_fraction value must be between zero and 0.9."},
      {"complementarity do_approx_run = maybe ;", "E-No match",
       "Expected an answer beginning with 'y' or 'n' but found 'maybe'."},
      {"CPU = yes ;\nCPU = no ;", "E-Repeated command not allowed here", "Found more than one command"},
      {"complementarity steps_approx_run = 0 ;", "E-Must be at least 1 Euler step in approx run", "QGOPCF"},
      {"NSE = no ;", "E-NSC/NSE statements no longer available", "are no longer available. See section 14.4"},
      {"check-on-read exact = warn ;", "E-Unexpected check-on-read statement",
       R"(The statement "check-on-read exact = warn ;" is not allowed.)"},
      {"check-on-read all = no ;\ncheck-on-read sets = yes ;", "E:Check-on-read problem",
       R"(cannot have any "check-on-read coeff|sets|elem" ones.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    SetUp();
    EXPECT_THAT(act(std::string(c.statements) + "\n"), StartsWith(c.err));
    const std::string shown = out();
    EXPECT_THAT(shown, HasSubstr(c.shown));
    EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGOPCF)"));
  }
  // The answer's first letter fits no alternative: a semantic error at the
  // answer, and no internal-error notice.
  SetUp();
  // The returned error text is not needed here; only the terminal text is checked.
  act("complementarity do_approx_run = maybe ;\n");
  const std::string shown = out();
  // The lines must appear in this order. The statement is echoed after two blanks, and 'maybe'
  // starts at character 33 of the statement: 15 letters of "complementarity", a blank, 13 of
  // "do_approx_run", and " = ". So the marker sits in column 35, after 34 blanks.
  EXPECT_TRUE(test::in_order(shown, {"  complementarity do_approx_run = maybe ;",
                                     std::string(34, ' ') + "?",
                                     "  %% Semantic error in Command file statement number 1 near",
                                     "       character number 33.",
                                     "  Expected an answer beginning with 'y' or 'n' but found 'maybe'.",
                                     "(ERROR RETURN FROM ROUTINE: CMPSOC)", "(E-No match)",
                                     "(ERROR RETURN FROM ROUTINE: QGOPCF)"}));
  EXPECT_EQ(shown.find("A fatal error has occurred"), std::string::npos);
}

// 0.9 is the upper bound for redo_step_min_fraction, so it is taken. "check-on-read all = no"
// followed by "exact = yes" leaves the levels text as "nnny". In the closure file name, <cmf>
// becomes the Command file's stem, so run.cmf gives run.cli.
TEST_F(OptionStatements, ValuedOptions) {
  EXPECT_EQ(act("complementarity redo_step_min_fraction = 0.9 ;\ncheck-on-read all = no ;\n"
                "check-on-read exact = yes ;\nduplicate headers = keep ;\nset elements read style = flexible ;\n"
                "complementarity do_acc_run = no ;\ncomplementarity state/bound_error = warn ;\n"
                "closure information file = <cmf>.cli ;\n"),
            kBlank);
  EXPECT_EQ(opts.cprmin, 0.9f);
  EXPECT_EQ(QGCHEL.levels, "nnny");
  EXPECT_FALSE(opts.sersty);
  EXPECT_TRUE(opts.noacc);
  EXPECT_FALSE(opts.fatal);
  EXPECT_TRUE(opts.clifil);
  EXPECT_EQ(opts.clinam, "run.cli");
  Text<1> policy, occurred;
  Text<70> err;
  // Used only to read back the duplicate-headers policy the statement stored; "keep" gives "k".
  KLDPHS("?", policy, occurred, 0, err);
  EXPECT_EQ(policy, "k");
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr("(Complmentarities: redo_step_min_fraction set at"));
  EXPECT_THAT(shown, HasSubstr("(Duplicate headers on any file are a fatal error."));
  EXPECT_THAT(shown, HasSubstr("A new file with them will be KEPT.)"));
}

TEST_F(OptionStatements, ExactlyTheOptionStatementsAreTaken) {
  const std::string_view statements[] = {
      "method = euler ;",          "CPU = yes ;",           "file in = a.har ;",        "display width = 100 ;",
      "start with MMNZ = 5 ;",     "check-on-read sets = warn ;", "steps = 2 4 6 ;",   "assertions = no ;",
      "auxiliary files = aux ;",   "randomize = no ;",      "debug options = 3 ;",      "initialise coefficients = 1 ;",
  };
  // Every second statement is an option statement, starting with "CPU = yes ;".
  const bool option[] = {false, true, false, true, false, true, false, true, false, true, false, true};
  std::string file;
  for (const std::string_view s : statements) file += std::string(s) + "\n";
  EXPECT_EQ(act(file), kBlank);
  // taken() is numbered from 1, in the order the statements appear in the file.
  for (i4 n = 1; n <= 12; ++n) EXPECT_EQ(taken(n), option[n - 1]) << statements[n - 1];
}

// The log statements.
class LogStatements : public OptionStatements {
 protected:
  // The log mode letter and the name of the log file open.
  std::string log_mode() {
    Text<1> mode;
    i4 unit = 0;
    Text<70> err;
    KLLOG(mode, unit, err);
    std::string name;
    if (mode.view() != "n") rt::unit_name(unit, name);
    return std::string(mode.view()) + ":" + name;
  }
  // Closes the log file so that its text can be read.
  static void close_log() {
    Text<1> mode;
    i4 unit = 0;
    Text<70> err;
    KLLOG(mode, unit, err);
    rt::close(unit);
  }
};

TEST_F(LogStatements, LogFileYesIsNamedAfterTheCommandFile) {
  // The log name keeps the Command file's stem with its case and swaps the extension, so RUN.CMF
  // gives RUN.log. Mode "b" means the log and the terminal both receive output.
  EXPECT_EQ(act("log file = yes ;\n", "RUN.CMF"), kBlank);
  EXPECT_EQ(log_mode(), "b:RUN.log");
  EXPECT_FALSE(opts.tmplog);
  EXPECT_THAT(out(), HasSubstr("(Writing output to log file, and also to the terminal.)"));
  close_log();
  const std::string log = test::read_file("RUN.log");
  // Leading blanks and newlines are skipped before the header is matched.
  EXPECT_THAT(log.substr(log.find_first_not_of(" \n")), StartsWith("This KALIDOR log file was created")) << log;
}

// A temporary log already holds some text. "log only" must move that text into the named file, set
// mode "l", clear tmplog, and leave exactly one header.
TEST_F(LogStatements, ATemporaryLogInUseIsCopiedWithoutANewHeader) {
  Text<70> err;
  KLTLOG("<keldrovan 13-DEC-2005>", err);
  ASSERT_FALSE(err.is_error());
  KLTO("before the log file", err);
  opts.tmplog = true;
  EXPECT_EQ(act("log only = <cmf>-x.log ;\n"), kBlank);
  EXPECT_EQ(log_mode(), "l:run-x.log");
  EXPECT_FALSE(opts.tmplog);
  close_log();
  const std::string log = test::read_file("run-x.log");
  EXPECT_THAT(log, HasSubstr("before the log file"));
  EXPECT_EQ(test::count_of(log, "This KALIDOR log file was created"), 1u);
}

// The cases are refused for different reasons: "log file = yes" under a Command file not named
// .cmf, two log statements, and a log name that is the Command file itself, directly or through
// "./". Each case must leave the Command file's text intact and no log open.
TEST_F(LogStatements, RefusedLogStatements) {
  struct Case {
    std::string_view cmf, statements, err;
  };
  const Case cases[] = {
      {"run.txt", "log file = yes ;", R"(E-"Log=yes" problem)"},
      {"run.cmf", "log file = a.log ;\nlog only = b.log ;", "E-Unexpected input in non-recovery mode"},
      {"run.cmf", "log file = run.cmf ;", "E-Unable to open log file"},
      {"run.cmf", "log only = ./run.cmf ;", "E-Unable to open log file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    SetUp();
    const std::string content = std::string(c.statements) + "\n";
    EXPECT_THAT(act(content, c.cmf), StartsWith(c.err));
    // Equal content shows that the refused open did not truncate or overwrite the Command file.
    EXPECT_EQ(test::read_file(std::string(c.cmf)), content);
    EXPECT_EQ(log_mode().substr(0, 1), "n");
  }
}

TEST_F(LogStatements, TheStoredInputFileInUseIsNotReplaced) {
  const std::string answers = "cmf\nrun.cmf\n";
  // Reaches run.sti through the parent directory and the current directory's own name, a third
  // spelling of the same file.
  const std::string other_way = "../" + std::filesystem::current_path().filename().string() + "/run.sti";
  for (const std::string& name : {std::string("run.sti"), std::string("./run.sti"), other_way}) {
    SCOPED_TRACE(name);
    SetUp();
    test::write_file("run.sti", answers);
    Text<70> err;
    i4 unit = 0;
    bool opened = false;
    KLUNIT("new", unit, err);
    OPFLPN(unit, "run.sti", "old", "formatted", opened, err);
    ASSERT_TRUE(opened) << err.str();
    // The open unit is handed to KLSSTI before the log statement is read. Naming that file as the
    // log must then be refused under any of its three spellings.
    KLSSTI("u", unit, err);
    ASSERT_FALSE(err.is_error()) << err.str();
    EXPECT_THAT(act("log file = " + name + " ;\n"), StartsWith("E-Unable to open log file"));
    EXPECT_EQ(test::read_file("run.sti"), answers);
    EXPECT_EQ(log_mode().substr(0, 1), "n");
  }
}

TEST_F(LogStatements, ACommandFileReachedThroughALinkIsNotReplaced) {
  // alias.log is a link to the Command file. Opening it as the log must be refused, and run.cmf
  // must keep its text.
  ASSERT_EQ(::symlink("run.cmf", "alias.log"), 0);
  const std::string content = "log file = alias.log ;\n";
  EXPECT_THAT(act(content), StartsWith("E-Unable to open log file"));
  EXPECT_EQ(test::read_file("run.cmf"), content);
}

}  // namespace
}  // namespace kel
