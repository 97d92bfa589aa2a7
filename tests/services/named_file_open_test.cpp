// Opening a file whose complete name is known.
#include "services/named_file_open.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/records.h"
#include "services/run_state.h"
#include "session_fixture.h"

namespace kel::test {
namespace {

using NamedFileOpenTest = SessionTest;

// Holds the outcome of one open: the unit taken for it and whether OPSFPN reports the file open.
struct Opened {
  bool opened = false;
  i4 unit = 0;
};

Opened open_named(std::string_view name, std::string_view status, std::string_view type, Chars err) {
  Opened o;
  // Each call takes a fresh unit. The record count that OPSFPN returns in acrec is not kept.
  o.unit = take_unit();
  i4 acrec = 0;
  OPSFPN(o.unit, name, status, type, 0, acrec, o.opened, err);
  return o;
}

// A file in the other record form: the marker byte, then the record "DATA"
// framed by one-byte length markers.
const std::string kOtherForm = std::string("\xfd\x10", 2) + "DATA" + "\x14";

TEST_F(NamedFileOpenTest, StatusAndTypeWordsAreCheckedAtTheirExactLength) {
  Terminal term;
  write_file("a.txt", "x\n");
  EXPECT_TRUE(open_named("a.txt", "OLD", "formatted", err_).opened);
  EXPECT_FALSE(err_.is_error());
  // The status word is compared at its full length, so trailing blanks make "old" unknown even
  // though "OLD" was accepted above.
  open_named("a.txt", "old     ", "formatted", err_);
  EXPECT_EQ(trimmed(err_.view()), "E-UNEXPECTED STATUS OR TYPE");
  err_ = "";
  // A print file cannot be opened with "wro", and the unit is left unconnected.
  const Opened p = open_named("a.txt", "wro", "print", err_);
  EXPECT_EQ(trimmed(err_.view()), "E--PRINT FILES CANNOT BE OLD FILES");
  EXPECT_FALSE(rt::is_connected(p.unit));
}

TEST_F(NamedFileOpenTest, OpensAreEchoedWhenTheSwitchIsOn) {
  Terminal term;
  write_file("old.txt", "CREI\nname\nrelease\n");
  EXPECT_TRUE(open_named("b.txt", "nwk", "formatted", err_).opened);
  EXPECT_TRUE(contains(term.take(), "(Opened new file 'b.txt'.)"));
  const Opened w = open_named("old.txt", "wro", "formatted", err_);
  EXPECT_TRUE(w.opened);
  EXPECT_TRUE(contains(term.take(), "(Opened, for writing, file 'old.txt'.)"));
  rt::close(w.unit);
  // With the switch off, opening old.txt echoes nothing, even though the file holds Creation
  // Information lines.
  KLSEFO(false);
  EXPECT_TRUE(open_named("old.txt", "old", "formatted", err_).opened);
  EXPECT_EQ(term.take(), "");  // neither the open nor the Creation Information
}

TEST_F(NamedFileOpenTest, FileThatIsNotAHeaderArrayFileIsOpenRewoundAndReportedAsAWarning) {
  write_file("notha.har", frame({Rec().text("XXCR"), Rec().text("junk"), Rec().text("more")}));
  Terminal term;
  // The records do not form Creation Information. The open reports failure with a warning, yet the
  // unit stays connected and rewound to the first record.
  const Opened o = open_named("notha.har", "old", "header", err_);
  EXPECT_FALSE(o.opened);
  EXPECT_EQ(trimmed(err_.view()), "W-Problem reading Creation Information");
  EXPECT_EQ(warnings(), 1);
  const std::string out = term.take();
  EXPECT_TRUE(contains(out, "%% WARNING. Problem in reading the Creation Information from this file.")) << out;
  EXPECT_TRUE(contains(out, "    (Is this file really a Header Array file?)")) << out;
  EXPECT_TRUE(contains(out, " Despite that, continue executing the program.")) << out;
  ASSERT_TRUE(rt::is_connected(o.unit));
  rt::RecordReader first(o.unit);
  EXPECT_EQ(first.size(), 4u);
  Text<4> word;
  first.get_text(word);
  EXPECT_EQ(word.str(), "XXCR");
}

TEST_F(NamedFileOpenTest, MissingOldFileIsExplainedAndErrorTextStaysBlank) {
  Terminal term;
  const Opened o = open_named("missing.har", "old", "header", err_);
  EXPECT_FALSE(o.opened);
  // A missing old file leaves err blank, so callers must go by the opened flag, not by err.
  EXPECT_TRUE(len_trim(err_.view()) == 0);
  const std::string out = term.take();
  EXPECT_TRUE(contains(out, " **UNABLE TO OPEN FILE 'missing.har'.")) << out;
  EXPECT_TRUE(contains(out, " This may be because this file does not exist, or")) << out;
}

TEST_F(NamedFileOpenTest, OtherRecordFormIsRefusedWithoutConversionAndConvertedWithIt) {
  write_file("other.bin", kOtherForm);
  Terminal term;
  // With conversion off, the file in the other record form is refused and OSEQ.reason is set to
  // 22.
  KLSCLF(false, false);
  Opened o = open_named("other.bin", "old", "unformatted", err_);
  EXPECT_FALSE(o.opened);
  EXPECT_EQ(OSEQ.reason, 22);
  std::string out = term.take();
  EXPECT_TRUE(contains(out, " **UNABLE TO OPEN EXISTING FILE 'other.bin'.")) << out;
  EXPECT_TRUE(contains(out, "This file is a Lahey binary file. You need to convert it")) << out;
  EXPECT_TRUE(contains(out, "to a Fujitsu binary file before this program read it.")) << out;

  const char* old_temp = std::getenv("TEMP");
  const std::string saved = old_temp ? old_temp : "";
  // TEMP is pointed at the test directory so that the converted copy is made there. It is restored
  // straight after, since the setting affects the whole process.
  setenv("TEMP", dir_.path().c_str(), 1);
  KLSCLF(true, true);
  o = open_named("other.bin", "old", "unformatted", err_);
  if (old_temp)
    setenv("TEMP", saved.c_str(), 1);
  else
    unsetenv("TEMP");
  EXPECT_TRUE(o.opened) << err_.str();
  // KLCVNM records that a conversion happened, the original name and the copy's name in TEMP.
  EXPECT_EQ(KLCVNM.converted.str(), "y");
  EXPECT_EQ(trimmed(KLCVNM.convor.view()), "other.bin");
  EXPECT_EQ(trimmed(KLCVNM.convnm.view()), dir_.path() + "/g0450001.tmg");
  EXPECT_EQ(records_of(read_file(dir_.path() + "/g0450001.tmg")), std::vector<std::string>{"DATA"});
}

// A file read as an input cannot be replaced by a new file nor opened for
// writing, under another spelling or through a link: the opener's own
// failure is reported and the file stays as it was.
TEST_F(NamedFileOpenTest, AnInputOfTheRunIsNeitherReplacedNorWritten) {
  const std::string content = "the input\n";
  write_file("in.txt", content);
  // The link gives a second route to the input file, alongside the "./in.txt" spelling.
  ASSERT_EQ(::symlink("in.txt", "link.txt"), 0);
  Terminal term;
  const Opened in = open_named("in.txt", "old", "formatted", err_);
  ASSERT_TRUE(in.opened) << err_.str();
  rt::close(in.unit);
  // The terminal text from the first open is discarded, so each case sees only its own lines.
  term.take();
  struct Case {
    std::string_view name, status, type;
    i4 reason;
    std::vector<std::string_view> lines;
  };
  const Case cases[] = {
      {"in.txt", "new", "header", 2,
       {" **UNABLE TO OPEN NEW FILE 'in.txt'.", " It seems that the existing version of this file",
        " Alternatively, perhaps the file is owned by another", "  user and you are not able to delete it."}},
      {"./in.txt", "nwk", "formatted", 2, {" **UNABLE TO OPEN NEW FILE './in.txt'."}},
      {"link.txt", "new", "print", 2, {" **UNABLE TO OPEN NEW FILE 'link.txt'."}},
      {"link.txt", "wro", "formatted", 0,
       {"(IOSTAT value is 5015.)", "File is an input of this run", " **UNABLE TO OPEN FILE 'link.txt'."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::string(c.status));
    const Opened o = open_named(c.name, c.status, c.type, err_);
    EXPECT_FALSE(o.opened);
    // Each refusal leaves err blank and sets OSEQ.reason: 2 for new files and 0 for "wro".
    EXPECT_TRUE(len_trim(err_.view()) == 0) << err_.str();
    EXPECT_EQ(OSEQ.reason, c.reason);
    const std::string out = term.take();
    for (const std::string_view line : c.lines) EXPECT_TRUE(contains(out, line)) << out;
    // The input must never be deleted or changed, whatever the status word.
    EXPECT_FALSE(contains(out, "has been deleted")) << out;
    EXPECT_EQ(read_file("in.txt"), content);
  }
}

}  // namespace
}  // namespace kel::test
