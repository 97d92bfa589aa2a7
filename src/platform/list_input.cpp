/*
 * Turns free-form text into numbers for list_read and list_read_text. The template scan walks a
 * line one character at a time. It cuts tokens at blanks, commas and slashes, expands r*v repeats,
 * and stores each value stride places after the last. When a line runs out, it asks its LineSource
 * for the next one. TextSource hands out the lines of a text in memory.
 */
#include "platform/list_input.h"

#include "platform/list_scan.h"
#include "platform/number_text.h"
#include "platform/status.h"

namespace kel::rt {

namespace detail {

namespace {

bool parse_value(std::string_view s, float& v) { return text_to_real(s, v); }
bool parse_value(std::string_view s, i4& v) { return parse_int(s, v); }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }

// Reads n values into values[0], values[stride], ...
template <class T>
i4 scan(LineSource& source, std::span<T> values, std::size_t n, std::size_t stride) {
  // The last index (n-1)*stride is checked by division so it cannot overflow: n=3, stride=2 fits 5
  // values (2 <= 4/2) but not 4 (2 > 3/2). An empty span is checked apart because size()-1 would
  // wrap.
  if (stride < 1 || (n > 0 && (n - 1) > (values.size() - 1) / stride) || (n > 0 && values.empty())) return kWrongAccess;
  std::string_view line;
  // A line is taken even when n is 0.
  if (const i4 st = source.next_line(line); st != kOk) return st;
  std::size_t i = 0;
  std::size_t k = 0;
  // A comma with nothing but blanks and line ends since the last separating
  // comma (or since the start) stands for an empty value.
  bool after_comma = true;
  while (k < n) {
    if (i >= line.size()) {
      if (const i4 st = source.next_line(line); st != kOk) return st;
      i = 0;
      continue;
    }
    const char c = line[i];
    if (is_blank(c)) {
      ++i;
    } else if (c == ',') {
      // after_comma starts true, so a leading comma is refused. A line end does not reset it, so
      // "1," followed by "2" on the next line reads two values.
      if (after_comma) return kBadNumber;
      after_comma = true;
      ++i;
    } else if (c == '/') {
      return kBadNumber;
    } else {
      std::size_t j = i;
      while (j < line.size() && !ends_value(line[j])) ++j;
      std::string_view token = line.substr(i, j - i);
      i = j;
      // r*v repeats v r times; r* alone would be r empty values.
      i4 repeat = 1;
      if (const std::size_t star = token.find('*'); star != std::string_view::npos) {
        const std::string_view count = token.substr(0, star);
        // The count must start with a digit, so a signed count such as -2*5 is refused.
        if (count.empty() || count[0] < '0' || count[0] > '9' || !parse_int(count, repeat) || repeat < 1)
          return kBadNumber;
        token = token.substr(star + 1);
        if (token.empty()) return kBadNumber;
      }
      T v{};
      if (!parse_value(token, v)) return kBadNumber;
      // Repeats beyond the values still wanted are dropped: 3*1 with one value left stores one.
      for (i4 r = 0; r < repeat && k < n; ++r) values[stride * k++] = v;
      after_comma = false;
    }
  }
  return kOk;
}

// The lines of a text in memory; a line ends at a line feed.
class TextSource : public LineSource {
 public:
  explicit TextSource(std::string_view text) : rest_(text) {}
  i4 next_line(std::string_view& line) override {
    // Text after the last line feed, even none, is a final line: "1\n" gives "1", then "", and
    // only then kEndOfFile.
    if (done_) return kEndOfFile;
    const std::size_t nl = rest_.find('\n');
    if (nl == std::string_view::npos) {
      line = rest_;
      done_ = true;
    } else {
      line = rest_.substr(0, nl);
      rest_.remove_prefix(nl + 1);
    }
    return kOk;
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

}  // namespace

i4 list_scan(LineSource& source, std::span<float> values, std::size_t n, std::size_t stride) {
  return scan(source, values, n, stride);
}
i4 list_scan(LineSource& source, std::span<i4> values, std::size_t n, std::size_t stride) {
  return scan(source, values, n, stride);
}

}  // namespace detail

i4 list_read_text(std::string_view text, std::span<float> values) {
  detail::TextSource source(text);
  return detail::list_scan(source, values, values.size(), 1);
}

i4 list_read_text(std::string_view text, std::span<i4> values) {
  detail::TextSource source(text);
  return detail::list_scan(source, values, values.size(), 1);
}

}  // namespace kel::rt
