// Free-form values from a text in memory and from a file.
#include <array>
#include <string_view>

#include "entries.h"
#include "entries/session.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"
#include "platform/status.h"

namespace kel::fuzz {

void free_form(const std::uint8_t* data, std::size_t size) {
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
  rt::reset_units();
}

}  // namespace kel::fuzz
