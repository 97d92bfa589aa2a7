// Answers read as the program reads them, from the terminal and from a file.
#include <array>
#include <string>
#include <string_view>

#include "entries.h"
#include "entries/session.h"
#include "platform/files.h"
#include "platform/status.h"
#include "services/answers.h"
#include "services/integer_answers.h"

namespace kel::fuzz {

namespace {

constexpr int kAnswers = 64;  // answers taken from one input at most

}  // namespace

void answers(const std::uint8_t* data, std::size_t size) {
  const NoNotice watch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // From the terminal: answers, then integers in the line-by-line style,
  // until one fails.
  begin_input(text);
  Text<512> line;
  Text<70> err;
  for (int k = 0; k < kAnswers && !err.is_error(); ++k) {
    if (k % 2 == 0) {
      KLINCS(line, err);
    } else {
      std::array<i4, 4> values{};
      i4 got = 0;
      KLINI2(0, "kl", 4, values, 1, 2, 2, got, err);
    }
  }
  // From a text file: its lines and its integers read free-form.
  begin_input();
  constexpr i4 kUnit = 41;
  if (!open_input(kUnit, "answers.txt", data, size)) return;
  err = "";
  for (int k = 0; k < kAnswers && !err.is_error(); ++k) {
    i4 got = 0;
    if (k % 2 == 0) {
      KLINC2(kUnit, line, got, err);
    } else {
      std::array<i4, 3> values{};
      KLINI2(kUnit, "ft", 3, values, 1, 3, 1, got, err);
    }
    if (got == 0) break;
  }
  rt::reset_units();
}

}  // namespace kel::fuzz
