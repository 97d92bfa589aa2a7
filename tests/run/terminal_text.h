// Terminal text as the line writer shows it, for building expected screens
// from their literal lines: every line after one blank column, an all-blank
// line as one blank; every answer read after a blank line and a line of one
// blank, and echoed.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kel::test {

inline std::string line(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return " " + (n == 0 ? std::string(" ") : std::string(text.substr(0, n))) + "\n";
}

inline std::string lines(std::initializer_list<std::string_view> texts) {
  std::string s;
  for (const std::string_view t : texts) s += line(t);
  return s;
}

// What the terminal shows when the answer is read.
inline std::string answer(std::string_view typed) { return line("") + line("") + line(typed); }

inline std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Number of occurrences of part in text.
inline std::size_t count_of(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
  return n;
}

}  // namespace kel::test
