#include "real_array_fixture.h"

#include "engine/work_arrays.h"
#include "platform/status.h"
#include "services/run_state.h"

namespace kel::ratest {
using test::TempDir;
using test::Terminal;
using test::read_file;
using test::write_file;

namespace {
std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}
}  // namespace

std::string framed(const Rec& r) {
  const std::string n = le32(static_cast<std::uint32_t>(r.bytes().size()));
  return n + r.bytes() + n;
}

void write_records(const std::string& path, const std::vector<Rec>& recs) {
  std::string all;
  for (const Rec& r : recs) all += framed(r);
  write_file(path, all);
}

std::vector<std::string> records_of(const std::string& path) {
  const std::string all = read_file(path);
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p + 8 <= all.size()) {
    std::uint32_t n = 0;
    std::memcpy(&n, all.data() + p, 4);
    if (p + 8 + n > all.size()) break;
    out.push_back(all.substr(p + 4, n));
    p += 8 + n;
  }
  return out;
}

std::vector<i4> ints_at(const std::string& rec, std::size_t off, std::size_t n) {
  std::vector<i4> v(n);
  for (std::size_t k = 0; k < n; ++k) v[k] = int_at(rec, off + 4 * k);
  return v;
}

void RealArrayTest::SetUp() {
  rt::reset_units();
  KLRUN.start();
  Text<70> e;
  KLSEHA("on", e);
  KLSLOG(false, -1, "n", e);
  KLRWK.reset();
  KLIWK.reset();
  KLCWK.reset();
}

void RealArrayTest::TearDown() {
  rt::disarm_faults();
  rt::reset_units();
  KLRWK.reset();
  KLIWK.reset();
  KLCWK.reset();
  KLRUN.reset();
}

void RealArrayTest::open_old(i4 unit, const std::string& name) {
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Old;
  o.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(unit, name, o), rt::kOk);
}

void RealArrayTest::open_new(i4 unit, const std::string& name) {
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Replace;
  o.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(unit, name, o), rt::kOk);
}

void RealArrayTest::open_direct(i4 unit, const std::string& name, i4 recl) {
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Unknown;
  o.access = rt::Access::Direct;
  o.form = rt::Form::Unformatted;
  o.recl = recl;
  ASSERT_EQ(rt::open(unit, name, o), rt::kOk);
}

}  // namespace kel::ratest
