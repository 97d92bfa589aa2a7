// A fresh run state for tests of the answers, the openers and the Creation
// Information: start-up defaults, an empty unit table, no open files, and
// the test's own temporary directory as the current directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "file_services_fixture.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
#include "services/answers.h"
#include "services/named_file_open.h"
#include "services/run_state.h"
#include "services/sequential_open.h"
#include "services/unit_table.h"
#include "support/test_support.h"

namespace kel::test {

inline void reset_session() {
  rt::reset_units();
  start_run_state();
  UNIT_TABLE.reset();
  KLRUN.runi(49) = 45;  // start day, for temporary names
  KLRUN.runi(50) = 2005;
  Text<70> err;
  Text<1> ch;
  i4 a = 0, b = 0, c = 0;
  KLSTIL("b", "n", ch, a, b, c, err);
  KLCVNM.reset();
  OSEQ.reset();
}

// A unit from the unit table, as the program's own callers take them.
inline i4 take_unit() {
  Text<70> err;
  i4 unit = 0;
  KLUNIT("new", unit, err);
  EXPECT_FALSE(err.is_error()) << err.str();
  return unit;
}

inline i4 warnings() {
  i4 n = 0;
  KLWRN("hm", n);
  return n;
}

inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The bytes of an unformatted file in the program's own record form.
inline std::string framed(std::initializer_list<std::string> records) {
  std::string bytes;
  for (const auto& r : records) {
    const auto n = static_cast<std::uint32_t>(r.size());
    const std::string len{static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff),
                          static_cast<char>((n >> 16) & 0xff), static_cast<char>(n >> 24)};
    bytes += len + r + len;
  }
  return bytes;
}

// The records of an unformatted file (its framing trusted).
inline std::vector<std::string> records_of(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p + 4 <= bytes.size()) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = n * 256 + static_cast<unsigned char>(bytes[p + static_cast<std::size_t>(i)]);
    out.push_back(bytes.substr(p + 4, n));
    p += 8 + n;
  }
  return out;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_session(); }
  void TearDown() override { rt::reset_units(); }
  TempDir dir_;
  Text<70> err_;
};

}  // namespace kel::test
