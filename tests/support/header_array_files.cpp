/*
 * Reads back Header Array files for tests. headers_of parses the raw bytes itself. real_array,
 * array_on_file and labelled_array each open the file on the one unit kUnit, call the header-array
 * readers, and close the unit before returning, so calls must not overlap. On failure they return
 * an empty vector, found false, or a LabelledArray left at its defaults.
 */
#include "support/header_array_files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "header_array/char_arrays.h"
#include "header_array/header_search.h"
#include "header_array/matrix_read.h"
#include "header_array/real_array_read.h"
#include "platform/files.h"
#include "platform/status.h"
#include "support/test_support.h"

namespace kel::test {

namespace {

constexpr i4 kUnit = 77;

// Opens an existing file for unformatted reading on kUnit; when this fails, callers return without
// closing.
bool open_old(const std::string& path) {
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Old;
  o.form = rt::Form::Unformatted;
  o.action = rt::Action::Read;
  return rt::open(kUnit, path, o) == rt::kOk;
}

}  // namespace

std::vector<std::string> headers_of(const std::string& path) {
  const std::string bytes = read_file(path);
  std::vector<std::string> heads;
  std::size_t p = 0;
  // Each record is a 4-byte length n in machine byte order, then n bytes of data, then 4 more
  // bytes, so it spans 8 + n bytes. A record cut short by the end of the file stops the walk.
  while (p + 4 <= bytes.size()) {
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + p, 4);
    if (p + 8 + n > bytes.size()) break;
    const std::string_view record(bytes.data() + p + 4, n);
    // Only 4-byte records other than four blanks count as headers.
    if (n == 4 && record != "    ") heads.emplace_back(record);
    p += 8 + n;
  }
  return heads;
}

std::vector<float> real_array(const std::string& path, std::string_view header, std::vector<int> sizes) {
  // Missing sizes become 1: {3, 2} becomes 3, 2, 1, 1, 1, 1, 1, giving count 6.
  sizes.resize(7, 1);
  std::size_t count = 1;
  for (int s : sizes) count *= static_cast<std::size_t>(s);
  std::vector<float> values(count), work(count + 1);
  if (!open_old(path)) return {};
  Text<70> lname, err;
  const auto& d = sizes;
  FGTR7C(kUnit, header, values, d[0], d[1], d[2], d[3], d[4], d[5], d[6], 1, 1, 1, 1, 1, 1, 1, d[0], d[1], d[2], d[3],
         d[4], d[5], d[6], false, lname, static_cast<i4>(work.size()), work, 1, err);
  rt::close(kUnit);
  if (err.is_error()) return {};
  return values;
}

ArrayOnFile array_on_file(const std::string& path, std::string_view header) {
  ArrayOnFile a;
  if (!open_old(path)) return a;
  Text<2> type;
  Text<70> lname, err;
  FNDARR(kUnit, header, type, a.dim1, a.dim2, lname, a.found, err);
  if (a.found && !err.is_error()) {
    a.type = type.str();
    a.lname = std::string(trimmed(lname.view()));
    if (a.type == "2I") {
      // Buffers hold at least one element, so a zero-sized array still gets a real buffer; the
      // resize after the read trims to dim1 * dim2, which is empty when either is 0.
      a.ints.resize(static_cast<std::size_t>(std::max(1, a.dim1 * a.dim2)));
      GETIMC(kUnit, header, a.ints, std::max(1, a.dim1), std::max(1, a.dim2), a.dim1, a.dim2, lname, err);
      a.ints.resize(static_cast<std::size_t>(a.dim1 * a.dim2));
    } else if (a.type == "1C") {
      CharArray s(static_cast<std::size_t>(std::max(1, a.dim2)), static_cast<std::size_t>(std::max(1, a.dim1)));
      GETCVC(kUnit, header, s, std::max(1, a.dim1), 1, a.dim1, a.dim2, lname, err);
      for (i4 k = 1; k <= a.dim1; ++k) a.strings.emplace_back(trimmed(s.get(static_cast<std::size_t>(k))));
    }
  }
  // An error from FNDARR or from the element read marks the array as not found.
  if (err.is_error()) a.found = false;
  rt::close(kUnit);
  return a;
}

LabelledArray labelled_array(const std::string& path, std::string_view header) {
  constexpr i4 kWork = 1 << 20, kNames = 10000;
  LabelledArray a;
  if (!open_old(path)) return a;
  std::vector<float> work(kWork);
  std::vector<i4> dims(7), samest(7), elad(7), elstrt(7);
  Text<70> lname, err;
  Text<12> coefnm;
  bool aconly = false, elstor = false;
  CharArray setnam(12, 7), rdelst(1, 7), rdstel(12, kNames), eltrd(12, 7);
  Text<2> dtype;
  Text<4> stmeth;
  i4 nellst = 0, neltrd = 0, tpstel = 0;
  GRVDET(kUnit, header, dims, 7, lname, true, aconly, a.arguments, coefnm, elstor, 7, setnam, samest, rdelst, elad,
         dtype, stmeth, nellst, neltrd, eltrd, tpstel, err);
  // GRVDEB runs only when GRVDET succeeded, using the details GRVDET filled in.
  if (!err.is_error())
    GRVDEB(kUnit, header, work, kWork, "DWA", 1, dims, 7, true, a.arguments, elstor, 7, setnam, samest, rdelst, elad,
           elstrt, kNames, "MMRDEL", rdstel, false, dtype.view(), stmeth.view(), nellst, neltrd, eltrd, tpstel, err);
  rt::close(kUnit);
  if (err.is_error()) return a;
  a.found = true;
  a.type = dtype.str();
  a.sizes = dims;
  a.lname = std::string(trimmed(lname.view()));
  a.coefficient = std::string(trimmed(coefnm.view()));
  std::size_t count = 1;
  // Negative sizes count as 0, and the copy is capped at the work buffer's length.
  for (i4 d : dims) count *= static_cast<std::size_t>(std::max(d, 0));
  a.values.assign(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(count, work.size())));
  for (i4 k = 1; k <= a.arguments; ++k) {
    a.sets.emplace_back(trimmed(setnam.get(static_cast<std::size_t>(k))));
    std::vector<std::string> names;
    // Names are kept only when this argument's rdelst entry is "k": dims[k-1] names of rdstel from
    // position elstrt[k-1]. Otherwise an empty list keeps elements aligned with sets.
    if (text_eq(rdelst.get(static_cast<std::size_t>(k)), "k"))
      for (i4 e = 0; e < dims[static_cast<std::size_t>(k - 1)]; ++e)
        names.emplace_back(trimmed(rdstel.get(static_cast<std::size_t>(elstrt[static_cast<std::size_t>(k - 1)] + e))));
    a.elements.push_back(names);
  }
  return a;
}

}  // namespace kel::test
