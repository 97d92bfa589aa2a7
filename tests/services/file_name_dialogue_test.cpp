// Asking for a file name and opening the file.
#include "services/file_name_dialogue.h"

#include <string>

#include "platform/files.h"
#include "services/run_state.h"
#include "session_fixture.h"

namespace kel::test {
namespace {

using FileNameDialogueTest = SessionTest;

// Typing "model" with the suffix ".cmf" opens model.cmf, and lusnam returns its length, 9.
TEST_F(FileNameDialogueTest, TypedNameGetsTheSuffix) {
  write_file("model.cmf", "x\n");
  Terminal term("model\n");
  Text<512> name;
  i4 acrec = 0, lusnam = 0;
  bool opened = false;
  // The unit comes from the session; given is 0, so the name is asked for at the terminal.
  OPSFL(take_unit(), 0, " ", "old", "formatted", 1, ".cmf", 0, " ", 0, acrec, name, lusnam, 0, opened, err_);
  EXPECT_TRUE(opened);
  EXPECT_EQ(trimmed(name.view()), "model.cmf");
  EXPECT_EQ(lusnam, 9);
  const std::string out = term.take();
  EXPECT_TRUE(contains(out, " Input the full name (excluding suffix) of this file.")) << out;
  EXPECT_TRUE(contains(out, "(The suffix '.cmf' will be appended automatically to your input.)")) << out;
}

TEST_F(FileNameDialogueTest, DefaultIsOfferedUntilItFails) {
  write_file("other.log", "x\n");
  // The answers are a blank line to take the default, "y" to try another name, and then "other".
  Terminal term("\ny\nother\n");
  Text<512> name;
  bool opened = false;
  OPSFOD(take_unit(), "base", "old", "formatted", 1, ".log", name, opened, err_);
  EXPECT_TRUE(opened) << err_.str();
  EXPECT_EQ(trimmed(name.view()), "other.log");
  const std::string out = term.take();
  EXPECT_TRUE(contains(out, "Enter a CARRIAGE-RETURN to use the name")) << out;
  EXPECT_TRUE(contains(out, "'base'.")) << out;
  EXPECT_TRUE(contains(out, " **UNABLE TO OPEN FILE 'base.log'.")) << out;
  // Once the default has failed, it is no longer offered.
  const std::string after = out.substr(out.find("Do you wish to enter a different file name?"));
  EXPECT_FALSE(contains(after, "CARRIAGE-RETURN")) << out;
}

TEST_F(FileNameDialogueTest, LongNamesKeepRoomForTheSuffix) {
  // A typed name is cut so that the suffix still fits (answers stop at 500
  // characters, so only a caller's shorter name shows it).
  Terminal term(std::string(30, 'a') + "\nn\n");
  Text<20> shorter;
  i4 acrec = 0, lusnam = 0;
  bool opened = true;
  // The 20-character field keeps 16 typed characters plus ".log". No such file exists and the "n"
  // answer declines another try, so nothing opens and no error is set.
  OPSFL(take_unit(), 0, " ", "old", "formatted", 1, ".log", 0, " ", 0, acrec, shorter, lusnam, 0, opened, err_);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(err_.is_error());
  EXPECT_EQ(lusnam, 20);
  EXPECT_EQ(shorter.str(), std::string(16, 'a') + ".log");

  Text<512> name;

  // 510 characters plus the 4-character suffix exceed the 512-character field.
  OPFLPS(take_unit(), "old", "formatted", std::string(510, 'a'), ".ziz", name, opened, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-NAME plus SUFFIX too long");
}

TEST_F(FileNameDialogueTest, NamesThatCannotFitAreInternalErrors) {
  struct Case {
    i4 given;
    std::string namexs;
    i4 addsuf;
    i4 hasdef;
    std::string defnm;
    std::string_view err;
  };
  // Each case breaks one rule: a 513-character given name; a 21-character name for a 20-character
  // field; a blank default; and a 17-character default that needs 21 characters with ".log".
  const Case cases[] = {
      {1, std::string(513, 'n'), 0, 0, " ", "E-NAMEXS too short"},
      {1, std::string(21, 'n'), 0, 0, " ", "E-NAME too long"},
      {0, " ", 1, 1, "   ", "E-Unexpected DEFNM"},
      {0, " ", 1, 1, std::string(17, 'd'), "E-DEFNM plus SUFFIX too long"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh session and a fresh terminal capture.
    reset_session();
    Terminal term;
    Text<20> name;
    Text<70> err;
    i4 acrec = 0, lusnam = 0;
    bool opened = true;
    OPSFL(take_unit(), c.given, c.namexs, "new", "formatted", c.addsuf, ".log", c.hasdef, c.defnm, 0, acrec, name,
          lusnam, 0, opened, err);
    EXPECT_EQ(trimmed(err.view()), c.err);
    EXPECT_FALSE(opened) << c.err;
    EXPECT_TRUE(contains(term.take(), "A fatal error has occurred")) << c.err;
  }
}

TEST_F(FileNameDialogueTest, FailuresByEssentialGivenAndRecoveryMode) {
  struct Case {
    bool recovery;
    i4 essential;
    std::string_view err;
  };
  // An essential file that fails to open is an error in either mode; otherwise the failure is an
  // error only outside recovery mode.
  const Case cases[] = {
      {true, 1, "E-Unable to open an essential file"},
      {false, 1, "E-Unable to open an essential file"},
      {true, 0, ""},
      {false, 0, "E-Unexpected input in non-recovery mode"},
  };
  for (const auto& c : cases) {
    reset_session();
    KLSREC(c.recovery);
    Terminal term;
    Text<512> name;
    Text<70> err;
    i4 acrec = 0, lusnam = 0;
    bool opened = true;
    OPSFL(take_unit(), 1, "absent", "old", "header", 1, ".ziz", 0, " ", 0, acrec, name, lusnam, c.essential, opened,
          err);
    EXPECT_FALSE(opened);
    EXPECT_EQ(trimmed(err.view()), c.err) << c.recovery << c.essential;
    EXPECT_FALSE(contains(term.take(), "Do you wish"));  // a given name is never asked for again
  }
}

TEST_F(FileNameDialogueTest, BlankAnswerWithoutDefaultIsRefusedAndAskedAgain) {
  write_file("real.txt", "x\n");
  // " lead" begins with a blank, and the empty line has no default to fall back on, so both are
  // refused before "real.txt" opens.
  Terminal term(" lead\n\nreal.txt\n");
  Text<512> name;
  bool opened = false;
  OPFILE(take_unit(), "old", "formatted", name, opened, err_);
  EXPECT_TRUE(opened);
  EXPECT_EQ(trimmed(name.view()), "real.txt");
  const std::string out = term.take();
  EXPECT_TRUE(contains(out, " Input the full name (INCLUDING suffix) of this file.")) << out;
  EXPECT_TRUE(contains(out, "Filenames should not begin with a blank character.")) << out;
}

TEST_F(FileNameDialogueTest, KnownNamesOpenWithoutDialogue) {
  Terminal term;
  Text<512> name;
  bool opened = true;
  // OPFLPN opens a known name directly, and a missing file only leaves opened false.
  OPFLPN(take_unit(), "absent.txt", "old", "formatted", opened, err_);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(err_.is_error());
  // A blank suffix is refused before any prompt is written.
  OPAPPS(take_unit(), "new", "formatted", "   ", name, opened, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Invalid SUFFIX");
  EXPECT_FALSE(contains(term.take(), "Input the full name"));
}

}  // namespace
}  // namespace kel::test
