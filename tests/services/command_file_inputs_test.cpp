// The data files of a Command file's "file" statements are known as
// possible inputs of the run before the Command file is read for its
// statements, as the Command-file reader will take them.
#include <gtest/gtest.h>

#include <string>

#include "platform/input_files.h"
#include "services/command_file_inputs.h"
#include "services_fixture.h"

namespace kel {
namespace {

using CommandFileInputs = test::ServicesTest;

TEST_F(CommandFileInputs, TheFileStatementsNamesAreNotedAsTheReaderTakesThem) {
  test::write_file(dir_.file("job.cmf"),
                   "! file SKIPPED = comment.har ;\n"
                   "file INDATA = in.har ; FILE other = \"quoted.har\" ;\n"
                   "fi\tTHIRD =\n"
                   "  <cmf>-3.har ! a comment ; file X = not.har ;\n"
                   ";\n"
                   "file BANG = a!!b.har ;\n"
                   "file WRONG = a b.har ;\n"
                   "log file = log.har ;\n"
                   "file LAST = unended.har\n");
  Text<70> err;
  note_command_file_inputs("job.cmf  ", err);
  EXPECT_FALSE(err.is_error());
  for (const char* name : {"in.har", "quoted.har", "job-3.har", "a!b.har"}) EXPECT_TRUE(rt::is_input_file(name)) << name;
  for (const char* name : {"comment.har", "not.har", "a!!b.har", "b.har", "log.har", "unended.har", "\"quoted.har\""})
    EXPECT_FALSE(rt::is_input_file(name)) << name;
  // The logical names, in upper case, settle them.
  rt::settle_possible_inputs([](std::string_view tag) { return tag == "OTHER" || tag == "THIRD"; });
  EXPECT_FALSE(rt::is_input_file("in.har"));
  EXPECT_TRUE(rt::is_input_file("quoted.har"));
  EXPECT_TRUE(rt::is_input_file("job-3.har"));
  // No unit is left taken.
  i4 unit = 0;
  KLUNIT("new", unit, err);
  EXPECT_EQ(unit, 1);
}

// An xfile statement that names its file: the quoted name, tagged with the
// logical name; the qualifiers (a quoted separator among them) and the
// information text are passed over.
TEST_F(CommandFileInputs, AnXfileStatementsOwnNameIsNotedToo) {
  test::write_file(dir_.file("job.cmf"),
                   "xfile (old) XIN \"x in.har\" ;\n"
                   "XFILE(text,spreadsheet,separator=\")\")xsheet #info \"no.txt\"# \"sheet.csv\";\n"
                   "xfile (new) XOUT ;\n"
                   "xfiles NOT \"not.har\" ;\n");
  Text<70> err;
  note_command_file_inputs("job.cmf", err);
  for (const char* name : {"x in.har", "sheet.csv"}) EXPECT_TRUE(rt::is_input_file(name)) << name;
  for (const char* name : {"no.txt", "not.har", ")", "XOUT"}) EXPECT_FALSE(rt::is_input_file(name)) << name;
  rt::settle_possible_inputs([](std::string_view tag) { return tag == "XSHEET"; });
  EXPECT_FALSE(rt::is_input_file("x in.har"));
  EXPECT_TRUE(rt::is_input_file("sheet.csv"));
}

TEST_F(CommandFileInputs, WithoutASuffixCmfTheRootIsNotReplaced) {
  test::write_file(dir_.file("job.txt"), "file INDATA = <cmf>.har ;\n");
  Text<70> err;
  note_command_file_inputs("job.txt", err);
  EXPECT_TRUE(rt::is_input_file("<cmf>.har"));
  note_command_file_inputs("absent.cmf", err);
  EXPECT_FALSE(err.is_error());
}

}  // namespace
}  // namespace kel
