// Names that are not regular files (a FIFO, a character device, a
// directory): no open, close or removal ever replaces, cuts or deletes
// them; a symbolic link is itself removed, never what it names; an open that
// allows it writes through a device or FIFO as it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "support/test_support.h"
#include "unit_fixture.h"

namespace kel::rt {
namespace {

using SpecialFiles = UnitTest;

constexpr i4 kSpecialUnit = 30;

OpenOptions writing(OpenStatus status, Through through = Through::None) {
  OpenOptions o;
  o.status = status;
  o.through = through;
  return o;
}

TEST_F(SpecialFiles, ANameThatIsNotARegularFileIsNeverReplacedOrDeleted) {
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
  struct Case {
    std::string name;
    FileKind kind;
  };
  std::vector<Case> cases = {{"fifo", FileKind::Fifo}, {"sub", FileKind::Other}};
  if (test::make_device(dir.file("dev"))) cases.push_back({"dev", FileKind::Device});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(file_kind(c.name), c.kind);
    for (const OpenStatus status : {OpenStatus::Old, OpenStatus::New, OpenStatus::Unknown, OpenStatus::Replace})
      EXPECT_EQ(open(kSpecialUnit, c.name, writing(status)), kNotRegular);
    // A device is not written through for an open that allows only a device
    // when it is a FIFO, nor for one that allows none.
    if (c.kind != FileKind::Device) {
      EXPECT_EQ(open(kSpecialUnit, c.name, writing(OpenStatus::Old, Through::Device)), kNotRegular);
    }
    EXPECT_EQ(remove_file(c.name), kNotRegular);
    EXPECT_FALSE(is_connected(kSpecialUnit));
    EXPECT_EQ(file_kind(c.name), c.kind);
  }

  // A link is itself removed; what it names stays as it was.
  ASSERT_EQ(::symlink("fifo", dir.file("link").c_str()), 0);
  EXPECT_EQ(file_kind("link"), FileKind::Link);
  EXPECT_EQ(open(kSpecialUnit, "link", writing(OpenStatus::Unknown)), kNotRegular);
  EXPECT_EQ(remove_file("link"), kOk);
  EXPECT_EQ(file_kind("link"), FileKind::None);
  EXPECT_EQ(file_kind("fifo"), FileKind::Fifo);
}

// A device written through takes the lines, has nothing to read back and
// rewinds without a failure; a close that would delete it keeps it.
TEST_F(SpecialFiles, ADeviceIsWrittenThroughAndKept) {
  if (!test::make_device(dir.file("dev"))) GTEST_SKIP() << "no device node can be made here";
  ASSERT_EQ(open(kSpecialUnit, "dev", writing(OpenStatus::Old, Through::Device)), kOk);
  EXPECT_EQ(write_line(kSpecialUnit, "a line"), kOk);
  EXPECT_EQ(rewind(kSpecialUnit), kOk);
  std::string line;
  EXPECT_EQ(read_line(kSpecialUnit, line), kEndOfFile);
  EXPECT_EQ(write_line(kSpecialUnit, "another"), kOk);
  EXPECT_EQ(close(kSpecialUnit, true), kOk);
  EXPECT_EQ(file_kind("dev"), FileKind::Device);
}

TEST_F(SpecialFiles, AFifoIsWrittenThroughToItsReader) {
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  // The reader is there first, so that the open does not wait for one.
  const int reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(open(kSpecialUnit, "fifo", writing(OpenStatus::Old, Through::DeviceOrFifo)), kOk);
  EXPECT_EQ(write_line(kSpecialUnit, "first"), kOk);
  EXPECT_EQ(rewind(kSpecialUnit), kOk);
  EXPECT_EQ(write_line(kSpecialUnit, "second"), kOk);
  EXPECT_EQ(close(kSpecialUnit, true), kOk);
  char buf[64] = {};
  const ssize_t n = ::read(reader, buf, sizeof buf);
  ::close(reader);
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "first\nsecond\n");
  EXPECT_EQ(file_kind("fifo"), FileKind::Fifo);
}

}  // namespace
}  // namespace kel::rt
