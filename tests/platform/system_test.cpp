/*
 * Tests for the platform system services: the joined command line, the temporary directory chosen
 * from environment variables, the program path and working directory, clock ranges, floating-point
 * flags as a bit mask, the seeded random sequence and status texts. EnvVar changes one environment
 * variable and puts back its earlier value when it is destroyed. Objects made inside a loop body
 * are undone at the end of each pass, so every case starts from the process's own environment. The
 * clock and random tests check only ranges and repeatability, never exact values.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/status.h"
#include "support/test_support.h"

namespace kel::rt {
namespace {

// Sets or unsets an environment variable for the scope of a test.
class EnvVar {
 public:
  // The earlier value is read before any change, so the destructor can restore it; a nullopt value
  // unsets the variable.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that did not exist before is unset again rather than left empty.
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(System, CommandLineJoinsArgumentsAndQuotesThoseWithBlanks) {
  const char* argv[] = {"keldrovan", "-cmf", "my run.cmf", "-log", "x.log"};
  set_command_line(5, argv);
  // The program name argv[0] is left out, and "my run.cmf" is quoted because it holds a blank.
  // With argc 1 nothing remains, giving "".
  EXPECT_EQ(command_line(), "-cmf \"my run.cmf\" -log x.log");
  set_command_line(1, argv);
  EXPECT_EQ(command_line(), "");
}

TEST(System, TemporaryDirectoryPrefersTempThenTmpdir) {
  struct Case {
    std::optional<std::string> temp, tmpdir;
    std::string dir, variable;
  };
  // TEMP wins over TMPDIR whenever it is set. A trailing slash is cut from the directory,
  // "/data/t/" giving "/data/t", but "/" stays "/". A blank TEMP yields "/tmp" while temp_variable
  // still reports its "  ".
  const std::vector<Case> cases = {
      {"/data/t/", "/other", "/data/t", "/data/t/"},
      {std::nullopt, "/other", "/other", ""},
      {"  ", std::nullopt, "/tmp", "  "},
      {std::nullopt, std::nullopt, "/tmp", ""},
      {"/", std::nullopt, "/", "/"},
  };
  for (const auto& c : cases) {
    EnvVar temp("TEMP", c.temp);
    EnvVar tmpdir("TMPDIR", c.tmpdir);
    EXPECT_EQ(temp_directory(), c.dir);
    EXPECT_EQ(temp_variable(), c.variable);
  }
}

TEST(System, ProgramPathAndCurrentDirectory) {
  std::string path;
  ASSERT_TRUE(program_path(path));
  EXPECT_EQ(std::filesystem::path(path).filename(), "tests_platform");
  test::TempDir dir;
  std::string cwd;
  ASSERT_TRUE(current_directory(cwd));
  EXPECT_EQ(cwd, std::filesystem::current_path().string());
  // A directory deeper than 512 characters is not given.
  const std::string part(100, 'd');
  // Six levels of 100-byte names add at least 606 bytes to the path, past the 512 limit.
  for (int i = 0; i < 6; ++i) {
    std::filesystem::create_directory(part);
    std::filesystem::current_path(part);
  }
  EXPECT_FALSE(current_directory(cwd));
}

TEST(System, ClockValuesAreInRange) {
  const DateTime t = local_date_time();
  EXPECT_GE(t.year, 2024);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.day >= 1 && t.day <= 31);
  EXPECT_TRUE(t.hour >= 0 && t.hour <= 23);
  EXPECT_TRUE(t.millisecond >= 0 && t.millisecond <= 999);
  const i4 h = hundredths_since_midnight();
  EXPECT_TRUE(h >= 0 && h < 24 * 3600 * 100);
}

TEST(System, FloatingPointFlagsAsMask) {
  volatile float zero = 0.0f, one = 1.0f, big = FLT_MAX, tiny = FLT_MIN;
  volatile float r = 0.0f;
  struct Case {
    const char* what;
    void (*raise)(volatile float&, float, float, float, float);
    i4 bit;
  };
  const std::vector<Case> cases = {
      {"invalid", [](volatile float& x, float z, float, float, float) { x = z / z; }, 1},
      {"divide by zero", [](volatile float& x, float z, float o, float, float) { x = o / z; }, 4},
      {"overflow", [](volatile float& x, float, float, float b, float) { x = b * b; }, 8},
      {"underflow", [](volatile float& x, float, float, float, float t) { x = t * t; }, 16},
  };
  fp_clear();
  EXPECT_EQ(fp_exceptions(false), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.raise(r, zero, one, big, tiny);
    // fp_exceptions(true) still reports the flag and then clears it, so the next call with false
    // returns 0.
    EXPECT_EQ(fp_exceptions(false) & c.bit, c.bit);
    EXPECT_EQ(fp_exceptions(true) & c.bit, c.bit);  // still there, then cleared
    EXPECT_EQ(fp_exceptions(false), 0);
  }
}

TEST(System, RandomNumbersRepeatForASeedAndStayInRange) {
  random_seed(12345);
  std::vector<float> a(1000);
  for (auto& x : a) x = random_uniform();
  random_seed(12345);
  double sum = 0.0;
  for (float x : a) {
    EXPECT_EQ(x, random_uniform());
    EXPECT_TRUE(x >= 0.0f && x < 1.0f);
    sum += x;
  }
  // Checks that the mean lies within 0.05 of 0.5, and that more than 990 of the 1000 draws differ,
  // which rules out a short cycle.
  EXPECT_NEAR(sum / 1000.0, 0.5, 0.05);
  EXPECT_GT(std::set<float>(a.begin(), a.end()).size(), 990u);
  random_seed(12346);
  EXPECT_NE(random_uniform(), a[0]);
  random_seed(0);
  EXPECT_NE(random_uniform(), random_uniform());
}

TEST(System, StatusTexts) {
  EXPECT_EQ(status_text(kOk), "");
  EXPECT_EQ(status_text(kEndOfFile), "");
  EXPECT_EQ(status_text(ENOENT), std::strerror(ENOENT));
  EXPECT_EQ(status_text(4999), "");
  std::set<std::string_view> own;
  // Each status from kRecordTooShort to kRecordTooLong must have its own non-empty text; the set
  // size equals the count only if no two texts are the same.
  for (i4 s = kRecordTooShort; s <= kRecordTooLong; ++s) {
    EXPECT_FALSE(status_text(s).empty()) << s;
    own.insert(status_text(s));
  }
  EXPECT_EQ(own.size(), static_cast<std::size_t>(kRecordTooLong - kRecordTooShort + 1));
}

}  // namespace
}  // namespace kel::rt
