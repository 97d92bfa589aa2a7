#include "services/line_cleaning.h"

#include <cstring>

#include "services/error_trace.h"

namespace kel {

// One pass, left to right: a "!!" pair leaves one "!" and the scan goes on
// after the pair; a single "!" starts the comment. Everything kept is moved
// down over the characters removed, and the tail is blanked.
void KLISEX(Chars text, i4& noncom, Chars /*err*/) {
  const std::size_t n = text.size();
  char* t = text.data();
  std::size_t w = 0;
  std::size_t r = 0;
  while (r < n) {
    if (t[r] != '!') {
      t[w++] = t[r++];
      continue;
    }
    if (r + 1 < n && t[r + 1] == '!') {
      t[w++] = '!';
      r += 2;
      continue;
    }
    break;  // the comment begins here
  }
  if (w < n) std::memset(t + w, ' ', n - w);
  noncom = static_cast<i4>(w);
}

void KLRMCC(std::string_view intext, std::string_view blankset, std::string_view allowed, Chars outtext, i4& found,
            i4& firstpos, Chars err) {
  if (outtext.size() < intext.size()) {
    err = "E-OUTSTR not long enough";
    KLPGER(0, err);
    PERETM("KLRMCC", err);
    return;
  }
  outtext.fill(' ');
  found = 0;
  firstpos = 0;
  for (std::size_t i = 0; i < intext.size(); ++i) {
    const char c = intext[i];
    if (blankset.find(c) != std::string_view::npos) continue;  // already blank in outtext
    const auto code = static_cast<unsigned char>(c);
    if ((code < 32 || code == 127) && allowed.find(c) == std::string_view::npos) {
      if (found == 0) {
        found = 1;
        firstpos = static_cast<i4>(i + 1);
      }
      continue;
    }
    outtext[i] = c;
  }
}

}  // namespace kel

namespace kel {

void LineScan::emit(char c, bool raw_nonblank) {
  ++count_;
  if (raw_nonblank) at_nonblank_ = count_;
  if (c == ' ') {
    ++blanks_;
    return;
  }
  // The window keeps the last kTail characters up to this non-blank one.
  const auto put = [this](char x) {
    if (window_len_ == kTail) {
      std::memmove(window_, window_ + 1, kTail - 1);
      --window_len_;
    }
    window_[window_len_++] = x;
  };
  for (std::int64_t b = std::min<std::int64_t>(blanks_, kTail); b > 0; --b) put(' ');
  put(c);
  blanks_ = 0;
  used_ = count_;
}

void LineScan::add(std::string_view part) {
  if (comment_ && control_pos_ != 0) {
    // Only the line's length can still change.
    const std::size_t n = len_trim(part);
    if (n > 0) length_ = pos_ + static_cast<std::int64_t>(n);
    pos_ += static_cast<std::int64_t>(part.size());
    return;
  }
  for (const char raw : part) {
    ++pos_;
    const bool nonblank = raw != ' ';
    if (nonblank) length_ = pos_;
    const auto code = static_cast<unsigned char>(raw);
    const bool control = code < 32 || code == 127;
    if (control && raw != tab_ && control_pos_ == 0) {
      control_pos_ = pos_;
      control_char_ = raw;
    }
    if (comment_) continue;
    const char c = control ? ' ' : raw;
    if (bang_) {
      bang_ = false;
      if (c == '!') {
        emit('!', true);
        continue;
      }
      comment_ = true;  // the comment began at the "!" before
      at_comment_ = count_;
      continue;
    }
    if (c == '!') {
      bang_ = true;
      continue;
    }
    emit(c, nonblank);
  }
}

void LineScan::end() {
  if (bang_ && !comment_) {
    comment_ = true;
    at_comment_ = count_;
  }
  bang_ = false;
}

}  // namespace kel
