// Fixed-length texts with blank padding, as the system's routines pass them.
//
// A text has a declared length that travels with it. Assigning to a text
// pads it with blanks or cuts it to that length; comparing two texts extends
// the shorter one with blanks. Read-only texts are std::string_view (the
// view's size is the declared length, trailing blanks included); texts a
// routine writes are Chars, a mutable view of someone else's storage.
// Text<N> owns N characters; CharArray owns an array of equal-length texts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

using i4 = std::int32_t;

// Position of the last non-blank character (0 for an empty or all-blank text).
inline std::size_t len_trim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

// The text up to its last non-blank character.
inline std::string_view trimmed(std::string_view s) { return s.substr(0, len_trim(s)); }

// Comparison with the shorter text extended by blanks: <0, 0, >0.
inline int text_compare(std::string_view a, std::string_view b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    const unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}
inline bool text_eq(std::string_view a, std::string_view b) { return text_compare(a, b) == 0; }

inline char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal when letter case and trailing blanks are ignored.
inline bool text_eq_any_case(std::string_view a, std::string_view b) {
  a = trimmed(a);
  b = trimmed(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_upper(a[i]) != to_upper(b[i])) return false;
  return true;
}

// 1-based position of the first occurrence of sub in s, 0 when absent.
inline std::size_t text_index(std::string_view s, std::string_view sub) {
  const std::size_t p = s.find(sub);
  return p == std::string_view::npos ? 0 : p + 1;
}

// Mutable view of a fixed-length character variable. Copying a Chars copies
// the view; assigning to it copies content (padded or cut), as assignment to
// a character variable does.
class Chars {
 public:
  Chars() = default;
  Chars(char* data, std::size_t size) : p_(data), n_(size) {}
  Chars(std::string& s) : p_(s.data()), n_(s.size()) {}  // NOLINT: a string is a text variable
  Chars(const Chars&) = default;

  Chars& operator=(const Chars& other) {
    assign(other.view());
    return *this;
  }
  Chars& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  Chars& operator=(const char* s) {
    assign(std::string_view(s));
    return *this;
  }

  // Copy s in, padded with blanks or cut to this text's length. Overlap is safe.
  // The padding is the range from the end of the copy to the end of the text,
  // empty when s fills it.
  void assign(std::string_view s) const {
    const std::size_t m = std::min(s.size(), n_);
    if (m > 0) std::memmove(p_, s.data(), m);
    std::fill(p_ + m, p_ + n_, ' ');
  }
  void fill(char c = ' ') const {
    if (n_ > 0) std::memset(p_, c, n_);
  }

  std::size_t size() const { return n_; }
  char* data() const { return p_; }
  std::string_view view() const { return std::string_view(p_, n_); }
  operator std::string_view() const { return view(); }  // NOLINT: read a text as a view
  std::string str() const { return std::string(p_, n_); }

  char& operator[](std::size_t i0) const { return p_[i0]; }  // 0-based
  char& at(std::size_t i1) const { return p_[i1 - 1]; }      // 1-based

  // Sub-text first..last, 1-based and inclusive; clamped to the text.
  Chars sub(std::size_t first, std::size_t last) const {
    if (first < 1) first = 1;
    if (last > n_) last = n_;
    if (first > last) return Chars(p_ + std::min(first - 1, n_), 0);
    return Chars(p_ + first - 1, last - first + 1);
  }

  // The error-text test every caller makes after a call.
  bool is_error() const { return n_ > 0 && p_[0] == 'E'; }
  bool is_warning() const { return n_ > 0 && p_[0] == 'W'; }
  char first() const { return n_ > 0 ? p_[0] : ' '; }

 private:
  char* p_ = nullptr;
  std::size_t n_ = 0;
};

// A character variable of N characters, blank at construction.
template <std::size_t N>
class Text {
 public:
  Text() { b_.fill(' '); }
  Text(std::string_view s) { Chars(b_.data(), N).assign(s); }  // NOLINT: like assignment
  Text(const char* s) : Text(std::string_view(s)) {}            // NOLINT
  Text(const Text&) = default;
  Text& operator=(const Text&) = default;
  Text& operator=(std::string_view s) {
    chars().assign(s);
    return *this;
  }
  Text& operator=(const char* s) { return *this = std::string_view(s); }

  static constexpr std::size_t size() { return N; }
  char* data() { return b_.data(); }
  const char* data() const { return b_.data(); }
  std::string_view view() const { return std::string_view(b_.data(), N); }
  Chars chars() { return Chars(b_.data(), N); }
  operator std::string_view() const { return view(); }  // NOLINT
  operator Chars() { return chars(); }                  // NOLINT
  std::string str() const { return std::string(b_.data(), N); }
  char& operator[](std::size_t i0) { return b_[i0]; }
  char operator[](std::size_t i0) const { return b_[i0]; }
  Chars sub(std::size_t first, std::size_t last) { return chars().sub(first, last); }
  bool is_error() const { return N > 0 && b_[0] == 'E'; }
  bool is_warning() const { return N > 0 && b_[0] == 'W'; }
  bool blank() const { return len_trim(view()) == 0; }

 private:
  std::array<char, N> b_;
};

template <std::size_t N>
bool operator==(const Text<N>& a, std::string_view b) { return text_eq(a.view(), b); }
// Two texts compare as texts, not through one of them turned into a view
// (which makes the comparison and its reversed form equally good).
template <std::size_t N, std::size_t M>
bool operator==(const Text<N>& a, const Text<M>& b) { return text_eq(a.view(), b.view()); }

// Non-owning view of an array of texts of one declared length, 1-based.
class CharArrayRef {
 public:
  CharArrayRef() = default;
  CharArrayRef(char* data, std::size_t len, std::size_t count) : p_(data), len_(len), n_(count) {}
  std::size_t len() const { return len_; }     // declared length of each element
  std::size_t count() const { return n_; }     // number of elements
  char* data() const { return p_; }
  Chars operator()(std::size_t i1) const { return Chars(p_ + (i1 - 1) * len_, len_); }
  std::string_view get(std::size_t i1) const { return std::string_view(p_ + (i1 - 1) * len_, len_); }
  // Elements first..first+count-1 as an array of their own.
  CharArrayRef part(std::size_t first, std::size_t count) const {
    return CharArrayRef(p_ + (first - 1) * len_, len_, count);
  }

 private:
  char* p_ = nullptr;
  std::size_t len_ = 0;
  std::size_t n_ = 0;
};

// An owning array of texts of one declared length, blank at creation, 1-based.
class CharArray {
 public:
  CharArray() = default;
  CharArray(std::size_t len, std::size_t count) { resize(len, count); }
  // New elements are blank; existing ones keep their content.
  void resize(std::size_t len, std::size_t count) {
    if (len != len_) {
      std::vector<char> next(len * count, ' ');
      const std::size_t keep = std::min(count, n_);
      for (std::size_t i = 0; i < keep; ++i)
        Chars(next.data() + i * len, len).assign(std::string_view(b_.data() + i * len_, len_));
      b_.swap(next);
    } else {
      b_.resize(len * count, ' ');
    }
    len_ = len;
    n_ = count;
  }
  void clear() {
    b_.clear();
    b_.shrink_to_fit();
    n_ = 0;
  }
  std::size_t len() const { return len_; }
  std::size_t count() const { return n_; }
  char* data() { return b_.data(); }
  Chars operator()(std::size_t i1) { return Chars(b_.data() + (i1 - 1) * len_, len_); }
  std::string_view get(std::size_t i1) const { return std::string_view(b_.data() + (i1 - 1) * len_, len_); }
  CharArrayRef ref() { return CharArrayRef(b_.data(), len_, n_); }
  operator CharArrayRef() { return ref(); }  // NOLINT

 private:
  std::vector<char> b_;
  std::size_t len_ = 0;
  std::size_t n_ = 0;
};

}  // namespace kel
