// Fixture and record helpers for the tests of Header Array files.
//
// Files are built and inspected byte by byte from the record layouts (a
// 4-byte little-endian length, the bytes, the length again), independently
// of the routines under test.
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
#include "platform/records.h"
#include "services/end_of_run.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "support/test_support.h"

namespace kel::test {

// The bytes of one record, built field by field.
class Rec {
 public:
  Rec& text(std::string_view s) {
    b_.append(s);
    return *this;
  }
  Rec& i4v(std::int32_t v) {
    char c[4];
    std::memcpy(c, &v, 4);
    b_.append(c, 4);
    return *this;
  }
  Rec& f4(float v) {
    char c[4];
    std::memcpy(c, &v, 4);
    b_.append(c, 4);
    return *this;
  }
  const std::string& bytes() const { return b_; }

 private:
  std::string b_;
};

// Description record: blanks, type, "FULL", long name, the dimensions.
inline Rec description(std::string_view dtype, std::vector<std::int32_t> dims, std::string_view stmeth = "FULL",
                       std::string_view lead = "    ") {
  Rec r;
  r.text(lead).text(dtype).text(stmeth).text(std::string(70, 'L'));
  r.i4v(static_cast<std::int32_t>(dims.size()));
  for (auto d : dims) r.i4v(d);
  return r;
}

// A 2I data record: to come, rows, columns, first/last row, first/last column, values.
inline Rec int_block(std::int32_t to_come, std::int32_t rows, std::int32_t cols, std::int32_t r1, std::int32_t r2,
                     std::int32_t c1, std::int32_t c2, std::vector<std::int32_t> values, std::string_view lead = "    ") {
  Rec r;
  r.text(lead).i4v(to_come).i4v(rows).i4v(cols).i4v(r1).i4v(r2).i4v(c1).i4v(c2);
  for (auto v : values) r.i4v(v);
  return r;
}

// A 1C data record: to come, total, strings here, the strings.
inline Rec string_block(std::int32_t to_come, std::int32_t total, std::int32_t here,
                        std::vector<std::string> strings, std::string_view lead = "    ") {
  Rec r;
  r.text(lead).i4v(to_come).i4v(total).i4v(here);
  for (const auto& s : strings) r.text(s);
  return r;
}

inline std::string frame(const std::vector<Rec>& recs) {
  std::string out;
  for (const auto& r : recs) {
    Rec len;
    len.i4v(static_cast<std::int32_t>(r.bytes().size()));
    out += len.bytes() + r.bytes() + len.bytes();
  }
  return out;
}

// The error text a failed check leaves: "E 3 105" gives "E--TYPE: 3  POSITION: 105".
inline std::string check_text(std::string_view code) {
  return std::string(code.substr(0, 1)) + "--TYPE:" + std::string(code.substr(1, 2)) + "  POSITION:" +
         std::string(code.substr(3));
}

// Terminal output with every run of blanks and line ends made one blank, so
// that a test does not depend on where the formatter wraps its lines.
inline std::string flat(const std::string& s) {
  std::string out;
  for (char c : s) {
    const bool space = c == ' ' || c == '\n';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  return out;
}

// The records of a file's bytes (empty on damaged framing).
inline std::vector<std::string> records_of(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p + 4 <= bytes.size()) {
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data() + p, 4);
    if (n < 0 || p + 8 + static_cast<std::size_t>(n) > bytes.size()) return {};
    out.push_back(bytes.substr(p + 4, static_cast<std::size_t>(n)));
    p += 8 + static_cast<std::size_t>(n);
  }
  return out;
}

inline std::int32_t int_at(const std::string& rec, std::size_t offset) {
  std::int32_t v = 0;
  if (offset + 4 <= rec.size()) std::memcpy(&v, rec.data() + offset, 4);
  return v;
}

// The process's state at its start before and after (nothing connected or
// armed), a fresh run state (echo on, log to the terminal only, duplicate
// policy "d", no warnings), the terminal captured, a temporary directory.
class HaTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kUnit = 21;

  void SetUp() override {
    reset_all();
    KLRUN.start();
    Text<70> e;
    KLSEHA("on", e);
    KLSLOG(false, 0, "n", e);
    set_policy("d");
    std::int32_t zero = 0;
    KLWRN("st", zero);
    ASSERT_EQ(e.blank(), true);
  }
  void TearDown() override { reset_all(); }

  static void set_policy(std::string_view letter) {
    Text<1> p(letter);
    Text<1> o("n");
    Text<70> e;
    KLDPHS("s", p, o, 0, e);
  }
  static std::int32_t warnings() {
    std::int32_t n = 0;
    KLWRN("hm", n);
    return n;
  }

  // Writes bytes as a file and opens it on kUnit for unformatted reading and writing.
  void open_bytes(const std::string& name, const std::string& bytes) {
    write_file(dir.file(name), bytes);
    open_unit(name, rt::OpenStatus::Old);
  }
  void open_new(const std::string& name) { open_unit(name, rt::OpenStatus::Replace); }
  void open_unit(const std::string& name, rt::OpenStatus status) {
    rt::OpenOptions o;
    o.status = status;
    o.form = rt::Form::Unformatted;
    ASSERT_EQ(rt::open(kUnit, dir.file(name), o), 0);
  }
  // The terminal output so far, flattened.
  std::string shown() { return flat(term.take()); }
  // Closes kUnit and gives the records of the file.
  std::vector<std::string> close_and_read(const std::string& name) {
    rt::close(kUnit);
    return records_of(read_file(dir.file(name)));
  }
  // The first 4 bytes of the next record on kUnit, or "EOF".
  static std::string next_record_start() {
    std::vector<char> b(4, ' ');
    rt::RecordReader r(kUnit);
    if (r.status() != 0) return "EOF";
    Chars c(b.data(), 4);
    r.get_text(c);
    return std::string(b.data(), 4);
  }

  TempDir dir;
  Terminal term;
};

}  // namespace kel::test
