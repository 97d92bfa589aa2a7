// Record input and output on connected units.
//
// Unformatted sequential records are framed as a 4-byte little-endian length,
// the bytes, and the same length again. A read takes one whole record; taking
// fewer items than it holds is normal, taking more gives kRecordTooShort.
// A write after a read, a rewind or a backspace makes that record the last
// one of the file. Formatted sequential records are lines: reads drop one
// carriage return before the line feed, writes end lines with a line feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel::rt {

using i4 = std::int32_t;

// Builds one unformatted record in the unit's own buffer and writes it on
// finish(). Items are appended in order; 4-byte values little-endian.
class RecordWriter {
 public:
  explicit RecordWriter(i4 unit);
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;
  ~RecordWriter();  // a writer never finished writes nothing

  RecordWriter& put_int(i4 v);
  RecordWriter& put_real(float v);
  RecordWriter& put_text(std::string_view s);  // the characters at their full length
  RecordWriter& put_ints(std::span<const i4> v);
  RecordWriter& put_reals(std::span<const float> v);
  RecordWriter& put_bytes(const void* data, std::size_t n);
  // Writes the record; returns the status (also of any earlier failure).
  i4 finish();

 private:
  void append(const void* data, std::size_t n);
  void append_words(const void* words, std::size_t n);  // 4-byte values, little-endian
  i4 unit_;
  i4 status_ = 0;
  bool done_ = false;
};

// Reads the next whole unformatted record at construction; status() tells
// how: 0, kEndOfFile, or an error. Each get takes the next bytes of the record.
// A get beyond the record's end fails with kRecordTooShort and stores nothing.
class RecordReader {
 public:
  explicit RecordReader(i4 unit);
  // Reads only the first bytes of the next record, passing over the rest:
  // the reader holds the record cut to at most first bytes.
  RecordReader(i4 unit, std::size_t first);
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  i4 status() const { return status_; }
  std::size_t size() const { return size_; }
  std::size_t remaining() const { return size_ - pos_; }

  bool get_int(i4& v);
  bool get_real(float& v);
  bool get_text(Chars s);  // fills the text at its full length
  bool get_ints(std::span<i4> v);
  bool get_reals(std::span<float> v);
  bool get_bytes(void* data, std::size_t n);
  bool skip(std::size_t n);
  // The record's bytes not yet taken (valid until the next operation on the unit).
  std::span<const std::byte> rest() const;

 private:
  bool take(void* out, std::size_t n);
  i4 unit_;
  i4 status_ = 0;
  const std::byte* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
};

// Writes one unformatted record whose bytes are the pieces, in order, each
// copied once on its way to the file (a record of an array's values need not
// be gathered first). Returns the status.
i4 write_record(i4 unit, std::span<const std::span<const std::byte>> pieces);

// Reads and discards the next unformatted record (only its length markers are read).
i4 skip_record(i4 unit);

// The first bytes of a record, as a list of a file's headers needs them.
inline constexpr std::size_t kRecordHead = 4;
struct RecordHead {
  std::int64_t at = 0;           // where the record starts in the file
  char text[kRecordHead] = {};   // its first bytes
};

// A unit keeps the first bytes of the unformatted records it reads or
// writes in order from the file's first record, so that the file need not be
// read again for them. True when that list covers the whole file (no record
// shorter than kRecordHead bytes stopped it, and it did not outgrow its
// bound): heads then holds, in file order, the records whose first
// kRecordHead bytes are not all blank (valid until the next operation on the
// unit).
bool known_record_heads(i4 unit, std::span<const RecordHead>& heads);

// Direct access: record n (from 1) of the unit's fixed record length. A
// record shorter than the length is padded (blanks for formatted, zero bytes
// for unformatted); a longer one is kRecordTooLong. Reading a record beyond
// the file (or record 0) gives kNoSuchRecord, more bytes than the record
// length kRecordTooShort.
i4 write_direct(i4 unit, i4 record, const void* data, std::size_t n);
i4 read_direct(i4 unit, i4 record, void* data, std::size_t n);

// Byte streams (Access::Stream, unformatted): read or write bytes at the
// current position. A read that meets the end gives what there is in got and
// kEndOfFile when got < n.
i4 stream_read(i4 unit, void* data, std::size_t n, std::size_t& got);
i4 stream_write(i4 unit, const void* data, std::size_t n);

// Formatted sequential lines.
i4 write_line(i4 unit, std::string_view line);

// Lines are read in bounded memory: a reader keeps at most the characters it
// asks for, whatever the length of the line, so that a damaged file or an
// endless stream never makes it allocate without bound.
//
// The 512 columns in which the system reads a line, and one more, which
// tells a caller that the line is longer.
inline constexpr std::size_t kLineKeep = 513;

// Reads the next line (without its line end): at most keep of its characters
// into line; the rest of a longer line is passed over. length, when given,
// receives the number of characters of the whole line. kEndOfFile at the end.
i4 read_line(i4 unit, std::string& line, std::size_t keep = kLineKeep, std::int64_t* length = nullptr);

// Reads a line in parts, for a caller that must see the whole of a line of
// any length in bounded memory: at most max (at least 2) characters of it
// into part, and more tells whether the line goes on. The first call for a
// line has continued false (kEndOfFile at the end of the file); while more
// is true, the next call with continued true gives the next part.
i4 read_line_part(i4 unit, std::string& part, std::size_t max, bool continued, bool& more);

// The bytes of the file on the unit from its position to its end; -1 when
// the unit is a stream whose end is not known.
std::int64_t bytes_left(i4 unit);

}  // namespace kel::rt
