/*
 * Services shared by the Header Array routines. These include checks that report only when they
 * fail, message helpers that stop once err holds an error, and routines that end a failing call
 * with a text and a trace line. There is also a writer for the header and description records, a
 * per-unit note of the last header found, and the search-and-describe step of the whole-array
 * readers. Most calls into the services go through a local error text (Local), and only an error
 * is copied back, so a warning already in err outlives them.
 */
#include "header_array/ha_support.h"

#include <algorithm>
#include <string>

#include "header_array/description_record.h"
#include "header_array/header_search.h"
#include "platform/files.h"

namespace kel::ha {

// The services below are called with an error text of their own, so that a
// warning the caller holds (such as "W-Long name truncated") outlives them;
// only an error is copied back.
using Local = Text<96>;

// A non-error text in e is dropped, so a warning already in err is not overwritten.
static void take_error(const Local& e, Chars err) {
  if (e.is_error()) err = e.view();
}

// The comparison is made in 64 bits; TSTLEI is called only once it fails. With a = 3000000000 and
// b = 2147483647, both saturate to 2147483647, so TSTLEI passes; DCDEV then sets the check's text
// all the same.
void check_le(i8 a, i8 b, std::string_view code, Chars err) {
  if (a <= b) return;
  Local e;
  TSTLEI(sat4(a), sat4(b), code, e);
  if (!e.is_error()) DCDEV(code, e);  // the saturated values compared equal
  take_error(e, err);
}

void check_eq(i8 a, i8 b, std::string_view code, Chars err) {
  if (a == b) return;
  Local e;
  TSTEQI(sat4(a), sat4(b), code, e);
  if (!e.is_error()) DCDEV(code, e);
  take_error(e, err);
}

// As with the numeric checks, DCDEV sets the text if TSTEQC accepts what text_eq refused.
void check_eqc(std::string_view a, std::string_view b, std::string_view code, Chars err) {
  if (text_eq(a, b)) return;
  Local e;
  TSTEQC(a, b, code, e);
  if (!e.is_error()) DCDEV(code, e);
  take_error(e, err);
}

// Once err holds an error, the message is skipped, so a run of say calls stops at the first one
// that failed.
void say(std::string_view tmpl, Chars err) {
  if (err.is_error()) return;
  Local e;
  KLTO(tmpl, e);
  take_error(e, err);
}

void say1(std::string_view tmpl, std::string_view text, i4 n, Chars err) {
  if (err.is_error()) return;
  Local e;
  KLTO1(tmpl, text, n, e);
  take_error(e, err);
}

void say2(std::string_view piece1, std::string_view piece2, std::string_view text1, std::string_view text2, i4 n1,
          i4 n2, Chars err) {
  if (err.is_error()) return;
  Local e;
  KLTO2(piece1, piece2, text1, text2, n1, n2, e);
  take_error(e, err);
}

// If err already holds an error, it is kept and only the trace line is written; otherwise the
// given text becomes the error and is traced with it.
void fail(std::string_view name, std::string_view text, Chars err) {
  if (err.is_error()) {
    PERET(name);
    return;
  }
  err = text;
  PERETM(name, err);
}

void fail_read(std::string_view name, i4 unit, i4 status, Chars err) {
  // End of file and any other nonzero status get different lines and failure texts.
  if (status == rt::kEndOfFile) {
    say2("\\n  **STOP since end of file reached during", "\\n    a read statement from unit number %i.", " ", " ",
         unit, 0, err);
    fail(name, "E--END OF FILE DURING READ", err);
  } else {
    say2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ", unit,
         status, err);
    fail(name, "E--READ ERROR", err);
  }
}

void fail_write(std::string_view name, i4 unit, i4 status, Chars err) {
  KLWERR(unit, status, err);
  PERETM(name, err);
}

// The description record is written only if the header record succeeded. Its size is 4+2+4+70+4
// bytes plus 4 for each dimension, with ndim taken from dims.size().
bool write_heading(std::string_view name, i4 unit, std::string_view header, std::string_view dtype,
                   std::string_view lname70, std::span<const i4> dims, Chars err) {
  i4 status = rt::RecordWriter(unit).put_text(header).finish();
  if (status == 0) {
    rt::RecordWriter desc(unit);
    desc.put_text(kLead).put_text(dtype).put_text("FULL").put_text(lname70);
    desc.put_int(static_cast<i4>(dims.size())).put_ints(dims);
    status = desc.finish();
  }
  if (status == 0) return true;
  fail_write(name, unit, status, err);
  return false;
}

namespace {

// The header of the array last found on each unit.
std::array<Text<4>, rt::kMaxUnit + 1>& found_headers() {
  // A function-local static, so the table exists from its first use and is shared by every caller
  // in the process.
  static std::array<Text<4>, rt::kMaxUnit + 1> headers;
  return headers;
}

}  // namespace

void note_header_found(i4 unit, std::string_view header) {
  // Units outside 0..kMaxUnit are not recorded, and header_found gives four blanks for them.
  if (unit >= 0 && unit <= rt::kMaxUnit) found_headers()[static_cast<std::size_t>(unit)] = header;
}

std::string_view header_found(i4 unit) {
  if (unit < 0 || unit > rt::kMaxUnit) return "    ";
  return found_headers()[static_cast<std::size_t>(unit)].view();
}

void forget_headers_found() {
  for (Text<4>& h : found_headers()) h = "";
}

void fail_damaged(std::string_view name, i4 unit, std::string_view header, Chars err) {
  say2("\\n \\%\\% The array at header '%s' is damaged: its records do",
       "\\n    not hold what its description record states.", header, " ", 0, 0, err);
  if (!err.is_error()) {
    // The file is named only if the header message succeeded, and through a local text so that
    // only an error reaches err.
    Local e;
    KLIEFN(0, unit, "The damaged array is on file", e);
    take_error(e, err);
  }
  fail(name, "E-UNEXPECTED SIZE OF DATA", err);
}

void fail_array_size(std::string_view name, Chars err) {
  KLPGER(0, err);
  fail(name, "E-Unexpected array size", err);
}

// For example, 100 bytes left with count 50 and item_bytes 4 gives 25. A negative bytes_left means
// the end is not known, so count is returned as it is. An item_bytes of 0 counts as 1.
i8 count_the_file_holds(i4 unit, i8 count, i8 item_bytes) {
  const i8 left = rt::bytes_left(unit);
  if (left < 0) return count;
  return std::min(count, left / std::max<i8>(item_bytes, 1));
}

bool find_and_describe(std::string_view name, i4 unit, std::string_view header, Description& d, Chars lname,
                       Chars err) {
  if (header.size() != 4) {
    fail(name, "E-UNEXPECTED HEADER LENGTH", err);
    return false;
  }
  bool found = false;
  PS4BFS(unit, header, found, err);
  if (traced(name, err)) return false;
  // A header that is not there is an error for the whole-array readers.
  if (!found) {
    say1("\\n There is no header '%s' on the file.", header, 0, err);
    fail(name, "E-HEADER NOT FOUND", err);
    return false;
  }
  // 7 is the number of slots in Description::dims, so RDR2HA can never accept more dimensions than
  // d can hold.
  RDR2HA(unit, d.dtype, d.stmeth, 7, d.ndim, d.dims, lname, err);
  return !traced(name, err);
}

void fail_data_type(std::string_view name, std::string_view header, std::string_view want, std::string_view dtype,
                    Chars err) {
  std::string_view got;
  if (dtype == "2R" || dtype == "RL" || dtype == "RE") got = "real";
  if (dtype == "2I") got = "integer";
  if (dtype == "1C") got = "character";
  // An unlisted dtype gets the generic line instead of "Expected ... found ...".
  if (got.empty()) {
    say("\\n Unexpected data type and storage method", err);
  } else {
    const std::string line = "\\n Expected " + std::string(want) + " data, found " + std::string(got) + " data";
    say(line, err);
  }
  say1("  at header '%s'.", header, 0, err);
  fail(name, "E-Unexpected data type and storage method", err);
}

bool same_ignoring_case(std::string_view a, std::string_view b, Chars err) {
  bool equal = false;
  Local e;
  ICCHEQ(a, b, equal, e);
  take_error(e, err);
  return equal;
}

// True only when KLEHA succeeded and returned "on" or "local".
bool echo_on(Chars err) {
  Local e;
  Text<5> eha;
  KLEHA(eha, e);
  take_error(e, err);
  return !e.is_error() && (eha == "on" || eha == "local");
}

void echo_array(std::string_view header, std::string_view piece1, std::string_view piece2, i4 n1, i4 n2,
                Chars err) {
  // A header shorter than two characters is compared as it stands. If the comparison itself fails,
  // err holds the error and nothing is echoed.
  const bool xx = same_ignoring_case(header.substr(0, std::min<std::size_t>(2, header.size())), "XX", err);
  if (err.is_error() || xx) return;
  if (echo_on(err)) say2(piece1, piece2, header, " ", n1, n2, err);
}

}  // namespace kel::ha
