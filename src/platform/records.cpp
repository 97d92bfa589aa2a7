#include "platform/records.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/status.h"
#include "platform/unit_io.h"

namespace kel::rt {

using detail::Unit;

namespace {

constexpr std::size_t kMarker = 4;  // one record length marker

std::uint32_t load_le32(const std::byte* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void store_le32(std::byte* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::byte>(v >> (8 * i));
}

// Copies n 4-byte values between memory and the little-endian file layout.
[[maybe_unused]] void copy_words(void* dst, const void* src, std::size_t n) {
  std::memcpy(dst, src, n * 4);
  if constexpr (std::endian::native == std::endian::big) {
    auto* b = static_cast<std::byte*>(dst);
    for (std::size_t i = 0; i < n; ++i, b += 4) {
      std::swap(b[0], b[3]);
      std::swap(b[1], b[2]);
    }
  }
}

bool unformatted_sequential(const Unit& u) {
  return u.options.form == Form::Unformatted && u.options.access == Access::Sequential;
}

// Writes one record of the pieces' bytes, in order, behind and before its
// length markers. Each piece goes to the file by the unit's buffer once.
i4 write_framed(Unit& u, std::span<const std::span<const std::byte>> pieces) {
  std::size_t len = 0;
  for (const std::span<const std::byte>& p : pieces) {
    if (p.size() > static_cast<std::size_t>(std::numeric_limits<i4>::max()) - len) return kRecordTooLong;
    len += p.size();
  }
  if (const i4 st = detail::prepare_sequential_write(u); st != kOk) return st;
  std::byte marker[kMarker];
  store_le32(marker, static_cast<std::uint32_t>(len));
  const std::int64_t start = u.pos;
  std::int64_t at = start;
  i4 st = detail::write_at(u, at, marker, kMarker);
  at += kMarker;
  // The record's first bytes, for the unit's list of heads.
  std::byte head[kRecordHead] = {};
  std::size_t held = 0;
  for (const std::span<const std::byte>& p : pieces) {
    if (st != kOk) break;
    const std::size_t take = std::min(kRecordHead - held, p.size());
    if (take > 0) std::memcpy(head + held, p.data(), take);
    held += take;
    st = detail::write_at(u, at, p.data(), p.size());
    at += static_cast<std::int64_t>(p.size());
  }
  if (st == kOk) st = detail::write_at(u, at, marker, kMarker);
  if (st != kOk) {
    detail::forget_heads_from(u, start);  // what the file holds from there on is not known
    return st;
  }
  u.pos = at + static_cast<std::int64_t>(kMarker);
  detail::note_record(u, start, head, len, true);
  return kOk;
}

bool formatted_lines(const Unit& u) {
  return u.options.form == Form::Formatted && u.options.access != Access::Direct;
}

// The unit for an operation of kind op: connected, not failed by a test, and
// passing the check of its kind.
template <class Check>
Unit* unit_for(i4 unit, FaultOp op, Check ok, i4& status) {
  Unit* u = detail::find_unit(unit, status);
  if (u == nullptr) return nullptr;
  if (fault_hit(op, unit, status)) return nullptr;
  if (!ok(*u)) {
    status = kWrongAccess;
    return nullptr;
  }
  if (op == FaultOp::Write && u->options.action == Action::Read) {
    status = kWrongAccess;
    return nullptr;
  }
  return u;
}

// Grows the unit's record buffer to n bytes; kNoMemory when it cannot.
i4 size_record(Unit& u, std::size_t n) {
  try {
    u.record.resize(n);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  } catch (const std::length_error&) {
    return kNoMemory;
  }
  return kOk;
}

// How much of a record next_record gives: all of it, or only its first bytes.
constexpr std::size_t kWholeRecord = std::numeric_limits<std::size_t>::max();
// While a record is passed over, the file is read ahead only this far, so
// that the bytes passed over are not read.
constexpr std::size_t kSkimAhead = std::size_t{1} << 14;

// Reads the record that starts at the unit's position. Its first min(want,
// size) bytes are given in data (in the unit's buffer or record store); size
// is the record's length. Only the length markers and those bytes are read.
// The position moves past the record only when it is whole.
i4 next_record(Unit& u, std::size_t want, const std::byte*& data, std::size_t& size) {
  data = nullptr;
  size = 0;
  detail::before_read(u);
  detail::ReadAhead ahead(u, want == kWholeRecord ? 0 : kSkimAhead);
  std::span<const std::byte> have;
  static_assert(kRecordHead <= kMarker, "the first read holds the record's head");
  if (const i4 st = detail::readable(u, u.pos, 2 * kMarker, have); st != kOk) return st;
  if (have.empty()) {
    u.at_eof = true;
    return kEndOfFile;
  }
  if (have.size() < kMarker) return kBadFraming;
  const std::uint32_t len = load_le32(have.data());
  const std::int64_t total = static_cast<std::int64_t>(len) + 2 * kMarker;
  // The record's first bytes came with its length: kept for the unit's list
  // of heads even where the record is passed over unread.
  std::byte head[kRecordHead] = {};
  if (len >= kRecordHead && have.size() >= kMarker + kRecordHead) std::memcpy(head, have.data() + kMarker, kRecordHead);
  // A length the rest of the file cannot hold is damage, not a reason to allocate.
  if (!u.in_order && u.pos + total > u.size) return kBadFraming;

  const std::size_t give = std::min<std::size_t>(want, len);
  std::byte trailer[kMarker];
  if (give == len && len + 2 * kMarker <= detail::kBlock) {
    if (const i4 st = detail::readable(u, u.pos, static_cast<std::size_t>(total), have); st != kOk) return st;
    if (have.size() < static_cast<std::size_t>(total)) return kBadFraming;
    data = have.data() + kMarker;
    std::memcpy(trailer, have.data() + kMarker + len, kMarker);
  } else {
    if (give < len && u.in_order) return kWrongAccess;  // passing over needs positioning
    // A file's length was checked above; from a pipe the record grows as
    // its bytes arrive, so that a damaged length costs no more than the data.
    const std::size_t chunk = u.in_order ? std::size_t{1} << 24 : std::max<std::size_t>(give, 1);
    std::size_t filled = 0;
    std::size_t got = 0;
    while (filled < give) {
      const std::size_t step = std::min<std::size_t>(give - filled, chunk);
      if (const i4 st = size_record(u, filled + step); st != kOk) return st;
      const std::int64_t at = u.pos + static_cast<std::int64_t>(kMarker + filled);
      if (const i4 st = detail::read_at(u, at, u.record.data() + filled, step, got); st != kOk) return st;
      if (got < step) return kBadFraming;
      filled += step;
    }
    if (give > 0) data = u.record.data();
    const std::int64_t at = u.pos + static_cast<std::int64_t>(kMarker + len);
    if (const i4 st = detail::read_at(u, at, trailer, kMarker, got); st != kOk) return st;
    if (got < kMarker) return kBadFraming;
  }
  if (load_le32(trailer) != len) return kBadFraming;
  detail::note_record(u, u.pos, head, len, false);
  u.pos += total;
  u.at_eof = false;
  size = len;
  return kOk;
}

// The buffered bytes [end - want, end) of the file; shorter only near its start.
i4 readable_before(Unit& u, std::int64_t end, std::size_t want, std::span<const std::byte>& out) {
  const std::int64_t start = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(want));
  const bool held = u.mode == Unit::Mode::Reading && start >= u.base && end <= u.base + static_cast<std::int64_t>(u.len);
  std::int64_t from = start;
  if (!held) from = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(detail::kBlock / 2));
  std::span<const std::byte> have;
  if (const i4 st = detail::readable(u, from, static_cast<std::size_t>(end - from), have); st != kOk) return st;
  const std::size_t skip = static_cast<std::size_t>(start - from);
  const std::size_t n = static_cast<std::size_t>(end - start);
  if (have.size() < skip + n) return kBadFraming;
  out = have.subspan(skip, n);
  return kOk;
}

i4 backspace_record(Unit& u) {
  if (u.pos < static_cast<std::int64_t>(2 * kMarker)) return kBadFraming;
  std::span<const std::byte> have;
  if (const i4 st = readable_before(u, u.pos, kMarker, have); st != kOk) return st;
  const std::int64_t total = static_cast<std::int64_t>(load_le32(have.data())) + 2 * kMarker;
  if (total > u.pos) return kBadFraming;
  const std::int64_t start = u.pos - total;
  if (const i4 st = readable_before(u, start + static_cast<std::int64_t>(kMarker), kMarker, have); st != kOk) return st;
  if (static_cast<std::int64_t>(load_le32(have.data())) + 2 * static_cast<std::int64_t>(kMarker) != total) return kBadFraming;
  u.pos = start;
  return kOk;
}

i4 backspace_line(Unit& u) {
  std::int64_t end = u.pos;
  std::span<const std::byte> have;
  if (const i4 st = readable_before(u, end, 1, have); st != kOk) return st;
  if (have[0] == std::byte{'\n'}) --end;  // the line feed of the line to step back over
  while (end > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(end, 8192));
    if (const i4 st = readable_before(u, end, want, have); st != kOk) return st;
    const void* lf = nullptr;
    for (std::size_t i = have.size(); i > 0; --i) {
      if (have[i - 1] == std::byte{'\n'}) {
        lf = &have[i - 1];
        break;
      }
    }
    if (lf != nullptr) {
      end -= static_cast<std::int64_t>(have.data() + have.size() - static_cast<const std::byte*>(lf)) - 1;
      break;
    }
    end -= static_cast<std::int64_t>(have.size());
  }
  u.pos = end;
  return kOk;
}

}  // namespace

// ---- unformatted sequential records ----

RecordWriter::RecordWriter(i4 unit) : unit_(unit) {
  Unit* u = detail::find_unit(unit, status_);
  if (u != nullptr) u->record.clear();
}

RecordWriter::~RecordWriter() = default;

void RecordWriter::append(const void* data, std::size_t n) {
  if (status_ != kOk || done_) return;
  Unit* u = detail::find_unit(unit_, status_);
  if (u == nullptr) return;
  const std::size_t at = u->record.size();
  if ((status_ = size_record(*u, at + n)) != kOk) return;
  if (n > 0) std::memcpy(u->record.data() + at, data, n);
}

void RecordWriter::append_words(const void* words, std::size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    append(words, n * 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      std::byte b[4];
      copy_words(b, static_cast<const std::byte*>(words) + 4 * i, 1);
      append(b, 4);
    }
  }
}

RecordWriter& RecordWriter::put_int(i4 v) { return put_ints(std::span<const i4>(&v, 1)); }
RecordWriter& RecordWriter::put_real(float v) { return put_reals(std::span<const float>(&v, 1)); }
RecordWriter& RecordWriter::put_text(std::string_view s) {
  append(s.data(), s.size());
  return *this;
}

RecordWriter& RecordWriter::put_ints(std::span<const i4> v) {
  append_words(v.data(), v.size());
  return *this;
}

RecordWriter& RecordWriter::put_reals(std::span<const float> v) {
  append_words(v.data(), v.size());
  return *this;
}

RecordWriter& RecordWriter::put_bytes(const void* data, std::size_t n) {
  append(data, n);
  return *this;
}

i4 RecordWriter::finish() {
  if (done_) return status_;
  done_ = true;
  if (status_ != kOk) return status_;
  i4 st = kOk;
  Unit* u = unit_for(unit_, FaultOp::Write, unformatted_sequential, st);
  if (u == nullptr) return status_ = st;
  const std::span<const std::byte> whole(u->record.data(), u->record.size());
  return status_ = write_framed(*u, std::span<const std::span<const std::byte>>(&whole, 1));
}

i4 write_record(i4 unit, std::span<const std::span<const std::byte>> pieces) {
  i4 st = kOk;
  Unit* u = unit_for(unit, FaultOp::Write, unformatted_sequential, st);
  if (u == nullptr) return st;
  return write_framed(*u, pieces);
}

RecordReader::RecordReader(i4 unit) : unit_(unit) {
  Unit* u = unit_for(unit, FaultOp::Read, unformatted_sequential, status_);
  if (u == nullptr) return;
  status_ = next_record(*u, kWholeRecord, data_, size_);
}

RecordReader::RecordReader(i4 unit, std::size_t first) : unit_(unit) {
  Unit* u = unit_for(unit, FaultOp::Read, unformatted_sequential, status_);
  if (u == nullptr) return;
  status_ = next_record(*u, u->in_order ? kWholeRecord : first, data_, size_);
  size_ = std::min(size_, first);
}

bool RecordReader::take(void* out, std::size_t n) {
  if (status_ != kOk) return false;
  if (n > remaining()) {
    status_ = kRecordTooShort;
    return false;
  }
  if (n > 0) std::memcpy(out, data_ + pos_, n);
  pos_ += n;
  return true;
}

bool RecordReader::get_int(i4& v) { return get_ints(std::span<i4>(&v, 1)); }
bool RecordReader::get_real(float& v) { return get_reals(std::span<float>(&v, 1)); }
bool RecordReader::get_text(Chars s) { return take(s.data(), s.size()); }

bool RecordReader::get_ints(std::span<i4> v) {
  if (!take(v.data(), v.size_bytes())) return false;
  if constexpr (std::endian::native == std::endian::big) copy_words(v.data(), v.data(), v.size());
  return true;
}

bool RecordReader::get_reals(std::span<float> v) {
  if (!take(v.data(), v.size_bytes())) return false;
  if constexpr (std::endian::native == std::endian::big) copy_words(v.data(), v.data(), v.size());
  return true;
}

bool RecordReader::get_bytes(void* data, std::size_t n) { return take(data, n); }

bool RecordReader::skip(std::size_t n) {
  if (status_ != kOk) return false;
  if (n > remaining()) {
    status_ = kRecordTooShort;
    return false;
  }
  pos_ += n;
  return true;
}

std::span<const std::byte> RecordReader::rest() const {
  if (data_ == nullptr) return {};
  return {data_ + pos_, size_ - pos_};
}

bool known_record_heads(i4 unit, std::span<const RecordHead>& heads) {
  heads = {};
  i4 st = kOk;
  const Unit* u = detail::find_unit(unit, st);
  if (u == nullptr || u->in_order || !unformatted_sequential(*u) || u->heads_end != u->size) return false;
  heads = u->heads;
  return true;
}

namespace detail {

namespace {
// More headers than this are read back from the file instead of kept.
constexpr std::size_t kMaxHeads = std::size_t{1} << 16;
}  // namespace

void forget_heads_from(Unit& u, std::int64_t off) {
  while (!u.heads.empty() && u.heads.back().at >= off) u.heads.pop_back();
  u.heads_end = std::min(u.heads_end, off);
}

void note_record(Unit& u, std::int64_t at, const std::byte* data, std::size_t size, bool written) {
  if (written) forget_heads_from(u, at);  // the file now ends after this record
  // The list grows only by the record that follows it, and stops before a
  // record too short for a head.
  if (at != u.heads_end || size < kRecordHead) return;
  if (!std::all_of(data, data + kRecordHead, [](std::byte b) { return b == std::byte{' '}; })) {
    if (u.heads.size() >= kMaxHeads) return;
    RecordHead h;
    h.at = at;
    std::memcpy(h.text, data, kRecordHead);
    try {
      u.heads.push_back(h);
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  u.heads_end = at + static_cast<std::int64_t>(size + 2 * kMarker);
}

}  // namespace detail

i4 skip_record(i4 unit) {
  i4 st = kOk;
  Unit* u = unit_for(unit, FaultOp::Read, unformatted_sequential, st);
  if (u == nullptr) return st;
  const std::byte* data = nullptr;
  std::size_t size = 0;
  return next_record(*u, u->in_order ? kWholeRecord : 0, data, size);
}

i4 backspace(i4 unit) {
  i4 st = kOk;
  Unit* u = unit_for(unit, FaultOp::Backspace, [](const Unit& x) { return x.options.access == Access::Sequential; }, st);
  if (u == nullptr) return st;
  if (u->in_order) return u->preconnected ? kOk : ESPIPE;
  u->open_line = false;
  if (u->at_eof) {
    // After the end was met the file stays positioned after its last record.
    u->at_eof = false;
    return kOk;
  }
  if (u->pos == 0) return kOk;
  return u->options.form == Form::Unformatted ? backspace_record(*u) : backspace_line(*u);
}

// ---- direct access ----

i4 write_direct(i4 unit, i4 record, const void* data, std::size_t n) {
  i4 st = kOk;
  Unit* u = unit_for(unit, FaultOp::Write, [](const Unit& x) { return x.options.access == Access::Direct; }, st);
  if (u == nullptr) return st;
  if (record < 1) return kNoSuchRecord;
  const std::size_t recl = static_cast<std::size_t>(u->options.recl);
  if (n > recl) return kRecordTooLong;
  if ((st = size_record(*u, recl)) != kOk) return st;
  if (n > 0) std::memcpy(u->record.data(), data, n);
  const std::byte pad = u->options.form == Form::Formatted ? std::byte{' '} : std::byte{0};
  std::fill(u->record.begin() + static_cast<std::ptrdiff_t>(n), u->record.end(), pad);
  const std::int64_t at = static_cast<std::int64_t>(record - 1) * static_cast<std::int64_t>(recl);
  if ((st = detail::write_at(*u, at, u->record.data(), recl)) != kOk) return st;
  u->pos = at + static_cast<std::int64_t>(recl);
  return kOk;
}

i4 read_direct(i4 unit, i4 record, void* data, std::size_t n) {
  i4 st = kOk;
  Unit* u = unit_for(unit, FaultOp::Read, [](const Unit& x) { return x.options.access == Access::Direct; }, st);
  if (u == nullptr) return st;
  const std::int64_t recl = u->options.recl;
  if (record < 1 || static_cast<std::int64_t>(record) * recl > u->size) return kNoSuchRecord;
  if (n > static_cast<std::size_t>(recl)) return kRecordTooShort;
  const std::int64_t at = static_cast<std::int64_t>(record - 1) * recl;
  std::size_t got = 0;
  if ((st = detail::read_at(*u, at, data, n, got)) != kOk) return st;
  if (got < n) return kNoSuchRecord;
  u->pos = at + recl;
  return kOk;
}

// ---- byte streams ----

i4 stream_read(i4 unit, void* data, std::size_t n, std::size_t& got) {
  got = 0;
  i4 st = kOk;
  Unit* u = unit_for(unit, FaultOp::Read, [](const Unit& x) { return x.options.access == Access::Stream; }, st);
  if (u == nullptr) return st;
  detail::before_read(*u);
  if ((st = detail::read_at(*u, u->pos, data, n, got)) != kOk) return st;
  u->pos += static_cast<std::int64_t>(got);
  return got < n ? kEndOfFile : kOk;
}

i4 stream_write(i4 unit, const void* data, std::size_t n) {
  i4 st = kOk;
  Unit* u = unit_for(unit, FaultOp::Write, [](const Unit& x) { return x.options.access == Access::Stream; }, st);
  if (u == nullptr) return st;
  if ((st = detail::write_at(*u, u->pos, data, n)) != kOk) return st;
  u->pos += static_cast<std::int64_t>(n);
  return detail::after_write(*u);
}

// ---- formatted lines ----

i4 write_line(i4 unit, std::string_view line) {
  i4 st = kOk;
  Unit* u = unit_for(unit, FaultOp::Write, formatted_lines, st);
  if (u == nullptr) return st;
  if ((st = detail::prepare_sequential_write(*u)) != kOk) return st;
  if ((st = detail::write_at(*u, u->pos, line.data(), line.size())) != kOk) return st;
  u->pos += static_cast<std::int64_t>(line.size());
  const char lf = '\n';
  if ((st = detail::write_at(*u, u->pos, &lf, 1)) != kOk) return st;
  u->pos += 1;
  return detail::after_write(*u);
}

namespace {

// Takes characters of the line at the unit's position, appending at most max
// of them to out (out null: none, and max is ignored). Stops at the line
// feed, which is consumed, one carriage return before it dropped (ended
// true); at the end of the file (ended and eof true); or with max characters
// taken and the line going on (ended false). taken counts the characters of
// the line passed, the dropped carriage return excluded.
i4 take_line(Unit& u, std::string* out, std::size_t max, std::int64_t& taken, bool& ended, bool& eof) {
  taken = 0;
  ended = false;
  eof = false;
  const bool bounded = out != nullptr;
  std::size_t room = max;
  bool cr_last = false;  // the character passed just before holds a carriage return
  for (;;) {
    std::span<const std::byte> have;
    if (const i4 st = detail::readable(u, u.pos, 1, have); st != kOk) return st;
    if (have.empty()) {
      ended = true;
      eof = true;
      return kOk;
    }
    const auto* begin = reinterpret_cast<const char*>(have.data());
    // One character beyond the room is looked at: a line feed there ends a full part.
    const std::size_t look = bounded && room < have.size() ? room + 1 : have.size();
    if (const void* lf = std::memchr(begin, '\n', look); lf != nullptr) {
      const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(lf) - begin);
      u.pos += static_cast<std::int64_t>(n) + 1;
      taken += static_cast<std::int64_t>(n);
      if (bounded) out->append(begin, n);
      if (n > 0 ? begin[n - 1] == '\r' : cr_last) {
        if (bounded) out->pop_back();
        --taken;
      }
      ended = true;
      return kOk;
    }
    if (bounded && have.size() > room) {
      // Full, and the character after it is no line feed: the line goes on.
      out->append(begin, room);
      u.pos += static_cast<std::int64_t>(room);
      taken += static_cast<std::int64_t>(room);
      return kOk;
    }
    std::size_t n = have.size();
    // A carriage return that would fill the part waits for the next look,
    // which tells whether a line feed follows it.
    if (bounded && n == room && n > 1 && begin[n - 1] == '\r') --n;
    if (bounded) {
      out->append(begin, n);
      room -= n;
    }
    cr_last = begin[n - 1] == '\r';
    u.pos += static_cast<std::int64_t>(n);
    taken += static_cast<std::int64_t>(n);
  }
}

}  // namespace

i4 read_line_part(i4 unit, std::string& part, std::size_t max, bool continued, bool& more) {
  part.clear();
  more = false;
  i4 st = kOk;
  Unit* u = unit_for(unit, FaultOp::Read, formatted_lines, st);
  if (u == nullptr) return st;
  detail::before_read(*u);
  if (!continued) {
    std::span<const std::byte> have;
    if ((st = detail::readable(*u, u->pos, 1, have)) != kOk) return st;
    if (have.empty()) {
      u->at_eof = true;
      return kEndOfFile;
    }
  }
  std::int64_t taken = 0;
  bool ended = false, eof = false;
  if ((st = take_line(*u, &part, std::max<std::size_t>(max, 2), taken, ended, eof)) != kOk) return st;
  more = !ended;
  if (eof) u->open_line = true;  // the last line of the file, without its line feed
  u->at_eof = false;
  return kOk;
}

i4 read_line(i4 unit, std::string& line, std::size_t keep, std::int64_t* length) {
  line.clear();
  if (length != nullptr) *length = 0;
  i4 st = kOk;
  Unit* u = unit_for(unit, FaultOp::Read, formatted_lines, st);
  if (u == nullptr) return st;
  detail::before_read(*u);
  std::span<const std::byte> have;
  if ((st = detail::readable(*u, u->pos, 1, have)) != kOk) return st;
  if (have.empty()) {
    u->at_eof = true;
    return kEndOfFile;
  }
  std::int64_t kept = 0, skipped = 0;
  bool ended = false, eof = false;
  if ((st = take_line(*u, &line, keep, kept, ended, eof)) != kOk) return st;
  if (!ended) {
    // The rest of a longer line is passed over, only counted.
    if ((st = take_line(*u, nullptr, 0, skipped, ended, eof)) != kOk) return st;
  }
  if (eof) u->open_line = true;  // the last line of the file, without its line feed
  u->at_eof = false;
  if (length != nullptr) *length = kept + skipped;
  return kOk;
}

std::int64_t bytes_left(i4 unit) {
  i4 st = kOk;
  const Unit* u = detail::find_unit(unit, st);
  if (u == nullptr || u->in_order) return -1;
  return std::max<std::int64_t>(0, u->size - u->pos);
}

}  // namespace kel::rt
