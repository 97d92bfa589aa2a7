/*
 * Writes formatted items as records to a sink. format_write walks the parsed format with a
 * FormatCursor, edits each data item, literal or skip into a RecordBuilder, and hands the record
 * to the sink at each "/" and at the end. The builder's buffer is thread_local and reused across
 * calls, so a record view stays valid only until the next write. write_internal targets a text
 * array through InternalSink, which assigns a record only once it is complete.
 */
#include "platform/format.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/fault.h"
#include "platform/format_program.h"
#include "platform/format_write.h"
#include "platform/status.h"

namespace kel::rt {

namespace detail {

namespace {

// One record under construction. Positioning (X) moves without writing;
// the record ends at the last character written, and a gap left by
// positioning is blank.
class RecordBuilder {
 public:
  RecordBuilder(std::string& buf, std::size_t limit) : buf_(buf), limit_(limit) {}

  // Room for the next n characters, or nullptr beyond the record's limit.
  char* reserve(std::size_t n) {
    // pos_ > limit_ is tested first because skip may move pos_ past the limit, so limit_ - pos_
    // cannot wrap. Example: limit 10, pos 8, n 3 gives 3 > 2 and nullptr.
    if (pos_ > limit_ || n > limit_ - pos_) return nullptr;
    if (buf_.size() < pos_ + n) buf_.resize(pos_ + n, ' ');
    // A gap left by skip is blanked only when something is written after it, so trailing skips
    // never lengthen the record. The blanking is needed because the reused buffer may still hold
    // text from an earlier record.
    if (pos_ > end_) std::memset(buf_.data() + end_, ' ', pos_ - end_);
    char* p = buf_.data() + pos_;
    pos_ += n;
    end_ = std::max(end_, pos_);
    return p;
  }
  void skip(std::size_t n) { pos_ += n; }
  void start() { pos_ = end_ = 0; }
  std::string_view record() const { return {buf_.data(), end_}; }

 private:
  std::string& buf_;
  std::size_t limit_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// Aw: a longer field right-justifies the text, a shorter one takes its start.
i4 put_text(RecordBuilder& rb, i4 w, std::string_view s) {
  // A plain A (negative w) takes the text's own length. Example: w 5 with "ab" gives "   ab", and
  // w 1 gives "a".
  const std::size_t width = w < 0 ? s.size() : static_cast<std::size_t>(w);
  char* p = rb.reserve(width);
  if (p == nullptr) return kInternalRecordTooLong;
  if (width > s.size()) {
    std::memset(p, ' ', width - s.size());
    if (!s.empty()) std::memcpy(p + (width - s.size()), s.data(), s.size());
  } else if (width > 0) {
    std::memcpy(p, s.data(), width);
  }
  return kOk;
}

i4 edit_item(RecordBuilder& rb, const FormatOp& op, int scale, const FmtItem& item) {
  using Kind = FormatOp::Kind;
  using Item = FmtItem::Kind;
  // G with a text item is edited as Aw. Any other descriptor with a text item is rejected below.
  if (op.kind == Kind::A || (op.kind == Kind::G && item.kind == Item::Text)) {
    if (item.kind != Item::Text) return kFormatError;
    return put_text(rb, op.w, item.s);
  }
  const bool integer = op.kind == Kind::I || op.kind == Kind::G;
  if (item.kind == Item::Text || (item.kind == Item::Int && !integer) || (item.kind == Item::Real && op.kind == Kind::I))
    return kFormatError;
  char* p = rb.reserve(static_cast<std::size_t>(op.w));
  if (p == nullptr) return kInternalRecordTooLong;
  if (item.kind == Item::Int) {
    // Only Iw.m passes its d as the minimum digit count; G passes -1.
    edit_int(p, op.w, op.kind == Kind::I ? op.d : -1, item.i);
    return kOk;
  }
  switch (op.kind) {
    case Kind::F: edit_fixed(p, op.w, op.d, scale, item.r); break;
    case Kind::E: edit_exp(p, op.w, op.d, op.e, scale, item.r); break;
    default: edit_general(p, op.w, op.d, op.e, scale, item.r); break;
  }
  return kOk;
}

}  // namespace

i4 format_write(RecordSink& sink, std::string_view format, std::span<const FmtItem> items) {
  const FormatProgram* prog = cached_format(format);
  if (prog == nullptr) return kFormatError;
  thread_local std::string buf;
  RecordBuilder rb(buf, sink.limit());
  FormatCursor cursor(*prog);
  std::size_t next = 0;
  for (;;) {
    switch (cursor.next(next < items.size())) {
      case FormatCursor::Event::Data:
        if (const i4 st = edit_item(rb, cursor.op(), cursor.scale(), items[next++]); st != kOk) return st;
        break;
      case FormatCursor::Event::Literal: {
        char* p = rb.reserve(static_cast<std::size_t>(literal_size(*prog, cursor.op())));
        if (p == nullptr) return kInternalRecordTooLong;
        copy_literal(*prog, cursor.op(), p);
        break;
      }
      case FormatCursor::Event::Skip:
        rb.skip(static_cast<std::size_t>(cursor.op().w));
        break;
      case FormatCursor::Event::NewRecord:
        if (const i4 st = sink.put(rb.record()); st != kOk) return st;
        // When "/" is reached with no further internal record, the write fails rather than
        // dropping output.
        if (!sink.more()) return kInternalRecordTooLong;
        rb.start();
        break;
      case FormatCursor::Event::Done:
        // The last record is put even when it is empty.
        return sink.put(rb.record());
    }
  }
}

}  // namespace detail

namespace {

// Consecutive records of an internal file; each is assigned (blank-padded)
// only when it is complete, so a failed record keeps its old content.
class InternalSink : public detail::RecordSink {
 public:
  explicit InternalSink(CharArrayRef records) : records_(records) {}
  std::size_t limit() const override { return records_.len(); }
  i4 put(std::string_view record) override {
    // Pre-increment because the array is 1-based. The assignment pads or cuts the record to the
    // element length.
    records_(++written_).assign(record);
    return kOk;
  }
  bool more() const override { return written_ < records_.count(); }

 private:
  CharArrayRef records_;
  std::size_t written_ = 0;
};

}  // namespace

i4 write_internal(Chars record, std::string_view format, std::span<const FmtItem> items) {
  return write_internal(CharArrayRef(record.data(), record.size(), 1), format, items);
}

i4 write_internal(CharArrayRef records, std::string_view format, std::span<const FmtItem> items) {
  // A target with no records fails before any formatting is done.
  if (records.count() == 0) return kInternalRecordTooLong;
  // A fault armed for internal writes returns its status before anything is written.
  if (i4 st = 0; fault_hit(FaultOp::InternalWrite, -1, st)) return st;
  InternalSink sink(records);
  return detail::format_write(sink, format, items);
}

}  // namespace kel::rt
