#include "text_files/heading_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

constexpr std::string_view kName = "WRPARL";
constexpr std::size_t kBuffer = 200;
constexpr std::size_t kLevels = 4;

enum class Group { None, Left, Centre, Right };

// One layout level: a span of the input line (positions 1-based, scan the
// last one dealt with), the text laid out so far and the group found last.
struct Level {
  std::size_t scan = 0, end = 0;
  std::array<char, kBuffer> buf{};
  std::size_t col = 0;    // last column written
  std::size_t limit = 0;  // right limit
  Group kind = Group::None;

  void clear(std::size_t right) {
    buf.fill(' ');
    col = 0;
    limit = right;
    kind = Group::None;
  }
  // Appends after the column, cut at the right limit.
  void append(std::string_view t) {
    for (char c : t) {
      if (col >= limit) return;
      buf[col++] = c;
    }
  }
  std::string_view text() const { return {buf.data(), col}; }
};

class Layout {
 public:
  Layout(std::string_view line, CharArrayRef subtxt, i4 nsub, std::span<const i4> sublen, i4 pwidth)
      : line_(line), subtxt_(subtxt), sublen_(sublen), pwidth_(pwidth) {
    nsub_ = std::min<i4>({nsub, static_cast<i4>(subtxt.count()), static_cast<i4>(sublen.size())});
    right_ = static_cast<std::size_t>(std::clamp<i4>(pwidth, 0, static_cast<i4>(kBuffer)));
  }

  // Lays the line out; false on a broken group state (err set and traced).
  bool run(Chars err) {
    std::size_t k = 0;
    lv_[0].clear(right_);
    lv_[0].scan = 0;
    lv_[0].end = line_.size();
    while (true) {
      Level& l = lv_[k];
      if (l.scan < l.end && l.col < l.limit) {
        step(k);
        continue;
      }
      if (k == 0) return true;
      if (!place(lv_[k], lv_[k - 1], err)) return false;
      --k;
    }
  }

  // The line as written: up to its last non-blank, at most PWIDTH - 1 characters.
  std::string_view written() const {
    const std::string_view t(lv_[0].buf.data(), kBuffer);
    const std::size_t most = pwidth_ > 1 ? static_cast<std::size_t>(pwidth_ - 1) : 0;
    return t.substr(0, std::min(len_trim(t), most));
  }

 private:
  // Positions a..b (1-based, inclusive) of the line.
  std::string_view span(std::size_t a, std::size_t b) const { return b < a ? std::string_view() : line_.substr(a - 1, b - a + 1); }

  // Plain text a..b at level k; at the very end of the line (level 1) its
  // trailing blanks are not copied, though at least one character is.
  void plain(std::size_t k, std::size_t a, std::size_t b) {
    std::string_view t = span(a, b);
    if (k == 0 && b == line_.size() && !t.empty()) t = t.substr(0, std::max<std::size_t>(len_trim(t), 1));
    lv_[k].append(t);
  }

  // One step at level k (a layout group opens level k + 1).
  void step(std::size_t& k) {
    Level& l = lv_[k];
    const std::string_view rest = span(l.scan + 1, l.end);
    std::size_t at = std::string_view::npos;
    char letter = 0;
    for (const char g : {'L', 'C', 'R'}) {
      const char mark[] = {'%', g, '('};
      at = rest.find(std::string_view(mark, 3));
      if (at != std::string_view::npos) {
        letter = g;
        break;
      }
    }
    if (letter == 0) at = rest.find('%');
    if (at == std::string_view::npos) {
      plain(k, l.scan + 1, l.end);
      l.scan = l.end;
      return;
    }
    const std::size_t p = l.scan + at + 1;  // the "%"
    if (letter != 0) return group(k, p, letter);
    if (p == l.end || line_[p] == ' ') {
      const std::size_t upto = p == l.end ? p : p + 1;
      plain(k, l.scan + 1, upto);
      l.scan = upto;
      return;
    }
    std::size_t wend = p + 1;  // last character of the number
    while (wend < l.end && line_[wend] != ' ') ++wend;
    const i4 n = number(span(p + 1, wend));
    if (n < 1 || n > nsub_) {
      plain(k, l.scan + 1, p);
      l.scan = p;
      return;
    }
    plain(k, l.scan + 1, p - 1);
    const std::string_view sub = subtxt_.get(static_cast<std::size_t>(n));
    const i4 len = sublen_[static_cast<std::size_t>(n - 1)];
    if (len >= 1) l.append(sub.substr(0, std::min(static_cast<std::size_t>(len), sub.size())));
    l.scan = wend;
  }

  // A group mark at position p of level k.
  void group(std::size_t& k, std::size_t p, char letter) {
    Level& l = lv_[k];
    if (k + 1 == kLevels) {
      plain(k, l.scan + 1, p + 2);
      l.scan = p + 2;
      return;
    }
    if (l.end - p + 1 < 6) {
      plain(k, l.scan + 1, l.end);
      l.scan = l.end;
      return;
    }
    const char close[] = {'%', letter, ')'};
    const std::size_t found = span(p + 3, l.end).find(std::string_view(close, 3));
    if (found == std::string_view::npos) {
      plain(k, l.scan + 1, p + 2);
      l.scan = p + 2;
      return;
    }
    const std::size_t q = p + 3 + found;  // the closing "%"
    plain(k, l.scan + 1, p - 1);
    l.scan = q + 2;
    if (q == p + 3) return;  // an empty group is dropped
    l.kind = letter == 'L' ? Group::Left : letter == 'C' ? Group::Centre : Group::Right;
    Level& inner = lv_[k + 1];
    inner.clear(right_);
    inner.scan = p + 2;
    inner.end = q - 1;
    ++k;
  }

  // A finished group's text placed in the level that holds it. What centre
  // and right groups nested in it wrote beyond its column stays at its
  // columns of the page.
  bool place(const Level& inner, Level& outer, Chars err) {
    if (!place_text(inner, outer, err)) return false;
    for (std::size_t j = inner.col; j < kBuffer; ++j)
      if (inner.buf[j] != ' ') outer.buf[j] = inner.buf[j];
    return true;
  }

  bool place_text(const Level& inner, Level& outer, Chars err) {
    const std::string_view t = inner.text();
    const auto m = static_cast<i4>(t.size());
    switch (outer.kind) {
      case Group::Left:
        outer.append(t);
        return true;
      case Group::Centre: {
        const i4 start = m >= pwidth_ ? 1 : (pwidth_ - m) / 2 + 1;
        for (i4 i = 0; i < m && start + i <= static_cast<i4>(kBuffer); ++i)
          outer.buf[static_cast<std::size_t>(start + i - 1)] = t[static_cast<std::size_t>(i)];
        return true;
      }
      case Group::Right: {
        const i4 limit = static_cast<i4>(outer.limit);
        const i4 start = std::max(limit - m + 1, static_cast<i4>(outer.col) + 1);
        for (i4 i = 0; i < m && start + i <= limit; ++i)
          outer.buf[static_cast<std::size_t>(start + i - 1)] = t[static_cast<std::size_t>(i)];
        outer.limit = static_cast<std::size_t>(std::max(start - 1, 0));
        return true;
      }
      case Group::None:
        break;
    }
    err = "E - Invalid format at nested level";
    KLPGER(0, err);
    PERETM(kName, err);
    return false;
  }

  // An optional sign and decimal digits; 0 when the word is none.
  static i4 number(std::string_view w) {
    bool minus = false;
    if (!w.empty() && (w[0] == '+' || w[0] == '-')) {
      minus = w[0] == '-';
      w.remove_prefix(1);
    }
    i4 v = 0;
    if (w.empty()) return 0;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    if (r.ec != std::errc() || r.ptr != w.data() + w.size()) return 0;
    return minus ? -v : v;
  }

  std::string_view line_;
  CharArrayRef subtxt_;
  std::span<const i4> sublen_;
  i4 pwidth_;
  i4 nsub_ = 0;
  std::size_t right_ = 0;
  std::array<Level, kLevels> lv_;
};

}  // namespace

void WRPARL(i4 unit, i4 nhd, CharArrayRef hdline, i4 ifirst, i4 ilast, CharArrayRef subtxt, i4 nsub,
            std::span<const i4> sublen, i4 pwidth, Chars err) {
  const i4 last = std::min({ilast, nhd, static_cast<i4>(hdline.count())});
  for (i4 i = std::max(ifirst, 1); i <= last; ++i) {
    Layout layout(hdline.get(static_cast<std::size_t>(i)), subtxt, nsub, sublen, pwidth);
    if (!layout.run(err)) return;
    std::string_view text = layout.written();
    if (text.empty()) text = " ";
    KLTOG("u", unit, "%t", "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (err.is_error()) return PERET(kName);
  }
}

}  // namespace kel
