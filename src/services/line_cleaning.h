// Cleaning a line before it is parsed: "!" comments and control characters.
// Used by the answer reader, the Command-file reader and the text data files.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Removes the "!" comment of text (blanked from the "!" on); "!!" stands for
// one "!" and the rest of the text moves left over the second one. noncom is
// the number of characters before the comment.
void KLISEX(Chars text, i4& noncom, Chars err);
// Copies intext to outtext (blank-filled first): characters of blankset
// become blanks silently; any other control character (code below 32 or
// 127) not in allowed becomes a blank and is complained of: found 1 and
// firstpos the position of the first.
void KLRMCC(std::string_view intext, std::string_view blankset, std::string_view allowed, Chars outtext, i4& found,
            i4& firstpos, Chars err);

}  // namespace kel

namespace kel {

// What KLRMCC (the tab given and every other control character made blanks)
// and then KLISEX would find in a whole line, taken from the line's parts in
// order, so that a line of any length is judged in bounded memory.
class LineScan {
 public:
  // Characters of the part before the comment kept at the end of tail().
  static constexpr std::size_t kTail = 41;

  explicit LineScan(char tab) : tab_(tab) {}
  void add(std::string_view part);
  // After the last part.
  void end();

  // Position of the last character that is not a blank (the line's length
  // for len_trim), and of the first control character other than the tab
  // (0 when none) with that character.
  std::int64_t length() const { return length_; }
  std::int64_t control_pos() const { return control_pos_; }
  char control_char() const { return control_char_; }
  // KLISEX's count over the line up to length(): the characters before the
  // comment, "!!" counted once.
  std::int64_t noncomment() const { return comment_ ? at_comment_ : at_nonblank_; }
  // The part before the comment up to its last non-blank character: its
  // length, and its last kTail characters (fewer when it is shorter).
  std::int64_t used() const { return used_; }
  std::string_view tail() const { return std::string_view(window_, window_len_); }

 private:
  void emit(char c, bool raw_nonblank);
  char tab_;
  std::int64_t pos_ = 0, length_ = 0, control_pos_ = 0;
  char control_char_ = ' ';
  bool bang_ = false, comment_ = false;
  std::int64_t count_ = 0, at_comment_ = 0, at_nonblank_ = 0, used_ = 0;
  std::int64_t blanks_ = 0;  // blanks emitted since the last non-blank
  char window_[kTail] = {};
  std::size_t window_len_ = 0;
};

}  // namespace kel
