// Terminal text as the line writer shows it, for building expected screens
// from their literal lines: every line after one blank column, an all-blank
// line as one blank; every answer read after a blank line and a line of one
// blank, and echoed.
#pragma once

#include <gtest/gtest.h>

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

// A blank error text: success.
inline const std::string kBlank(70, ' ');

// Number of occurrences of part in text.
inline std::size_t count_of(const std::string& text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
  return n;
}

// Success when the parts stand in text in the given order.
inline ::testing::AssertionResult in_order(const std::string& text, std::initializer_list<std::string_view> parts) {
  std::size_t from = 0;
  for (const std::string_view p : parts) {
    const std::size_t at = text.find(p, from);
    if (at == std::string::npos)
      return ::testing::AssertionFailure() << "missing or out of order: [" << p << "] in\n" << text;
    from = at + p.size();
  }
  return ::testing::AssertionSuccess();
}

// Line 2 of a help page: a rule of "=" from column 2 to 78 with, from
// column 16, a blank, the code, two blanks, the title and a blank over it.
inline std::string help_rule(std::string_view code, std::string_view title) {
  std::string rule = " " + std::string(77, '=');
  const std::string over = " " + std::string(code) + "  " + std::string(title) + " ";
  rule.replace(15, over.size(), over);
  return rule;
}

// Number of lines of a terminal text.
inline std::size_t line_count(const std::string& text) { return count_of(text, "\n"); }

}  // namespace kel::test
