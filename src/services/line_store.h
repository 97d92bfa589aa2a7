// The line store of the message formatter: builds the current line from the
// items of one pass, breaks lines so that none is wider than the pass's
// width, marks the continuation lines of comment blocks with "!", and writes
// every finished line through KLTOW. Used by KLTOG only.
#pragma once

#include <string>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

class LineStore {
 public:
  // Starts a pass writing to dest/unit with the line kind and the longest line allowed.
  void start(char dest, i4 unit, char kind, i4 width);
  // Each step returns false when a write failed (err set, trace written).
  bool append(std::string_view item, Chars err);
  bool end_line(Chars err);                // "\n"
  bool page(char form_feed, Chars err);    // "\f"
  void mark_break() { break_ = line_.size(); }  // "\b"
  // End of the pass; an empty message still gives one blank line after "\n"
  // or when it met no escape but "\x" and "\b".
  bool finish(bool no_escape_yet, Chars err);
  // Error exits: writes what the line holds, unchecked and unwrapped.
  void empty();

 private:
  bool write(std::string_view text, char kind, Chars err);
  bool write(std::string_view text, Chars err) { return write(text, kind_, err); }
  // Writes prefix + body, cutting body so that every line fits the width.
  bool write_prefixed(std::string_view prefix, std::string_view body, Chars err);
  // Writes a line that may exceed the width only by its " !" prefix.
  bool write_fitted(std::string_view line, Chars err);
  bool cut_long_item(std::string_view item, Chars err);

  char dest_ = 't';
  i4 unit_ = 0;
  char kind_ = 'x';
  std::size_t width_ = 79;
  std::string line_;          // the current line; its size is the line length
  std::size_t break_ = 0;     // break column of the last "\b"; 0 for none
  bool comment_ = false;      // lines of this message are comment lines
  bool last_comment_ = false; // the last line written from the store looked like a comment
  bool newline_last_ = false; // the last action was "\n"
  std::string piece_;         // work text for "!"-prefixed pieces
};

}  // namespace kel
