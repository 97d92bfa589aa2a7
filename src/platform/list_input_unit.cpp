// Free-form reads from units, a line at a time. Kept apart from the reads
// from texts so that those link without the unit layer.
#include <string>

#include "platform/list_input.h"
#include "platform/list_scan.h"
#include "platform/records.h"
#include "platform/status.h"

namespace kel::rt {

namespace {

// The lines of a unit, a long line handed over in pieces of bounded size.
// A piece ends just after a separator, where the scanner sees no difference
// from a line end, so that no value is ever split; the characters after that
// separator are carried into the next piece. A value longer than a whole
// piece is no number.
class UnitSource : public detail::LineSource {
 public:
  static constexpr std::size_t kPiece = std::size_t{1} << 16;

  explicit UnitSource(i4 unit) : unit_(unit) {}
  i4 next_line(std::string_view& line) override {
    thread_local std::string buf;   // keep their capacity from read to read
    thread_local std::string part;
    buf.assign(carry_);
    carry_.clear();
    const bool continued = more_;
    if (const i4 st = read_line_part(unit_, part, kPiece - buf.size(), continued, more_); st != kOk) return st;
    buf += part;
    if (more_) {
      const std::size_t cut = buf.find_last_of(" \t\r,/");
      if (cut == std::string::npos) return kBadNumber;
      carry_.assign(buf, cut + 1);
      buf.resize(cut + 1);
    }
    line = buf;
    return kOk;
  }
  // Passes over the rest of a line the scan stopped in: the next read
  // starts on the next line.
  i4 finish(i4 status) {
    std::string part;
    while (more_) {
      if (const i4 st = read_line_part(unit_, part, kPiece, true, more_); st != kOk) return status == kOk ? st : status;
    }
    return status;
  }

 private:
  i4 unit_;
  bool more_ = false;
  std::string carry_;
};

}  // namespace

i4 list_read(i4 unit, std::span<float> values) {
  UnitSource source(unit);
  return source.finish(detail::list_scan(source, values, values.size(), 1));
}

i4 list_read(i4 unit, std::span<i4> values) {
  UnitSource source(unit);
  return source.finish(detail::list_scan(source, values, values.size(), 1));
}

i4 list_read(i4 unit, std::span<float> values, std::size_t n, std::size_t stride) {
  UnitSource source(unit);
  return source.finish(detail::list_scan(source, values, n, stride));
}

i4 list_read(i4 unit, std::span<i4> values, std::size_t n, std::size_t stride) {
  UnitSource source(unit);
  return source.finish(detail::list_scan(source, values, n, stride));
}

}  // namespace kel::rt
