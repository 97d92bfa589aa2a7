// Naming and opening the versions of the logical data files: originals and
// new files, final updated versions, intermediate versions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "run/files/data_files.h"
#include "run_files_fixture.h"
#include "services/creation_info.h"

namespace kel {
namespace {

using test::read_file;
using test::write_file;
using test::run_files::array_records;
using test::run_files::contains;
using test::run_files::headers;
using test::run_files::LogicalFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using test::run_files::DataFileRun;
using Settings = DataFileRun::Settings;

// Runs QGOADF against the logical files and Command file set up through the shared fixture, then
// reads back the names and statuses of each row and slot.
class DataFilesTest : public test::run_files::Fixture {
 protected:
  // Runs QGOADF on the model's logical-file table with the settings.
  void run(Settings settings = Settings()) {
    // A fresh DataFileRun on each call keeps lfnord, lfnowr and the other outputs of an earlier
    // run from carrying over.
    files = DataFileRun();
    files.settings = settings;
    files.numfl = numfl;
    // Statuses are reset before each run, so rows that QGOADF does not touch read 'nnnnnnnnn'
    // afterwards.
    QGIAFS(DXINC5.MMNFL, DXINC5.afs(), err);
    err = " ";
    QGOADF(files.args(), err);
    // Keeps everything written to the terminal during the run for the message checks.
    shown = out();
  }

  std::string afn(i4 i, i4 slot) { return std::string(trimmed(DXINC5.afn(i, slot).view())); }
  // Returns the nine status slots of row i as one string, slot 1 first.
  std::string afs(i4 i) {
    std::string s;
    for (i4 slot = 1; slot <= 9; ++slot) s += DXINC5.afs(i, slot)[0];
    return s;
  }

  DataFileRun files;
  Text<70> err;
  std::string shown;
};

TEST_F(DataFilesTest, OpensOriginalsAndCreatesNewFilesWithTheirStatusesAndReportLines) {
  har_file("a.har");
  write_file("b.txt", "1 2 3\n");
  // There is one row of each kind: old HA, old text with a record-length setting, new HA, new of
  // form 'g', and a 'wuv' row that no file statement names. The old rows end with 'k' in slot 1,
  // the new rows with 'd', and the 'wuv' row stays all 'n'.
  logical_files({{.lname = "A_TWENTY_CHARS_NAME1"},
                 {.lname = "B", .form = 't', .flrls = 2},
                 {.lname = "C", .type = "new"},
                 {.lname = "D", .type = "new", .form = 'g'},
                 {.lname = "E", .type = "wuv"}});
  // Logical names match in any case. '<cmf>' is replaced by the Command file's name without
  // '.cmf', so 'run.cmf' and '<cmf>c.har' give 'runc.har'.
  command_file("run.cmf",
               "file A_twenty_chars_name1 = a.har ; file b = b.txt ; file c = <cmf>c.har ;\n"
               "file D = d.gms ;\n");
  report_file();
  // Report lines are numbered on from this preset count. The first logical file is reported as
  // 'Lfile 2', and the total is 1 + 4 = 5 for the four files given lines.
  NIOUF.count = 1;
  run();
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  EXPECT_EQ(afs(1), "knnnnnnnn");
  EXPECT_EQ(afs(2), "knnnnnnnn");
  EXPECT_EQ(afs(3), "dnnnnnnnn");
  EXPECT_EQ(afs(4), "dnnnnnnnn");
  EXPECT_EQ(afs(5), "nnnnnnnnn");
  EXPECT_EQ(afn(3, 1), "runc.har");
  EXPECT_EQ(DXINC5.FLRLS[1], 80);  // 16 x 2 + 1 asked, the least record length obtained
  EXPECT_EQ(files.lfnord, 0);
  EXPECT_EQ(files.lfnowr, 0);
  // The new Header Array file is made with exactly the two headers XXCR and XXCD.
  EXPECT_THAT(headers("runc.har"), ElementsAre("XXCR", "XXCD"));
  // The new file of form 'g' starts with the fixed text checked here.
  EXPECT_EQ(read_file("d.gms").substr(0, 66),
            "*\n* In what follows, any part of a line beginning with !\n* is trea");
  EXPECT_TRUE(contains(read_file("d.gms"), "$offeolcom\n$eolcom !\n \n"));
  const std::string rpt = report();
  // Each report line shows HA or text and input or output according to the file's form and type,
  // followed by the logical name and then the file's name on the next line.
  EXPECT_THAT(rpt, HasSubstr("Lfile 2 =     HA   input   A_TWENTY_CHARS_NAME1\nFile 2  = a.har\n"));
  EXPECT_THAT(rpt, HasSubstr("Lfile 3 =     text input   B\nFile 3  = b.txt\n"));
  EXPECT_THAT(rpt, HasSubstr("Lfile 4 =     HA   output  C\nFile 4  = runc.har\n"));
  EXPECT_THAT(rpt, HasSubstr("Lfile 5 =     text output  D\n"));
  EXPECT_THAT(rpt, HasSubstr("Number of IOU files = 5\n"));
}

// Each case uses its own Command file. Every naming error ends QGOADF with its own error text, a
// message, and the error-return line.
TEST_F(DataFilesTest, EachNamingErrorStopsTheRun) {
  struct Case {
    std::string what;
    std::vector<LogicalFile> files;
    std::string cmf;
    std::string error;
    std::string message;
  };
  // A type such as 'xyz' is treated as a fatal error. When an old and a new row share a name, the
  // message names the later row first.
  const std::vector<Case> cases = {
      {"unknown logical name", {{.lname = "A"}}, "file Z = z.har ;", "E-Unknown logical file name",
       "Unknown logical file name 'Z'."},
      {"named twice", {{.lname = "A"}}, "file A = a.har ; file a = b.har ;", "E-Original file name specified twice",
       "has been specified twice on the Command file."},
      {"not named", {{.lname = "A"}}, "model = m ;", "E-One data file not named", R"("file A = <file_name> ;")"},
      {"unexpected type", {{.lname = "A", .type = "xyz"}}, "file A = a.har ;", "E-Unexpected FLTYP",
       "A fatal error has occurred"},
      {"missing original", {{.lname = "A"}}, "file A = none.har ;", "E-File not opened", "none.har"},
      {"old and new alike", {{.lname = "A"}, {.lname = "C", .type = "new"}}, "file A = a.har ; file C = a.har ;",
       "E-File name conflict", "logical names 'C' and 'A'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp resets the run state before each case.
    SetUp();
    har_file("a.har");
    logical_files(c.files);
    command_file("run.cmf", c.cmf);
    run();
    EXPECT_EQ(std::string(trimmed(err.view())), c.error);
    EXPECT_THAT(shown, HasSubstr(c.message));
    EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGOADF)"));
  }
}

// A new file is never created over an original: the clash is found first,
// by name (case ignored) or as the same file under another spelling.
TEST_F(DataFilesTest, NewFileNamedLikeAnOriginalIsRefusedBeforeItIsCreated) {
  // Three spellings of the same file are tried: the exact name, a path through '.', and a
  // different case.
  for (const std::string name : {"a.har", "./a.har", "A.HAR"}) {
    SCOPED_TRACE(name);
    SetUp();
    const std::string original = har_file("a.har");
    // The new file comes first, so that creating it would have replaced a.har.
    logical_files({{.lname = "C", .type = "new"}, {.lname = "A"}});
    command_file("run.cmf", "file A = a.har ; file C = " + name + " ;");
    run();
    EXPECT_EQ(std::string(trimmed(err.view())), "E-File name conflict");
    EXPECT_THAT(shown, HasSubstr("logical names 'A' and 'C'."));
    EXPECT_THAT(shown, HasSubstr("an existing file and the other for a new file."));
    // The original's bytes are unchanged, so nothing was created over it.
    EXPECT_EQ(read_file("a.har"), original);
  }
}

// A row marked unused still keeps the name its file statement gives, and that name clashes with
// the new file C.
TEST_F(DataFilesTest, KeptNameOfAnUnusedFileTakesPartInTheClashCheck) {
  const std::string original = har_file("a.har");
  logical_files({{.lname = "A", .used = false}, {.lname = "C", .type = "new"}});
  command_file("run.cmf", "file A = a.har ; file C = a.har ;");
  run();
  EXPECT_EQ(std::string(trimmed(err.view())), "E-File name conflict");
  EXPECT_EQ(read_file("a.har"), original);
}

TEST_F(DataFilesTest, AtTheTerminalABlankAnswerMakesTheTerminalTheSource) {
  const std::string original = har_file("a.har");
  logical_files({{.lname = "A"}, {.lname = "T", .form = 't'}, {.lname = "C", .type = "new"}});
  // Recovery mode makes QGOADF ask at the terminal for each name instead of reading a Command
  // file.
  KLSREC(true);
  // A's name, T from the terminal, then for C first A's name (refused).
  input("a.har\n\na.har\n");
  run();
  EXPECT_EQ(std::string(trimmed(err.view())), "E-File name conflict");
  // The blank answer leaves T's name empty and all its statuses at 'n'.
  EXPECT_EQ(afn(2, 1), "");
  EXPECT_EQ(afs(2), "nnnnnnnnn");
  EXPECT_THAT(shown, HasSubstr("ORIGINAL DATA FILE WITH LOGICAL NAME 'A'"));
  EXPECT_THAT(shown, HasSubstr("\n  " + std::string(40, '-') + "\n"));  // 40 and one per letter
  EXPECT_THAT(shown, HasSubstr("enter a carriage-return to make this the terminal."));
  EXPECT_EQ(read_file("a.har"), original);
}

// With no rows, the report gets only the count line, which is still the preset 1.
TEST_F(DataFilesTest, NoLogicalFilesStillCountsTheReportedFiles) {
  logical_files({});
  report_file();
  NIOUF.count = 1;
  run();
  ASSERT_FALSE(err.is_error()) << err.str();
  EXPECT_EQ(report(), "Number of IOU files = 1\n");
}

// ---------------------------------------------------------------------------
// Final updated versions, forced (the model itself has no updates).

Settings updating() {
  Settings s;
  // Both switches are set, so updated versions are asked for even though the model itself has
  // none.
  s.udcap = true;
  s.doud = true;
  return s;
}

// Row A is marked for update with fludst 'y', and each case varies the 'updated file' statements.
// When the run goes through, only the message is looked for in the output.
TEST_F(DataFilesTest, UpdatedVersionsAreNamedCreatedAndTheirErrorsReported) {
  struct Case {
    std::string what;
    std::vector<LogicalFile> files;
    std::string cmf;
    std::string error;  // "" when the run goes through
    std::string message;
  };
  const LogicalFile a{.lname = "A", .fludst = 'y'};
  // 'same names' fails because updated names are compared without regard to case: 'u.har' against
  // 'U.HAR'. A row not marked for update gets a note that its updated file will not be produced,
  // not an error.
  const std::vector<Case> cases = {
      {"named", {a}, "file A = a.har ; updated file A = upd.har ;", "", "UPDATED VERSION OF DATA FILE"},
      {"unknown", {a}, "file A = a.har ; updated file Z = z.har ;", "E-Unknown logical file name", "'Z'"},
      {"new file", {a, {.lname = "N", .type = "new"}}, "file A = a.har ; file N = n.har ; updated file N = u.har ;",
       "E-Do not update NEW file", "Logical file 'N' is a NEW file"},
      {"twice", {a}, "file A = a.har ; updated file A = u.har ; updated file A = v.har ;",
       "E-Updated file name specified twice", "Name of updated version of file 'A'"},
      {"not named", {a}, "file A = a.har ;", "E-One updated data file not named", R"("updated file A = <file_name> ;")"},
      {"no equals sign", {a}, "file A = a.har ; updated file A u.har ;", "E-Error in Command file statement",
       "Expected '=' but found"},
      {"same names", {a, {.lname = "B", .fludst = 'y'}},
       "file A = a.har ; file B = b.har ; updated file A = u.har ; updated file B = U.HAR ;",
       "E-Update file name problem", "But you have used the same name 'U.HAR'"},
      {"original's name", {a}, "file A = a.har ; updated file A = a.har ;", "E-File name conflict",
       "logical names 'A' and 'A'."},
      {"not updated", {{.lname = "A"}}, "file A = a.har ; updated file A = u.har ;", "",
       "this file will not be produced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::string original = har_file("a.har");
    har_file("b.har");
    logical_files(c.files);
    command_file("run.cmf", c.cmf);
    run(updating());
    EXPECT_EQ(std::string(trimmed(err.view())), c.error);
    EXPECT_THAT(shown, HasSubstr(c.message));
    // No case overwrites the original a.har.
    EXPECT_EQ(read_file("a.har"), original);
  }
}

// Row 2 is the extra row for data read at the terminal or set by formula. Its updated name is
// required when termsw or sui is on.
TEST_F(DataFilesTest, UpdatedVersionsOfTerminalAndFormulaDataAndFilesThatCannotBeMade) {
  struct Case {
    std::string what;
    bool termsw, sui;
    std::string cmf;
    std::string error, message;
  };
  const std::vector<Case> cases = {
      {"terminal data", true, false, "updated terminal data = t.upd ;", "", "READ INITIALLY FROM THE TERMINAL"},
      {"terminal data unnamed", true, false, "model = m ;", "E-Updated terminal data file not named",
       R"("updated terminal data = <file_name> ;")"},
      {"formula data unnamed", false, true, "model = m ;", "E-Updated formula initial data file not named",
       R"("updated formula initial data = <file_name> ;")"},
      {"cannot be made", false, false, "updated file A = blocked ;", "E-Unable to open updated data file",
       "blocked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // A directory named 'blocked' makes an updated file of that name impossible to open.
    std::filesystem::create_directory("blocked");
    // A is marked for update only when neither terminal nor formula data is in play. In those
    // cases, the only updated name asked for is row 2's.
    const char updated = c.termsw || c.sui ? 'n' : 'y';
    // flanam gives A's original name directly, so the Command file needs no 'file A' statement.
    logical_files({{.lname = "A", .form = 't', .fludst = updated, .flanam = "a.txt"}});
    write_file("a.txt", "1\n");
    // Row 2, slot 2 is where the terminal or formula updated name is stored, as the 't.upd' check
    // below shows.
    DXINC5.FLUDST.ref()(2) = "y";
    command_file("run.cmf", c.cmf);
    Settings s = updating();
    s.termsw = c.termsw;
    s.sui = s.finsw = c.sui;
    run(s);
    EXPECT_EQ(std::string(trimmed(err.view())), c.error);
    EXPECT_THAT(shown, HasSubstr(c.message));
    if (c.error.empty()) {
      EXPECT_EQ(afn(2, 2), "t.upd");
      EXPECT_FALSE(test::file_exists("t.upd"));  // tested, then deleted
    }
  }
}

// The updated version is created as a file, but it is left empty, and its slot-2 status comes back
// to 'n'. The report calls it 'HA updated'.
TEST_F(DataFilesTest, UpdatedVersionIsLeftEmptyAndItsStatusBackAtN) {
  har_file("a.har");
  logical_files({{.lname = "A", .fludst = 'y'}});
  command_file("run.cmf", "file A = a.har ; updated file A = <cmf>-u.har ;");
  report_file();
  run(updating());
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  EXPECT_EQ(afn(1, 2), "run-u.har");
  EXPECT_EQ(afs(1), "knnnnnnnn");
  EXPECT_TRUE(test::file_exists("run-u.har"));
  EXPECT_THAT(report(), HasSubstr("Lfile 2 =     HA   updated A\nFile 2  = run-u.har\n"));
}

// The formula initial file is only tested. Run once without and once with a file of that name
// already present, it is deleted afterwards only when the run itself created it. A file that was
// already there keeps its contents.
TEST_F(DataFilesTest, FormulaInitialFileIsTestedAndDeletedUnlessItWasThere) {
  Settings s = updating();
  s.sui = s.finsw = true;
  for (const bool there : {false, true}) {
    SCOPED_TRACE(there);
    SetUp();
    har_file("a.har");
    if (there) write_file("fi.txt", "kept");
    logical_files({{.lname = "A"}});
    command_file("run.cmf", "file A = a.har ; updated formula initial data = fi.txt ;");
    run(s);
    ASSERT_FALSE(err.is_error()) << err.str() << shown;
    // files.finame carries the typed name back out of the run.
    EXPECT_EQ(std::string(trimmed(files.finame.view())), "fi.txt");
    EXPECT_THAT(shown, HasSubstr("SET INITIALLY VIA FORMULA(INITIAL)s"));
    EXPECT_EQ(test::file_exists("fi.txt"), there);
    if (there) {
      EXPECT_EQ(read_file("fi.txt"), "kept");
    }
  }
  // The name may not match an original either, with case ignored: 'A.har' against 'a.har'.
  SetUp();
  const std::string original = har_file("a.har");
  logical_files({{.lname = "A"}});
  command_file("run.cmf", "file A = a.har ; updated formula initial data = A.har ;");
  run(s);
  EXPECT_EQ(std::string(trimmed(err.view())), "E-File name conflict");
  EXPECT_EQ(read_file("a.har"), original);
}

// ---------------------------------------------------------------------------
// Intermediate versions, forced.

Settings simulating(i4 nsol, i4 steps1, i4 nsubint, bool memopt, bool autoacc) {
  Settings s = updating();
  s.mstsim = true;
  s.nsol = nsol;
  // There are three step counts, two apart; for example, steps1 4 gives 4, 6 and 8.
  s.steps = {steps1, steps1 + 2, steps1 + 4};
  s.method = "gragg ";
  s.nsubint = nsubint;
  s.memopt = memopt;
  s.autoacc = autoacc;
  return s;
}

// A 'wuv' row named by no intermediate statement gets a default stem from its row number; row 3
// gives 'KLXX3'. Slots 3 to 9 take the suffixes .ud3 to .ud9.
TEST_F(DataFilesTest, IntermediateVersionsTakeTheDefaultStemAndLeaveNoFileBehind) {
  har_file("a.har");
  // A file that already has one of those names must come through the run with its contents intact.
  write_file("KLXX3.ud5", "made before");
  logical_files({{.lname = "A"}, {.lname = "B"}, {.lname = "W", .type = "wuv"}});
  command_file("run.cmf", "file A = a.har ; file B = a.har ;");
  // Without final updates there is no updated name to derive a stem from.
  Settings s = simulating(3, 2, 3, true, true);
  s.doud = false;
  run(s);
  ASSERT_FALSE(err.is_error()) << err.str() << shown;
  for (i4 j = 3; j <= 9; ++j) EXPECT_EQ(afn(3, j), "KLXX3.ud" + std::to_string(j));
  EXPECT_EQ(afs(3), "nnnnnnnnn");
  // A and B are read but not updated: later subintervals read the original.
  EXPECT_EQ(afn(1, 8), "a.har");
  EXPECT_EQ(afn(1, 9), "a.har");
  EXPECT_EQ(afn(1, 3), "");
  // Each version the run made for its test is removed again, and the one that was there before is
  // left.
  for (i4 j = 3; j <= 9; ++j)
    if (j != 5) {
      EXPECT_FALSE(test::file_exists("KLXX3.ud" + std::to_string(j))) << j;
    }
  EXPECT_EQ(read_file("KLXX3.ud5"), "made before");
}

// Terminal answers that end the naming: an original that does not open and
// no other name; an intermediate stem left blank outside recovery mode; an
// intermediate version that cannot be made and no other stem.
TEST_F(DataFilesTest, TerminalAnswersThatEndTheNaming) {
  struct Case {
    std::string what;
    std::vector<LogicalFile> files;
    bool recovery;
    Settings settings;
    std::string input, error;
  };
  // Intermediate names are asked for at the terminal, because no Command file is written here.
  const LogicalFile w{.lname = "W", .type = "wuv"};
  Settings intermediate = simulating(1, 4, 2, false, false);
  intermediate.doud = false;
  const std::vector<Case> cases = {
      {"missing original", {{.lname = "A"}}, true, Settings(), "none.har\nn\n", "E-Unable to open original data file"},
      {"blank stem", {w}, false, intermediate, "\n", "E-Unexpected input in non-recovery mode"},
      {"version not made", {w}, true, intermediate, "blocked\nn\n", "E-File not opened"},
      {"new file's name begins with a blank", {{.lname = "C", .type = "new"}}, false, Settings(), " c.har\n",
       "E-Unexpected input in non-recovery mode"},
      {"updated version named like its original", {{.lname = "A", .fludst = 'y', .flanam = "a.har"}}, true,
       updating(), "A.HAR\n", "E-File name conflict"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The directory 'blocked.ud8' makes the slot-8 version fail when the stem 'blocked' is typed.
    std::filesystem::create_directory("blocked.ud8");
    const std::string original = har_file("a.har");
    logical_files(c.files);
    KLSREC(c.recovery);
    input(c.input);
    run(c.settings);
    EXPECT_EQ(std::string(trimmed(err.view())), c.error) << shown;
    EXPECT_EQ(read_file("a.har"), original);
    // No case creates c.har, including the one where the typed name starts with a blank.
    EXPECT_FALSE(test::file_exists("c.har"));
  }
}

// Which slots a plan tests: a directory of the slot's name cannot be created,
// so the run stops exactly when that slot is tested.
TEST_F(DataFilesTest, PlanDecidesWhichIntermediateVersionsAreTested) {
  // In tested, a digit marks each slot from 3 to 9 that the plan tests, and '.' marks each slot it
  // skips.
  struct Plan {
    i4 nsol, steps1, nsubint;
    bool memopt, autoacc;
    std::string tested;  // slots 3..9
  };
  // One solution and one subinterval test nothing. A second subinterval adds slot 8, and a third
  // adds slot 9. memopt tests slots 3 and 4. Two solutions test 5 and 6, and three add 7. autoacc
  // tests 8 and 9.
  const std::vector<Plan> plans = {
      {1, 4, 1, false, false, "......."}, {1, 4, 2, false, false, ".....8."}, {1, 4, 3, false, false, ".....89"},
      {1, 4, 1, true, false, "34....."},  {2, 2, 1, false, false, "..56..."}, {3, 2, 1, false, false, "..567.."},
      {1, 4, 1, false, true, ".....89"},
  };
  for (const Plan& p : plans) {
    for (i4 j = 3; j <= 9; ++j) {
      SCOPED_TRACE(p.tested + " slot " + std::to_string(j));
      SetUp();
      // The stem KLXX1 comes from the intermediate file statement, so this directory blocks
      // exactly slot j.
      const std::string blocked = "KLXX1.ud" + std::to_string(j);
      ASSERT_TRUE(std::filesystem::create_directory(blocked));
      logical_files({{.lname = "W", .type = "wuv"}});
      command_file("run.cmf", "updated file W = w.har ; intermediate file W = KLXX1 ;");
      run(simulating(p.nsol, p.steps1, p.nsubint, p.memopt, p.autoacc));
      // Slot j is at index j - 3 of the plan string.
      const bool tested = p.tested[static_cast<std::size_t>(j - 3)] != '.';
      EXPECT_EQ(err.is_error(), tested) << err.str();
      if (tested) {
        EXPECT_THAT(shown, HasSubstr("Unable to open one of the intermediate update files."));
      }
      // The directory is removed so the next slot's run meets only its own blocked name.
      std::filesystem::remove(blocked);
    }
  }
}

TEST_F(DataFilesTest, IntermediateVersionErrors) {
  struct Case {
    std::string what;
    std::vector<LogicalFile> files;
    std::string cmf;
    Settings settings;
    std::string error;
    std::string message;
  };
  const LogicalFile w{.lname = "W", .type = "wuv"};
  Settings existing = simulating(1, 4, 2, false, false);
  // usoebc asks to start from existing files, which is refused when no file is updated.
  existing.usoebc = true;
  const std::vector<Case> cases = {
      {"unknown", {w}, "updated file W = w.har ; intermediate file Z = z ;", simulating(1, 4, 1, false, false),
       "E-Unknown logical file name", "'Z'"},
      {"twice", {w}, "updated file W = w.har ; intermediate file W = x ; intermediate file W = y ;",
       simulating(1, 4, 1, false, false), "E-Intermediate file name specified twice",
       "Name of intermediate version of file 'W'"},
      {"same stems", {w, {.lname = "V", .type = "wuv"}},
       "updated file W = w.har ; updated file V = v.har ; intermediate file W = s ; intermediate file V = S ;",
       simulating(1, 4, 1, false, false), "E-Intermediate file name problem",
       "But you have used the same name excluding suffix 'S'"},
      {"original's name", {{.lname = "A"}, w},
       "file A = a.ud8 ; updated file W = w.har ; intermediate file W = a ;", simulating(1, 4, 2, false, false),
       "E-File name conflict", "logical names 'W' and 'A'."},
      {"from existing files", {{.lname = "A"}}, "", existing, "E-Must start from original data",
       "Nothing on data file with logical name 'A' is updated."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The original is named 'a.ud8' so that the stem 'a' in slot 8, which is tested with two
    // subintervals, collides with it.
    const std::string original = har_file("a.ud8");
    logical_files(c.files);
    command_file("run.cmf", c.cmf);
    run(c.settings);
    EXPECT_EQ(std::string(trimmed(err.view())), c.error);
    EXPECT_THAT(shown, HasSubstr(c.message));
    EXPECT_EQ(read_file("a.ud8"), original);
  }
}

// The default stem of a logical file carries its row number in five
// characters; a row number of five digits does not fit.
TEST_F(DataFilesTest, DefaultStemOfARowBeyondFourDigitsIsAnInternalError) {
  // 9999 unused rows push W to row 10000, whose five digits do not fit the default stem.
  std::vector<LogicalFile> rows(9999, LogicalFile{.lname = "U", .used = false});
  rows.push_back({.lname = "W", .type = "wuv"});
  logical_files(rows, 1);
  command_file("run.cmf", "model = m ;");
  Settings s = simulating(1, 4, 1, false, false);
  s.doud = false;
  run(s);
  EXPECT_EQ(std::string(trimmed(err.view())), "E-LCHINT too large");
  EXPECT_THAT(shown, HasSubstr("A fatal error has occurred"));
  EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGOADF)"));
}

// ---------------------------------------------------------------------------
// The Display file's name against the data files' names.

TEST_F(DataFilesTest, DisplayFileNamedLikeAVersionIsRefusedWithItsKind) {
  // Row and slot decide the kind named in the message. In row 1, slot 1 follows the type (new is
  // output, old is original), slot 2 is updated, and slot 7 is intermediate. Row 2 lies past the
  // single logical file, and its slots 2 and 4 name the extra files.
  struct Case {
    i4 row, slot;
    std::string type;
    std::string kind;
  };
  const std::vector<Case> cases = {{1, 1, "new", "output file with logical name 'A'"},
                                   {1, 1, "old", "original file with logical name 'A'"},
                                   {1, 2, "old", "updated file with logical name 'A'"},
                                   {1, 7, "old", "intermediate file with logical name 'A'"},
                                   {2, 2, "old", "updated terminal or formula initial file"},
                                   {2, 4, "old", "intermediate extra file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUp();
    logical_files({{.lname = "A", .type = c.type}});
    // The stored name differs from the Display name only in case, and it still clashes.
    DXINC5.afn(c.row, c.slot) = "Model.DIS";
    Text<70> e;
    QGNTDS(DXINC5.MMNFL, 1, DXINC5.afn(), DXINC5.FLLNAM.ref(), DXINC5.FLTYP.ref(), true, "model.dis", 9, e);
    EXPECT_EQ(std::string(trimmed(e.view())), "E-Display file is same as for another file");
    const std::string s = out();
    EXPECT_THAT(s, HasSubstr("%% The name of the " + c.kind));
    EXPECT_THAT(s, HasSubstr("must be different from the name 'model.dis' of the Display file."));
    EXPECT_THAT(s, HasSubstr("(ERROR RETURN FROM ROUTINE: QGNTDS)"));
    e = " ";
    // With the switch false, the same names pass.
    QGNTDS(DXINC5.MMNFL, 1, DXINC5.afn(), DXINC5.FLLNAM.ref(), DXINC5.FLTYP.ref(), false, "model.dis", 9, e);
    EXPECT_FALSE(e.is_error());
  }
}

}  // namespace
}  // namespace kel
