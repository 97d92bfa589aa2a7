/*
 * Checks the file-name helpers: codeword-to-suffix lookup, temporary-name generation, finding the
 * last occurrence of a text, replacing an extension, removing quotes and a given suffix, the
 * trimmed length of a name, and the report naming the file connected to a unit. Temporary names
 * are probed against the fixture's directory, so the tests create files, folders and links there
 * to take up names. Fixed-length Text values stand for blank-padded character arguments, which is
 * why several results are compared after trimming.
 */
#include "services/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_services_fixture.h"
#include "platform/files.h"
#include "services/file_suffix.h"
#include "services/temporary_names.h"

namespace kel {
namespace {

using test::FileServicesTest;

TEST(FileSuffix, CodeWordsGiveTheirSuffixes) {
  const struct {
    const char* code;
    const char* suffix;
  } cases[] = {{"log", ".log"}, {"sln", ".sl4"}, {"prynel_print", ".pr5"}, {"smd", ".d4t"}, {"ud9", ".ud9"},
               {"inx", ".inx"}, {"eq", ".eq4"},  {"rec", ".qbr"}};
  for (const auto& c : cases) {
    Text<70> err;
    Text<4> suffix;
    i4 length = 0;
    // Padding the code to 12 characters checks that trailing blanks do not spoil the match.
    Text<12> code(c.code);  // blank-padded as the callers pass it
    KLSUF(code, suffix, length, err);
    EXPECT_EQ(suffix.str(), c.suffix) << c.code;
    // Each suffix here, dot included, is 4 characters long.
    EXPECT_EQ(length, 4);
    EXPECT_TRUE(err.blank());
  }
}

TEST_F(FileServicesTest, UnknownCodeWordFails) {
  // Upper case, a prefix and a blank code are each unknown.
  for (const char* code : {"LOG", "lo", "   "}) {
    Text<70> e;
    Text<4> suffix("same");
    i4 length = 0;
    KLSUF(code, suffix, length, e);
    EXPECT_EQ(trimmed(e.view()), "E-Unknown codeword") << code;
    // A failed lookup leaves the suffix unchanged, yet length still comes back as 4.
    EXPECT_EQ(suffix.str(), "same");
    EXPECT_EQ(length, 4);
  }
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: KLSUF )"), std::string::npos);
}

TEST_F(FileServicesTest, TemporaryNamesInOrder) {
  Text<30> name;
  KLTMPN(".bcv", name, err);
  // Candidates keep five characters before the suffix: klxx1 to klxx9, then klx10 to klx99.
  EXPECT_EQ(trimmed(name.view()), "klxx1.bcv");
  // Even an empty file marks its name as taken.
  for (int i = 1; i <= 9; ++i) test::write_file(dir.file("klxx" + std::to_string(i) + ".bcv"), "");
  KLTMPN(".bcv", name, err);
  EXPECT_EQ(trimmed(name.view()), "klx10.bcv");
  for (int i = 10; i <= 98; ++i) test::write_file(dir.file("klx" + std::to_string(i) + ".bcv"), "");
  KLTMPN(".bcv", name, err);
  EXPECT_EQ(trimmed(name.view()), "klx99.bcv");

  // All 99 taken: the fallback, while no file has that name.
  test::write_file(dir.file("klx99.bcv"), "");
  KLTMPN(".bcv", name, err);
  EXPECT_EQ(trimmed(name.view()), "klxxx.bcv");
  EXPECT_TRUE(err.blank());

  // A user's file of the fallback name is never handed out to be replaced.
  test::write_file(dir.file("klxxx.bcv"), "user data");
  KLTMPN(".bcv", name, err);
  // The search fails and the trace passes through KLTMN2 to KLTMPN, and the user's file keeps its
  // content.
  EXPECT_EQ(trimmed(err.view()), "E-Cannot find new temporary file name");
  const std::string o = out();
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLTMN2)"), std::string::npos);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLTMPN)"), std::string::npos);
  EXPECT_EQ(test::read_file(dir.file("klxxx.bcv")), "user data");
}

TEST_F(FileServicesTest, TemporaryNamesPassOverEveryKindOfNode) {
  // A folder and a link to nowhere hold the first two names.
  std::filesystem::create_directory(dir.file("klxx1.tmp"));
  std::filesystem::create_symlink(dir.file("nowhere"), dir.file("klxx2.tmp"));
  Text<30> name;
  KLTMPN(".tmp", name, err);
  EXPECT_EQ(trimmed(name.view()), "klxx3.tmp");
  EXPECT_TRUE(err.blank());
}

TEST_F(FileServicesTest, TemporaryNameAvoidsTheGivenName) {
  Text<30> name;
  // The avoided name is matched without regard to case, so klxx1.log is skipped.
  KLTMN2(".log", Text<30>("KLXX1.LOG"), name, err);
  EXPECT_EQ(trimmed(name.view()), "klxx2.log");
  // A name of another declared length never matches.
  KLTMN2(".log", "klxx1.log", name, err);
  EXPECT_EQ(trimmed(name.view()), "klxx1.log");
  EXPECT_TRUE(err.blank());
}

TEST(FileNames, ExtensionsAndLastOccurrence) {
  Text<70> err;
  bool found = false;
  i4 pos = -1;
  KLFPLC("a.b.c", ".", found, pos, err);
  EXPECT_TRUE(found);
  // Positions count from 1: the last "." in "a.b.c" is the fourth character, and 0 means not
  // found.
  EXPECT_EQ(pos, 4);
  KLFPLC("abc", ".", found, pos, err);
  EXPECT_FALSE(found);
  EXPECT_EQ(pos, 0);

  Text<20> newfn;
  KLCFE(Text<20>("run.sti"), ".log", newfn, err);
  EXPECT_EQ(trimmed(newfn.view()), "run.log");
  // Only the part after the last dot is replaced.
  KLCFE(Text<20>("a.b.c"), ".log", newfn, err);
  EXPECT_EQ(trimmed(newfn.view()), "a.b.log");
  EXPECT_TRUE(err.blank());
}

TEST_F(FileServicesTest, ExtensionThatDoesNotFitFails) {
  Text<20> newfn;
  KLCFE(Text<20>("noextension"), ".log", newfn, err);
  EXPECT_EQ(trimmed(err.view()), "E-NEWFN not long enough");
  EXPECT_EQ(newfn.str(), Text<20>("noextension").str());  // the cut result
  const std::string o = out();
  EXPECT_NE(o.find("A fatal error has occurred"), std::string::npos);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLCFE )"), std::string::npos);
}

TEST(FileNames, QuotesAndSuffixesAreRemoved) {
  const struct {
    const char* in;
    const char* out;
  } quotes[] = {{"\"x.har\"", "x.har"},     {"\"x.har\" y", "\"x.har\" y"}, {"\"\"", "\"\""},
                {"'x.har'", "'x.har'"},     {"\"x.har", "\"x.har"},        {"\"a b\"   ", "a b"}};
  for (const auto& c : quotes) {
    Text<70> err;
    Text<20> s(c.in);
    KLOMQ(s, err);
    EXPECT_EQ(trimmed(s.view()), c.out) << c.in;
    EXPECT_TRUE(err.blank());
  }
  const struct {
    const char* name;
    const char* out;
  } suffixes[] = {{"MODEL.CMF", "MODEL"}, {".cmf", ".cmf"}, {"\"run.cmf\"", "run"}, {"run.sti", "run.sti"}};
  for (const auto& c : suffixes) {
    Text<70> err;
    Text<20> s(c.name);
    KLOMSF(s, ".cmf", err);
    EXPECT_EQ(trimmed(s.view()), c.out) << c.name;
  }
  Text<70> err;
  // NLFNAM gives the length up to the last non-blank, and 1 for an all-blank name.
  EXPECT_EQ(NLFNAM(Text<10>(), 10, err), 1);
  EXPECT_EQ(NLFNAM(Text<10>("ab c"), 10, err), 4);
}

TEST_F(FileServicesTest, OverlongTextsAreInternalErrors) {
  // Both 1025 blanks and 1030 characters are too long for the routines' working string.
  std::string big(1025, ' ');
  KLOMQ(Chars(big), err);
  EXPECT_EQ(trimmed(err.view()), "E-NEWSTR not long enough");
  Text<70> e2;
  std::string name(1030, 'a');
  KLOMSF(Chars(name), ".cmf", e2);
  EXPECT_EQ(trimmed(e2.view()), "E-NEWSTR not long enough");
}

TEST_F(FileServicesTest, FileNameShownOnOneLineOrTwo) {
  const i4 u = new_unit();
  rt::OpenOptions o;
  o.status = rt::OpenStatus::New;
  ASSERT_EQ(rt::open(u, "short.eq4", o), 0);
  KLIEFN(0, u, "New Equations file is", err);
  EXPECT_EQ(out(), "  \n (New Equations file is 'short.eq4'.)\n");

  // Text length plus name length reaching 72: the name on a line of its own.
  const std::string text(40, 't');
  const std::string name = std::string(31, 'n');  // 40 + 31 = 71: still one line
  ASSERT_EQ(rt::open(u, name, o), 0);
  KLIEFN(0, u, text, err);
  EXPECT_EQ(out(), "  \n (" + text + " '" + name + "'.)\n");
  const std::string longer = std::string(32, 'm');
  ASSERT_EQ(rt::open(u, longer, o), 0);
  KLIEFN(0, u, text, err);
  // At 40 + 32 = 72, the name moves to a line of its own, indented two blanks.
  EXPECT_EQ(out(), "  \n (" + text + "\n  '" + longer + "'.)\n");
  EXPECT_TRUE(err.blank());
}

TEST_F(FileServicesTest, FileNameOfAnUnconnectedUnit) {
  // Unit 17 is connected to nothing, so the inquiry fails and its status is reported.
  KLIEFN(0, 17, "Opened file", err);
  const std::string o = out();
  EXPECT_NE(o.find("   ** INQUIRE ERROR on unit number     17."), std::string::npos);
  EXPECT_NE(o.find("      (IOSTAT value is "), std::string::npos);
  EXPECT_EQ(trimmed(err.view()), "E-INQUIRE ERROR");

  Text<70> earlier("E-earlier");
  // An earlier error makes the call quiet.
  KLIEFN(0, 17, "Opened file", earlier);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(trimmed(earlier.view()), "E-earlier");
}

}  // namespace
}  // namespace kel
