// Whole runs in which a file of the run is named like another of its files:
// the refusal is named as the clash it is, in place of the opener's guess at
// another application, and the run ends or goes on as before; no input is
// touched.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

class RunFileClash : public MainJob {
 protected:
  // The bytes of the inputs named; the program by its identity and size.
  std::map<std::string, std::string> bytes_of(const std::vector<std::string>& names) const {
    std::map<std::string, std::string> bytes;
    for (const std::string& name : names) bytes[name] = test::read_file(file(name));
    struct stat st {};
    ::stat(file("keldrovan").c_str(), &st);
    bytes["keldrovan"] = std::to_string(st.st_ino) + " " + std::to_string(st.st_size);
    return bytes;
  }
};

TEST_F(RunFileClash, AFileNamedLikeAnotherOfTheRunIsToldSo) {
  const std::string display = "display file = d.dis ;\nxdisplay FACTSUPPLY ;\n";
  const std::string cvl = "CVL file = c ;\n";
  const std::string unexpected = "(E-Unexpected input in non-recovery mode)";
  const auto unable = [](const std::string& name) { return " **UNABLE TO OPEN NEW FILE '" + name + "'."; };
  struct Case {
    std::string answers;             // of the Stored-input file r.sti; none: typed, or the Command file given
    std::vector<std::string> args;   // after "-sti r.sti" (or alone when there are no answers)
    std::string typed;               // on standard input, when there are no answers
    std::string statements;          // after the file statements of run.cmf
    int status;
    std::vector<std::string> lines;  // in order
    std::string output = "out.har";  // the output data file's name
  };
  const std::vector<Case> cases = {
      // The Report file like the Stored-input file, the log file, the Display and CVL files.
      {"rpt\nr.sti\ncmf\nrun.cmf\n", {}, "", "", 1,
       {unable("r.sti"), " %% The Report file cannot be 'r.sti', an input file of this run.", unexpected}},
      {"rpt\nr.log\ncmf\nrun.cmf\n", {"-log", "r.log"}, "", "", 1,
       {unable("r.log"), " %% The Report file cannot be 'r.log',", "the log file of this run.", unexpected}},
      {"rpt\nd.dis\ncmf\nrun.cmf\n", {}, "", display, 1,
       {unable("d.dis"), " %% The Display file cannot be 'd.dis',", "the Report file of this run.",
        "(E-Display file not opened)"}},
      {"rpt\nc.cvl\ncmf\nrun.cmf\n", {}, "", cvl, 1,
       {unable("c.cvl"), " %% The CVL file cannot be 'c.cvl',", "the Report file of this run.",
        "(E-Unable to open CVL file)"}},
      // The SIF file like the Command file or an input file named later
      // (which it gives way to as it is read), the Stored-input file, the log
      // file (named before or after it), the Display and CVL files.
      {"sif\nrun.cmf\ncmf\nrun.cmf\n", {}, "", "", 0,
       {" %% The SIF file cannot be 'run.cmf', an input file of this run.", "(Not storing inputs on a file)",
        "(Opened existing file 'run.cmf'.)", "(The program has completed without error.)"}},
      {"", {}, "sif\nindata.har\n\nindata.har\nout.har\n", "", 0,
       {" %% The SIF file cannot be 'indata.har', an input file of this run.", "(Not storing inputs on a file)",
        "(Opened existing file 'indata.har'.)", "(The program has completed without error.)"}},
      {"sif\nr.sti\n", {}, "", "", 1,
       {unable("r.sti"), " %% The SIF file cannot be 'r.sti', an input file of this run.", unexpected}},
      {"sif\nr.log\n", {"-log", "r.log"}, "", "", 1,
       {unable("r.log"), " %% The SIF file cannot be 'r.log',", "the log file of this run.", unexpected}},
      {"sif\nx.sif\nlog\nb\nx.sif\n", {}, "", "", 1,
       {unable("x.sif"), " %% The log file cannot be 'x.sif',", "the SIF file of this run.", unexpected}},
      {"sif\nd.dis\ncmf\nrun.cmf\n", {}, "", display, 1,
       {unable("d.dis"), " %% The Display file cannot be 'd.dis',", "the SIF file of this run.",
        "(E-Display file not opened)"}},
      {"sif\nc.cvl\ncmf\nrun.cmf\n", {}, "", cvl, 1,
       {unable("c.cvl"), " %% The CVL file cannot be 'c.cvl',", "the SIF file of this run.",
        "(E-Unable to open CVL file)"}},
      // A new data file, of a file statement or of an xfile statement, like the Command file.
      {"", {"-cmf", "run.cmf"}, "", "", 1,
       {unable("run.cmf"), " %% The data file 'OUTDATA' cannot be 'run.cmf',", "an input file of this run.",
        "(E-File not opened)"},
       "run.cmf"},
      {"", {"-cmf", "run.cmf"}, "", "xfile (new,gams) XG \"run.cmf\" ;\nxwrite FACTSUPPLY to file XG ;\n", 1,
       {unable("run.cmf"), " %% The data file 'XG' cannot be 'run.cmf',", "an input file of this run.",
        "(E-File not opened)"}},
      // At the terminal the user is asked for another name and may go on.
      {"", {}, "log\nx.log\nrpt\nx.log\nn\ncmf\nb\nrun.cmf\n", "", 0,
       {unable("x.log"), " %% The Report file cannot be 'x.log',", "the log file of this run.",
        "Do you wish to enter a different file name?", "(Not writing a report file)",
        "(The program has completed without error.)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers + c.typed + c.statements);
    for (const char* made : {"out.har", "r.log", "x.log", "x.sif", "d.dis", "c.cvl", "klxx1.log"})
      std::filesystem::remove(file(made));
    test::write_file(file("run.cmf"), "file INDATA = indata.har ;\nfile OUTDATA = " + c.output + " ;\n" + c.statements);
    test::write_file(file("r.sti"), c.answers);
    test::write_file(file("typed.txt"), c.typed);
    const std::map<std::string, std::string> before = bytes_of({"indata.har", "keldrovan.ziz", "keldrovan.vuv",
                                                                "run.cmf", "r.sti", "typed.txt"});
    std::vector<std::string> args = c.args;
    if (!c.answers.empty()) args.insert(args.begin(), {"-sti", "r.sti"});
    const int status = test::run_program(dir_.path(), file("keldrovan"), args, c.typed.empty() ? "" : file("typed.txt"),
                                         file("terminal.txt"));
    terminal = test::read_file(file("terminal.txt"));
    EXPECT_EQ(status, c.status) << terminal;
    const std::vector<std::string_view> lines(c.lines.begin(), c.lines.end());
    EXPECT_TRUE(in_order(terminal, lines)) << terminal;
    EXPECT_EQ(terminal.find("another application"), std::string::npos) << terminal;
    EXPECT_EQ(bytes_of({"indata.har", "keldrovan.ziz", "keldrovan.vuv", "run.cmf", "r.sti", "typed.txt"}), before);
    for (const std::string& name : files()) EXPECT_FALSE(name.starts_with(".kl-")) << name;
  }
}

}  // namespace
}  // namespace kel
