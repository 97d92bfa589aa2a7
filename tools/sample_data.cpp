// Writes sample input data of the model: every array that a read statement
// reads and the element names of every set read from data, at the files and
// headers of the model description, labelled with the model's sets.
//
//   sample_data <model description> <output directory> [SET=SIZE ...] [seed=N]
//
// SET=SIZE chooses the size of a set whose names are read from data (by
// default the size the description gives it); the other sets follow from
// them. Logical file F is written as <output directory>/<f>.har, f the
// name in lower case, or as <f>.txt when it is a file of text form: its
// arrays in the order they are read, as the program writes them. The same
// arguments give byte-identical files. The
// values are multiples of 1/16 from 1/16 to 625; about one in eight is 0,
// among them, in every array, value 1 (a 0/0 in each level formula that
// divides two arrays read) and value 2 or 3 (a nonzero over 0 there).
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/auxiliary/model_description.h"
#include "header_array/char_arrays.h"
#include "header_array/matrix_write.h"
#include "header_array/real_array_write.h"
#include "platform/files.h"
#include "platform/status.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "text_files/how_much_data.h"
#include "text_files/real_arrays.h"

namespace {

using kel::i4;

constexpr i4 kUnit = 10;
constexpr i4 kRecordLength = 32000;
constexpr std::int64_t kLargestArray = 2147483647;

int fail(const std::string& what) {
  std::fprintf(stderr, "sample_data: %s\n", what.c_str());
  return 1;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A small generator of our own (splitmix64): the same seed, the same values
// on every machine.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

// The element names of every set, in set order.
struct Sets {
  std::vector<std::vector<std::string>> names;
  // Positions (from 1) in the bigger set of the elements of the smaller set
  // of each subset read as numbers, by subset.
  std::map<std::size_t, std::vector<i4>> numbers;
};

i4 find_name(const std::vector<std::string>& list, const std::string& name) {
  for (std::size_t k = 0; k < list.size(); ++k)
    if (lower(list[k]) == lower(name)) return static_cast<i4>(k + 1);
  return 0;
}

// The subset statement whose smaller set is s, or -1.
int subset_of(const kel::ModelDescription& m, i4 s) {
  for (std::size_t k = 0; k < m.subsets.size(); ++k)
    if (m.subsets[k].small == s) return static_cast<int>(k);
  return -1;
}

// Names of the sets from the chosen sizes. A set read from data whose
// subset statement names a bigger set takes elements of that set spread
// over it (in falling order when the map is read as numbers, so that such a
// map is out of order); any other set read from data gets names of its own.
bool make_sets(const kel::ModelDescription& m, const std::map<std::string, i4>& sizes, Sets& out,
               std::string& problem) {
  for (std::size_t k = 0; k < m.sets.size(); ++k) {
    const kel::ModelSet& s = m.sets[k];
    std::vector<std::string> names;
    if (s.how == "listed") {
      names = s.elements;
    } else if (s.how == "read") {
      const auto it = sizes.find(lower(s.name));
      const i4 n = it == sizes.end() ? s.maxsize : it->second;
      const int sub = subset_of(m, static_cast<i4>(k + 1));
      if (sub >= 0 && static_cast<std::size_t>(m.subsets[sub].big) <= k) {
        const auto& big = out.names[static_cast<std::size_t>(m.subsets[sub].big) - 1];
        if (static_cast<std::size_t>(n) > big.size()) {
          problem = "set " + s.name + " cannot have more elements than its bigger set";
          return false;
        }
        std::vector<i4> pos;
        for (i4 e = 0; e < n; ++e)
          pos.push_back(static_cast<i4>(static_cast<std::int64_t>(e) * static_cast<std::int64_t>(big.size()) / n) + 1);
        if (m.subsets[sub].numbers) {
          std::reverse(pos.begin(), pos.end());
          out.numbers[static_cast<std::size_t>(sub)] = pos;
        }
        for (i4 p : pos) names.push_back(big[static_cast<std::size_t>(p) - 1]);
      } else {
        const std::string stem = lower(s.name.substr(0, 3));
        for (i4 e = 1; e <= n; ++e) names.push_back(stem + std::to_string(e));
      }
    } else {
      const auto& a = out.names[static_cast<std::size_t>(s.operand1) - 1];
      const auto& b = out.names[static_cast<std::size_t>(s.operand2) - 1];
      if (s.how == "union") names = a;
      for (const std::string& e : s.how == "union" ? b : a)
        if ((s.how == "union" && find_name(a, e) == 0) || (s.how == "complement" && find_name(b, e) == 0))
          names.push_back(e);
    }
    out.names.push_back(names);
  }
  return true;
}

// The values of every array read, by read statement. Value 1 of every array
// is 0; in each level formula (target ending "_L") the first array read that
// it names is 0 at value 2 and the second at value 3; about one other value
// in eight is 0.
std::vector<std::vector<float>> make_values(const kel::ModelDescription& m, const Sets& sets, std::uint64_t seed) {
  std::vector<i4> zero_at(m.coefficients.size() + 1, 0);
  for (const kel::ModelFormula& f : m.formulas) {
    const std::string& target = m.coefficients[static_cast<std::size_t>(f.coefficients[0]) - 1].name;
    if (target.size() < 2 || target.substr(target.size() - 2) != "_L") continue;
    i4 place = 2;
    for (std::size_t k = 1; k < f.coefficients.size(); ++k) {
      const i4 c = f.coefficients[k];
      const bool read = std::any_of(m.reads.begin(), m.reads.end(), [c](const auto& r) { return r.coefficient == c; });
      if (read) zero_at[static_cast<std::size_t>(c)] = place++;
    }
  }
  std::vector<std::vector<float>> all;
  Generator g(seed);
  for (const kel::ModelRead& r : m.reads) {
    std::int64_t n = 1;
    for (i4 s : m.coefficients[static_cast<std::size_t>(r.coefficient) - 1].sets)
      n *= static_cast<std::int64_t>(sets.names[static_cast<std::size_t>(s) - 1].size());
    std::vector<float> v(static_cast<std::size_t>(n));
    for (std::int64_t p = 0; p < n; ++p) {
      const std::uint64_t x = g.next();
      const bool zero = p == 0 || p + 1 == zero_at[static_cast<std::size_t>(r.coefficient)] || (p > 3 && x % 8 == 0);
      v[static_cast<std::size_t>(p)] = zero ? 0.0f : static_cast<float>(1 + (x >> 3) % 10000) / 16.0f;
    }
    all.push_back(std::move(v));
  }
  return all;
}

class Writer {
 public:
  Writer(const kel::ModelDescription& m, const Sets& sets) : m_(m), sets_(sets) {
    i4 first = 1;
    setnam_.resize(12, m.sets.size());
    setcod_.resize(1, m.sets.size());
    for (std::size_t k = 0; k < sets.names.size(); ++k) {
      for (const std::string& e : sets.names[k]) all_names_.push_back(e);
      setnam_(k + 1) = std::string_view(m.sets[k].name);
      setcod_(k + 1) = "k";
      setpos_.push_back(first);
      first += static_cast<i4>(sets.names[k].size());
    }
    names_.resize(12, all_names_.size());
    for (std::size_t k = 0; k < all_names_.size(); ++k) names_(k + 1) = std::string_view(all_names_[k]);
  }

  // The arrays read from logical file f, of text form, into path.
  bool text_file(i4 f, const std::string& path, const std::vector<std::vector<float>>& values, std::string& problem) {
    for (const auto& s : m_.sets)
      if (s.how == "read" && s.file == f) return problem = "set " + s.name + " is read from a text file", false;
    for (const auto& s : m_.subsets)
      if (s.numbers && s.file == f) return problem = "subset numbers are read from a text file", false;
    kel::Text<70> err;
    i4 unit = 0;
    kel::KLUNIT("new", unit, err);
    i4 width = unit;
    kel::KLUNIT("w" + std::to_string(kel::kTextFileWidth), width, err);
    kel::rt::OpenOptions o;
    o.status = kel::rt::OpenStatus::Replace;
    if (err.is_error() || kel::rt::open(unit, path, o) != kel::rt::kOk) return problem = "cannot create " + path, false;
    for (std::size_t k = 0; k < m_.reads.size() && !err.is_error(); ++k)
      if (m_.reads[k].file == f) text_array(unit, m_.reads[k], values[k], err);
    if (kel::rt::close(unit) != kel::rt::kOk && !err.is_error()) err = "E-cannot close";
    if (err.is_error()) return problem = "cannot write " + path + ": " + std::string(kel::trimmed(err.view())), false;
    return true;
  }

  // Everything that belongs on logical file f into path.
  bool file(i4 f, const std::string& path, const std::vector<std::vector<float>>& values, std::string& problem) {
    kel::rt::OpenOptions o;
    o.status = kel::rt::OpenStatus::Replace;
    o.form = kel::rt::Form::Unformatted;
    if (kel::rt::open(kUnit, path, o) != kel::rt::kOk) return problem = "cannot create " + path, false;
    kel::Text<70> err;
    for (std::size_t k = 0; k < m_.sets.size() && !err.is_error(); ++k)
      if (m_.sets[k].how == "read" && m_.sets[k].file == f) set_names(k, err);
    for (const auto& [sub, pos] : sets_.numbers)
      if (!err.is_error() && m_.subsets[sub].file == f)
        kel::PUTIV(kUnit, m_.subsets[sub].header, pos, static_cast<i4>(pos.size()), 1, static_cast<i4>(pos.size()), 1,
                   "Positions of the elements in the bigger set", err);
    for (std::size_t k = 0; k < m_.reads.size() && !err.is_error(); ++k)
      if (m_.reads[k].file == f) array(m_.reads[k], values[k], err);
    if (kel::rt::close(kUnit) != kel::rt::kOk && !err.is_error()) err = "E-cannot close";
    if (err.is_error()) return problem = "cannot write " + path + ": " + std::string(kel::trimmed(err.view())), false;
    return true;
  }

 private:
  void set_names(std::size_t k, kel::Chars err) {
    const auto& n = sets_.names[k];
    kel::CharArray a(12, std::max<std::size_t>(n.size(), 1));
    for (std::size_t e = 0; e < n.size(); ++e) a(e + 1) = std::string_view(n[e]);
    kel::PUTCV(kUnit, m_.sets[k].header, a.ref(), static_cast<i4>(a.count()), 1, static_cast<i4>(n.size()), 12,
               m_.sets[k].label, err);
  }

  // A coefficient read, as an "RE" array labelled with its sets' names and elements.
  void array(const kel::ModelRead& r, const std::vector<float>& v, kel::Chars err) {
    const kel::ModelCoefficient& c = m_.coefficients[static_cast<std::size_t>(r.coefficient) - 1];
    i4 dim[7] = {1, 1, 1, 1, 1, 1, 1};
    kel::CharArray setnam(12, 7), letters(1, 7);
    // Per index: no single element (0), and where its set's names start.
    std::vector<i4> elnum(7, 0), first(7, 0);
    for (std::size_t k = 0; k < c.sets.size(); ++k) {
      const auto s = static_cast<std::size_t>(c.sets[k]) - 1;
      dim[k] = static_cast<i4>(sets_.names[s].size());
      setnam(k + 1) = std::string_view(m_.sets[s].name);
      letters(k + 1) = "k";
      first[k] = 1;
      for (std::size_t t = 0; t < s; ++t) first[k] += static_cast<i4>(sets_.names[t].size());
    }
    const kel::Text<12> name(c.name);
    kel::PUT7RE(kUnit, r.header, v, dim[0], dim[1], dim[2], dim[3], dim[4], dim[5], dim[6], 1, 1, 1, 1, 1, 1, 1,
                dim[0], dim[1], dim[2], dim[3], dim[4], dim[5], dim[6], true, true, static_cast<i4>(c.sets.size()),
                name.view(), true, 7, setnam.ref(), letters.ref(), elnum, first, static_cast<i4>(names_.count()),
                names_.ref(), c.label.substr(0, 70), kRecordLength, false, err);
  }

  // A coefficient read, in row order with its element labels, as a write
  // statement writes it to a text file.
  void text_array(i4 unit, const kel::ModelRead& r, const std::vector<float>& v, kel::Chars err) {
    const kel::ModelCoefficient& c = m_.coefficients[static_cast<std::size_t>(r.coefficient) - 1];
    std::array<i4, 7> ones{1, 1, 1, 1, 1, 1, 1}, sizes = ones, sets{}, fixed{};
    for (std::size_t k = 0; k < c.sets.size(); ++k) {
      sets[k] = c.sets[k];
      sizes[k] = static_cast<i4>(sets_.names[static_cast<std::size_t>(c.sets[k]) - 1].size());
    }
    std::vector<float> vec = v;
    kel::Text<3> order("row");
    bool done = false;
    kel::RWR7TX({"w", unit, "v", true, false, static_cast<i4>(c.sets.size()), ones, {}, ones,
                 static_cast<i4>(vec.size()), "DWA", vec, 1, sizes, order, " ", false, 0, false, true,
                 kel::Text<12>(c.name).view(), sets, fixed, static_cast<i4>(m_.sets.size()), setnam_.ref(),
                 setcod_.ref(), setpos_, static_cast<i4>(names_.count()), names_.ref(), false, done, false, " ", " "},
                err);
    if (!err.is_error() && !done) err = "E-RWR7TX did not write the array";
  }

  const kel::ModelDescription& m_;
  const Sets& sets_;
  std::vector<std::string> all_names_;
  kel::CharArray names_, setnam_, setcod_;
  std::vector<i4> setpos_;
};

bool argument(const std::string& a, std::string& key, i4& value) {
  const std::size_t eq = a.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  key = lower(a.substr(0, eq));
  const char* first = a.data() + eq + 1;
  const char* last = a.data() + a.size();
  const auto r = std::from_chars(first, last, value);
  return r.ec == std::errc() && r.ptr == last && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return fail("usage: sample_data <model description> <output directory> [SET=SIZE ...] [seed=N]");
  kel::ModelDescription m;
  std::string problem;
  if (!kel::read_model_description(argv[1], m, problem)) return fail(problem);
  std::map<std::string, i4> sizes;
  i4 seed = 1;
  for (int k = 3; k < argc; ++k) {
    std::string key;
    i4 value = 0;
    if (!argument(argv[k], key, value)) return fail(std::string("not SET=SIZE or seed=N: ") + argv[k]);
    if (key == "seed") {
      seed = value;
      continue;
    }
    const auto set = std::find_if(m.sets.begin(), m.sets.end(), [&](const auto& s) { return lower(s.name) == key; });
    if (set == m.sets.end() || set->how != "read") return fail("no set read from data is called " + key);
    sizes[key] = value;
  }
  // The run state of a program that writes to the terminal only, without
  // echoing the arrays it writes.
  kel::KLRUN.start();
  kel::Text<70> quiet;
  kel::KLSLOG(false, 0, " ", quiet);
  kel::KLSEHA("off", quiet);
  Sets sets;
  if (!make_sets(m, sizes, sets, problem)) return fail(problem);
  std::int64_t count = 0;
  for (const kel::ModelRead& r : m.reads) {
    std::int64_t n = 1;
    for (i4 s : m.coefficients[static_cast<std::size_t>(r.coefficient) - 1].sets)
      n *= static_cast<std::int64_t>(sets.names[static_cast<std::size_t>(s) - 1].size());
    if (n > kLargestArray) return fail("an array would hold more values than a file can take");
    count += n;
  }
  const auto values = make_values(m, sets, static_cast<std::uint64_t>(seed));
  Writer w(m, sets);
  for (std::size_t f = 0; f < m.files.size(); ++f) {
    if (!m.files[f].old) continue;
    const bool text = m.files[f].text;
    const std::string path = std::string(argv[2]) + "/" + lower(m.files[f].name) + (text ? ".txt" : ".har");
    const i4 number = static_cast<i4>(f + 1);
    if (!(text ? w.text_file(number, path, values, problem) : w.file(number, path, values, problem)))
      return fail(problem);
  }
  std::printf("%lld values\n", static_cast<long long>(count));
  return 0;
}
