// Free-form values from a text in memory and from a file, and arrays of a
// text data file.
#include <array>
#include <string_view>
#include <vector>

#include "entries.h"
#include "entries/session.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"
#include "platform/status.h"
#include "services/file_positioning.h"
#include "text_files/real_arrays.h"

namespace kel::fuzz {

namespace {

constexpr int kArrays = 4;  // arrays tried of one input

// The file read from its start as a text data file: arrays of sizes found
// on it, each into a part of a 4 x 4 x 4 array, as a read statement does.
void text_arrays(i4 unit) {
  Text<70> err;
  KLREW(unit, err);
  if (err.is_error()) return;
  const std::array<i4, 7> declared{4, 4, 4, 1, 1, 1, 1}, start{1, 1, 1, 1, 1, 1, 1}, none{};
  std::vector<float> values(64), work(64);
  CharArray setnam(12, 1), setcod(1, 1), elnams(12, 1);
  const std::array<i4, 1> setpos{1};
  for (int k = 0; k < kArrays && !err.is_error(); ++k) {
    std::array<i4, 7> sizes{1, 1, 1, 1, 1, 1, 1};
    Text<3> order("row");
    bool done = false;
    RWR7TX({"r", unit, "a", false, false, 3, declared, values, start, 64, "DWA", work, 1, sizes, order, " ", false, 0,
            true, false, Text<12>("FUZZ").view(), none, none, 0, setnam.ref(), setcod.ref(), setpos, 0, elnams.ref(),
            false, done, false, "    ", " "},
           err);
    if (!done) break;
  }
}

}  // namespace

void free_form(const std::uint8_t* data, std::size_t size) {
  const NoNotice watch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::array<float, 64> reals{};
  std::array<i4, 64> ints{};
  rt::list_read_text(text, reals);
  rt::list_read_text(text, ints);
  begin_input();
  constexpr i4 kUnit = 51;
  if (!open_input(kUnit, "values.txt", data, size)) return;
  // Reads of a few sizes and strides, each from where the last left the file.
  const std::size_t n = size > 0 ? data[0] % 40 : 1;
  for (std::size_t stride : {std::size_t{1}, std::size_t{3}, std::size_t{2}}) {
    if (rt::list_read(kUnit, std::span<float>(reals), n, stride) == rt::kEndOfFile) break;
    if (rt::list_read(kUnit, std::span<i4>(ints), n / 2, stride + 1) == rt::kEndOfFile) break;
  }
  rt::list_read(kUnit, std::span<float>(reals).subspan(60));
  text_arrays(kUnit);
  rt::reset_units();
}

}  // namespace kel::fuzz
