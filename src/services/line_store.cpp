#include "services/line_store.h"

#include "services/line_output.h"

namespace kel {

namespace {

bool looks_like_comment(std::string_view s) {
  return (!s.empty() && s[0] == '!') || (s.size() >= 2 && s[0] == ' ' && s[1] == '!');
}

// Where a piece of text from position s (0-based) is cut for a line of width
// w: the last blank in the right half of the line (from s + w/2 - 1 up to
// s + w - 1, never before low), or the end of the line when none lies there.
std::size_t cut_position(std::string_view text, std::size_t s, std::size_t w, std::size_t low) {
  const std::size_t top = s + w - 1;
  std::size_t from = s + w / 2;
  from = from > 0 ? from - 1 : 0;
  if (from < low) from = low;
  for (std::size_t k = top + 1; k-- > from;)
    if (text[k] == ' ') return k;
  return top;
}

}  // namespace

void LineStore::start(char dest, i4 unit, char kind, i4 width) {
  dest_ = dest;
  unit_ = unit;
  kind_ = kind;
  width_ = width > 0 ? static_cast<std::size_t>(width) : 0;
  line_.clear();
  break_ = 0;
  comment_ = false;
  last_comment_ = false;
  newline_last_ = false;
}

bool LineStore::write(std::string_view text, char kind, Chars err) {
  KLTOW(std::string_view(&dest_, 1), unit_, std::string_view(&kind, 1), text, err);
  return !err.is_error();
}

bool LineStore::write_prefixed(std::string_view prefix, std::string_view body, Chars err) {
  const std::size_t room = width_ > prefix.size() ? width_ - prefix.size() : 0;
  while (room > 0 && body.size() > room) {
    const std::size_t k = cut_position(body, 0, room, 0);
    piece_.assign(prefix).append(body.substr(0, k + 1));
    if (!write(piece_, err)) return false;
    body.remove_prefix(k + 1);
  }
  piece_.assign(prefix).append(body);
  return write(piece_, err);
}

bool LineStore::write_fitted(std::string_view line, Chars err) {
  if (line.size() <= width_ || line.size() < 2) return write(line, err);
  return write_prefixed(line.substr(0, 2), line.substr(2), err);
}

bool LineStore::append(std::string_view item, Chars err) {
  newline_last_ = false;
  const std::size_t w = item.size();
  // The item fits on the current line.
  if (line_.size() + w <= width_) {
    line_.append(item);
    return true;
  }
  // Break at the marked column; what follows it starts the next line.
  if (break_ > 0) {
    if (!write(std::string_view(line_).substr(0, break_), err)) return false;
    comment_ = looks_like_comment(line_);
    last_comment_ = comment_;
    std::string rest = line_.substr(break_);
    line_.clear();
    if (!rest.empty()) {
      if (comment_) line_ = " !";
      line_.append(rest);
    }
    break_ = 0;
    if (line_.size() + w <= width_) {
      line_.append(item);
      return true;
    }
  }
  // Write what the line holds; the item starts a new line.
  if (!line_.empty()) {
    if (!write_fitted(line_, err)) return false;
    comment_ = looks_like_comment(line_);
    last_comment_ = comment_;
  } else {
    comment_ = last_comment_;
  }
  break_ = 0;
  line_.clear();
  if (comment_ ? w + 1 <= width_ : w <= width_) {
    if (comment_) line_ = "!";
    line_.append(item);
    return true;
  }
  return cut_long_item(item, err);
}

bool LineStore::cut_long_item(std::string_view item, Chars err) {
  if (width_ < 2) return write(item, err);  // no line can hold a piece; KLTOW refuses the width
  std::size_t s = 0;
  while (true) {
    if (comment_) {
      // "!" and the piece before the blank; the blank starts the next piece.
      const std::size_t k = cut_position(item, s, width_, s + 1);
      piece_.assign("!").append(item.substr(s, k - s));
      s = k;
    } else {
      const std::size_t k = cut_position(item, s, width_, s);
      piece_.assign(item.substr(s, k - s + 1));
      s = k + 1;
    }
    if (!write(piece_, err)) return false;
    comment_ = comment_ || looks_like_comment(piece_);
    last_comment_ = comment_;
    const std::string_view rest = item.substr(s);
    if (comment_ ? rest.size() + 1 <= width_ : rest.size() <= width_) {
      line_.assign(comment_ ? "!" : "").append(rest);
      return true;
    }
  }
}

bool LineStore::end_line(Chars err) {
  if (line_.empty()) {
    if (!write(" ", err)) return false;
    comment_ = false;
  } else {
    if (!write(line_, err)) return false;
    comment_ = looks_like_comment(line_);
    last_comment_ = comment_;
  }
  newline_last_ = true;
  break_ = 0;
  line_.clear();
  return true;
}

bool LineStore::page(char form_feed, Chars err) {
  if (!line_.empty()) {
    if (!write(line_, err)) return false;
    last_comment_ = looks_like_comment(line_);
  }
  break_ = 0;
  line_.clear();
  newline_last_ = false;
  return write(std::string_view(&form_feed, 1), 'a', err);
}

bool LineStore::finish(bool no_escape_yet, Chars err) {
  if (!line_.empty()) {
    // The last line of a comment block is marked as a comment too.
    const bool ok = comment_ && !looks_like_comment(line_) ? write_prefixed(" !", line_, err) : write(line_, err);
    if (!ok) return false;
    line_.clear();
    return true;
  }
  if (newline_last_ || no_escape_yet) return write(" ", err);
  return true;
}

void LineStore::empty() {
  const std::string_view kind(&kind_, 1);
  const std::string_view dest(&dest_, 1);
  if (!line_.empty()) {
    KLTOWE(dest, unit_, kind, line_);
    line_.clear();
  } else if (newline_last_) {
    KLTOWE(dest, unit_, kind, " ");
  }
}

}  // namespace kel
