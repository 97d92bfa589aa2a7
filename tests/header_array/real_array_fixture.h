// Fixture for tests of Header Array files: a temporary directory, the
// terminal captured, the run state at its start-up values with the Header
// Array echo on, and helpers to build records byte by byte and to take a
// written file apart record by record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
#include "support/test_support.h"

namespace kel::ratest {
using test::TempDir;
using test::Terminal;
using test::read_file;
using test::write_file;

// The bytes of one record, built field by field.
class Rec {
 public:
  Rec& t(std::string_view s) {
    b_.append(s);
    return *this;
  }
  Rec& i(i4 v) { return raw(&v, 4); }
  Rec& r(float v) { return raw(&v, 4); }
  Rec& ints(std::initializer_list<i4> v) {
    for (i4 x : v) i(x);
    return *this;
  }
  Rec& reals(const std::vector<float>& v) {
    for (float x : v) r(x);
    return *this;
  }
  const std::string& bytes() const { return b_; }

 private:
  Rec& raw(const void* p, std::size_t n) {
    b_.append(static_cast<const char*>(p), n);
    return *this;
  }
  std::string b_;
};

// A record as an unformatted sequential file holds it.
std::string framed(const Rec& r);
// Writes the records to a new file.
void write_records(const std::string& path, const std::vector<Rec>& recs);
// The records of a file, each without its length markers.
std::vector<std::string> records_of(const std::string& path);

inline i4 int_at(const std::string& rec, std::size_t off) {
  i4 v = 0;
  std::memcpy(&v, rec.data() + off, 4);
  return v;
}
inline float real_at(const std::string& rec, std::size_t off) {
  float v = 0;
  std::memcpy(&v, rec.data() + off, 4);
  return v;
}
// n integers from byte offset off.
std::vector<i4> ints_at(const std::string& rec, std::size_t off, std::size_t n);

class RealArrayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Connects a sequential unformatted file: an existing one for reading, a new one for writing.
  void open_old(i4 unit, const std::string& name);
  void open_new(i4 unit, const std::string& name);
  // A direct-access file of records of recl bytes.
  void open_direct(i4 unit, const std::string& name, i4 recl);

  TempDir dir;
  Terminal term;
  Text<70> err;
};

}  // namespace kel::ratest
