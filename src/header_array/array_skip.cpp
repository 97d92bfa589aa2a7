#include "header_array/array_skip.h"

#include "header_array/ha_support.h"
#include "header_array/header_search.h"
#include "platform/files.h"

namespace kel {

using namespace ha;

namespace {

// Skips runs of data records; with_blanks: each record opens with the text
// blanks (read into work and checked) before its count.
void skip_runs(std::string_view name, i4 unit, i4 nruns, bool with_blanks, std::string_view blanks, Chars work,
               Chars err) {
  check_le(1, nruns, "E 1 110", err);
  if (traced_m(name, err)) return;
  // Reads one record's opening; false after a failure has been reported.
  auto read_count = [&](i4& count, std::string_view blanks_code) {
    rt::RecordReader rec(unit);
    i4 status = rec.status();
    if (status == 0 && !((!with_blanks || rec.get_text(work)) && rec.get_int(count))) status = rt::kRecordTooShort;
    if (status != 0) {
      fail_read(name, unit, status, err);
      return false;
    }
    if (with_blanks) check_eqc(work, blanks, blanks_code, err);
    return !traced_m(name, err);
  };
  for (i4 run = 1; run <= nruns; ++run) {
    i4 count = 0;
    if (!read_count(count, "E 2 115")) return;
    check_le(1, count, "E 2 120", err);
    if (traced_m(name, err)) return;
    if (count == 1) continue;
    i4 previous = count;
    for (i8 k = 1; k <= i8{count} - 2; ++k) {
      i4 next = 0;
      if (!read_count(next, "E 2 125")) return;
      check_eq(next, i8{previous} - 1, "E 2 130", err);
      if (traced_m(name, err)) return;
      previous = next;
    }
    i4 last = 0;
    if (!read_count(last, "E 2 135")) return;
    check_eq(last, i8{previous} - 1, "E 2 140", err);
    if (!err.is_error()) check_eq(last, 1, "E 2 150", err);
    if (traced_m(name, err)) return;
  }
}

}  // namespace

void SKAR(i4 unit, i4 nruns, Chars err) {
  Text<4> unused;
  skip_runs("SKAR  ", unit, nruns, false, {}, unused, err);
}

void SKARB(i4 unit, i4 nruns, std::string_view blanks, Chars work, Chars err) {
  constexpr std::string_view kName = "SKARB ";
  check_eq(static_cast<i8>(blanks.size()), static_cast<i8>(work.size()), "E 1 105", err);
  if (traced_m(kName, err)) return;
  skip_runs(kName, unit, nruns, true, blanks, work, err);
}

void RHMD1(i4 unit, bool with_blanks, i4& value, Chars err) {
  constexpr std::string_view kName = "RHMD1 ";
  Text<4> work;
  i4 count = 0;
  rt::RecordReader rec(unit);
  i4 status = rec.status();
  if (status == 0 && !((!with_blanks || rec.get_text(work)) && rec.get_int(count) && rec.get_int(value)))
    status = rt::kRecordTooShort;
  if (status != 0) return fail_read(kName, unit, status, err);
  if (count <= 1) return;
  if (with_blanks) {
    SKARB(unit, 1, kLead, work, err);
  } else {
    SKAR(unit, 1, err);
  }
  traced(kName, err);
}

void RHMD1H(i4 unit, std::string_view header, i4& value, Chars err) {
  Text<4> work;
  POSFIL(unit, header, work, err);
  if (!err.is_error()) RHMD1(unit, true, value, err);
  if (!err.is_error()) return;
  // A plain line on standard output, not copied to the log file.
  std::string line = "Header is ";
  line.append(header);
  rt::write_line(rt::kStdOut, line);
  PERET("RHMD1H");
}

}  // namespace kel
