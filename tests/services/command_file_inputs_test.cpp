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

// An extra statement's file may name its data file itself: noted under its
// logical name, whatever its qualifiers.
TEST_F(CommandFileInputs, TheActualNamesOfXfileStatementsAreNoted) {
  test::write_file(dir_.file("job.cmf"),
                   "xfile (old,text) XIN \"x in.txt\" #info# ;\n"
                   "XF ( new , header )\n  xout \"xout.har\" ;\n"
                   "xfile(old)PLAIN\"plain.har\" ;\n"
                   "xfile XNONAME ; xfile XINFO #a \"b.har\"# ;\n"
                   "xfile (text,spreadsheet,separator=\")\") xsheet #info# \"sheet.csv\" ;\n"
                   "xset S (\"s.har\") ; xf X2 \"unended.har ;\n");
  Text<70> err;
  note_command_file_inputs("job.cmf", err);
  EXPECT_FALSE(err.is_error());
  for (const char* name : {"x in.txt", "xout.har", "plain.har", "sheet.csv"})
    EXPECT_TRUE(rt::is_input_file(name)) << name;
  for (const char* name : {"b.har", "s.har", "unended.har"}) EXPECT_FALSE(rt::is_input_file(name)) << name;
  rt::settle_possible_inputs([](std::string_view tag) { return tag == "XIN" || tag == "PLAIN"; });
  EXPECT_TRUE(rt::is_input_file("x in.txt"));
  EXPECT_TRUE(rt::is_input_file("plain.har"));
  EXPECT_FALSE(rt::is_input_file("xout.har"));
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
