/*
 * Parses a format text in parentheses into a flat array of operations, then walks that array one
 * event at a time. The Parser reads left to right and skips blanks. It appends each operation
 * through add and links every Open with its Close through match. At the outer closing parenthesis
 * it appends End and records as the reversion point the last top-level group, or 0.
 * FormatCursor::next steps pc_ through the operations, counting repeats in left_ and group repeats
 * in a stack of frames, until it has a data item, literal, skip or record break to report.
 * Literals are kept as offsets into the viewed text, so that text must outlive the program.
 */
#include "platform/format_program.h"

namespace kel::rt::detail {

namespace {

// The largest width, count or repeat accepted in a format text.
constexpr i4 kMaxNumber = 100000;

class Parser {
 public:
  Parser(std::string_view text, FormatProgram& prog) : s_(text), prog_(prog) {}

  bool run() {
    prog_.text = s_;
    prog_.count = 0;
    if (peek() != '(') return false;
    ++i_;
    int opens[kMaxGroupDepth];
    int depth = 0;
    int last_group = -1;
    for (;;) {
      const char c = peek();
      if (c == 0) return false;
      if (c == ',') {
        ++i_;
      } else if (c == ')') {
        ++i_;
        if (depth == 0) {
          FormatOp op;
          op.kind = FormatOp::Kind::End;
          if (!add(op)) return false;
          // For "(1X,4(I5,A))" the group opens at index 1, so reversion is 1; with no top-level
          // group the whole format is used again.
          prog_.reversion = last_group >= 0 ? last_group : 0;
          return true;
        }
        const int open = opens[--depth];
        FormatOp op;
        op.kind = FormatOp::Kind::Close;
        op.match = open;
        if (!add(op)) return false;
        // This fills in the Open's match with the index of the Close just added, so each of the
        // two points to the other.
        prog_.ops[static_cast<std::size_t>(open)].match = prog_.count - 1;
        if (depth == 0) last_group = open;
      } else if (c == '\'' || c == '"') {
        if (!literal(c)) return false;
      } else if (c == '/' || c == ':') {
        ++i_;
        FormatOp op;
        op.kind = c == '/' ? FormatOp::Kind::Slash : FormatOp::Kind::Colon;
        if (!add(op)) return false;
      } else {
        bool negative = false;
        if (c == '+' || c == '-') {
          negative = c == '-';
          ++i_;
        }
        // n stays -1 when no digits come before the letter, and the repeat then defaults to 1.
        i4 n = -1;
        if (is_digit(peek()) && !number(n)) return false;
        const bool signed_count = negative || (c == '+');
        const char letter = upper(peek());
        if (letter == 'P') {
          ++i_;
          // P needs a count, and only P takes a sign: "-2P" gives a factor of -2.
          if (n < 0) return false;
          FormatOp op;
          op.kind = FormatOp::Kind::Scale;
          op.w = negative ? -n : n;
          if (!add(op)) return false;
          continue;
        }
        // A sign before anything but P fails, and so does a zero count, except for 0X, which skips
        // no positions.
        if (signed_count || (n == 0 && letter != 'X')) return false;
        const i4 repeat = n < 0 ? 1 : n;
        if (letter == '(') {
          ++i_;
          // opens holds at most kMaxGroupDepth indices, so deeper nesting fails here rather than
          // writing past the array.
          if (depth == kMaxGroupDepth) return false;
          FormatOp op;
          op.kind = FormatOp::Kind::Open;
          op.repeat = repeat;
          opens[depth++] = prog_.count;
          if (!add(op)) return false;
        } else if (letter == '/') {
          ++i_;
          FormatOp op;
          op.kind = FormatOp::Kind::Slash;
          op.repeat = repeat;
          if (!add(op)) return false;
        } else if (letter == 'X') {
          ++i_;
          FormatOp op;
          op.kind = FormatOp::Kind::Skip;
          op.w = repeat;
          if (!add(op)) return false;
        } else if (!descriptor(letter, repeat)) {
          return false;
        }
      }
    }
  }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

  // The next character that is not a blank (0 at the end of the text).
  char peek() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    return i_ < s_.size() ? s_[i_] : 0;
  }

  // The digits must be adjacent, since no blanks are skipped between them. The check after each
  // digit stops at the first value above kMaxNumber, so n cannot overflow.
  bool number(i4& n) {
    if (!is_digit(peek())) return false;
    n = 0;
    while (i_ < s_.size() && is_digit(s_[i_])) {
      n = n * 10 + (s_[i_++] - '0');
      if (n > kMaxNumber) return false;
    }
    return true;
  }

  bool add(const FormatOp& op) {
    if (prog_.count == kMaxFormatOps) return false;
    prog_.ops[static_cast<std::size_t>(prog_.count++)] = op;
    return true;
  }

  // A doubled quote is stepped over as two characters and does not end the literal. A text that
  // ends before the closing quote fails. For 'it''s', len is 5 and literal_size gives 4.
  bool literal(char quote) {
    const std::size_t start = ++i_;
    for (;;) {
      if (i_ >= s_.size()) return false;
      if (s_[i_] == quote) {
        if (i_ + 1 < s_.size() && s_[i_ + 1] == quote) {
          i_ += 2;
          continue;
        }
        break;
      }
      ++i_;
    }
    FormatOp op;
    op.kind = FormatOp::Kind::Literal;
    op.pos = static_cast<i4>(start);
    op.len = static_cast<i4>(i_ - start);
    op.quote = quote;
    ++i_;
    return add(op);
  }

  bool descriptor(char letter, i4 repeat) {
    FormatOp op;
    op.repeat = repeat;
    ++i_;
    switch (letter) {
      case 'A':
        op.kind = FormatOp::Kind::A;
        // The width of A is optional, but A0 fails.
        if (is_digit(peek()) && (!number(op.w) || op.w == 0)) return false;
        return add(op);
      case 'I':
        op.kind = FormatOp::Kind::I;
        if (!number(op.w) || op.w == 0) return false;
        if (peek() == '.') {
          ++i_;
          // The minimum digits may not exceed the width: "I5.6" fails.
          if (!number(op.d) || op.d > op.w) return false;
        }
        return add(op);
      case 'F':
      case 'E':
      case 'G':
        op.kind = letter == 'F' ? FormatOp::Kind::F : letter == 'E' ? FormatOp::Kind::E : FormatOp::Kind::G;
        // F, E and G all need a nonzero width and a decimal count. Only E and G may add exponent
        // digits, and those must not be zero.
        if (!number(op.w) || op.w == 0 || peek() != '.') return false;
        ++i_;
        if (!number(op.d)) return false;
        if (letter != 'F' && upper(peek()) == 'E') {
          ++i_;
          if (!number(op.e) || op.e == 0) return false;
        }
        return add(op);
      default:
        return false;
    }
  }

  std::string_view s_;
  FormatProgram& prog_;
  std::size_t i_ = 0;
};

}  // namespace

bool parse_format(std::string_view text, FormatProgram& prog) { return Parser(text, prog).run(); }

int literal_size(const FormatProgram& prog, const FormatOp& op) {
  int n = 0;
  for (i4 k = 0; k < op.len; ++k, ++n)
    if (prog.text[static_cast<std::size_t>(op.pos + k)] == op.quote) ++k;  // a doubled quote is one
  return n;
}

void copy_literal(const FormatProgram& prog, const FormatOp& op, char* out) {
  for (i4 k = 0; k < op.len; ++k) {
    const char c = prog.text[static_cast<std::size_t>(op.pos + k)];
    *out++ = c;
    if (c == op.quote) ++k;
  }
}

FormatCursor::Event FormatCursor::next(bool items_left) {
  using Kind = FormatOp::Kind;
  for (;;) {
    const FormatOp& op = prog_.ops[static_cast<std::size_t>(pc_)];
    switch (op.kind) {
      case Kind::A:
      case Kind::I:
      case Kind::F:
      case Kind::E:
      case Kind::G:
        if (!items_left) return Event::Done;
        // For 3I5, the first call sets left_ to 3, and the third call resets it to -1 and moves
        // on.
        if (left_ < 0) left_ = op.repeat;
        current_ = pc_;
        if (--left_ == 0) {
          left_ = -1;
          ++pc_;
        }
        data_seen_ = true;
        return Event::Data;
      case Kind::Literal:
      case Kind::Skip:
        current_ = pc_++;
        return op.kind == Kind::Literal ? Event::Literal : Event::Skip;
      case Kind::Slash:
        if (left_ < 0) left_ = op.repeat;
        if (--left_ == 0) {
          left_ = -1;
          ++pc_;
        }
        return Event::NewRecord;
      case Kind::Colon:
        if (!items_left) return Event::Done;
        ++pc_;
        break;
      case Kind::Scale:
        scale_ = op.w;
        ++pc_;
        break;
      case Kind::Open:
        // The parser's depth limit keeps this push inside stack_, because repeating a group jumps
        // back past its Open without pushing again.
        stack_[static_cast<std::size_t>(depth_++)] = {pc_, op.repeat};
        ++pc_;
        break;
      case Kind::Close: {
        Frame& f = stack_[static_cast<std::size_t>(depth_ - 1)];
        // For 2(I5) the first Close jumps back to just after the Open, and the second pops the
        // frame.
        if (--f.left > 0) {
          pc_ = f.open + 1;
        } else {
          --depth_;
          ++pc_;
        }
        break;
      }
      case Kind::End:
        if (!items_left) return Event::Done;
        // Items remain: a new record, and the format again from the last group
        // (or from its start). A format (or last group) without data
        // descriptors would take none of them: its text is written once and
        // the items are left unused.
        if (!data_seen_) return Event::Done;
        data_seen_ = false;
        // The reversion target is a top-level group or the start, so the stack starts empty again;
        // scale_ is kept.
        depth_ = 0;
        pc_ = prog_.reversion;
        return Event::NewRecord;
    }
  }
}

}  // namespace kel::rt::detail
