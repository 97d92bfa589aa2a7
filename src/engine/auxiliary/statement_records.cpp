/*
 * Moves single records of the statement files, one call per record, and returns the platform
 * status or kRecordFieldOutOfRange. Out and In are the shared building blocks. Out writes the four
 * blanks, then each field in chained order. In skips those blanks and reads fields in the same
 * order. In keeps only the first failure, and each later getter is then a no-op. Readers that size
 * a vector or span from a count field read it through In::count. They check ok() before sizing, so
 * an out-of-range count stops the read. report_record_read turns a failed status into a trace.
 */
#include "engine/auxiliary/statement_records.h"

#include "engine/auxiliary/auxiliary_damage.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/error_trace.h"

namespace kel {

namespace {

// Opens every record except a section header. Out writes these blanks and In skips them as four
// raw bytes.
constexpr std::string_view kBlanks = "    ";

// A record that opens with its 4 blanks.
class Out {
 public:
  // The blanks are written in the constructor, so every field follows them. An Out that gets no
  // fields finishes as a record of blanks only.
  explicit Out(i4 unit) : w_(unit) { w_.put_text(kBlanks); }
  Out& i(i4 v) {
    w_.put_int(v);
    return *this;
  }
  // A logical is written as the integer 1 or 0, which In::l reads back by testing for nonzero.
  Out& l(bool v) { return i(v ? 1 : 0); }
  Out& t(std::string_view s) {
    w_.put_text(s);
    return *this;
  }
  Out& ints(std::span<const i4> v) {
    w_.put_ints(v);
    return *this;
  }
  // The returned status comes from finish alone.
  i4 finish() { return w_.finish(); }

 private:
  rt::RecordWriter w_;
};

// Reads one record and skips its 4 blanks; ok() stays true while every
// field taken was there.
class In {
 public:
  // The blanks are skipped only when the reader opened with kOk. Otherwise status() reports the
  // reader's own failure.
  explicit In(i4 unit) : r_(unit) {
    if (r_.status() == rt::kOk) get_skip();
  }
  // status_, once set by In, takes precedence over the reader's status.
  i4 status() const { return status_ != rt::kOk ? status_ : r_.status(); }
  In& i(i4& v) {
    // Each getter acts only while ok(), so after a missing field the later targets keep their
    // previous values.
    if (ok()) fail(r_.get_int(v));
    return *this;
  }
  In& l(bool& v) {
    i4 w = 0;
    i(w);
    // v changes only on a successful read, and any nonzero integer, such as 2, gives true.
    if (ok()) v = w != 0;
    return *this;
  }
  In& t(Chars s) {
    if (ok()) fail(r_.get_text(s));
    return *this;
  }
  In& ints(std::span<i4> v) {
    if (ok()) fail(r_.get_ints(v));
    return *this;
  }
  // A count field that must lie within lo..hi.
  In& count(i4& v, i4 lo, i4 hi) {
    i(v);
    // v still holds the value read, for example 61 against hi 60. Callers must test ok() before
    // using it as a size.
    if (ok() && (v < lo || v > hi)) status_ = kRecordFieldOutOfRange;
    return *this;
  }
  bool ok() const { return status() == rt::kOk; }

 private:
  void get_skip() {
    char b[4];
    fail(r_.get_bytes(b, 4));
  }
  void fail(bool got) {
    // Keeps the first failure, so a later short field cannot replace an out-of-range count.
    if (!got && status_ == rt::kOk) status_ = rt::kRecordTooShort;
  }
  rt::RecordReader r_;
  i4 status_ = rt::kOk;
};

}  // namespace

// A section header has no leading blanks, so it bypasses Out.
i4 write_section_header(i4 unit, std::string_view header) {
  rt::RecordWriter w(unit);
  w.put_text(header);
  return w.finish();
}

i4 write_int_record(i4 unit, std::span<const i4> values) { return Out(unit).ints(values).finish(); }

i4 write_logical_record(i4 unit, std::span<const bool> values) {
  Out o(unit);
  // Each logical becomes its own integer field within the one record.
  for (bool v : values) o.l(v);
  return o.finish();
}

// The span's size sets how many integers are read.
i4 read_int_record(i4 unit, std::span<i4> values) { return In(unit).ints(values).status(); }

i4 read_logical_record(i4 unit, std::span<bool> values) {
  In in(unit);
  // b starts false and In::l leaves it untouched after a failure, so every entry past the failing
  // one becomes false.
  for (auto& v : values) {
    bool b = false;
    in.l(b);
    v = b;
  }
  return in.status();
}

i4 write_text_record(i4 unit, std::string_view text) { return Out(unit).t(text).finish(); }
i4 read_text_record(i4 unit, Chars text) { return In(unit).t(text).status(); }

bool kind_is_numbered(std::string_view kind) {
  return text_eq(kind, "rd") || text_eq(kind, "wr") || text_eq(kind, "ds") || text_eq(kind, "wm");
}

i4 write_kind_record(i4 unit, const KindRecord& r) {
  Out o(unit);
  o.t(r.kind.view());
  // For example, "rd" is followed by its number, while "st" is written alone.
  if (kind_is_numbered(r.kind.view())) o.i(r.number);
  return o.finish();
}

i4 read_kind_record(i4 unit, KindRecord& r) {
  // Built on RecordReader directly, since only the kind just read decides whether a number field
  // follows.
  rt::RecordReader rr(unit);
  if (rr.status() != rt::kOk) return rr.status();
  char b[4];
  if (!rr.get_bytes(b, 4) || !rr.get_text(r.kind.chars())) return rt::kRecordTooShort;
  // Cleared so an unnumbered kind does not keep a previous record's number.
  r.number = 0;
  if (kind_is_numbered(r.kind.view()) && !rr.get_int(r.number)) return rt::kRecordTooShort;
  return rt::kOk;
}

void derive_set_construction(SetRecord& r) {
  // These defaults are kept when ISCN differs from IECN or the code is not listed.
  r.construction = " ";
  r.operand1 = 0;
  r.operand2 = 0;
  r.SETCND = false;
  if (r.ISCN != r.IECN) return;
  switch (r.ISCN) {
    case -100: r.construction = "c"; break;
    case -110:
    case -112: r.construction = "u"; break;
    case -120: r.construction = "i"; break;
    case -130: r.construction = "="; break;
    case -140: r.construction = "p"; break;
    // SETCND leaves construction blank but still copies the operands below.
    case -200: r.SETCND = true; break;
    // An unlisted code returns before the copy, so both operands stay 0.
    default: return;
  }
  // Example: ISCN = IECN = -120, first 3, last 5 gives construction "i", operand1 3, operand2 5.
  r.operand1 = r.first;
  r.operand2 = r.last;
}

i4 write_set_record(i4 unit, const SetRecord& r) {
  // The 18 fields must stay in the same order as read_set_record.
  return Out(unit)
      .i(r.number).t(r.name.view()).i(r.maxsize).t(r.type.view()).t(r.SZST.view()).t(r.ELST.view()).i(r.LFNO)
      .t(r.header.view()).i(r.first).i(r.last).i(r.SZCN).i(r.ISCN).i(r.IECN).t(r.ISTEM.view())
      .t(r.construction.view()).i(r.operand1).i(r.operand2).l(r.SETCND)
      .finish();
}

i4 read_set_record(i4 unit, SetRecord& r) {
  return In(unit)
      .i(r.number).t(r.name.chars()).i(r.maxsize).t(r.type.chars()).t(r.SZST.chars()).t(r.ELST.chars()).i(r.LFNO)
      .t(r.header.chars()).i(r.first).i(r.last).i(r.SZCN).i(r.ISCN).i(r.IECN).t(r.ISTEM.chars())
      .t(r.construction.chars()).i(r.operand1).i(r.operand2).l(r.SETCND)
      .status();
}

i4 write_subset_opening(i4 unit, const SubsetOpening& r) {
  return Out(unit).i(r.SSNO).t(r.small_type.view()).i(r.LITSN).t(r.construction.view()).finish();
}

i4 read_subset_opening(i4 unit, SubsetOpening& r) {
  return In(unit).i(r.SSNO).t(r.small_type.chars()).i(r.LITSN).t(r.construction.chars()).status();
}

i4 write_subset_record(i4 unit, const SubsetRecord& r) {
  return Out(unit)
      .i(r.SSNO).i(r.small).i(r.big).t(r.SSTP.view()).i(r.lfno).t(r.header.view()).t(r.small_name.view())
      .t(r.big_name.view())
      .finish();
}

i4 read_subset_record(i4 unit, SubsetRecord& r) {
  return In(unit)
      .i(r.SSNO).i(r.small).i(r.big).t(r.SSTP.chars()).i(r.lfno).t(r.header.chars()).t(r.small_name.chars())
      .t(r.big_name.chars())
      .status();
}

i4 write_intertemporal_subset_record(i4 unit, const IntertemporalSubsetRecord& r) {
  return Out(unit)
      .i(r.SSNO).i(r.small).i(r.big).t(r.letter.view()).t(r.small_name.view()).t(r.big_name.view())
      .finish();
}

i4 read_intertemporal_subset_record(i4 unit, IntertemporalSubsetRecord& r) {
  return In(unit)
      .i(r.SSNO).i(r.small).i(r.big).t(r.letter.chars()).t(r.small_name.chars()).t(r.big_name.chars())
      .status();
}

i4 write_complement_subset_record(i4 unit, const ComplementSubsetRecord& r) {
  // The chain's length precedes the chain so the reader can size it first.
  return Out(unit)
      .i(r.big).i(r.other).i(static_cast<i4>(r.chain.size())).ints(r.chain).t(r.small_name.view())
      .t(r.big_name.view())
      .finish();
}

i4 read_complement_subset_record(i4 unit, ComplementSubsetRecord& r) {
  In in(unit);
  i4 k = 0;
  // The length is bounded to 0..kMaxChain before anything is sized. A value of 61 returns
  // kRecordFieldOutOfRange with the chain untouched.
  in.i(r.big).i(r.other).count(k, 0, kMaxChain);
  if (!in.ok()) return in.status();
  // k zeros make get_ints read exactly k integers.
  r.chain.assign(static_cast<std::size_t>(k), 0);
  return in.ints(r.chain).t(r.small_name.chars()).t(r.big_name.chars()).status();
}

i4 write_mapping_record(i4 unit, const MappingRecord& r) {
  return Out(unit).t(r.letter.view()).i(r.value).t(r.name.view()).i(r.domain).i(r.range).i(r.extra).finish();
}

i4 read_mapping_record(i4 unit, MappingRecord& r) {
  return In(unit).t(r.letter.chars()).i(r.value).t(r.name.chars()).i(r.domain).i(r.range).i(r.extra).status();
}

i4 write_description_record(i4 unit, const DescriptionRecord& r) {
  // Only this clamped number of set entries is written, while N itself is written as it stands.
  const auto n = static_cast<std::size_t>(r.N < 0 ? 0 : (r.N > kMaxArguments ? kMaxArguments : r.N));
  return Out(unit)
      .t(r.ACTP.view()).i(r.CSNO).i(r.N).ints(std::span<const i4>(r.sets).first(n)).i(r.lfno).i(r.NWFLNO)
      .t(r.form.view()).t(r.header.view()).t(r.upheader.view()).i(r.lnlen).t(r.CSTP.view()).l(r.notmem)
      .i(r.CSPOS).t(r.name.view()).l(r.upmode).t(r.pass.view()).t(r.order.view()).t(r.separator.view())
      .i(r.READNO).t(r.upletter.view()).i(r.uppos).t(r.text.view())
      .finish();
}

i4 read_description_record(i4 unit, DescriptionRecord& r, int fields) {
  In in(unit);
  // N is bounded before it becomes a span length.
  in.t(r.ACTP.chars()).i(r.CSNO).count(r.N, 0, kMaxArguments);
  if (!in.ok()) return in.status();
  // Zeroed so that entries past N read as 0.
  r.sets.fill(0);
  in.ints(std::span<i4>(r.sets).first(static_cast<std::size_t>(r.N)))
      .i(r.lfno).i(r.NWFLNO).t(r.form.chars()).t(r.header.chars()).t(r.upheader.chars())
      .count(r.lnlen, 0, kLongNameLength)
      .t(r.CSTP.chars()).l(r.notmem).i(r.CSPOS).t(r.name.chars()).l(r.upmode).t(r.pass.chars())
      .t(r.order.chars()).t(r.separator.chars()).i(r.READNO).t(r.upletter.chars());
  // With 20 fields, uppos and text keep their previous values.
  if (fields > 20) in.i(r.uppos).t(r.text.chars());
  return in.status();
}

i4 write_long_name_record(i4 unit, std::string_view lname) { return Out(unit).t(lname).finish(); }

i4 read_long_name_record(i4 unit, i4 lnlen, Chars lname) {
  // The length is checked up front, both against the record layout and against the room in lname.
  if (lnlen < 0 || lnlen > kLongNameLength || static_cast<std::size_t>(lnlen) > lname.size())
    return kRecordFieldOutOfRange;
  // Blanked first so everything after the characters read stays blank.
  lname.fill(' ');
  const i4 st = In(unit).t(lname.sub(1, static_cast<std::size_t>(lnlen))).status();
  // The marker text turns to blanks only after a successful read.
  if (st == rt::kOk && text_eq(lname.view(), " % Blank long name %")) lname.fill(' ');
  return st;
}

i4 write_part_record(i4 unit, std::string_view actp, i4 n, const PartRecord& r) {
  const auto cnt = static_cast<std::size_t>(n < 0 ? 0 : (n > kMaxArguments ? kMaxArguments : n));
  Out o(unit);
  o.ints(std::span<const i4>(r.IEINT).first(cnt));
  // Only form "S" adds the sets, NSSMAP, the chain length and the chain.
  if (text_eq(actp, "S")) {
    o.ints(std::span<const i4>(r.sets).first(cnt)).ints(std::span<const i4>(r.NSSMAP).first(cnt));
    o.i(static_cast<i4>(r.chain.size())).ints(r.chain);
  }
  // nothing_stored is the last field in either form.
  return o.l(r.nothing_stored).finish();
}

i4 read_part_record(i4 unit, std::string_view actp, i4 n, PartRecord& r) {
  // n is rejected rather than clamped, because it bounds spans into fixed arrays of kMaxArguments
  // entries.
  if (n < 0 || n > kMaxArguments) return kRecordFieldOutOfRange;
  const auto cnt = static_cast<std::size_t>(n);
  In in(unit);
  // All four are cleared, so entries past n, and the S parts of any other form, read as zero or
  // empty.
  r.IEINT.fill(0);
  r.sets.fill(0);
  r.NSSMAP.fill(0);
  r.chain.clear();
  in.ints(std::span<i4>(r.IEINT).first(cnt));
  if (text_eq(actp, "S")) {
    i4 k = 0;
    in.ints(std::span<i4>(r.sets).first(cnt)).ints(std::span<i4>(r.NSSMAP).first(cnt)).count(k, 0, kMaxChain);
    // Returns before sizing the chain whenever the count or an earlier field failed.
    if (!in.ok()) return in.status();
    r.chain.assign(static_cast<std::size_t>(k), 0);
    in.ints(r.chain);
  }
  return in.l(r.nothing_stored).status();
}

i4 write_transfer_record(i4 unit, const TransferRecord& r) {
  return Out(unit).t(r.header.view()).i(r.from).i(r.to).finish();
}

i4 read_transfer_record(i4 unit, TransferRecord& r) {
  return In(unit).t(r.header.chars()).i(r.from).i(r.to).status();
}

void report_record_read(i4 status, i4 unit, std::string_view name, Chars err) {
  if (status == kRecordFieldOutOfRange) return fault_in_records(unit, name, "E-Unexpected count field", err);
  if (status == rt::kEndOfFile) {
    // End of file is traced by KLEOFE and err is left as it set it.
    KLEOFE(unit, err);
  } else {
    KLRERR(unit, status, err);
    // Any other failure is traced with its status, then err is replaced by the read-error text.
    err = "E--READ ERROR";
  }
  PERETM(name, err);
}

}  // namespace kel
