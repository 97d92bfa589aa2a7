// The line scan judges a line given in parts as the cleaning and comment
// routines judge the whole line at once.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "services/line_cleaning.h"

namespace kel {
namespace {

struct Whole {
  std::int64_t length = 0, control = 0, noncomment = 0, used = 0;
  std::string tail;
};

// The whole line through KLRMCC (tab as blank) and KLISEX over its
// significant length; used and tail from the comment cut of the whole line.
Whole judge_whole(const std::string& raw) {
  Whole w;
  w.length = static_cast<std::int64_t>(len_trim(raw));
  std::string clean(raw.size(), ' ');
  i4 found = 0, pos = 0;
  Text<70> err;
  KLRMCC(raw, "\t", " ", Chars(clean.data(), clean.size()), found, pos, err);
  w.control = found != 0 ? pos : 0;
  std::string cut = clean.substr(0, static_cast<std::size_t>(w.length));
  i4 noncom = 0;
  if (!cut.empty()) KLISEX(Chars(cut.data(), cut.size()), noncom, err);
  w.noncomment = noncom;
  std::string all = clean;
  i4 all_noncom = 0;
  if (!all.empty()) KLISEX(Chars(all.data(), all.size()), all_noncom, err);
  const std::string_view before = trimmed(std::string_view(all).substr(0, static_cast<std::size_t>(all_noncom)));
  w.used = static_cast<std::int64_t>(before.size());
  w.tail = std::string(before.substr(before.size() > LineScan::kTail ? before.size() - LineScan::kTail : 0));
  return w;
}

TEST(LineScan, PartsAreJudgedAsTheWholeLine) {
  std::mt19937 rng(7);
  const std::string alphabet = "ab  !!!\t\x01 ;=x";
  for (int n = 0; n < 3000; ++n) {
    std::string raw(rng() % 90, ' ');
    for (char& c : raw) c = alphabet[rng() % alphabet.size()];
    const Whole w = judge_whole(raw);
    LineScan scan('\t');
    for (std::size_t at = 0; at < raw.size();) {
      const std::size_t k = std::min<std::size_t>(1 + rng() % 7, raw.size() - at);
      scan.add(std::string_view(raw).substr(at, k));
      at += k;
    }
    scan.end();
    SCOPED_TRACE("'" + raw + "'");
    EXPECT_EQ(scan.length(), w.length);
    EXPECT_EQ(scan.control_pos(), w.control);
    if (w.control > 0) {
      EXPECT_EQ(scan.control_char(), raw[static_cast<std::size_t>(w.control - 1)]);
    }
    EXPECT_EQ(scan.noncomment(), w.noncomment);
    EXPECT_EQ(scan.used(), w.used);
    EXPECT_EQ(scan.tail(), w.tail);
  }
}

}  // namespace
}  // namespace kel
