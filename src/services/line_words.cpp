/*
 * Finds the next word of a line from a 1-based position. KLGNW3 does the scanning; KLGNW2 calls it
 * with quotes off, and KLGNWL calls KLGNW2 with separators off. KLGNW3 gets the tab character from
 * the installation parameters and then walks the line. It stops at the first separator, quote or
 * non-blank character it meets. An unmatched quote is shown through the message formatter.
 */
#include "services/line_words.h"

#include <algorithm>
#include <string>

#include "services/error_trace.h"
#include "services/install_params.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// Texts handed to the formatter stay within its 1000-character contract.
constexpr std::size_t kShowMax = 1000;

// Shows an unmatched quote: the line, a marker with "?" one column to the
// right of the quote, and the message naming the quote's position.
void show_unmatched_quote(std::string_view line, std::size_t quote_pos, Chars err) {
  // For a quote at position 3, the marker is two blanks and then "?".
  std::string marker(quote_pos + 1, ' ');
  marker.back() = '?';
  KLTO1(R"(\n%t)", line.substr(0, std::min(line.size(), kShowMax)), 0, err);
  if (err.is_error()) return;
  KLTO1(R"(\n%t)", std::string_view(marker).substr(0, std::min(marker.size(), kShowMax)), 0, err);
  if (err.is_error()) return;
  KLTO1(R"(\n \%\% No matching quote for quote in position %i.)", " ", static_cast<i4>(quote_pos), err);
}

}  // namespace

void KLGNW3(std::string_view line, i4 pos, bool usesep, std::string_view seplist, i4 useq, i4& found, i4& start,
            i4& end, Chars err) {
  found = 0;
  const std::size_t n = line.size();
  const std::size_t from = pos < 1 ? 1 : static_cast<std::size_t>(pos);
  // A pos below 1 starts at column 1. A line that holds only blanks from there on returns with
  // found 0.
  if (from > n || len_trim(line.substr(from - 1)) == 0) return;
  i4 itab = 9;
  KLBNF1("tab", itab, err);
  if (err.is_error()) {
    PERET("KLGNW3");
    return;
  }
  const char tab = static_cast<char>(itab);
  // With usesep false, seps is empty, so is_sep never matches.
  const std::string_view seps = usesep ? trimmed(seplist) : std::string_view();
  auto is_sep = [&](char c) { return seps.find(c) != std::string_view::npos; };

  for (std::size_t i = from; i <= n; ++i) {
    const char c = line[i - 1];
    if (is_sep(c)) {
      start = end = static_cast<i4>(i);
      found = 1;
      return;
    }
    if (useq != 0 && c == '"') {
      // The 0-based index i is the character after the quote. For `a "bc" d` the quote is at 3,
      // find returns 5, and the word is 3 to 6.
      const std::size_t close = line.find('"', i);
      if (close == std::string_view::npos) {
        show_unmatched_quote(line, i, err);
        if (err.is_error()) PERET("KLGNW3");
        return;
      }
      start = static_cast<i4>(i);
      end = static_cast<i4>(close + 1);
      found = 1;
      return;
    }
    if (c != ' ' && c != tab) {
      // For "ab,c" with "," as a separator, j stops at 3, so the word is 1 to 2.
      std::size_t j = i + 1;
      while (j <= n && line[j - 1] != ' ' && line[j - 1] != tab && !is_sep(line[j - 1])) ++j;
      start = static_cast<i4>(i);
      end = static_cast<i4>(j - 1);
      found = 1;
      return;
    }
  }
}

void KLGNW2(std::string_view line, i4 pos, bool usesep, std::string_view seplist, i4& found, i4& start, i4& end,
            Chars err) {
  KLGNW3(line, pos, usesep, seplist, 0, found, start, end, err);
  if (err.is_error()) PERET("KLGNW2");
}

void KLGNWL(std::string_view line, i4 pos, i4& found, i4& start, i4& end, Chars err) {
  KLGNW2(line, pos, false, " ", found, start, end, err);
  if (err.is_error()) PERET("KLGNWL");
}

}  // namespace kel
