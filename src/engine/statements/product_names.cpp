#include "engine/statements/product_names.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/statements/allocation_guard.h"
#include "services/conversions.h"
#include "services/direct_access.h"
#include "services/error_trace.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGELPR";
constexpr i4 kWidth = 12;

// The element names of one product: read from STEL or from the records of the
// element scratch file, written the same way.
class NameStore {
 public:
  NameStore(i4 unit, i4 mmel, CharArrayRef stel) : unit_(unit), mmel_(mmel), stel_(stel) {}

  bool get(i4 entry, Chars name, Chars err) const {
    if (unit_ != 0) {
      QBGTRC(unit_, entry, name, err);
      return !err.is_error();
    }
    if (!inside(entry, err)) return false;
    name = stel_.get(static_cast<std::size_t>(entry));
    return true;
  }
  bool put(i4 entry, std::string_view name, Chars err) const {
    if (unit_ != 0) {
      QBPTRC(unit_, entry, name, err);
      return !err.is_error();
    }
    if (!inside(entry, err)) return false;
    stel_(static_cast<std::size_t>(entry)) = name;
    return true;
  }

 private:
  // An entry outside the array is refused before it is touched.
  bool inside(i4 entry, Chars err) const {
    const i4 room = static_cast<i4>(std::min<std::size_t>(stel_.count(), static_cast<std::size_t>(mmel_)));
    if (entry < 1) INCPAR(1, entry, "ELAD", err);
    else if (entry > room) INCPAR(entry, room, "MMEL", err);
    return !err.is_error();
  }

  i4 unit_;
  i4 mmel_;
  CharArrayRef stel_;
};

// The largest length (QBSLL) of the names of one set; 0 for an empty set.
bool longest(const NameStore& store, i4 elad, i4 size, i4& m, Chars err) {
  m = 0;
  Text<kWidth> name;
  for (i4 k = 1; k <= size; ++k) {
    if (!store.get(elad + k - 1, name, err)) return false;
    i4 len = 0;
    QBSLL(name.view(), len, err);
    if (err.is_error()) return false;
    m = std::max(m, len);
  }
  return true;
}

// The part of a product name taken from element number n of a set: the name,
// or when shortened the set's initial and n before it (once, when the name
// already begins so); cut to width characters at most.
bool part_of(std::string_view element, std::string_view set, i4 n, bool shortened, i4 width, std::string& part,
             Chars err) {
  part.assign(trimmed(element));
  if (shortened) {
    Text<12> digits;
    i4 count = 0;
    KLPITC(n, digits, count, err);
    if (err.is_error()) return false;
    std::string prefix(1, to_upper(set.empty() ? ' ' : set[0]));
    prefix.append(digits.view().substr(0, static_cast<std::size_t>(count)));
    std::string_view rest = element;
    bool same = element.size() >= prefix.size();
    for (std::size_t c = 0; same && c < prefix.size(); ++c) same = to_upper(element[c]) == prefix[c];
    if (same) rest.remove_prefix(prefix.size());
    part = (prefix + std::string(rest)).substr(0, kWidth);
    part.resize(len_trim(part));
  }
  if (part.size() > static_cast<std::size_t>(width)) part.resize(static_cast<std::size_t>(width));
  return true;
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = to_upper(c);
  return u;
}

}  // namespace

namespace {

void form_names(i4 unit, i4 mmel, CharArrayRef stel, std::string_view set1, std::string_view set2, i4 elad1,
                i4 elad2, i4 eladp, i4 size1, i4 size2, bool& ok, Chars el1, Chars el2, i4& n1, i4& n2, Chars err) {
  const NameStore store(unit, mmel, stel);
  auto failed = [&] { PERET(kName); };
  i4 m1 = 0, m2 = 0;
  if (!longest(store, elad1, size1, m1, err) || !longest(store, elad2, size2, m2, err)) return failed();

  i4 w1 = m1, w2 = m2;
  bool short1 = false, short2 = false;
  if (m1 + m2 > kWidth - 1) {
    if (m1 <= 5) {
      w2 = kWidth - 1 - m1;
      short2 = true;
    } else if (m2 <= 5) {
      w1 = kWidth - 1 - m2;
      short1 = true;
    } else {
      w1 = 6;
      w2 = 5;
      short1 = short2 = true;
    }
  }

  // Names formed so far, upper case: an equal one is a clash.
  std::unordered_set<std::string> formed;
  formed.reserve(static_cast<std::size_t>(std::max(0, size1)) * static_cast<std::size_t>(std::max(0, size2)));
  bool clash = false;
  Text<kWidth> e1, e2;
  std::string p1, p2;
  i4 c = 0;
  for (i4 j = 1; j <= size2; ++j) {
    if (!store.get(elad2 + j - 1, e2, err)) return failed();
    if (!part_of(e2.view(), set2, j, short2, w2, p2, err)) return failed();
    for (i4 i = 1; i <= size1; ++i) {
      ++c;
      if (!store.get(elad1 + i - 1, e1, err)) return failed();
      if (!part_of(e1.view(), set1, i, short1, w1, p1, err)) return failed();
      const Text<kWidth> name(p1 + "_" + p2);
      if (!formed.insert(upper(name.view())).second && !clash) {
        clash = true;
        el1 = e1.view();
        el2 = e2.view();
        n1 = i;
        n2 = j;
      }
      if (!store.put(eladp + c - 1, name.view(), err)) return failed();
    }
  }
  ok = !clash;
}

}  // namespace

void QGELPR(i4 unit, i4 mmel, CharArrayRef stel, std::string_view set1, std::string_view set2,
            std::string_view /*setp*/, i4 elad1, i4 elad2, i4 eladp, i4 size1, i4 size2, bool& ok, Chars el1,
            Chars el2, i4& n1, i4& n2, Chars err) {
  ok = false;
  with_memory_report(kName, err, [&] {
    form_names(unit, mmel, stel, set1, set2, elad1, elad2, eladp, size1, size2, ok, el1, el2, n1, n2, err);
  });
}

}  // namespace kel
