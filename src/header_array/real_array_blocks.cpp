/*
 * Writes and reads the data records of real arrays of up to seven dimensions. WR7RM checks the
 * caller's part and finds how many leading dimensions fit whole in one record. It then drives a
 * BlockWriter through the dimensions record and each block in storage order. The readers build a
 * BlockReader and read the dimensions record first, then check room. read_blocks then places each
 * block through a Target. Every record carries its remaining-record count, and each later count
 * must be exactly one less.
 */
#include "header_array/real_array_blocks.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "header_array/ha_support.h"
#include "platform/files.h"
#include "header_array/real_array_common.h"
#include "platform/memory.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/checks.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

using ha::fail;
using real_array::fail_internal;
using ha::fail_read;
using real_array::I7;
using real_array::i8;
using real_array::volume;

// Integers and values go to and come from records as their in-memory bytes, so the file is
// little-endian only because the machine is.
static_assert(std::endian::native == std::endian::little, "records are little-endian");

namespace {

// ACCESS "seq" or "dir"; false for anything else.
bool access_kind(std::string_view access, bool& dir) {
  // Any other ACCESS leaves dir untouched and makes the caller fail with "E-Unexpected access
  // type".
  if (text_eq(access, "seq")) {
    dir = false;
    return true;
  }
  if (text_eq(access, "dir")) {
    dir = true;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- writing

// Writes one record made of LEAD (sequential) or nothing (direct access), then
// the integers, then the values of the box lo..hi of the part.
class BlockWriter {
 public:
  // Holds the array, its declared extents and the part's first position for every block of one
  // WR7RM call. rec_ starts at IREC and advances after each successful write; only the
  // direct-access path uses it.
  BlockWriter(i4 unit, bool dir, std::string_view lead, i4 irec, const I7& dim, std::span<const float> array,
              const I7& first, Chars err)
      : unit_(unit), dir_(dir), lead_(lead), rec_(irec), dim_(dim), array_(array), first_(first), err_(err) {}

  // Sizes the direct-access buffer for one record: 15 words for the count and seven lo/hi pairs,
  // then the values. It must run before any direct write, the dimensions record included, because
  // write copies into buf_ without growing it. A failed resize is reported and the caller stops.
  bool reserve(i8 values) {
    const i4 st = rt::try_resize(buf_, static_cast<std::size_t>(15 + values));
    if (st == 0) return true;
    KLAERR(st, err_);
    if (err_.is_error()) PERETM("WR7RM", err_);
    return false;
  }

  // ints, then (when values) the values of the box.
  bool write(std::span<const i4> ints, bool values, const I7& lo, const I7& hi) {
    // The box is relative to the part; adding first-1 gives array positions. For example, first 3
    // and box 1..4 give array positions 3..6.
    I7 alo, ahi;
    for (int d = 0; d < 7; ++d) {
      alo[d] = first_[d] + lo[d] - 1;
      ahi[d] = first_[d] + hi[d] - 1;
    }
    i4 st = 0;
    if (!dir_) {
      // The lead and the integers, then the values straight from the array.
      head_.resize(lead_.size() + 4 * ints.size());
      // head_ holds the lead, then the integers' bytes. The values are not copied but listed as
      // further pieces pointing into array_, one per run, and write_record sends all pieces as one
      // record.
      std::copy(lead_.begin(), lead_.end(), reinterpret_cast<char*>(head_.data()));
      const std::span<const std::byte> words = std::as_bytes(ints);
      std::copy(words.begin(), words.end(), head_.begin() + static_cast<std::ptrdiff_t>(lead_.size()));
      pieces_.assign(1, std::span<const std::byte>(head_));
      if (values)
        real_array::for_each_run(dim_, alo, ahi, [&](i8 off, i8 n) {
          pieces_.push_back(std::as_bytes(array_.subspan(static_cast<std::size_t>(off), static_cast<std::size_t>(n))));
        });
      st = rt::write_record(unit_, pieces_);
    } else {
      // The direct record is packed in buf_: the integers, then each run appended, so words ends
      // as the record's length in words.
      std::size_t words = ints.size();
      std::memcpy(buf_.data(), ints.data(), 4 * ints.size());
      if (values)
        real_array::for_each_run(dim_, alo, ahi, [&](i8 off, i8 n) {
          std::memcpy(buf_.data() + words, array_.data() + off, static_cast<std::size_t>(4 * n));
          words += static_cast<std::size_t>(n);
        });
      st = rt::write_direct(unit_, rec_, buf_.data(), 4 * words);
    }
    // rec_ moves on only after a successful write, so a direct-access failure report names the
    // record that failed.
    if (st == 0) {
      ++rec_;
      return true;
    }
    if (dir_) {
      ha::say1(" Writing to record number %i.", " ", rec_, err_);
      if (ha::traced("WR7RM", err_)) return false;
    }
    ha::fail_write("WR7RM", unit_, st, err_);
    return false;
  }

 private:
  i4 unit_;
  bool dir_;
  std::string_view lead_;
  i4 rec_;
  I7 dim_;
  std::span<const float> array_;
  I7 first_;
  Chars err_;
  std::vector<i4> buf_;  // one direct-access record
  std::vector<std::byte> head_;                        // a sequential record's lead and integers
  std::vector<std::span<const std::byte>> pieces_;     // and where its bytes are
};

// The part (first, size) lies within ARRAY declared (dim) and the span holds it.
bool part_within(const I7& dim, const I7& first, const I7& size, std::size_t have) {
  // A negative size is refused. A positive size must start at 1 or later and end within the
  // declared extent, computed in 64 bits so first+size-1 cannot overflow. A dimension of size 0
  // leaves first unchecked. The span is checked only when the part has values, and then it must
  // hold the whole declared array.
  for (int d = 0; d < 7; ++d) {
    if (size[d] < 0) return false;
    if (size[d] > 0 && (first[d] < 1 || i8(first[d]) + size[d] - 1 > dim[d])) return false;
  }
  return volume(size) == 0 || volume(dim) <= static_cast<i8>(have);
}

}  // namespace

// An unknown ACCESS, a budget below one value or a part outside ARRAY ends the call before any
// record is written.
void WR7RM(i4 unit, std::string_view access, std::string_view lead, i4 irec, i4 dim1, i4 dim2, i4 dim3, i4 dim4,
           i4 dim5, i4 dim6, i4 dim7, std::span<const float> array, i4 first1, i4 first2, i4 first3, i4 first4,
           i4 first5, i4 first6, i4 first7, i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7,
           i4 mmrecl, Chars err) {
  const I7 dim{dim1, dim2, dim3, dim4, dim5, dim6, dim7};
  const I7 first{first1, first2, first3, first4, first5, first6, first7};
  const I7 size{size1, size2, size3, size4, size5, size6, size7};
  bool dir = false;
  if (!access_kind(access, dir)) return fail("WR7RM", "E-Unexpected access type", err);
  // budget is the number of values one record may carry: MMRECL less 20 words on direct access,
  // less 4 sequentially.
  const i8 budget = i8(mmrecl) - (dir ? 20 : 4);
  if (budget < 1) return fail_internal("WR7RM", "E-MMRECL too small", err);
  // The caller's part must lie within ARRAY: nothing is ever read outside it.
  if (!part_within(dim, first, size, array.size())) return ha::fail_array_size("WR7RM", err);

  // KDIME: the leading dimensions whose whole slices fit in one record.
  int kdime = 0;
  // slice is the product of the sizes taken so far. Example: sizes 10, 20, 30, 1, 1, 1, 1 with
  // budget 500 give slice 10, then 200, then stop at 6000 > 500, so kdime is 2 and slice 200. A
  // size of 0 makes slice 0, so every later dimension fits too and kdime reaches 7.
  i8 slice = 1;
  while (kdime < 7 && slice * size[kdime] <= budget) slice *= size[kdime++];

  // lo..hi is the current block, relative to the part; it starts as the whole part.
  BlockWriter out(unit, dir, lead, irec, dim, array, first, err);
  I7 lo{1, 1, 1, 1, 1, 1, 1};
  I7 hi = size;
  // The 15 integers of a bounds record: the count, then lo and hi of each dimension in turn, the
  // layout BlockReader reads back.
  const auto bounds_of = [&](i4 nrec) {
    std::array<i4, 15> b{};
    b[0] = nrec;
    for (int d = 0; d < 7; ++d) {
      b[1 + 2 * d] = lo[d];
      b[2 + 2 * d] = hi[d];
    }
    return b;
  };
  // One block: sequential a bounds and a values record, direct access one record.
  const auto write_block = [&](i4& krec) {
    // krec is decremented before each record, so every record carries the number still to come
    // including itself, and the last carries 1. A sequential bounds record has no values; its
    // values record then carries only its count before the values.
    --krec;
    auto b = bounds_of(krec);
    if (dir) return out.write(b, true, lo, hi);
    if (!out.write(b, false, lo, hi)) return false;
    --krec;
    const i4 n[1] = {krec};
    return out.write(n, true, lo, hi);
  };

  // The whole part fits one block. Sequentially the dimensions, bounds and values records carry 3,
  // 2 and 1; on direct access the dimensions record and the single block carry 2 and 1. An empty
  // part also takes this path, with a block of no values.
  if (kdime == 7) {
    if (dir && !out.reserve(volume(size))) return;
    i4 krec = dir ? 2 : 3;
    const i4 head[9] = {krec, 7, size1, size2, size3, size4, size5, size6, size7};
    if (!out.write(head, false, lo, hi)) return;
    write_block(krec);
    return;
  }

  // Dimension kdime (0-based) is cut into runs of NB positions, separately
  // for each combination of positions in the dimensions after it.
  const i4 k = kdime;
  // nb positions of dimension k fit beside the whole slices before it, and nb is at least 1 since
  // slice never exceeds budget. In the example, nb = 500 / 200 = 2, so size 30 gives 15 blocks;
  // the later sizes of 1 keep that at 15, and nrec is 31 sequentially or 16 on direct access.
  const i8 nb = budget / slice;
  i8 blocks = (size[k] - 1) / nb + 1;
  for (int d = k + 1; d < 7; ++d) blocks *= size[d];
  const i8 nrec = dir ? blocks + 1 : 2 * blocks + 1;
  // Counts are written as 32-bit integers, so a part needing more records is refused.
  if (nrec > INT_MAX) return fail_internal("WR7RM", "E-MMRECL too small", err);
  // No block holds more than slice * nb values, so one buffer serves every block.
  if (dir && !out.reserve(slice * nb)) return;
  i4 krec = static_cast<i4>(nrec);
  const i4 head[9] = {krec, 7, size1, size2, size3, size4, size5, size6, size7};
  if (!out.write(head, false, lo, hi)) return;
  // blocks is 0 only when a dimension after k has size 0; the dimensions record, with count 1, is
  // then the whole array.
  if (blocks == 0) return;
  // Dimensions after k are walked one position at a time, lo equal to hi. Dimensions before k stay
  // whole.
  for (int d = k + 1; d < 7; ++d) hi[d] = 1;
  for (;;) {
    // Cuts dimension k into runs of nb, the last possibly shorter: size 30 with nb 2 gives 1..2,
    // 3..4, ..., 29..30.
    for (i8 start = 1; start <= size[k]; start += nb) {
      lo[k] = static_cast<i4>(start);
      hi[k] = static_cast<i4>(std::min<i8>(start + nb - 1, size[k]));
      if (!write_block(krec)) return;
    }
    // Odometer step over the dimensions after k, the lowest first, so blocks follow storage order,
    // first index fastest. When every one has wrapped back to 1, all blocks are written.
    int d = k + 1;
    for (; d < 7; ++d) {
      if (lo[d] < size[d]) {
        hi[d] = ++lo[d];
        break;
      }
      lo[d] = hi[d] = 1;
    }
    if (d == 7) return;
  }
}

// ---------------------------------------------------------------- reading

namespace {

// Where the values of the blocks go: position (i1, ..., i7) of the array as
// stored goes to target[base + offset of (i + shift) in an array of extents ext].
struct Target {
  std::span<float> a;
  i8 base;
  I7 ext;
  I7 shift;
};

// Reads one array's records in order and keeps last_, the count of the record read last. Each
// later record must carry exactly one less, which is how missing, repeated or extra records show.
// name_ is the caller's name for every failure report.
class BlockReader {
 public:
  BlockReader(std::string_view name, i4 unit, bool dir, std::string_view lead, i4 irec, Chars err)
      : name_(name), unit_(unit), dir_(dir), lead_(lead), rec_(irec), err_(err) {}

  // The dimensions record; fsize receives its sizes.
  bool read_dims(I7& fsize) {
    // Sequentially the record is LEAD, the count, the number of dimensions and seven sizes; on
    // direct access it is nine integers with no lead. The number of dimensions must be 7 and each
    // size non-negative.
    i4 nrec = 0, ndim = 0;
    if (!dir_) {
      rt::RecordReader r(unit_);
      if (r.status() != 0) return failed_read(r.status());
      if (!r.get_text(leadrd()) || !r.get_int(nrec) || !r.get_int(ndim)) return failed_read(rt::kRecordTooShort);
      if (!lead_ok()) return failed("E-Expected blanks not found");
      if (!dim_ok(ndim)) return false;
      if (!r.get_ints(fsize)) return failed_read(rt::kRecordTooShort);
    } else {
      i4 rec[9];
      if (!read_direct(rec, sizeof rec)) return false;
      nrec = rec[0];
      ndim = rec[1];
      if (!dim_ok(ndim)) return false;
      std::copy(rec + 2, rec + 9, fsize.begin());
    }
    // A count of 1 makes the dimensions record the last one, which read_blocks accepts only when
    // the sizes hold no values.
    if (nrec < 1) return damaged();
    last_ = nrec;
    for (int d = 0; d < 7 && !err_.is_error(); ++d) ha::check_le(0, fsize[d], "E 3 360", err_);
    if (ha::traced_m(name_, err_)) return false;
    return true;
  }

  // The blocks, placed into the target. A dimensions record that has no
  // record after it (NREC 1) ends the array.
  bool read_blocks(const I7& fsize, const Target& t) {
    // Each pass reads one block's bounds and takes its values, either from the values record just
    // read or from buf_ after the 15 bounds words, then scatters them run by run. The block
    // volumes must sum to the volume of the sizes.
    i8 total = 0;
    while (last_ >= 2) {
      I7 lo, hi;
      if (!(dir_ ? read_direct_block(lo, hi, fsize) : read_bounds(lo, hi, fsize))) return false;
      I7 ext;
      for (int d = 0; d < 7; ++d) ext[d] = hi[d] - lo[d] + 1;
      const i8 n = volume(ext);
      const std::byte* src = nullptr;
      rt::RecordReader* values = nullptr;
      // The values record's reader lives until the copy ends, since src points into its data.
      std::optional<rt::RecordReader> r;
      if (!dir_) {
        r.emplace(unit_);
        values = &*r;
        if (!read_values_head(*values, n)) return false;
        src = values->rest().data();
      } else {
        src = reinterpret_cast<const std::byte*>(buf_.data() + 15);
      }
      // Adding the target's shift moves the block into the target's coordinates before its runs
      // are found in extents t.ext.
      for (int d = 0; d < 7; ++d) {
        lo[d] += t.shift[d];
        hi[d] += t.shift[d];
      }
      real_array::for_each_run(t.ext, lo, hi, [&](i8 off, i8 cnt) {
        std::memcpy(t.a.data() + t.base + off, src, static_cast<std::size_t>(4 * cnt));
        src += 4 * cnt;
      });
      total += n;
    }
    if (total != volume(fsize)) return failed("E-Blocks not as expected");
    return true;
  }

 private:
  // Each record's lead is read into the first lead_.size() of leadbuf_'s 200 characters, the
  // length lead_fits allows, and must equal LEAD exactly.
  Chars leadrd() { return Chars(leadbuf_.data(), lead_.size()); }
  bool lead_ok() { return leadrd().view() == lead_; }

  bool dim_ok(i4 ndim) {
    if (ndim != 7) return damaged();
    return true;
  }

  // A block's bounds must lie within the sizes of the dimensions record, first
  // not above last; a dimension of size 0 has the empty bounds 1, 0.
  bool bounds_ok(const I7& lo, const I7& hi, const I7& fsize) {
    for (int d = 0; d < 7; ++d) {
      const bool ok = fsize[d] == 0 ? (lo[d] == 1 && hi[d] == 0) : (1 <= lo[d] && lo[d] <= hi[d] && hi[d] <= fsize[d]);
      if (!ok) return failed("E-Block bounds not as expected");
    }
    return true;
  }

  // The accepted count becomes last_, so the next record is checked against it.
  bool next_nrec(i4 nrec) {
    if (nrec != last_ - 1) return damaged();
    last_ = nrec;
    return true;
  }

  bool read_bounds(I7& lo, I7& hi, const I7& fsize) {
    rt::RecordReader r(unit_);
    if (r.status() != 0) return failed_read(r.status());
    i4 nrec = 0;
    if (!r.get_text(leadrd()) || !r.get_int(nrec)) return failed_read(rt::kRecordTooShort);
    if (!next_nrec(nrec)) return false;
    if (!lead_ok()) return failed("E-Expected blanks not found");
    // A values record must follow.
    if (nrec < 2) return damaged();
    i4 b[14];
    if (!r.get_ints(b)) return failed_read(rt::kRecordTooShort);
    for (int d = 0; d < 7; ++d) {
      lo[d] = b[2 * d];
      hi[d] = b[2 * d + 1];
    }
    return bounds_ok(lo, hi, fsize);
  }

  bool read_values_head(rt::RecordReader& r, i8 n) {
    if (r.status() != 0) return failed_read(r.status());
    i4 nrec = 0;
    if (!r.get_text(leadrd()) || !r.get_int(nrec)) return failed_read(rt::kRecordTooShort);
    if (!next_nrec(nrec)) return false;
    if (!lead_ok()) return failed("E-Expected blanks not found");
    // The rest of the values record must be exactly n 4-byte values, e.g. 24 bytes for a 2 x 3
    // block.
    if (static_cast<i8>(r.remaining()) != 4 * n) return failed("E-Values record not as expected");
    return true;
  }

  bool read_direct_block(I7& lo, I7& hi, const I7& fsize) {
    i4 head[15];
    // Only the 15 header words are read first, without advancing, to learn the block's size. The
    // whole record is then read again from the same record number into buf_.
    if (!read_direct(head, sizeof head, false)) return false;
    if (!next_nrec(head[0])) return false;
    for (int d = 0; d < 7; ++d) {
      lo[d] = head[1 + 2 * d];
      hi[d] = head[2 + 2 * d];
    }
    if (!bounds_ok(lo, hi, fsize)) return false;
    I7 ext;
    for (int d = 0; d < 7; ++d) ext[d] = hi[d] - lo[d] + 1;
    const i8 n = volume(ext);
    // A block never spans more than the file: a larger one is refused as
    // its read would be, before memory is sized from it.
    if (const std::int64_t size = rt::unit_file_size(unit_); size >= 0 && 4 * (15 + n) > size)
      return failed_direct(rt::kRecordTooShort);
    // A negative size from unit_file_size skips the check above. buf_ then takes the 15 header
    // words and the n values.
    const i4 st = rt::try_resize(buf_, static_cast<std::size_t>(15 + n));
    if (st != 0) {
      KLAERR(st, err_);
      if (err_.is_error()) PERETM(name_, err_);
      return false;
    }
    return read_direct(buf_.data(), static_cast<std::size_t>(4 * (15 + n)));
  }

  // Reads n bytes of the current record; advance: go on to the next record.
  bool read_direct(void* data, std::size_t n, bool advance = true) {
    const i4 st = rt::read_direct(unit_, rec_, data, n);
    if (st != 0) return failed_direct(st);
    if (advance) ++rec_;
    return true;
  }

  bool failed_direct(i4 st) {
    ha::say2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ",
             unit_, st, err_);
    ha::say1(" Reading record number %i.", " ", rec_, err_);
    return failed("E--READ ERROR");
  }

  bool failed(std::string_view text) {
    fail(name_, text, err_);
    return false;
  }
  // Counts of the array's records that its dimensions record or its blocks
  // do not keep: the file is damaged.
  bool damaged() {
    ha::fail_damaged(name_, unit_, ha::header_found(unit_), err_);
    return false;
  }
  bool failed_read(i4 status) {
    fail_read(name_, unit_, status, err_);
    return false;
  }

  std::string_view name_;
  i4 unit_;
  bool dir_;
  std::string_view lead_;
  i4 rec_;
  Chars err_;
  i4 last_ = 0;
  std::array<char, 200> leadbuf_{};
  std::vector<i4> buf_;  // one direct-access block record
};

// LEAD of a sequential file is at most 200 characters.
bool lead_fits(std::string_view name, bool dir, std::string_view lead, Chars err) {
  // Direct-access records carry no lead, so only a sequential lead is limited, to leadbuf_'s 200
  // characters.
  if (dir || lead.size() <= 200) return true;
  fail_internal(name, "E-Blanks too long", err);
  return false;
}

void set7(const I7& v, i4& a1, i4& a2, i4& a3, i4& a4, i4& a5, i4& a6, i4& a7) {
  a1 = v[0], a2 = v[1], a3 = v[2], a4 = v[3], a5 = v[4], a6 = v[5], a7 = v[6];
}

}  // namespace

// The dimensions record is read first and its sizes are handed back even when the room checks
// after it fail.
void RD7RM(i4 unit, std::string_view access, std::string_view lead, i4 irec, i4 dim1, i4 dim2, i4 dim3, i4 dim4,
           i4 dim5, i4 dim6, i4 dim7, std::span<float> array, i4 first1, i4 first2, i4 first3, i4 first4,
           i4 first5, i4 first6, i4 first7, i4& fsize1, i4& fsize2, i4& fsize3, i4& fsize4, i4& fsize5,
           i4& fsize6, i4& fsize7, Chars err) {
  const I7 dim{dim1, dim2, dim3, dim4, dim5, dim6, dim7};
  const I7 first{first1, first2, first3, first4, first5, first6, first7};
  bool dir = false;
  if (!access_kind(access, dir)) return fail("RD7RM", "E-Unexpected access type", err);
  if (!lead_fits("RD7RM", dir, lead, err)) return;
  BlockReader in("RD7RM", unit, dir, lead, irec, err);
  I7 fsize{};
  if (!in.read_dims(fsize)) return;
  set7(fsize, fsize1, fsize2, fsize3, fsize4, fsize5, fsize6, fsize7);

  // Room is judged with the file's sizes: first plus size less one must not pass DIM. For example,
  // first 3 with size 5 needs an extent of at least 7.
  bool room = true;
  for (int d = 0; d < 7; ++d)
    if (first[d] < 1 || i8(first[d]) + fsize[d] - 1 > dim[d]) room = false;
  if (!room) {
    ha::say("\\n Not enough room in array to read data.", err);
    ha::say1(" Start at positions: %t.", real_array::seven_numbers(first), 0, err);
    ha::say1(" Data size is: %t.", real_array::seven_numbers(fsize), 0, err);
    ha::say1(" Array size is: %t.", real_array::seven_numbers(dim), 0, err);
    return fail("RD7RM", "E-Not enough room in array", err);
  }
  // When the data has values, the span must hold the whole declared array.
  if (volume(fsize) > 0 && volume(dim) > static_cast<i8>(array.size()))
    return ha::fail_array_size("RD7RM", err);
  // Values land at array position i + first - 1 within extents DIM.
  I7 shift;
  for (int d = 0; d < 7; ++d) shift[d] = first[d] - 1;
  in.read_blocks(fsize, Target{array, 0, dim, shift});
}

// The whole array lands packed in WORK, in its own sizes with no shift, from position IWORK.
void RD7RB1(i4 unit, std::string_view lead, i4 dwork, std::span<float> work, i4 iwork, i4& fsize1, i4& fsize2,
            i4& fsize3, i4& fsize4, i4& fsize5, i4& fsize6, i4& fsize7, Chars err) {
  if (!lead_fits("RD7RB1", false, lead, err)) return;
  BlockReader in("RD7RB1", unit, false, lead, 0, err);
  I7 fsize{};
  if (!in.read_dims(fsize)) return;
  set7(fsize, fsize1, fsize2, fsize3, fsize4, fsize5, fsize6, fsize7);

  // DWORK is capped at WORK's length. Example: IWORK 5 with 100 values needs DWORK of at least
  // 104.
  dwork = static_cast<i4>(std::min<i8>(dwork, static_cast<i8>(work.size())));
  if (iwork < 1 || i8(iwork) + volume(fsize) - 1 > dwork) {
    ha::say("\\n Not enough room in array to read data.", err);
    ha::say1(" Start at position %i.", " ", iwork, err);
    ha::say1(" Data size is: %t", real_array::seven_numbers(fsize), 0, err);
    ha::say1(" Array size is %i.", " ", dwork, err);
    return fail("RD7RB1", "E-Not enough room in array", err);
  }
  in.read_blocks(fsize, Target{work, iwork - 1, fsize, I7{}});
}

void R7RDC(i4 unit, i4 irec, i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5, i4 dim6, i4 dim7, std::span<float> array,
           i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7, i4 size1, i4 size2,
           i4 size3, i4 size4, i4 size5, i4 size6, i4 size7, Chars err) {
  I7 f{};
  // Direct access carries no lead, so the lead passed here is never read.
  RD7RM(unit, "dir", " ", irec, dim1, dim2, dim3, dim4, dim5, dim6, dim7, array, first1, first2, first3, first4,
        first5, first6, first7, f[0], f[1], f[2], f[3], f[4], f[5], f[6], err);
  if (err.is_error()) return PERET("R7RDC");
  if (f != I7{size1, size2, size3, size4, size5, size6, size7}) fail("R7RDC", "E-Sizes not as expected", err);
}

}  // namespace kel
