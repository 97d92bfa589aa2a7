// Whole runs whose output is named after a file that is not a regular file:
// a FIFO, a character device or a directory made in the run's directory.
// The outputs opened once in a run (log, Report, SIF and Display files)
// write through a FIFO or a device, text and GAMS data files through a
// device; every other output, and any output named after a directory, is
// refused through its opener's failure lines with the line that names the
// file, and the run ends with status 1, but for a scratch file, which then
// takes a temporary name. The node is never deleted, replaced or written to
// when refused. An output that writes through what is not a regular file
// treats a symbolic link to the node as the node itself.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main_job_fixture.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

enum class Node { Fifo, Device, Directory };

// A run is ended after this long: a FIFO opened a second time would wait for
// a reader for ever.
constexpr unsigned kRunSeconds = 120;

class SpecialFilesRun : public MainJob {
 protected:
  // "file ... = ... ;" for the model's files, the new one named out.
  std::string files_statements(const std::string& out) const {
    std::string s;
    for (const ModelFile& f : model.files) s += "file " + f.name + " = " + (f.old ? test::input_name(f) : out) + " ;\n";
    return s;
  }
  // Runs keldrovan with args; the exit status.
  int run_with(const std::vector<std::string>& args) {
    const int status =
        test::run_program(dir_.path(), file("keldrovan"), args, "", file("terminal.txt"), kRunSeconds);
    terminal = test::read_file(file("terminal.txt"));
    std::filesystem::remove(file("terminal.txt"));
    return status;
  }
  bool make(Node node, const std::string& name) {
    switch (node) {
      case Node::Fifo: return ::mkfifo(file(name).c_str(), 0600) == 0;
      case Node::Device: return test::make_device(file(name));
      case Node::Directory: return ::mkdir(file(name).c_str(), 0755) == 0;
    }
    return false;
  }
};

// One kind of output: the statements or answers that name it, and what
// becomes of a node of its name.
struct Output {
  std::string what;
  std::string name;        // the node's name
  std::string statements;  // added to the Command file
  std::string answers;     // Stored-input answers before the Command file's ("" runs with -cmf)
  bool once;               // opened once in the run: a FIFO is written through
  bool text;               // a text output: a device is written through
  std::string opener;      // the refusing opener's first line
  std::string error;       // the error text of a refusal
  std::string written;     // a line that a FIFO written through receives
  std::string instead{};   // a scratch file's line of the name taken instead ("": the run ends)
};

TEST_F(SpecialFilesRun, AnOutputNamedAfterAFileThatIsNotARegularFileNeverReplacesIt) {
  const std::string out = "out.har";
  const auto unable = [](const std::string& name) { return " **UNABLE TO OPEN NEW FILE '" + name + "'."; };
  const std::string non_recovery = "(E-Unexpected input in non-recovery mode)";
  const std::vector<Output> outputs = {
      {"log file", "node.log", "log file = node.log ;\n", "", true, true, unable("node.log"),
       "(E-Unable to open log file)", " This run ended "},
      {"Report file", "node.rpt", "", "rpt\nnode.rpt\n", true, true, unable("node.rpt"), non_recovery, "Status = ok"},
      {"SIF file", "node.sif", "", "sif\nnode.sif\n", true, true, unable("node.sif"), non_recovery, "cmf"},
      {"Display file", "node.dis", "display file = node.dis ;\nxdisplay FACTSUPPLY ;\n", "", true, true,
       unable("node.dis"), "(E-Display file not opened)", "FACTSUPPLY"},
      {"text data file", "node.txt", "xfile (new,text) XT \"node.txt\" ;\nxwrite FACTSUPPLY to file XT ;\n", "",
       false, true, unable("node.txt"), "(E-File not opened)", ""},
      {"GAMS data file", "node.gms", "xfile (new,gams) XG \"node.gms\" ;\nxwrite FACTSUPPLY to file XG ;\n", "",
       false, true, unable("node.gms"), "(E-File not opened)", ""},
      {"Header Array data file", "node.har", "", "", false, false, unable("node.har"), "(E-File not opened)", ""},
      {"Header Array xfile", "node.hax",
       "xfile (new) XH \"node.hax\" ;\nxwrite FACTSUPPLY to file XH header \"XFSP\" ;\n", "", false, false,
       unable("node.hax"), "(E-File not opened)", ""},
      {"CVL file", "node.cvl", "CVL file = node ;\n", "", false, false, unable("node.cvl"),
       "(E-Unable to open CVL file)", ""},
      {"element scratch file", "run.el2", "", "", false, false, " **UNABLE TO OPEN FILE 'run.el2'.", "", "",
       "(Opened new file 'klxx1.el2'.)"},
  };
  // A device node only where the test may make one.
  std::vector<Node> nodes = {Node::Fifo, Node::Directory};
  if (test::make_device(file("probe"))) nodes.push_back(Node::Device);
  std::filesystem::remove(file("probe"));
  // An output that writes through what is not a regular file follows a link
  // to the node as its open would: as if it named the node itself.
  std::vector<std::pair<const Output*, bool>> namings;
  for (const Output& o : outputs) {
    namings.emplace_back(&o, false);
    if (o.once || o.text) namings.emplace_back(&o, true);
  }
  for (const Node node : nodes) {
    for (const auto& [named_output, linked] : namings) {
      const Output& o = *named_output;
      const char* kinds[] = {"FIFO", "device", "directory"};
      SCOPED_TRACE(o.what + " named after a " + kinds[static_cast<int>(node)] + (linked ? " through a link" : ""));
      const std::string node_name = linked ? "node-of-" + o.name : o.name;
      ASSERT_TRUE(make(node, node_name));
      if (linked) {
        ASSERT_EQ(::symlink(node_name.c_str(), file(o.name).c_str()), 0);
      }
      const rt::FileKind kind = rt::file_kind(file(o.name));
      const rt::FileKind node_kind = rt::file_kind(file(node_name));
      const bool through = (node == Node::Device && o.text) || (node == Node::Fifo && o.once);
      test::write_file(file("run.cmf"), files_statements(o.name == "node.har" ? o.name : out) + o.statements);
      test::write_file(file("run.sti"), o.answers + "cmf\nrun.cmf\n");
      std::string drained;
      int status = 0;
      {
        // A FIFO has a reader, so that no open of it waits for ever.
        std::unique_ptr<test::FifoDrain> drain;
        if (node == Node::Fifo) drain = std::make_unique<test::FifoDrain>(file(node_name), file("drained.txt"));
        status = run_with(o.answers.empty() ? std::vector<std::string>{"-cmf", "run.cmf"}
                                             : std::vector<std::string>{"-sti", "run.sti"});
        if (drain) drained = drain->finish();
      }
      EXPECT_EQ(rt::file_kind(file(o.name)), kind);
      EXPECT_EQ(rt::file_kind(file(node_name)), node_kind);
      EXPECT_EQ(terminal.find("'" + o.name + "' has been deleted."), std::string::npos) << terminal;
      const std::string named = " %% '" + o.name + "' is not a regular file.";
      if (through) {
        EXPECT_EQ(status, 0) << terminal;
        EXPECT_EQ(terminal.find(named), std::string::npos) << terminal;
        EXPECT_TRUE(in_order(terminal, {"(The program has completed without error.)"}));
        if (node == Node::Fifo) {
          EXPECT_TRUE(in_order(drained, {o.written}));
        }
      } else if (!o.instead.empty()) {
        EXPECT_EQ(status, 0) << terminal;
        EXPECT_TRUE(in_order(terminal, {o.opener, named, o.instead, "(The program has completed without error.)"}));
      } else {
        EXPECT_EQ(status, 1) << terminal;
        EXPECT_TRUE(in_order(terminal, {o.opener, named, o.error, "(The program terminated with an error.)"}));
        // Refused before anything was written.
        EXPECT_EQ(drained, "");
      }
      std::filesystem::remove(file(o.name));
      std::filesystem::remove(file(node_name));
      std::filesystem::remove(file("drained.txt"));
    }
  }
}

// A text and a GAMS file made through a device by the naming step are kept
// as they were made when the run stops before its passes: both reopened
// through the device and announced as retained, neither refused.
TEST_F(SpecialFilesRun, DataFilesWrittenThroughADeviceAreKeptAtTheErrorExit) {
  if (!make(Node::Device, "node.gms") || !make(Node::Device, "node.txt")) GTEST_SKIP() << "no device node here";
  test::write_file(file("run.cmf"), files_statements("out.har") +
                                        "xfile (new,gams) XG \"node.gms\" ;\nxwrite FACTSUPPLY to file XG ;\n"
                                        "xfile (new,text) XT \"node.txt\" ;\nxwrite FACTSUPPLY to file XT ;\n"
                                        "xfile (old) XM \"missing.har\" ;\nxfile (new) XH \"x.har\" ;\n"
                                        "xtransfer \"ABCD\" from file XM to file XH ;\n");
  EXPECT_EQ(run_with({"-cmf", "run.cmf"}), 1) << terminal;
  EXPECT_TRUE(in_order(terminal, {"**UNABLE TO OPEN FILE 'missing.har'.", "(E-File not opened)",
                                  "(%%Information. Retained (possibly incomplete) file 'node.gms'.)",
                                  "(%%Information. Retained (possibly incomplete) file 'node.txt'.)",
                                  "(The program terminated with an error.)"}))
      << terminal;
  EXPECT_EQ(terminal.find("IOSTAT"), std::string::npos) << terminal;
  EXPECT_EQ(terminal.find("not a regular file"), std::string::npos) << terminal;
  for (const char* node : {"node.gms", "node.txt"}) EXPECT_EQ(rt::file_kind(file(node)), rt::FileKind::Device);
}

}  // namespace
}  // namespace kel
