// Whole runs in which a file the run would create is one of its inputs,
// named as it is, spelt another way or reached through a link: the run ends
// through its error exit and the input is kept byte for byte.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

class InputFilesRun : public MainJob {
 protected:
  // "file ... = ... ;" for the model's files, the output file named out,
  // the input file named in (its sample-data name when empty).
  std::string files_statements(const std::string& out, const std::string& in = "") const {
    std::string s;
    for (const ModelFile& f : model.files)
      s += "file " + f.name + " = " + (f.old ? (in.empty() ? test::input_name(f) : in) : out) + " ;\n";
    return s;
  }
  // Renames the input data file to name; its bytes.
  std::string rename_input(const std::string& name) {
    std::filesystem::rename(file(input_data()), file(name));
    return test::read_file(file(name));
  }
  std::string input_data() const {
    for (const ModelFile& f : model.files)
      if (f.old) return test::input_name(f);
    return "";
  }
  // The logical name of that file and of the model's output file.
  std::string logical(bool old) const {
    for (const ModelFile& f : model.files)
      if (f.old == old) return f.name;
    return "";
  }
  // Runs keldrovan with args, the terminal's input from the file stdin_name
  // ("" for none); the exit status.
  int run_with(const std::vector<std::string>& args, const std::string& stdin_name = "") {
    const int status = test::run_program(dir_.path(), file("keldrovan"), args, stdin_name.empty() ? "" : file(stdin_name),
                                         file("terminal.txt"));
    terminal = test::read_file(file("terminal.txt"));
    std::filesystem::remove(file("terminal.txt"));
    return status;
  }
};

// Every file the run creates, under every name that reaches an input: the
// output data file, the log file of the log statements, the Display file.
TEST_F(InputFilesRun, ANewFileOfTheCommandFileNeverReplacesAnInput) {
  ASSERT_EQ(::symlink("run.cmf", file("alias.log").c_str()), 0);
  const std::string data = input_data();
  ASSERT_EQ(::link(file(data).c_str(), file("hard.har").c_str()), 0);
  std::string upper = data;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string log_clash = " %% The log file cannot be '";
  const std::string kSameName = " %% The same name has been given for files with";
  const auto unable = [](const std::string& name) { return " **UNABLE TO OPEN NEW FILE '" + name + "'."; };
  // The end of the log file's clash line: an input proper, or the data file read.
  const std::string input_end = "', an input file of this run.";
  const std::string data_end = "',";
  const std::string data_tail = " the name of data file '" + logical(true) + "' of this run.";
  struct Case {
    std::string statements;  // after the file statements
    std::string output;      // the output data file's name
    std::string input;       // the input at stake
    std::string refused;     // the opener's first line
    std::string error;
    bool log = false;        // the log file's clash line comes before the error
    bool data = false;       // the log file's clash names the data file read
  };
  const std::vector<Case> cases = {
      {"", "run.cmf", "run.cmf", unable("run.cmf"), "(E-File not opened)"},
      {"", "keldrovan.ziz", "keldrovan.ziz", unable("keldrovan.ziz"), "(E-File not opened)"},
      // The data files' own check of their names comes first.
      {"", "./" + data, data, kSameName, "(E-File name conflict)"},
      {"", upper, data, kSameName, "(E-File name conflict)"},
      {"", "hard.har", data, kSameName, "(E-File name conflict)"},
      {"log file = alias.log ;\n", "out.har", "run.cmf", unable("alias.log"), "(E-Unable to open log file)", true},
      {"log only = ./keldrovan.vuv ;\n", "out.har", "keldrovan.vuv", unable("./keldrovan.vuv"),
       "(E-Unable to open log file)", true},
      // A data file named in the Command file, before any data file is opened.
      {"log file = " + data + " ;\n", "out.har", data, unable(data), "(E-Unable to open log file)", true, true},
      {"log file = " + upper + " ;\n", "out.har", data, unable(upper), "(E-Unable to open log file)", true, true},
      {"log file = hard.har ;\n", "out.har", data, unable("hard.har"), "(E-Unable to open log file)", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output + " " + c.statements);
    const std::string cmf = files_statements(c.output) + c.statements;
    const std::string before = c.input == "run.cmf" ? cmf : test::read_file(file(c.input));
    const std::string data_before = test::read_file(file(data));
    EXPECT_EQ(run(cmf), 1) << terminal;
    const std::size_t quote = c.refused.find('\'');
    const std::string name = c.refused.substr(quote + 1, c.refused.rfind('\'') - quote - 1);
    EXPECT_TRUE(in_order(terminal, {c.refused, c.log ? log_clash + name + (c.data ? data_end : input_end) : "",
                                    c.data ? data_tail : "", c.error, "(ERROR RETURN FROM ROUTINE: Main Program)",
                                    "(The program terminated with an error.)"}));
    EXPECT_EQ(terminal.find("has been deleted.)", terminal.find("UNABLE")), std::string::npos) << terminal;
    if (!c.log) {
      EXPECT_EQ(terminal.find(log_clash), std::string::npos) << terminal;
    }
    EXPECT_EQ(test::read_file(file(c.input)), before);
    EXPECT_EQ(test::read_file(file(data)), data_before);
  }
}

// Outputs that share a name: a log or Report file named like a data file
// of the run, read or written, is refused as the data file's, by its
// logical name; an input proper keeps its own refusal; a Display file
// named like the open log file is told so. The clash line stands in for the
// opener's explanation. No input is touched.
TEST_F(InputFilesRun, ALogReportOrDisplayFileNamedLikeAnotherFileOfTheRunSaysWhoseNameItIs) {
  const std::string out = logical(false);
  const std::string unable = " **UNABLE TO OPEN NEW FILE '";
  struct Case {
    std::string answers;     // of a Stored-input file naming the Command file; none: the Command file is given
    std::string statements;  // after the file statements, the output data file named o.har
    int status;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", "log file = x.txt ;\nxfile (new,gams) XG \"x.txt\" ;\nxwrite FACTSUPPLY to file XG ;\n", 1,
       {"File has the name of data file 'XG' of this run", unable + "x.txt'.", " %% The log file cannot be 'x.txt',",
        " the name of data file 'XG' of this run.", "(E-Unable to open log file)"}},
      {"", "log only = o.har ;\n", 1,
       {"File has the name of data file '" + out + "' of this run", unable + "o.har'.",
        " %% The log file cannot be 'o.har',", " the name of data file '" + out + "' of this run.",
        "(E-Unable to open log file)"}},
      // An existing file: the opener finds it cannot delete it.
      {"", "log file = ./run.cmf ;\n", 1,
       {unable + "./run.cmf'.", " %% The log file cannot be './run.cmf', an input file of this run.",
        "(E-Unable to open log file)"}},
      {"", "log file = same.txt ;\ndisplay file = same.txt ;\nxdisplay FACTSUPPLY ;\n", 1,
       {unable + "same.txt'.", " %% The Display file cannot be 'same.txt',", " the log file of this run.",
        "(E-Display file not opened)"}},
      // Named before the Command file is known: the file it replaced comes back.
      {"rpt\no.har\ncmf\nrun.cmf\n", "", 0,
       {"(Finished reading the command file.)", " %% The Report file cannot be 'o.har',",
        " the name of data file '" + out + "' of this run.", "(Not writing a report file)"}},
  };
  const std::string data = input_data();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers + c.statements);
    const std::string cmf = files_statements("o.har") + c.statements;
    std::filesystem::remove(file("o.har"));
    const std::string data_before = test::read_file(file(data));
    int status = 0;
    if (c.answers.empty()) {
      status = run(cmf);
    } else {
      test::write_file(file("run.cmf"), cmf);
      test::write_file(file("answers.sti"), c.answers);
      test::write_file(file("o.har"), "earlier results\n");
      status = run_with({"-sti", "answers.sti"});
      EXPECT_EQ(test::read_file(file("answers.sti")), c.answers);
    }
    EXPECT_EQ(status, c.status) << terminal;
    std::vector<std::string> lines = c.lines;
    lines.push_back(c.status == 0 ? "(The program has completed without error.)"
                                  : "(The program terminated with an error.)");
    const std::vector<std::string_view> expected(lines.begin(), lines.end());
    EXPECT_TRUE(in_order(terminal, expected));
    const auto names_input = [](const std::string& line) { return line.ends_with("an input file of this run."); };
    if (std::none_of(c.lines.begin(), c.lines.end(), names_input)) {
      EXPECT_EQ(terminal.find("an input file of this run"), std::string::npos) << terminal;
      EXPECT_EQ(terminal.find("File is an input"), std::string::npos) << terminal;
    }
    EXPECT_EQ(test::read_file(file("run.cmf")), cmf);
    EXPECT_EQ(test::read_file(file(data)), data_before);
  }
}

// Further kinds of file the run writes, each named like the input in
// another spelling: the Display file, and text and GAMS files of extra
// statements. Their own name checks refuse them first; the input stays.
TEST_F(InputFilesRun, DisplayTextAndGamsFilesNeverReplaceAnInput) {
  const std::string data = input_data();
  std::string upper = data;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::string statements;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"display file = ./" + data + " ;\nxdisplay FACTSUPPLY ;\n", "(E-Display file is same as for another file)"},
      {"xfile (new,text) XT \"" + upper + "\" ;\nxwrite FACTSUPPLY to file XT ;\n", "(E-File name conflict)"},
      {"xfile (new,gams) XG \"" + data + "\" ;\nxwrite FACTSUPPLY to file XG ;\n", "(E-File name conflict)"},
  };
  const std::string before = test::read_file(file(data));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    EXPECT_EQ(run(files_statements("out.har") + c.statements), 1) << terminal;
    EXPECT_TRUE(in_order(terminal, {c.error, "(The program terminated with an error.)"}));
    EXPECT_EQ(test::read_file(file(data)), before);
  }
}

// The log file of the statement "log file = <cmf>.har ;", and a data file
// of that name read by the run.
TEST_F(InputFilesRun, ALogNamedAfterTheCommandFileNeverReplacesItsData) {
  const std::string before = rename_input("run.har");
  EXPECT_EQ(run(files_statements("out.har", "run.har") + "log file = <cmf>.har ;\n"), 1) << terminal;
  EXPECT_TRUE(in_order(terminal, {" %% The log file cannot be 'run.har',",
                                  " the name of data file '" + logical(true) + "' of this run.",
                                  "(E-Unable to open log file)", "(The program terminated with an error.)"}));
  EXPECT_EQ(test::read_file(file("run.har")), before);
}

// The element scratch file is named after the Command file (run.el2): when
// the Command file reads a data file of that name, the scratch file takes a
// temporary name, the run goes on and the data file stays.
TEST_F(InputFilesRun, TheElementScratchFileTakesATemporaryNameBesideAnInputOfItsName) {
  const std::string before = rename_input("run.el2");
  EXPECT_EQ(run(files_statements("out.har", "run.el2")), 0) << terminal;
  EXPECT_TRUE(in_order(terminal, {"(Opened new file 'klxx1.el2'.)", "(The program has completed without error.)"}));
  EXPECT_EQ(test::read_file(file("run.el2")), before);
  EXPECT_TRUE(test::file_exists(file("out.har")));
  EXPECT_FALSE(test::file_exists(file("klxx1.el2")));
}

// An extra statement that names its data file itself ("xfile (old) XIN
// "<name>" ;"): that file is an input from the moment the Command file is
// known, under any case of its name, so a log file cannot replace it and the
// element scratch file (run.el2) takes a temporary name beside it.
TEST_F(InputFilesRun, AnXfileStatementsOwnDataFileIsAnInputFromTheStart) {
  const std::string data = input_data();
  std::filesystem::copy_file(file(data), file("xin.har"));
  std::filesystem::copy_file(file(data), file("run.el2"));
  struct Case {
    std::string statements;
    std::string input;
    int status;
    std::vector<std::string_view> lines;
  };
  const std::vector<Case> cases = {
      {"xfile (old) xin \"xin.har\" ;\nlog file = XIN.har ;\n", "xin.har", 1,
       {" **UNABLE TO OPEN NEW FILE 'XIN.har'.", " %% The log file cannot be 'XIN.har',",
        " the name of data file 'XIN' of this run.", "(E-Unable to open log file)",
        "(The program terminated with an error.)"}},
      {"xfile (old) XIN \"run.el2\" ;\n", "run.el2", 0,
       {"(Opened new file 'klxx1.el2'.)", "(Opened existing file 'run.el2'.)",
        "(The program has completed without error.)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statements);
    const std::string before = test::read_file(file(c.input));
    EXPECT_EQ(run(files_statements("out.har") + c.statements), c.status) << terminal;
    EXPECT_TRUE(in_order(terminal, c.lines));
    EXPECT_EQ(test::read_file(file(c.input)), before);
  }
}

// The log file of the command line is made before the Command file and the
// Auxiliary files are opened: they, and the program itself, are inputs
// from the start.
TEST_F(InputFilesRun, ALogFileOfTheCommandLineNeverReplacesAnInput) {
  const std::string cmf = files_statements("out.har");
  test::write_file(file("run.cmf"), cmf);
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  const std::vector<Case> cases = {
      {{"-cmf", "run.cmf", "-log", "run.cmf"}, "run.cmf"},
      {{"-lon", "./run.cmf", "-cmf", "run.cmf"}, "run.cmf"},
      {{"-cmf", "run.cmf", "-log", "keldrovan.vuv"}, "keldrovan.vuv"},
      {{"-cmf", "run.cmf", "-log", "keldrovan"}, "keldrovan"},
      // A data file that the Command file names, before it is read.
      {{"-cmf", "run.cmf", "-log", input_data()}, input_data()},
      {{"-lon", "./" + input_data(), "-cmf", "run.cmf"}, input_data()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[3]);
    const std::string before = test::read_file(file(c.input));
    EXPECT_EQ(run_with(c.args), 1) << terminal;
    EXPECT_TRUE(in_order(terminal, {" **UNABLE TO OPEN NEW FILE '", " %% The log file cannot be '",
                                    "(ERROR RETURN FROM ROUTINE: KLSTRT)", "(ERROR RETURN FROM ROUTINE: Main Program)"}));
    EXPECT_EQ(test::read_file(file(c.input)), before);
  }
}

// Answers taken from a file on standard input: a Report file or a SIF file
// of that name is refused, another name is offered, and the run goes on.
TEST_F(InputFilesRun, AReportOrSifFileNeverReplacesTheTerminalsInputFile) {
  test::write_file(file("run.cmf"), files_statements("out.har"));
  struct Case {
    std::string code;
    std::string prompt;
    std::string clash;  // the line that names the clash, where the file kind has one
    std::string given_up;
  };
  const std::vector<Case> cases = {
      {"rpt", "FILE TO WRITE REPORTS TO", " %% The Report file cannot be 'answers.txt', an input file of this run.",
       "(Not writing a report file)"},
      {"sif", "FILE TO STORE INPUTS ON", "", "(Not storing inputs on a file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string answers = c.code + "\nanswers.txt\nn\ncmf\nrun.cmf\n";
    test::write_file(file("answers.txt"), answers);
    EXPECT_EQ(run_with({}, "answers.txt"), 0) << terminal;
    EXPECT_TRUE(in_order(terminal, {c.prompt, " **UNABLE TO OPEN NEW FILE 'answers.txt'.", c.clash,
                                    "Do you wish to enter a different file name?", c.given_up,
                                    "(The program has completed without error.)"}));
    EXPECT_EQ(test::read_file(file("answers.txt")), answers);
  }
}

// A Command file named in the options, after a log or Report file was made:
// a file it reads that such a file replaced is given back once it is read
// (the Report file is given up, the log file stops the run), its log
// statement cannot replace one, and a file replaced that it does not read
// is gone without a trace.
TEST_F(InputFilesRun, FilesMadeBeforeTheCommandFileIsKnownGiveItsInputsBack) {
  const std::string data = input_data();
  const std::string cmf = files_statements("out.har");
  struct Case {
    std::string answers;
    std::string statements;
    int status;
    std::vector<std::string> lines;
  };
  const std::string clash = " %% The Report file cannot be '" + data + "',";
  const std::string log_clash = " %% The log file cannot be '" + data + "',";
  const std::string whose = " the name of data file '" + logical(true) + "' of this run.";
  const std::vector<Case> cases = {
      {"rpt\n" + data + "\ncmf\nrun.cmf\n", "", 0,
       {"(Finished reading the command file.)", clash, whose, "(Not writing a report file)",
        "(The program has completed without error.)"}},
      {"log\nb\n" + data + "\ncmf\nrun.cmf\n", "", 1,
       {"(Finished reading the command file.)", log_clash, whose, "(ERROR RETURN FROM ROUTINE: Main Program)",
        "(E-Unable to open log file)", "(The program terminated with an error.)"}},
      {"cmf\nrun.cmf\n", "log file = " + data + " ;\n", 1,
       {" **UNABLE TO OPEN NEW FILE '" + data + "'.", log_clash, whose, "(E-Unable to open log file)"}},
      {"rpt\nother.txt\ncmf\nrun.cmf\n", "", 0, {"(The program has completed without error.)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers + c.statements);
    test::write_file(file("run.cmf"), cmf + c.statements);
    test::write_file(file("other.txt"), "replaced\n");
    test::write_file(file("answers.sti"), c.answers);
    const std::string before = test::read_file(file(data));
    EXPECT_EQ(run_with({"-sti", "answers.sti"}), c.status) << terminal;
    const std::vector<std::string_view> lines(c.lines.begin(), c.lines.end());
    EXPECT_TRUE(in_order(terminal, lines));
    EXPECT_EQ(test::read_file(file(data)), before);
    for (const std::string& name : files()) EXPECT_FALSE(name.starts_with(".")) << name;
  }
  EXPECT_TRUE(test::read_file(file("other.txt")).starts_with("[Result]"));
}

// A file named to be read after a Report file took its name gets it back:
// named as the Command file or the Stored-input file, the Report file gives
// way before it is opened; named as a data file the run writes, once the
// Command file is read, before the data file's open. The run goes on and
// writes its results. A stop before the inputs are known gives the file
// back too, the log or Report file that took its place let go.
TEST_F(InputFilesRun, AFileNamedAfterAReportFileTookItsNameComesBack) {
  const std::string data = input_data();
  const std::string out = "outdata.har";
  const std::string completed = "(The program has completed without error.)";
  const std::string terminated = "(The program terminated with an error.)";
  const std::string given_up = "(Not writing a report file)";
  struct Case {
    std::string answers;     // of answers.sti
    std::string typed;       // on standard input; none: the run is given -sti answers.sti
    std::string statements;  // after the file statements
    std::string input;       // the file at stake
    int status;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"rpt\nrun.cmf\ncmf\nrun.cmf\n", "", "", "run.cmf", 0,
       {" %% The Report file cannot be 'run.cmf', an input file of this run.", given_up,
        "(Opened existing file 'run.cmf'.)", completed}},
      {"cmf\nrun.cmf\n", "rpt\nanswers.sti\nsti\nanswers.sti\n", "", "answers.sti", 0,
       {" %% The Report file cannot be 'answers.sti', an input file of this run.", given_up,
        "(Opened existing file 'answers.sti'.)", completed}},
      {"rpt\n" + out + "\ncmf\nrun.cmf\n", "", "", "run.cmf", 0,
       {"(Finished reading the command file.)", " %% The Report file cannot be '" + out + "',",
        " the name of data file '" + logical(false) + "' of this run.", given_up, "(Opened new file '" + out + "'.)",
        completed}},
      // Stops before the inputs are known: a fault of the Command file, the
      // Command file named like a log file.
      {"rpt\n" + data + "\ncmf\nrun.cmf\n", "", "blorp ;\n", data, 1,
       {"(E-Error in command file input)", " %% The Report file cannot be '" + data + "',",
        " the name of data file '" + logical(true) + "' of this run.", given_up, terminated}},
      {"log\nb\nrun.cmf\ncmf\nrun.cmf\n", "", "", "run.cmf", 1,
       {"File already connected to another unit", "(E-Unexpected input in non-recovery mode)",
        " %% The log file cannot be 'run.cmf', an input file of this run.", terminated}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + c.answers + c.statements);
    const std::string cmf = files_statements(out) + c.statements;
    test::write_file(file("run.cmf"), cmf);
    test::write_file(file("answers.sti"), c.answers);
    test::write_file(file("typed.txt"), c.typed);
    std::filesystem::remove(file(out));
    const std::string before = test::read_file(file(c.input));
    const std::string data_before = test::read_file(file(data));
    const int status = c.typed.empty() ? run_with({"-sti", "answers.sti"}) : run_with({}, "typed.txt");
    EXPECT_EQ(status, c.status) << terminal;
    const std::vector<std::string_view> lines(c.lines.begin(), c.lines.end());
    EXPECT_TRUE(in_order(terminal, lines));
    EXPECT_EQ(terminal.find(" **UNABLE TO OPEN NEW FILE"), std::string::npos) << terminal;
    EXPECT_EQ(terminal.find("Output has also been written to log file 'run.cmf'"), std::string::npos) << terminal;
    EXPECT_EQ(test::read_file(file(c.input)), before);
    EXPECT_EQ(test::read_file(file(data)), data_before);
    for (const std::string& name : files()) EXPECT_FALSE(name.starts_with(".")) << name;
    if (c.status != 0) continue;
    const std::vector<std::string> heads = test::headers_of(file(out));
    for (const ModelWrite& w : model.writes)
      EXPECT_NE(std::find(heads.begin(), heads.end(), w.header), heads.end()) << w.header;
  }
}

// The same from a Stored-input file, where a file that cannot be opened
// ends the run: the line that names the clash comes before the failure.
TEST_F(InputFilesRun, AReportOrLogFileOfAStoredInputFileNamesTheClashBeforeItsFailure) {
  struct Case {
    std::string answers;
    std::string clash;
  };
  const std::vector<Case> cases = {
      {"rpt\nanswers.sti\n", " %% The Report file cannot be 'answers.sti', an input file of this run."},
      {"log\nb\nanswers.sti\n", " %% The log file cannot be 'answers.sti', an input file of this run."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    test::write_file(file("answers.sti"), c.answers);
    EXPECT_EQ(run_with({"-sti", "answers.sti"}), 1) << terminal;
    EXPECT_TRUE(in_order(terminal, {" **UNABLE TO OPEN NEW FILE 'answers.sti'.", c.clash,
                                    "(E-Unexpected input in non-recovery mode)",
                                    "(The program terminated with an error.)"}));
    EXPECT_EQ(test::read_file(file("answers.sti")), c.answers);
  }
}

}  // namespace
}  // namespace kel
