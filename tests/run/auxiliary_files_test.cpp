// Finding and opening the Auxiliary files beside the program, and the check
// of their creation stamps against the program's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "header_array/char_arrays.h"
#include "platform/system.h"
#include "run/files/auxiliary_files.h"
#include "run_files_fixture.h"
#include "services/startup.h"
#include "terminal_text.h"

namespace kel {
namespace {

using test::read_file;
using test::write_file;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view kStamp = "at 16:17:42 on 13-DEC-2005";

// An Auxiliary Table file with the stamp at "DTXT" (none when empty) and the
// code-generation letter at "90CD".
void write_table_file(const std::string& name, std::string_view stamp, std::string_view letter = "y") {
  // Unit 94 is replaced and written unformatted. The KLSEHA "off" and "on" calls bracket the
  // writes to turn off their echo, and err is checked only once, after both writes.
  rt::OpenOptions options;
  options.status = rt::OpenStatus::Replace;
  options.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(94, name, options), 0);
  Text<70> err;
  KLSEHA("off", err);
  if (!stamp.empty()) {
    Text<40> s(stamp);
    // The stamp is placed in a 40-character Text, so shorter stamps go out padded to 40.
    PUTCV(94, "DTXT", CharArrayRef(s.data(), 40, 1), 1, 1, 1, 40, "Creation stamp", err);
  }
  Text<1> l(letter);
  PUTCV(94, "90CD", CharArrayRef(l.data(), 1, 1), 1, 1, 1, 1, "Code generation", err);
  KLSEHA("on", err);
  ASSERT_FALSE(err.is_error()) << err.str();
  rt::close(94);
}

// The ".ziz" file only needs to exist, so it is left empty; the ".vuv" file carries kStamp and the
// letter "y".
void write_auxiliary_files(const std::string& root) {
  write_file(root + ".ziz", "");
  write_table_file(root + ".vuv", kStamp);
}

class AuxiliaryFilesTest : public test::run_files::Fixture {
 protected:
  // QGOAXF with the default root given; the roots and units it returns.
  void open(std::string_view default_root, bool usecmf = false) {
    // Both roots start as the default; QGOAXF replaces them with the roots it actually used.
    axs = default_root;
    axt = default_root;
    err = " ";
    QGOAXF("qg", axs, axt, axsun, axtun, axsopen, axtopen, usecmf, 0, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST,
           KLCM.CMEN, KLCM.NUMCM, err);
    shown = out();
  }
  // If the unit is not connected, the return of unit_name is ignored and the name stays "".
  std::string opened_name(i4 unit) {
    std::string name;
    rt::unit_name(unit, name);
    return name;
  }

  Text<512> axs, axt;
  i4 axsun = 0, axtun = 0;
  bool axsopen = false, axtopen = false;
  Text<70> err;
  std::string shown;
};

TEST_F(AuxiliaryFilesTest, FoundPathNamesTheFilesAndOverridesTheCommandFile) {
  for (const std::string program : {"KELDROVAN.EXE", "keldrovan"}) {
    SCOPED_TRACE(program);
    // SetUp is called again for each program name so that the second pass starts from fresh
    // fixture state.
    SetUp();
    // "KELDROVAN.EXE" gives the root "KELDROVAN" with the extension cut off, while "keldrovan" has
    // none and is used whole. In both cases the found program path beats the Command file's "x"
    // and the default "other".
    const std::string root = dir.file(program == "keldrovan" ? "keldrovan" : "KELDROVAN");
    write_auxiliary_files(root);
    write_auxiliary_files("x");
    KLBAS1.exe_path = dir.file(program);
    KLBAS1.exe_path_found = 1;
    command_file("run.cmf", "Auxiliary files = x ;");
    open("other", true);
    ASSERT_FALSE(err.is_error()) << err.str() << shown;
    EXPECT_EQ(opened_name(axsun), root + ".ziz");
    EXPECT_EQ(opened_name(axtun), root + ".vuv");
    EXPECT_EQ(std::string(trimmed(axs.view())), root);
    EXPECT_EQ(std::string(trimmed(axt.view())), root);
    EXPECT_TRUE(axsopen && axtopen);
    // Slot 17 of KLRUN.rcon must be 'y' again once QGOAXF returns.
    EXPECT_EQ(KLRUN.rcon(17), 'y');  // the echo of Creation Information is on again
  }
}

// A found path that is only a blank is refused with the internal-error message and the fatal-error
// banner.
TEST_F(AuxiliaryFilesTest, BlankProgramPathIsAnInternalError) {
  KLBAS1.exe_path = " ";
  KLBAS1.exe_path_found = 1;
  open("keldrovan");
  EXPECT_EQ(std::string(trimmed(err.view())), "E-Problem with program name");
  EXPECT_THAT(shown, HasSubstr(R"(Name of this program does not end in ".exe".)"));
  EXPECT_THAT(shown, HasSubstr("A fatal error has occurred"));
}

TEST_F(AuxiliaryFilesTest, WithoutAPathTheDefaultOrTheCommandFileNamesThem) {
  struct Case {
    std::string cmf_name;  // "" for no Command file
    std::string statement;
    std::string default_root;
    std::string root;      // the files opened; "" for a refusal
  };
  const std::vector<Case> cases = {
      {"", "", "keldrovan", "keldrovan"},
      {"", "", "nax_name", "nax_name"},
      {"run.cmf", "model = m ;", "keldrovan", "keldrovan"},
      {"run.cmf", "Auxiliary files = <cmf>_aux ;", "keldrovan", "run_aux"},
      {"RUN.CMF", "Auxiliary files = <cmf>_aux ;", "keldrovan", "RUN_aux"},
      {"run.cmf", R"(Auxiliary files = "quoted" ;)", "keldrovan", "quoted"},
      {"run.txt", "Auxiliary files = <cmf>_aux ;", "keldrovan", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmf_name + " " + c.statement + " " + c.default_root);
    SetUp();
    // Every candidate root has its files written, so only the choice of root decides which files
    // get opened.
    for (const std::string root : {"keldrovan", "nax_name", "run_aux", "RUN_aux", "quoted"})
      write_auxiliary_files(root);
    if (!c.cmf_name.empty()) command_file(c.cmf_name, c.statement);
    open(c.default_root, !c.cmf_name.empty());
    // "<cmf>" takes the Command file's name without ".cmf" and keeps its case, so "RUN.CMF" gives
    // "RUN_aux". A Command file named "run.txt" makes the replacement refused instead.
    if (c.root.empty()) {
      EXPECT_EQ(std::string(trimmed(err.view())), "E-<cmf> replacement not allowed here");
      continue;
    }
    ASSERT_FALSE(err.is_error()) << err.str() << shown;
    EXPECT_EQ(opened_name(axsun), c.root + ".ziz");
    EXPECT_EQ(opened_name(axtun), c.root + ".vuv");
  }
}

// The ".ziz" file opens but the ".vuv" file does not exist, so the run fails with the Statement
// file open and the Table file not.
TEST_F(AuxiliaryFilesTest, MissingTableFileEndsTheRun) {
  write_file("keldrovan.ziz", "");
  open("keldrovan");
  EXPECT_EQ(std::string(trimmed(err.view())), "E-Unable to open an essential file");
  EXPECT_TRUE(axsopen);
  EXPECT_FALSE(axtopen);
}

// Run by the child process of the next test as a copy of this program named
// KELDROVAN.EXE: the Auxiliary files are found from the program's own path.
TEST_F(AuxiliaryFilesTest, DISABLED_OpensTheFilesBesideTheRunningProgram) {
  Text<70> e;
  KLLAPNCD(e);
  open("keldrovan");
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  std::fputs(("opened " + opened_name(axsun) + " and " + opened_name(axtun) + "\n").c_str(), stderr);
}

// The running test binary is copied as KELDROVAN.EXE into the temporary directory, beside
// KELDROVAN.ziz and KELDROVAN.vuv. The child must open those files from its own path.
TEST_F(AuxiliaryFilesTest, ProgramStartedAsKeldrovanExeFindsItsFilesBesideIt) {
  std::string self;
  ASSERT_TRUE(rt::program_path(self));
  const std::string program = dir.file("KELDROVAN.EXE");
  std::filesystem::copy_file(self, program);
  write_auxiliary_files(dir.file("KELDROVAN"));
  const int status = test::run_program(
      dir.path(), program,
      {"--gtest_also_run_disabled_tests", "--gtest_filter=AuxiliaryFilesTest.DISABLED_OpensTheFilesBesideTheRunningProgram"},
      "", dir.file("child.out"));
  const std::string child = read_file(dir.file("child.out"));
  EXPECT_EQ(status, 0) << child;
  EXPECT_THAT(child, HasSubstr("opened " + dir.file("KELDROVAN.ziz") + " and " + dir.file("KELDROVAN.vuv")));
}

// ---------------------------------------------------------------------------
// Creation stamps.

TEST_F(AuxiliaryFilesTest, StampsOfTheProgramAndBothFilesMustAgree) {
  struct Case {
    std::string what;
    std::string axs;        // the Auxiliary Statement file's stamp
    std::string vuv;        // written at "DTXT" ("" none)
    std::string letter;     // at "90CD"
    std::string error;      // "" for success
    std::string message;
  };
  const std::string later = "at 09:00:00 on 14-DEC-2005";
  // When the Table file differs from the Statement file, the result is "AX". When both files agree
  // but differ from the program, it is "PG". The month case shows the stamp comparison tells case
  // apart: "Dec" differs from "DEC". The letter must be a lower-case "y": "n" is rejected as a
  // Fortran mix-up and "Y" as unexpected.
  const std::vector<Case> cases = {
      {"equal", std::string(kStamp), std::string(kStamp), "y", "", "read. Header 'DTXT')"},
      {"table file of another translation", std::string(kStamp), later, "y", "E-AX date problem",
       " ZIZ file was created " + std::string(kStamp) + " while\n  VUV was created " + later + "."},
      {"both files newer", later, later, "y", "E-PG date problem",
       " Program was created " + std::string(kStamp) + " while\n  ZIZ,VUV files were created " + later + "."},
      {"month in other case", "at 16:17:42 on 13-Dec-2005", "at 16:17:42 on 13-Dec-2005", "y", "E-PG date problem",
       "Program and Auxiliary files were created at different times."},
      {"older code generation", std::string(kStamp), std::string(kStamp), "n", "E-Fortran 77/90 mix-up",
       "This is a Fortran 77 QUELT-generated program"},
      {"letter in capitals", std::string(kStamp), std::string(kStamp), "Y", "E-Unexpected CH90CD",
       "A fatal error has occurred"},
      {"no stamp", std::string(kStamp), "", "y", "E-HEADER NOT FOUND", "There is no header 'DTXT' on the file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    write_file("keldrovan.ziz", "");
    write_table_file("keldrovan.vuv", c.vuv, c.letter);
    open("keldrovan");
    ASSERT_FALSE(err.is_error()) << err.str();
    Text<40> axtstamp;
    // The arguments are the Statement file's stamp, the slot that receives the Table file's stamp,
    // the Table file's unit and the program's own stamp, always kStamp here.
    QGCAXD("qg", Text<40>(c.axs).view(), axtstamp, axtun, Text<40>(kStamp).view(), err);
    shown = out();
    EXPECT_EQ(std::string(trimmed(err.view())), c.error);
    EXPECT_THAT(shown, HasSubstr(c.message));
    if (c.error.empty()) {
      EXPECT_EQ(std::string(trimmed(axtstamp.view())), c.vuv);
      // Only the echo of the stamp's read: the code-generation letter is read silently.
      EXPECT_EQ(shown, test::line("  (1 character strings, each of length 40 read. Header 'DTXT')"));
    } else {
      EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGCAXD)"));
    }
  }
}

TEST_F(AuxiliaryFilesTest, HeaderArrayEchoIsRestoredAfterTheCheck) {
  write_file("keldrovan.ziz", "");
  write_table_file("keldrovan.vuv", kStamp);
  open("keldrovan");
  // The echo is set to "local" before the check so the test can see that QGCAXD restores it rather
  // than forcing "on".
  KLSEHA("local", err);
  Text<40> axtstamp;
  QGCAXD("qg", Text<40>(kStamp).view(), axtstamp, axtun, Text<40>(kStamp).view(), err);
  ASSERT_FALSE(err.is_error()) << err.str();
  Text<5> echo;
  KLEHA(echo, err);
  EXPECT_EQ(std::string(trimmed(echo.view())), "local");
}

}  // namespace
}  // namespace kel
