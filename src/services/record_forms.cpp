/*
 * Copies an unformatted sequential file between the Lahey and own (Fujitsu) record forms, or tests
 * whether a file is in one form. KLTCLF turns its form codes into flags and hands them to a
 * FormCopy. FormCopy's run takes two units, opens the files and checks the start of the input,
 * then copies records until a Step other than Go comes back. Each record goes through copy_record:
 * the leading length, the data in chunks, the trailing length compared with the leading one, then
 * the trailing length in the output form. GET_RL and WR_LSE read and write the variable-length
 * Lahey markers.
 */
#include "services/record_forms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>  // memory.h catches std::length_error
#include <vector>

#include "platform/files.h"
#include "platform/memory.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/line_output.h"
#include "services/message_formatter.h"
#include "services/special_files.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// Written as the first byte of each Lahey output; on a file read in own form, a first byte equal
// to it is remembered for lahey_hint.
constexpr unsigned char kLaheyMark = 0xFD;
// Largest value a Lahey length marker can carry.
constexpr std::int64_t kLaheyLimit = std::int64_t{1} << 30;
// Record data is moved through a buffer of at most this size, so that a
// damaged or hostile length never makes the copier claim that much memory.
constexpr std::size_t kChunk = std::size_t{1} << 20;

// Reads exactly n bytes. Returns 0, kEndOfFile when the file ends first, or
// a read error, already reported with the text "E--READ ERROR".
i4 read_exact(i4 unit, void* data, std::size_t n, std::size_t& got, std::string_view who, Chars err) {
  got = 0;
  const i4 st = rt::stream_read(unit, data, n, got);
  // A negative status is treated like the end of file, and only other nonzero statuses are
  // reported; got, filled by the read, lets a caller tell an end met before any byte from one met
  // part-way.
  if (st == 0 || st == rt::kEndOfFile || st < 0) return st == 0 ? 0 : rt::kEndOfFile;
  KLRERR(unit, st, err);
  err = "E--READ ERROR";
  PERETM(who, err);
  return st;
}

// Writes bytes; a failure is reported with "E-WRITE ERROR".
bool write_bytes(i4 unit, const void* data, std::size_t n, std::string_view who, Chars err) {
  const i4 st = rt::stream_write(unit, data, n);
  if (st == 0) return true;
  KLWERR(unit, st, err);
  PERETM(who, err);
  return false;
}

// Example: bytes 0x64 0x00 0x00 0x00 give 100; a b[3] of 0x80 or more gives a negative length,
// which copy_record rejects as not this form.
i4 le32(const unsigned char* b) {
  return static_cast<i4>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

// Inverse of le32: 100 becomes {0x64, 0, 0, 0}.
std::array<unsigned char, 4> to_le32(i4 v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u >> 16),
          static_cast<unsigned char>(u >> 24)};
}

// One copy or test: its units and files, given back on every way out.
class FormCopy {
 public:
  FormCopy(std::string_view inname, std::string_view outname, bool read_lahey, bool quiet, bool has_output,
           bool write_lahey, bool silent, Chars err)
      : inname_(trimmed(inname)),
        outname_(trimmed(outname)),
        read_lahey_(read_lahey),
        quiet_(quiet),
        has_output_(has_output),
        write_lahey_(write_lahey),
        silent_(silent),
        err_(err) {}

  // Runs the copy; false when it ended with an error text.
  bool run(bool& done, bool& valid);

 private:
  // Go: carry on with the next step or record; Finish: stop without an error, with valid and
  // reason_ saying how the input fared; Error: stop with err_ set and the output discarded.
  enum class Step { Go, Finish, Error };

  Step take_units();
  Step open_files();
  Step start_of_input();
  Step copy_record(bool& valid);
  Step copy_data(i4 length);
  Step trailing_length(i4 length, i4 k_in, i4& trailing);
  Step write_length(i4 value, std::string_view action, i4& k);
  Step note(std::string_view template_piece, std::string_view name);
  void lahey_hint();
  bool close_output(bool keep);
  void release();
  std::string_view not_this_form() const {
    return read_lahey_ ? "This is not a Lahey file" : "This is not a Fujitsu file";
  }

  std::string_view inname_, outname_;
  bool read_lahey_, quiet_, has_output_, write_lahey_, silent_;
  Chars err_;
  // Units come from KLUNIT; the taken and open flags let release and close_output undo just what
  // was done, whichever step stopped the run.
  i4 in_ = 0, out_ = 0;
  bool in_taken_ = false, out_taken_ = false, in_open_ = false, out_open_ = false;
  // Set only when reading own form and the first input byte is kLaheyMark; lahey_hint reads it.
  bool began_with_mark_ = false;
  // Why the input was not valid, printed by run when not silent; empty when the run stopped for
  // another cause.
  Text<80> reason_;
  // Grown, never shrunk, by copy_data and reused for every record, so its size is that of the
  // largest chunk needed so far.
  std::vector<unsigned char> buffer_;
};

// Writes a failure line about name unless silent and stops the run as Finish, not Error, so the
// caller sees done with valid false; only a failure of the line itself is an Error.
FormCopy::Step FormCopy::note(std::string_view template_piece, std::string_view name) {
  if (silent_) return Step::Finish;
  KLTO1(template_piece, name, 0, err_);
  if (err_.is_error()) {
    PERET("KLTCLF");
    return Step::Error;
  }
  return Step::Finish;
}

// The output unit is taken even when no output is written, and only after the input unit was got;
// the taken flags record which ones release must give back.
FormCopy::Step FormCopy::take_units() {
  KLUNIT("new", in_, err_);
  in_taken_ = !err_.is_error();
  if (in_taken_) KLUNIT("new", out_, err_);
  out_taken_ = in_taken_ && !err_.is_error();
  if (err_.is_error()) {
    PERET("KLTCLF");
    return Step::Error;
  }
  return Step::Go;
}

// Input is opened as an old stream read byte by byte, since the record markers are parsed here. An
// old output is removed first so the new-status open can succeed; the output is a work file, and a
// Lahey output gets its mark before any record.
FormCopy::Step FormCopy::open_files() {
  rt::OpenOptions in_opts;
  in_opts.status = rt::OpenStatus::Old;
  in_opts.access = rt::Access::Stream;
  in_opts.form = rt::Form::Unformatted;
  in_opts.action = rt::Action::Read;
  if (rt::open(in_, inname_, in_opts) != 0) return note("Unable to open old file \\b%t", inname_);
  in_open_ = true;
  if (!has_output_) return Step::Go;
  if (remove_old_version(out_, outname_, rt::Form::Unformatted) == OldVersionRemoval::StillThere)
    return note("Unable to delete existing version of file \\b%t", outname_);
  rt::OpenOptions out_opts;
  out_opts.access = rt::Access::Stream;
  out_opts.form = rt::Form::Unformatted;
  out_opts.status = rt::OpenStatus::New;
  out_opts.work = WorkFile::on();
  if (rt::open(out_, outname_, out_opts) != 0) return note("Unable to open new file \\b%t", outname_);
  out_open_ = true;
  if (write_lahey_ && !write_bytes(out_, &kLaheyMark, 1, "KLTCLF", err_)) return Step::Error;
  return Step::Go;
}

// An empty input ends the run here with Finish before any record is read. Lahey input must begin
// with the mark, which stays consumed so the first marker is next; own-form input is rewound
// because its first byte belongs to the first 4-byte length.
FormCopy::Step FormCopy::start_of_input() {
  unsigned char b = 0;
  std::size_t got = 0;
  const i4 st = read_exact(in_, &b, 1, got, "KLTCLF", err_);
  if (st == rt::kEndOfFile) return Step::Finish;
  if (st != 0) return Step::Error;
  if (read_lahey_) {
    if (b == kLaheyMark) return Step::Go;
    reason_ = "This is not a Lahey file";
    return Step::Finish;
  }
  began_with_mark_ = b == kLaheyMark;
  const i4 rst = rt::rewind(in_);
  if (rst == 0) return Step::Go;
  KLTO2("\\n Error rewinding unit %i. IOSTAT=%i.", "\\x", " ", " ", in_, rst, err_);
  // When the rewind line itself failed, its error is traced; otherwise the rewind error text is
  // set and traced.
  if (!err_.is_error()) {
    err_ = "E-Rewind error";
    PERETM("KLTCLF", err_);
  } else {
    PERET("KLTCLF");
  }
  return Step::Error;
}

// Printed only when the input read as own form began with the Lahey mark, on the two failures a
// marker taken as a 4-byte length leads to: a buffer that cannot be had, or data the file does not
// hold.
void FormCopy::lahey_hint() {
  if (silent_ || read_lahey_ || !began_with_mark_) return;
  KLTOWE("t", 0, "x", " ");
  KLTOWE("t", 0, "x", " ?? Is the file being read in fact a Lahey file");
  KLTOWE("t", 0, "x", "  rather than a Fujitsu file ??");
  KLTOWE("t", 0, "x", " ");
}

// k receives the count of further marker bytes for Lahey output and stays 0 for own form, whose
// length is always 4 bytes little-endian.
FormCopy::Step FormCopy::write_length(i4 value, std::string_view action, i4& k) {
  k = 0;
  if (write_lahey_) {
    WR_LSE(out_, action, value, k, err_);
    if (!err_.is_error()) return Step::Go;
    PERET("KLTCLF");
    return Step::Error;
  }
  const auto b = to_le32(value);
  return write_bytes(out_, b.data(), b.size(), "KLTCLF", err_) ? Step::Go : Step::Error;
}

// length is nonnegative here, as copy_record checks. Example: 3,000,000 bytes use a 1,048,576-byte
// buffer and reads of 1,048,576, 1,048,576 and 902,848 bytes; a zero length reads nothing.
FormCopy::Step FormCopy::copy_data(i4 length) {
  auto left = static_cast<std::size_t>(length);
  const std::size_t want = std::min(left, kChunk);
  if (buffer_.size() < want) {
    const i4 st = rt::try_resize(buffer_, want);
    if (st != 0) {
      KLAERR(st, err_);
      lahey_hint();
      PERETM("KLTCLF", err_);
      return Step::Error;
    }
  }
  while (left > 0) {
    const std::size_t n = std::min(left, buffer_.size());
    std::size_t got = 0;
    const i4 st = read_exact(in_, buffer_.data(), n, got, "KLTCLF", err_);
    if (st == rt::kEndOfFile) {
      lahey_hint();
      KLEOFE(in_, err_);
      PERETM("KLTCLF", err_);
      return Step::Error;
    }
    if (st != 0) return Step::Error;
    // Bytes are written as soon as read, so a later failure leaves a partial record in the output,
    // which run then discards.
    if (has_output_ && !write_bytes(out_, buffer_.data(), n, "KLTCLF", err_)) return Step::Error;
    left -= n;
  }
  return Step::Go;
}

// A Lahey trailing marker holds v = length + leading marker size (k_in + 1), so its byte count m
// follows from v: up to 6 bits fit in one byte, 14 in two, 22 in three, else four.
FormCopy::Step FormCopy::trailing_length(i4 length, i4 k_in, i4& trailing) {
  std::array<unsigned char, 4> b{};
  std::size_t got = 0;
  if (!read_lahey_) {
    const i4 st = read_exact(in_, b.data(), 4, got, "KLTCLF", err_);
    if (st == rt::kEndOfFile) {
      KLEOFE(in_, err_);
      PERETM("KLTCLF", err_);
    }
    if (st != 0) return Step::Error;
    trailing = le32(b.data());
    return Step::Go;
  }
  const std::int64_t v = std::int64_t{length} + k_in + 1;
  const std::size_t m = v <= 63 ? 1 : v <= 16383 ? 2 : v <= 4194303 ? 3 : 4;
  const i4 st = read_exact(in_, b.data(), m, got, "KLTCLF", err_);
  if (st == rt::kEndOfFile) {
    KLEOFE(in_, err_);
    PERETM("KLTCLF", err_);
  }
  if (st != 0) return Step::Error;
  // The bytes come reversed, so the last one read is the low byte, whose two low bits must say m -
  // 1 further bytes; any other count means the input is not in the form.
  if (static_cast<std::size_t>(b[m - 1] & 3) + 1 != m) {
    reason_ = not_this_form();
    return Step::Finish;
  }
  // Example: length 100 with a 2-byte leading marker gives v = 102, read as 1 then 153; 153 & 0xFC
  // = 152, plus 1 * 256 is 408, 408 / 4 = 102, and 102 - 1 - 1 = 100.
  std::int64_t value = b[m - 1] & 0xFC;
  std::int64_t scale = 256;
  for (std::size_t i = m - 1; i-- > 0; scale *= 256) value += b[i] * scale;
  trailing = static_cast<i4>(value / 4 - k_in - 1);
  return Step::Go;
}

// A clean end of input between records is the only way valid becomes true in a copy; an end
// part-way through a length is taken as the wrong form.
FormCopy::Step FormCopy::copy_record(bool& valid) {
  i4 length = -1, k_in = 0;
  if (read_lahey_) {
    bool end = false;
    GET_RL(in_, silent_, length, k_in, end, err_);
    if (err_.is_error()) {
      PERET("KLTCLF");
      return Step::Error;
    }
    if (end) {
      valid = true;
      return Step::Finish;
    }
  } else {
    std::array<unsigned char, 4> b{};
    std::size_t got = 0;
    const i4 st = read_exact(in_, b.data(), 4, got, "KLTCLF", err_);
    if (st == rt::kEndOfFile && got == 0) {
      valid = true;
      return Step::Finish;
    }
    if (st == rt::kEndOfFile) {
      reason_ = not_this_form();
      return Step::Finish;
    }
    if (st != 0) return Step::Error;
    length = le32(b.data());
  }
  // A quiet test looks at the first record's length alone: valid when it is 4, and the reason is
  // kept for run to print otherwise.
  if (quiet_) {
    valid = length == 4;
    reason_ = not_this_form();
    return Step::Finish;
  }
  if (length < 0) {
    reason_ = not_this_form();
    return Step::Finish;
  }
  i4 k_out = 0;
  // The leading length is written before the data is checked, so the trailing comparison decides
  // afterwards whether the copy is kept.
  if (write_length(length, "s", k_out) != Step::Go) return Step::Error;
  if (copy_data(length) != Step::Go) return Step::Error;
  i4 trailing = 0;
  const Step t = trailing_length(length, k_in, trailing);
  if (t != Step::Go) return t;
  if (trailing != length) {
    reason_ = not_this_form();
    return Step::Finish;
  }
  i4 k = 0;
  // For Lahey output the trailing marker carries the length plus its leading marker's size: length
  // 100 with k_out 1 is written as 102.
  return write_length(write_lahey_ ? length + 1 + k_out : length, "e", k);
}

// Clears out_open_ first so a second call does nothing. When keeping, the first failing status of
// flush and close is reported and the file removed; when discarding, failures are ignored and true
// is returned.
bool FormCopy::close_output(bool keep) {
  if (!out_open_) return true;
  out_open_ = false;
  // A copy made as a work file (WorkFile) goes should a signal end the run
  // while it is made; once whole on disk it is kept, as at the run's end,
  // so that the signal handler notes one copy at a time however many the
  // run makes.
  i4 st = keep ? rt::flush(out_) : 0;
  if (st == 0 && keep) rt::keep_on_interrupt(out_);
  const i4 closed = rt::close(out_, !keep);
  if (st == 0) st = closed;
  if (st == 0 || !keep) return true;
  rt::remove_file(outname_);
  KLWERR(out_, st, err_);
  PERETM("KLTCLF", err_);
  return false;
}

// Units are given back with their own error text, so a failure there leaves err_ and its first
// error alone; after run's close_output the output is already closed and close_output(false) does
// nothing.
void FormCopy::release() {
  if (in_open_) rt::close(in_);
  in_open_ = false;
  close_output(false);
  Text<70> own;
  if (in_taken_) KLUNIT("end", in_, own);
  if (out_taken_) KLUNIT("end", out_, own);
  in_taken_ = out_taken_ = false;
}

// done is set whenever no Error came, valid or not; the return is false when err_ holds an error,
// including one from printing the reason.
bool FormCopy::run(bool& done, bool& valid) {
  Step s = take_units();
  if (s == Step::Go) s = open_files();
  if (s == Step::Go) s = start_of_input();
  while (s == Step::Go) s = copy_record(valid);
  if (s == Step::Error) {
    valid = false;
    release();
    return false;
  }
  done = true;
  if (!valid && !silent_) {
    KLTO1("\\n %t.\\n", reason_, 0, err_);
    if (err_.is_error()) PERET("KLTCLF");
  }
  // Only a whole, valid copy is kept: a partial one would pass for the file.
  if (!close_output(valid)) valid = false;
  release();
  return !err_.is_error();
}

}  // namespace

// The first byte's two low bits give the count kk of further bytes (0 to 3); its upper six bits
// plus each further byte times 256, 65536, and so on make value, and value / 4 is the length.
// Example: 145 then 1 gives kk 1, value 144 + 256 = 400, length 100.
void GET_RL(i4 unit, bool /*silent*/, i4& l, i4& k, bool& end, Chars err) {
  end = false;
  l = -1;
  k = -1;
  unsigned char b = 0;
  std::size_t got = 0;
  i4 st = read_exact(unit, &b, 1, got, "GET_RL", err);
  if (st == rt::kEndOfFile) {
    end = true;
    return;
  }
  if (st != 0) return;
  const i4 kk = b % 4;
  std::int64_t value = b - kk;
  std::int64_t scale = 256;
  for (i4 i = 1; i <= kk; ++i, scale *= 256) {
    unsigned char c = 0;
    st = read_exact(unit, &c, 1, got, "GET_RL", err);
    // An end inside the marker is reported as an end-of-file error and l and k stay -1.
    if (st == rt::kEndOfFile) {
      KLEOFE(unit, err);
      PERETM("GET_RL", err);
    }
    if (st != 0) return;
    value += c * scale;
  }
  k = kk;
  l = static_cast<i4>(value / 4);
}

void WR_LSE(i4 unit, std::string_view action, i4 v, i4& k, Chars err) {
  k = 0;
  const bool leading = text_eq(action, "s");
  if (!leading && !text_eq(action, "e")) {
    err = "E-Unexpected ACTION";
    KLPGER(0, err);
    PERETM("WR_LSE", err);
    return;
  }
  // Only 0 <= v < 2^30 is written, the range four marker bytes can hold.
  if (v < 0 || v >= kLaheyLimit) {
    err = "E-Record too long for a Lahey file";
    PERETM("WR_LSE", err);
    return;
  }
  std::array<unsigned char, 4> b{};
  // The further bytes are the base-256 digits of v / 64, none for v below 64; b[0] holds the low
  // six bits times 4 plus their count. Example: v = 100 gives b = {145, 1} and k = 1, written 145,
  // 1 as leading and 1, 145 as trailing.
  for (i4 rest = v / 64; v >= 64 && rest > 0; rest /= 256) b[static_cast<std::size_t>(++k)] = static_cast<unsigned char>(rest % 256);
  b[0] = static_cast<unsigned char>((v % 64) * 4 + k);
  for (i4 i = 0; i <= k; ++i) {
    const std::size_t at = static_cast<std::size_t>(leading ? i : k - i);
    if (!write_bytes(unit, &b[at], 1, "WR_LSE", err)) return;
  }
}

// The first two letters of rdfltp pick the form read and a final q a quiet test; wrfltp must be
// lah, fuj or blank. A bad code stops before any unit is taken, and done and valid start false so
// every early way out reports no copy.
void KLTCLF(std::string_view rdfltp, std::string_view inname, std::string_view wrfltp, std::string_view outname,
            bool silent, bool& done, bool& valid, Chars err) {
  done = false;
  valid = false;
  const bool read_lahey = text_eq(rdfltp, "laq") || text_eq(rdfltp, "lah");
  const bool read_fujitsu = text_eq(rdfltp, "fuq") || text_eq(rdfltp, "fuj");
  if (!read_lahey && !read_fujitsu) {
    err = "E-Unexpected RDFLTP";
    KLPGER(0, err);
    PERETM("KLTCLF", err);
    return;
  }
  const bool quiet = text_eq(rdfltp, "laq") || text_eq(rdfltp, "fuq");
  const bool write_lahey = text_eq(wrfltp, "lah");
  const bool has_output = write_lahey || text_eq(wrfltp, "fuj");
  if (!has_output && len_trim(wrfltp) != 0) {
    err = "E-Unexpected WRFLTP";
    KLPGER(0, err);
    PERETM("KLTCLF", err);
    return;
  }
  FormCopy copy(inname, outname, read_lahey, quiet, has_output, write_lahey, silent, err);
  copy.run(done, valid);
}

}  // namespace kel
