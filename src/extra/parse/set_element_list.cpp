// Element lists of a SET statement: (name, name, stem1 - stem10, ...). Each
// name is checked and stored as the next record of the element scratch
// file; a range of names that share a stem and differ in a trailing integer
// is expanded.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "extra/lexer/parser_blocks.h"
#include "extra/parse/set_parser.h"
#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel::set_parse {

namespace {

constexpr std::size_t kHintLength = 75;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool all_digits(std::string_view s) { return std::all_of(s.begin(), s.end(), is_digit); }

// The value of at most 12 digits.
std::int64_t digits_value(std::string_view s) {
  std::int64_t v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// The range's name for integer v: the stem, then v written with leading
// zeros to width when width is not 0.
std::string range_name(std::string_view stem, std::int64_t v, std::size_t width) {
  std::string digits = std::to_string(v);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return std::string(stem) + digits;
}

}  // namespace

void SetParser::open_list() {
  a.szst.assign("f");
  a.stelst(at(n)) = "f";
  elements.clear();
  range = false;
  state = 4;
}

void SetParser::list_name() {
  const std::string_view value = t.value();
  const bool operator_word = t.c() == 'o' && std::all_of(value.begin(), value.end(), is_letter);
  if (t.c() == 'n' || t.c() == 'd' || operator_word) {
    if (!is_letter(value[0])) syntax(t.pos, {.p1 = " Set element names must begin with a letter."});
    if (static_cast<i4>(value.size()) > kElementLength)
      semantic(t.pos, {.p1 = " Set element names are restricted to %i characters.", .n1 = kElementLength});
    if (err.is_error()) return;
    const std::string_view name = value.substr(0, kElementLength);
    if (range) {
      expand_range(name, static_cast<i4>(name.size()));
    } else {
      if (elements.find(name) != 0)
        semantic(t.pos, {.p1 = " This name has been used for an earlier element of this set."});
      if (err.is_error() || !room_for(elements.size() + 1, t.pos)) return;
      elements.add(name);
      put_element(elements.size(), name);
      previous = name;
      previous_len = static_cast<i4>(name.size());
    }
    state = 5;
  } else if (t.symbol(")") && elements.size() == 0) {
    a.szub[at(n) - 1] = 0;
    state = 20;
  } else {
    unexpected();
  }
}

void SetParser::after_name() {
  if (t.symbol(",")) {
    range = false;
    state = 4;
  } else if (t.symbol(")")) {
    a.szub[at(n) - 1] = elements.size();
    state = 20;
  } else if (t.symbol("-")) {
    range = true;
    dash_pos = t.pos;
    state = 4;
  } else {
    unexpected();
  }
}

void SetParser::expand_range(std::string_view upper_end, i4 upper_len) {
  const std::string_view lo = previous.view().substr(0, static_cast<std::size_t>(previous_len));
  const std::string_view hi = upper_end.substr(0, static_cast<std::size_t>(upper_len));
  auto problem = [&](const ParseMessage& m) { semantic(dash_pos, m); };

  std::size_t common = 0;
  while (common < std::min(lo.size(), hi.size()) && lo[common] == hi[common]) ++common;
  if (common == 0) return problem({.p1 = " Element names before and after this have no common stem."});
  std::size_t s = common;
  while (s > 0 && is_digit(lo[s - 1])) --s;
  const std::string_view stem = lo.substr(0, s);
  const std::string_view d1s = lo.substr(s), d2s = hi.substr(s);
  if (d1s.empty() || d2s.empty())
    return problem({.p1 = " Expected at least one digit after common stem in names", .p2 = " before and after this."});
  if (!all_digits(d1s) || !all_digits(d2s))
    return problem({.p1 = " Expected digits only after common stem in names", .p2 = " before and after this."});
  const std::int64_t d1 = digits_value(d1s), d2 = digits_value(d2s);
  if (d1 >= d2)
    return problem({.p1 = " After the common stem, expected first integer to be less", .p2 = " than the second."});

  const std::size_t w1 = d1s.size(), w2 = d2s.size();
  if (w1 > w2 || (w1 < w2 && ((d1s[0] == '0' && w1 > 1) || d2s[0] == '0'))) {
    problem({.p1 = " Digits before and after the common stem do not match."});
    const std::string first = std::to_string(d1), last = std::to_string(d2);
    std::string hint = "   Expected '" + std::string(stem) + first + " - " + std::string(stem) + last + "'";
    if (first.size() < last.size())
      hint += " or '" + range_name(stem, d1, last.size()) + " - " + std::string(stem) + last + "'";
    hint.resize(std::min(hint.size(), kHintLength));
    if (!err.is_error()) explain({.p1 = "%s", .t1 = hint}, err);
    return;
  }
  const std::size_t width = w1 == w2 ? w1 : 0;
  const std::int64_t count = d2 - d1;
  if (!room_for(elements.size() + count, dash_pos)) return;
  report_repeats(stem, d1, d2, width);
  if (err.is_error()) return;
  // The names are made in room taken at once.
  if (const i4 st = elements.reserve(static_cast<std::size_t>(elements.size() + count)); st != 0) {
    KLAERR(st, err);
    return own_failure();
  }
  for (std::int64_t v = d1 + 1; v <= d2 && !err.is_error(); ++v) {
    const std::string name = range_name(stem, v, width);
    elements.add(name);
    put_element(elements.size(), name);
  }
}

// Earlier elements 1 to k-1 (k the elements so far) whose names are the stem
// (case ignored) and the digits of an integer from d1+1 to d2, reported in
// their order, each with the range's name for its integer. A range of fewer
// integers than the elements over 12 looks up the names such an element can
// have (the digits after up to 12 - s - digits zeros) instead of going
// through the elements, so that a list of many ranges takes time in
// proportion to its names.
void SetParser::report_repeats(std::string_view stem, std::int64_t d1, std::int64_t d2, std::size_t width) {
  const i4 k = elements.size();
  std::vector<std::pair<i4, std::int64_t>> repeats;  // element, integer
  if ((d2 - d1) * kElementLength < k) {
    for (std::int64_t v = d1 + 1; v <= d2; ++v) {
      const std::size_t digits = std::to_string(v).size();
      for (std::size_t w = digits; stem.size() + w <= static_cast<std::size_t>(kElementLength); ++w)
        for (i4 j = elements.find(range_name(stem, v, w)); j != 0 && j < k; j = elements.next(j))
          repeats.emplace_back(j, v);
    }
    std::sort(repeats.begin(), repeats.end());
  } else {
    for (i4 j = 1; j < k; ++j) {
      const std::string_view name = trimmed(elements.at(j));
      if (name.size() < stem.size() || upper(name.substr(0, stem.size())) != upper(stem)) continue;
      const std::string_view rest = name.substr(stem.size());
      if (!all_digits(rest)) continue;
      const std::int64_t v = digits_value(rest);
      if (v > d1 && v <= d2) repeats.emplace_back(j, v);
    }
  }
  for (const auto& [j, v] : repeats) {
    if (err.is_error()) return;
    semantic(dash_pos,
             {.p1 = " '%s' has been used for an earlier element of this set.", .t1 = range_name(stem, v, width)});
  }
}

}  // namespace kel::set_parse
