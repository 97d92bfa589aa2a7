// A Header Array file through every whole-array reader and the copier.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/work_arrays.h"
#include "entries.h"
#include "entries/session.h"
#include "header_array/array_copy.h"
#include "header_array/char_arrays.h"
#include "header_array/ha_support.h"
#include "header_array/header_list.h"
#include "header_array/header_search.h"
#include "header_array/matrix_read.h"
#include "header_array/real_array_read.h"
#include "platform/files.h"
#include "platform/status.h"
#include "platform/fixed_text.h"

namespace kel::fuzz {

namespace {

constexpr i4 kRead = 21;
constexpr i4 kCopy = 22;
constexpr i4 kHeaders = 16;  // arrays tried of one input

bool open_copy(i4 unit, const char* name) {
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Replace;
  o.form = rt::Form::Unformatted;
  return rt::open(unit, name, o) == rt::kOk;
}

// Every reader of one array, each from the start of the file with a blank
// error text.
void read_array(std::string_view header) {
  Text<70> err, lname;
  i4 n = 0;
  const auto fresh = [&] {
    rt::rewind(kRead);
    err = "";
  };
  fresh();
  HAHMD1(kRead, header, n, err);
  fresh();
  Text<2> dtype;
  i4 d1 = 0, d2 = 0;
  bool found = false;
  FNDARR(kRead, header, dtype, d1, d2, lname, found, err);
  fresh();
  CharArray strings(12, 50);
  i4 nstr = 0, lenstr = 0;
  GETCVN(kRead, header, strings, 50, 1, nstr, lenstr, lname, err);
  fresh();
  std::vector<i4> ints(200);
  i4 rows = 0, cols = 0;
  GETIVN(kRead, header, ints, 200, 1, rows, cols, lname, err);
  fresh();
  constexpr i4 kSets = 7;
  std::vector<float> work(2000);
  std::array<i4, 7> dims{};
  bool aconly = false, elstor = false;
  i4 acdim = 0;
  Text<12> coefnm;
  CharArray setnam(12, kSets), rdelst(1, kSets), rdstel(12, 100);
  std::array<i4, kSets> samest{}, elad{}, elstrt{};
  GRVADE(kRead, header, work, 2000, "DWORK", 1, dims, 7, lname, true, aconly, acdim, coefnm, elstor, kSets, setnam,
         samest, rdelst, elad, elstrt, 100, "MMRDEL", rdstel, true, err);
  // The read statements' road: the sizes the description states (within
  // bounds) as the sizes expected, the whole array read with its labelling.
  fresh();
  ha::Description desc;
  std::array<i4, 7> want{1, 1, 1, 1, 1, 1, 1};
  if (ha::find_and_describe("FUZZ", kRead, header, desc, lname, err)) {
    constexpr std::array<i4, 7> kMost{64, 64, 4, 4, 2, 2, 2};
    for (std::size_t d = 0; d < 7 && d < static_cast<std::size_t>(std::max(desc.ndim, 0)); ++d)
      want[d] = std::clamp(desc.dims[d], 0, kMost[d]);
  }
  fresh();
  std::size_t volume = 1;
  std::array<i4, 7> extent{};
  for (std::size_t d = 0; d < 7; ++d) {
    extent[d] = std::max(want[d], 1);
    volume *= static_cast<std::size_t>(extent[d]);
  }
  std::vector<float> array(volume);
  const auto& e = extent;
  const auto& w = want;
  FGR7CE(kRead, header, array, e[0], e[1], e[2], e[3], e[4], e[5], e[6], 1, 1, 1, 1, 1, 1, 1, w[0], w[1], w[2], w[3],
         w[4], w[5], w[6], true, lname, true, aconly, acdim, coefnm, elstor, kSets, setnam, samest, rdelst, elad,
         elstrt, 100, "MMRDEL", rdstel, 2000, work, 1, err);
  fresh();
  KLTRHD(header, kRead, kCopy, err);
  KLRWK.reset();
  KLIWK.reset();
  KLCWK.reset();
}

}  // namespace

void header_array(const std::uint8_t* data, std::size_t size) {
  const NoNotice watch;
  begin_input();
  if (!open_input(kRead, "input.har", data, size, true) || !open_copy(kCopy, "copy.har")) return;
  Text<70> err;
  // Counted first, then listed into room for that many, as the program's
  // callers do.
  Text<4> one;
  i4 nheads = 0;
  LSTHD2(kRead, true, 1, "MMHEAD", CharArrayRef(one.data(), 4, 1), nheads, err);
  const bool counted = !err.is_error();
  CharArray heads(4, static_cast<std::size_t>(std::max(nheads, 1)));
  if (counted) LSTHD2(kRead, false, std::max(nheads, 1), "MMHEAD", heads, nheads, err);
  const i4 listed = err.is_error() ? 0 : std::min(nheads, kHeaders);
  for (i4 k = 1; k <= listed; ++k) read_array(heads(static_cast<std::size_t>(k)).view());
  // A header that none of the arrays has.
  read_array("ZZ99");
  rt::reset_units();
}

}  // namespace kel::fuzz
