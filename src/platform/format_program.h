// Parsed run-time format texts and the walk through them.
//
// A format text is parsed into a short program of operations held in a fixed
// array (no allocation), then walked once per write or read: the walk handles
// repeat counts, groups, the scale factor and the reversion to the last
// group, and hands the data descriptors, literals and positioning to the
// writer or reader.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kel::rt::detail {

using i4 = std::int32_t;

struct FormatOp {
  enum class Kind : std::uint8_t { A, I, F, E, G, Literal, Skip, Slash, Colon, Scale, Open, Close, End };
  Kind kind = Kind::End;
  i4 repeat = 1;  // data descriptors, "/" and groups
  i4 w = -1;      // field width (-1: none given); Skip: positions; Scale: the factor
  i4 d = -1;      // decimals (F, E, G) or minimum digits (I; -1: none)
  i4 e = 0;       // exponent digits (0: none given)
  i4 pos = 0;     // Literal: offset of its first character in the text
  i4 len = 0;     // Literal: characters between the quotes, doubled quotes counted twice
  char quote = 0;  // Literal: its quote character
  i4 match = 0;   // Open: index of its Close; Close: index of its Open
};

inline constexpr int kMaxFormatOps = 128;
inline constexpr int kMaxGroupDepth = 8;

struct FormatProgram {
  std::string_view text;
  std::array<FormatOp, kMaxFormatOps> ops;
  int count = 0;
  int reversion = 0;  // where format control goes on when items remain at the end
};

// Parses a format text such as "(1X,4(1PG15.8E2,A))"; anything after the
// closing parenthesis is ignored. False when the text cannot be interpreted.
bool parse_format(std::string_view text, FormatProgram& prog);

// Number of characters a literal writes, and the writing of them.
int literal_size(const FormatProgram& prog, const FormatOp& op);
void copy_literal(const FormatProgram& prog, const FormatOp& op, char* out);

// One walk through a parsed format.
class FormatCursor {
 public:
  enum class Event { Data, Literal, Skip, NewRecord, Done };
  explicit FormatCursor(const FormatProgram& prog) : prog_(prog) {}
  // The next thing to do; items_left says whether a data item remains.
  // Done comes at the first data descriptor (or the end) met without an item.
  Event next(bool items_left);
  // The operation of the last Data, Literal or Skip event.
  const FormatOp& op() const { return prog_.ops[static_cast<std::size_t>(current_)]; }
  int scale() const { return scale_; }

 private:
  struct Frame {
    int open;
    i4 left;
  };
  const FormatProgram& prog_;
  int pc_ = 0;
  int current_ = 0;
  i4 left_ = -1;  // repetitions left of the operation at pc_ (-1: not begun)
  std::array<Frame, kMaxGroupDepth> stack_{};
  int depth_ = 0;
  int scale_ = 0;
  bool data_seen_ = false;
};

}  // namespace kel::rt::detail
