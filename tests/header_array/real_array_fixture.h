// Fixture for the tests of real arrays: the Header Array fixture with the
// work arrays freed, a second unit, direct-access files, and helpers for the
// fields of records.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/work_arrays.h"
#include "ha_fixture.h"

namespace kel::test {

inline Rec& ints(Rec& r, std::initializer_list<std::int32_t> v) {
  for (auto x : v) r.i4v(x);
  return r;
}
inline Rec& reals(Rec& r, const std::vector<float>& v) {
  for (float x : v) r.f4(x);
  return r;
}
// A name blank-padded to 12 characters.
inline std::string n12(std::string_view s) {
  std::string t(s);
  t.resize(12, ' ');
  return t;
}

inline std::vector<std::int32_t> ints_at(const std::string& rec, std::size_t off, std::size_t n) {
  std::vector<std::int32_t> v(n);
  for (std::size_t k = 0; k < n; ++k) v[k] = int_at(rec, off + 4 * k);
  return v;
}
inline float real_at(const std::string& rec, std::size_t off) {
  float v = 0;
  std::memcpy(&v, rec.data() + off, 4);
  return v;
}

// A set argument of a labelled array: its set, its code and its ELAD.
struct Arg {
  std::string set;
  char code;
  std::int32_t elad;
};

// A set information record with the coefficient name "COEF".
inline Rec set_info(std::int32_t nellst, std::int32_t aconly, const std::vector<Arg>& args, std::int32_t elstor,
             const std::vector<std::string>& eltrd) {
  Rec r;
  r.text("    ").i4v(nellst).i4v(aconly).i4v(static_cast<std::int32_t>(args.size())).text(n12("COEF")).i4v(elstor);
  for (const auto& a : args) r.text(n12(a.set));
  for (const auto& a : args) r.text(std::string(1, a.code));
  for (const auto& a : args) r.i4v(a.elad);
  r.i4v(static_cast<std::int32_t>(eltrd.size()));
  for (const auto& e : eltrd) r.text(n12(e));
  return r;
}

// One element-name list in a single 1C data record.
inline Rec name_list(const std::vector<std::string>& names) {
  Rec r;
  const auto n = static_cast<std::int32_t>(names.size());
  r.text("    ").i4v(1).i4v(n).i4v(n);
  for (const auto& s : names) r.text(n12(s));
  return r;
}

// The labelling of an array to write: its set arguments, the element names
// end to end, and where each "k" argument's names start.
struct Labelling {
  std::vector<Arg> args;
  std::vector<std::string> elnam;
  std::vector<std::int32_t> elstrt;
  bool elstor = true;
  bool aconly = false;
};

using Sizes = std::array<std::int32_t, 7>;

// PUT7RE of a whole array of sizes s held in a (declared with those sizes),
// "RE" with the labelling when lb is given, else "RL" through PUT7R.
void put_array(std::int32_t unit, std::string_view header, const std::vector<float>& a, const Sizes& s,
               const Labelling* lb, std::string_view lname, bool report, Chars err);

// Values 1, 2, ..., n.
std::vector<float> counting(std::size_t n);

class RealArrayTest : public HaTest {
 protected:
  static constexpr std::int32_t kUnit2 = 22;

  // The work arrays freed, as a new operation finds them.
  static void reset_work() {
    KLRWK.reset();
    KLIWK.reset();
    KLCWK.reset();
  }
  void open_old(const std::string& name) { open_unit(name, rt::OpenStatus::Old); }
  // A direct-access file of records of recl bytes on kUnit.
  void open_direct(const std::string& name, std::int32_t recl) {
    rt::OpenOptions o;
    o.access = rt::Access::Direct;
    o.form = rt::Form::Unformatted;
    o.recl = recl;
    ASSERT_EQ(rt::open(kUnit, dir.file(name), o), 0);
  }
  // A second file on kUnit2, new or old.
  void open_second(const std::string& name, bool fresh) {
    rt::OpenOptions o;
    o.status = fresh ? rt::OpenStatus::Replace : rt::OpenStatus::Old;
    o.form = rt::Form::Unformatted;
    ASSERT_EQ(rt::open(kUnit2, dir.file(name), o), 0);
  }
  std::string error() const { return std::string(trimmed(err.view())); }

  Text<70> err;
};

}  // namespace kel::test
