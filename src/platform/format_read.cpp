// Formatted reads from an internal record: A, Aw, Fw.d (E and G fields are
// read as F), nX and the scale factor.
#include <cstring>

#include "platform/format.h"
#include "platform/format_program.h"
#include "platform/format_write.h"
#include "platform/number_text.h"
#include "platform/status.h"

namespace kel::rt {

namespace {

// The field of w characters at pos; positions beyond the record read as blanks
// (the caller treats the missing part so).
std::string_view field_at(std::string_view record, std::size_t pos, std::size_t w) {
  if (pos >= record.size()) return {};
  return record.substr(pos, w);
}

}  // namespace

i4 read_internal(std::string_view record, std::string_view format, std::span<FmtTarget> targets) {
  using detail::FormatCursor;
  using Kind = detail::FormatOp::Kind;
  const detail::FormatProgram* prog = detail::cached_format(format);
  if (prog == nullptr) return kFormatError;
  FormatCursor cursor(*prog);
  std::size_t pos = 0;
  std::size_t next = 0;
  for (;;) {
    switch (cursor.next(next < targets.size())) {
      case FormatCursor::Event::Data: {
        const detail::FormatOp& op = cursor.op();
        FmtTarget& t = targets[next++];
        if (op.kind == Kind::A) {
          if (t.kind != FmtTarget::Kind::Text) return kFormatError;
          // Aw: a field at least as long as the text gives the text its last
          // characters; a shorter one fills its start, blanks after.
          const std::size_t len = t.s.size();
          const std::size_t w = op.w < 0 ? len : static_cast<std::size_t>(op.w);
          const std::string_view f = field_at(record, pos, w);
          if (w >= len) {
            const std::size_t from = w - len;  // field position of the first character taken
            t.s.fill(' ');
            for (std::size_t i = 0; i < len; ++i)
              if (from + i < f.size()) t.s[i] = f[from + i];
          } else {
            t.s.assign(f);
          }
          pos += w;
        } else if (op.kind == Kind::F || op.kind == Kind::E || op.kind == Kind::G) {
          if (t.kind != FmtTarget::Kind::Real) return kFormatError;
          const std::size_t w = static_cast<std::size_t>(op.w);
          float v = 0.0f;
          if (!detail::parse_real(field_at(record, pos, w), true, op.d, cursor.scale(), v)) return kBadNumber;
          *t.r = v;
          pos += w;
        } else {
          return kFormatError;
        }
        break;
      }
      case FormatCursor::Event::Skip:
        pos += static_cast<std::size_t>(cursor.op().w);
        break;
      case FormatCursor::Event::NewRecord:
        return kEndOfFile;  // one record only
      case FormatCursor::Event::Done:
        return kOk;
      case FormatCursor::Event::Literal:
        return kFormatError;  // no literals in input
    }
  }
}

}  // namespace kel::rt
