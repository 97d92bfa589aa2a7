#include "services/record_forms.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "file_services_fixture.h"
#include "platform/fault.h"
#include "platform/interrupts.h"
#include "services/form_conversion.h"
#include "services/sequential_open.h"

namespace kel {
namespace {

using test::FileServicesTest;

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

std::string data_of(std::size_t n, char seed) {
  std::string s(n, ' ');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i % 50);
  return s;
}

std::string le32(std::size_t n) {
  return bytes({static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF), static_cast<int>((n >> 16) & 0xFF),
                static_cast<int>((n >> 24) & 0xFF)});
}

// Records of 4, 63, 64 and 100 bytes, written by hand in the Lahey form:
// the marker byte, then leading marker, data, reversed trailing marker.
const std::string kData4 = "XXCR";
const std::string kData63 = data_of(63, 'a');
const std::string kData64 = data_of(64, 'A');
const std::string kData100 = data_of(100, '0');
const std::string kLahey = bytes({0xFD}) + bytes({0x10}) + kData4 + bytes({0x14}) +  //
                           bytes({0xFC}) + kData63 + bytes({0x01, 0x01}) +            //
                           bytes({0x01, 0x01}) + kData64 + bytes({0x01, 0x09}) +      //
                           bytes({0x91, 0x01}) + kData100 + bytes({0x01, 0x99});
// The same records in the own form: a 4-byte length before and after.
const std::string kFujitsu = le32(4) + kData4 + le32(4) + le32(63) + kData63 + le32(63) + le32(64) + kData64 +
                             le32(64) + le32(100) + kData100 + le32(100);

class RecordFormTest : public FileServicesTest {
 protected:
  void SetUp() override {
    FileServicesTest::SetUp();
    std::filesystem::create_directory(dir.file("tmp"));
    setenv("TEMP", dir.file("tmp").c_str(), 1);
    KLRUN.runi(49) = 45;
  }
  void TearDown() override {
    unsetenv("TEMP");
    FileServicesTest::TearDown();
  }
  // Copies in into out; the done and valid flags as "dv" letters.
  std::string copy(std::string_view rd, const std::string& in, std::string_view wr, const std::string& outname) {
    bool done = false, valid = false;
    KLTCLF(rd, in, wr, outname, true, done, valid, err);
    return std::string(done ? "d" : "-") + (valid ? "v" : "-");
  }
  bool all_units_free() const {
    for (i4 u : UNIT_TABLE.in_use)
      if (u != 0) return false;
    return true;
  }
  std::size_t temp_files() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.file("tmp"))) ++n;
    return n;
  }
};

TEST_F(RecordFormTest, CopiesBetweenTheFormsByteForByte) {
  test::write_file(dir.file("in.har"), kLahey);
  EXPECT_EQ(copy("lah", "in.har", "fuj", "own.har"), "dv");
  EXPECT_EQ(test::read_file(dir.file("own.har")), kFujitsu);
  EXPECT_EQ(copy("fuj", "own.har", "lah", "back.har"), "dv");
  EXPECT_EQ(test::read_file(dir.file("back.har")), kLahey);
  // An existing output is replaced.
  test::write_file(dir.file("old.har"), "previous");
  EXPECT_EQ(copy("lah", "in.har", "fuj", "old.har"), "dv");
  EXPECT_EQ(test::read_file(dir.file("old.har")), kFujitsu);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(all_units_free());
}

// The copy's existing version goes as every new file's does: a symbolic link
// is removed itself and what it names kept.
TEST_F(RecordFormTest, AnOutputNamedByALinkReplacesTheLinkOnly) {
  test::write_file(dir.file("in.har"), kLahey);
  test::write_file(dir.file("target.har"), "kept");
  std::filesystem::create_symlink("target.har", dir.file("link.har"));
  EXPECT_EQ(copy("lah", "in.har", "fuj", "link.har"), "dv");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("link.har")));
  EXPECT_EQ(test::read_file(dir.file("link.har")), kFujitsu);
  EXPECT_EQ(test::read_file(dir.file("target.har")), "kept");
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(all_units_free());
}

TEST_F(RecordFormTest, QuietTests) {
  const struct {
    const char* word;
    std::string content;
    const char* flags;
  } cases[] = {
      {"laq", bytes({0xFD}), "dv"},                                              // Lahey file without records
      {"laq", "", "d-"},                                                         // empty file
      {"fuq", "", "d-"},
      {"laq", kLahey, "dv"},                                                     // first record: a header
      {"laq", bytes({0xFD, 0x20}) + data_of(8, 'x') + bytes({0x24}), "d-"},      // first record of 8 bytes
      {"laq", kFujitsu, "d-"},                                                   // own form
      {"fuq", kFujitsu, "dv"},
      {"fuq", kLahey, "d-"},
  };
  for (const auto& c : cases) {
    test::write_file(dir.file("t.har"), c.content);
    EXPECT_EQ(copy(c.word, "t.har", " ", " "), c.flags) << c.word << " of " << c.content.size() << " bytes";
  }
  EXPECT_EQ(copy("laq", "missing.har", " ", " "), "d-");
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(all_units_free());
}

TEST_F(RecordFormTest, DamagedCopyLeavesNoPartialFile) {
  std::string damaged = kLahey;
  const std::size_t third_trailer = 1 + 1 + 4 + 1 + 1 + 63 + 2 + 2 + 64;  // first byte of the 64-byte record's trailer
  damaged[third_trailer + 1] = static_cast<char>(0x0D);                   // value 3 instead of 66
  test::write_file(dir.file("in.har"), damaged);
  EXPECT_EQ(copy("lah", "in.har", "fuj", "own.har"), "d-");
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(test::file_exists(dir.file("own.har")));
  EXPECT_EQ(test::read_file(dir.file("in.har")), damaged);
  EXPECT_TRUE(all_units_free());
}

TEST_F(RecordFormTest, FileEndingInsideARecordIsAnError) {
  test::write_file(dir.file("in.har"), kLahey.substr(0, 40));
  EXPECT_EQ(copy("lah", "in.har", "fuj", "own.har"), "--");
  EXPECT_EQ(trimmed(err.view()), "E--END OF FILE DURING READ");
  EXPECT_FALSE(test::file_exists(dir.file("own.har")));
  EXPECT_TRUE(all_units_free());
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: KLTCLF)"), std::string::npos);

  // A length far beyond what the file holds is not taken on trust.
  test::write_file(dir.file("huge.har"), le32(0x3FFFFF00) + "abcd");
  Text<70> e;
  bool done = false, valid = false;
  KLTCLF("fuj", "huge.har", "lah", "out.har", true, done, valid, e);
  EXPECT_EQ(trimmed(e.view()), "E--END OF FILE DURING READ");
  EXPECT_FALSE(test::file_exists(dir.file("out.har")));
  EXPECT_TRUE(all_units_free());
}

TEST_F(RecordFormTest, UnexpectedFormWordsAndMarkers) {
  EXPECT_EQ(copy("LAH", "in.har", "fuj", "o"), "--");
  EXPECT_EQ(trimmed(err.view()), "E-Unexpected RDFLTP");
  Text<70> e;
  bool done = false, valid = false;
  KLTCLF("lah", "in.har", "xyz", "o", true, done, valid, e);
  EXPECT_EQ(trimmed(e.view()), "E-Unexpected WRFLTP");

  const i4 u = new_unit();
  rt::OpenOptions o;
  o.status = rt::OpenStatus::New;
  o.access = rt::Access::Stream;
  o.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(u, "m.bin", o), 0);
  i4 k = -1;
  Text<70> e2;
  WR_LSE(u, "x", 5, k, e2);
  EXPECT_EQ(trimmed(e2.view()), "E-Unexpected ACTION");
  Text<70> e3;
  WR_LSE(u, "s", 1 << 30, k, e3);  // beyond what a marker can carry
  EXPECT_TRUE(e3.is_error());
  Text<70> e4;
  WR_LSE(u, "s", 4194304, k, e4);
  EXPECT_EQ(k, 3);
  WR_LSE(u, "e", 4194304, k, e4);
  EXPECT_TRUE(e4.blank());
  rt::close(u);
  EXPECT_EQ(test::read_file(dir.file("m.bin")), bytes({0x03, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x03}));
}

TEST_F(RecordFormTest, OldFileInTheOtherFormIsConvertedWithAReport) {
  test::write_file(dir.file("in.har"), kLahey);
  bool converted = false;
  Text<512> convnm;
  KLCVBF(Text<512>("in.har"), converted, convnm, err);
  const std::string copy_name = dir.file("tmp") + "/g0450001.tmg";
  EXPECT_TRUE(converted);
  EXPECT_EQ(trimmed(convnm.view()), copy_name);
  EXPECT_EQ(test::read_file(copy_name), kFujitsu);
  EXPECT_EQ(out(), " [Converted Lahey file \"in.har\" to Fujitsu file\n \"" + copy_name + "\".]\n");
  // Whole, the copy is kept, as at the run's end, also should a signal end
  // the run.
  EXPECT_FALSE(test::noted_for_interrupt(copy_name));

  // The copy passes the quiet test of the opener; the next name is free.
  const i4 u = new_unit();
  i4 acrec = -1;
  bool opened = false;
  OPSEQ2(u, convnm, "old", "unformatted", 0, acrec, opened, false, err);
  EXPECT_TRUE(opened);
  rt::close(u);
  KLCVBF(Text<512>("in.har"), converted, convnm, err);
  EXPECT_EQ(trimmed(convnm.view()), dir.file("tmp") + "/g0450002.tmg");
  EXPECT_TRUE(err.blank());
}

// A signal while the copy is being made removes it: it is made as the run's
// own work file.
TEST_F(RecordFormTest, ACopyBeingMadeGoesWithTheSignal) {
  test::write_file(dir.file("in.har"), kLahey);
  const int status = test::run_in_child([] {
    rt::install_interrupt_handlers();
    // Its name is proved first (a file made and deleted), then the copy is
    // made: the signal comes at the third of these moments.
    static int moments = 0;
    static void (*step)(std::string_view) = nullptr;
    step = [](std::string_view) {
      if (++moments == 3) ::raise(SIGTERM);
      else rt::arm_interrupt_window(step);
    };
    rt::arm_interrupt_window(step);
    bool converted = false;
    Text<512> convnm;
    Text<70> e;
    KLCVBF(Text<512>("in.har"), converted, convnm, e);
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp")));
}

TEST_F(RecordFormTest, SwitchesDecideConversionAndRefusal) {
  test::write_file(dir.file("in.har"), kLahey);
  bool converted = false;
  Text<512> convnm;
  KLSCLF(true, false);
  KLCVBF(Text<512>("in.har"), converted, convnm, err);
  EXPECT_TRUE(converted);
  EXPECT_EQ(out(), "");

  KLSCLF(false, false);
  KLCVBF(Text<512>("in.har"), converted, convnm, err);
  EXPECT_FALSE(converted);
  EXPECT_EQ(trimmed(convnm.view()), "in.har");
  const i4 u = new_unit();
  i4 acrec = 0;
  bool opened = true;
  OPSEQ2(u, "in.har", "old", "unformatted", 0, acrec, opened, false, err);
  EXPECT_FALSE(opened);
  EXPECT_EQ(OSEQ.reason, 22);

  KLSTLF(false);
  i4 reason = 0;
  KLLAHTBF("in.har", reason, err);
  EXPECT_EQ(reason, 0);
  OPSEQ2(u, "in.har", "old", "unformatted", 0, acrec, opened, false, err);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(temp_files(), 1u);
}

TEST_F(RecordFormTest, NothingToConvertLeavesNoTemporaryFile) {
  bool converted = true;
  Text<512> convnm;
  test::write_file(dir.file("own.har"), kFujitsu);
  KLCVBF(Text<512>("own.har"), converted, convnm, err);
  EXPECT_FALSE(converted);

  std::string damaged = kLahey;
  damaged.back() = static_cast<char>(0x98);  // low bits say one marker byte, two were read
  test::write_file(dir.file("bad.har"), damaged);
  KLCVBF(Text<512>("bad.har"), converted, convnm, err);
  EXPECT_FALSE(converted);
  EXPECT_EQ(trimmed(convnm.view()), "bad.har");
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(temp_files(), 0u);
  EXPECT_TRUE(all_units_free());
}

TEST_F(RecordFormTest, TemporaryCopyNames) {
  Text<512> name;
  KLLAHTMN(".tmg", name, err);
  EXPECT_EQ(trimmed(name.view()), dir.file("tmp") + "/g0450001.tmg");
  EXPECT_FALSE(test::file_exists(dir.file("tmp") + "/g0450001.tmg"));  // proved and removed again
  KLRUN.runi(49) = 7;
  test::write_file(dir.file("tmp") + "/g0070001.tmg", "");
  KLLAHTMN(".tmg", name, err);
  EXPECT_EQ(trimmed(name.view()), dir.file("tmp") + "/g0070002.tmg");
  EXPECT_TRUE(err.blank());

  for (i4 day : {0, 367}) {
    KLRUN.runi(49) = day;
    Text<70> e;
    KLLAHTMN(".tmg", name, e);
    EXPECT_EQ(trimmed(e.view()), "E-Unexpected DAYNO");
  }

  // A directory where no file can be made: the open fails and the unit comes back.
  KLRUN.runi(49) = 45;
  setenv("TEMP", dir.file("no-such-dir").c_str(), 1);
  Text<70> e;
  KLLAHTMN(".tmg", name, e);
  EXPECT_EQ(trimmed(e.view()), "E-FILE OPEN error");
  EXPECT_NE(out().find("** FILE OPEN error  (IOSTAT value is "), std::string::npos);
  EXPECT_TRUE(all_units_free());
}

// A copy's name is proved by making its file, the run's own: noted for the
// signal handler as it is made, so that a signal does not leave it, not
// even one that its close failed to delete.
TEST_F(RecordFormTest, TheFileThatProvesACopysNameIsTheRunsOwn) {
  const std::string proof = dir.file("tmp") + "/g0450001.tmg";
  rt::arm_file_fault(rt::FaultOp::Close, proof, 1, EIO);
  Text<512> name;
  Text<70> e;
  KLLAHTMN(".tmg", name, e);
  EXPECT_EQ(trimmed(e.view()), "E-FILE CLOSE error");
  EXPECT_TRUE(test::noted_for_interrupt(proof));
}

}  // namespace
}  // namespace kel
