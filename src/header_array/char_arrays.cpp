#include "header_array/char_arrays.h"

#include <array>

#include "header_array/description_record.h"
#include "header_array/ha_support.h"
#include "header_array/header_search.h"

namespace kel {

using namespace ha;

namespace {

// Data records of strings arr(start ..), width characters of each, after the
// writer's own checks: (mmrlch - 4) / LEN(arr) strings a record.
void write_strings(std::string_view name, i4 unit, CharArrayRef arr, i4 start, i4 nstr, std::size_t width,
                   i4 mmrlch, std::string_view lead, Chars err) {
  const i4 per = (mmrlch - 4) / static_cast<i4>(arr.len());
  check_le(1, per, "E 1 150", err);
  if (traced_m(name, err)) return;
  i4 remaining = nstr;
  i4 to_come = (nstr - 1) / per + 1;
  i4 pos = start;
  do {
    const i4 n = std::min(remaining, per);
    rt::RecordWriter rec(unit);
    rec.put_text(lead).put_int(to_come).put_int(nstr).put_int(n);
    for (i4 i = 0; i < n; ++i) rec.put_text(arr.get(pos + i).substr(0, width));
    const i4 status = rec.finish();
    if (status != 0) return fail_write(name, unit, status, err);
    remaining -= n;
    pos += n;
    --to_come;
  } while (remaining > 0);
  check_eq(to_come, 0, "E 4 210", err);
  traced_m(name, err);
}

// Data records of one string array into arr from start, width characters
// into each element; nstr is the total the records state. A record never
// stores beyond the room left in arr, whatever it states.
void read_strings(std::string_view name, i4 unit, i4 dimarr, std::string_view dimnam, CharArrayRef arr, i4 start,
                  std::size_t width, i4& nstr, std::string_view lead, Chars leadrd, Chars err) {
  const i4 have = room(dimarr, arr.count());
  bool first = true;
  i8 strings_read = 0;
  i8 pos = start;
  i4 to_come = 0;
  i4 previous = 0;
  do {
    rt::RecordReader rec(unit);
    i4 status = rec.status();
    i4 total = 0;
    i4 here = 0;
    if (status == 0 && !(rec.get_text(leadrd) && rec.get_int(to_come) && rec.get_int(total) && rec.get_int(here)))
      status = rt::kRecordTooShort;
    if (status == 0) {
      const i8 fits = std::min<i8>(here, have - pos + 1);
      if (fits > 0 && width <= arr.len()) {
        if (rec.remaining() < static_cast<std::size_t>(fits) * width) {
          status = rt::kRecordTooShort;
        } else {
          for (i8 i = 0; i < fits; ++i) rec.get_text(arr(static_cast<std::size_t>(pos + i)).sub(1, width));
        }
      }
    }
    if (status != 0) return fail_read(name, unit, status, err);

    check_le(0, here, "E 1 210", err);
    if (!err.is_error()) check_le(here, total, "E 1 220", err);
    if (!err.is_error()) check_eqc(leadrd, lead, "E 2 225", err);
    if (!err.is_error() && !first) check_eq(to_come, i8{previous} - 1, "E 2 230", err);
    if (traced_m(name, err)) return;
    if (first) {
      nstr = total;
      room_for_input(sat4(i8{start} + total - 1), have, dimnam, err);
      if (traced(name, err)) return;
    }
    check_eq(total, nstr, "E 4 250", err);
    if (traced_m(name, err)) return;
    strings_read += here;
    pos += here;
    previous = to_come;
    first = false;
  } while (to_come > 1);
  check_eq(strings_read, nstr, "E 4 260", err);
  traced_m(name, err);
}

// The writers' first checks: strings start .. start+nstr-1 lie in arr.
bool strings_fit(std::string_view name, i4 dimarr, CharArrayRef arr, i4 start, i4 nstr, Chars err) {
  const i4 have = room(dimarr, arr.count());
  check_le(1, start, "E 1 110", err);
  if (!err.is_error()) check_le(start, have, "E 1 120", err);
  if (!err.is_error()) check_le(0, nstr, "E 1 130", err);
  if (!err.is_error()) check_le(i8{start} + nstr - 1, have, "E 1 140", err);
  return !traced_m(name, err);
}

}  // namespace

void XMPWCB(i4 unit, i4 dimarr, CharArrayRef arr, i4 start, i4 nstr, i4 lenstr, i4 mmrlch, std::string_view lead,
            Chars err) {
  constexpr std::string_view kName = "XMPWCB";
  if (!strings_fit(kName, dimarr, arr, start, nstr, err)) return;
  check_le(1, lenstr, "E 1 142", err);
  if (traced(kName, err)) return;
  check_le(lenstr, static_cast<i8>(arr.len()), "E 1 145", err);
  if (traced_m(kName, err)) return;
  write_strings(kName, unit, arr, start, nstr, static_cast<std::size_t>(lenstr), mmrlch, lead, err);
}

void WR1C1B(i4 unit, i4 dimarr, CharArrayRef arr, i4 start, i4 nstr, i4 mmrlch, std::string_view lead, Chars err) {
  constexpr std::string_view kName = "WR1C1B";
  if (!strings_fit(kName, dimarr, arr, start, nstr, err)) return;
  write_strings(kName, unit, arr, start, nstr, arr.len(), mmrlch, lead, err);
}

void XMRCBD(i4 unit, i4 dimarr, std::string_view dimnam, CharArrayRef arr, i4 start, i4 lentoread, i4& nstr,
            std::string_view lead, Chars leadrd, Chars err) {
  constexpr std::string_view kName = "XMRCBD";
  check_le(1, start, "E 1 110", err);
  if (!err.is_error()) check_eq(static_cast<i8>(lead.size()), static_cast<i8>(leadrd.size()), "E 1 130", err);
  if (traced_m(kName, err)) return;
  check_le(1, lentoread, "E 1 140", err);
  if (traced(kName, err)) return;
  if (dimarr > 0 && static_cast<std::size_t>(lentoread) > arr.len()) {
    say("\\n  **STOP because of attempt to read", err);
    say1("  more characters from unit %i", " ", unit, err);
    say("   than there is room for in the receiving", err);
    say("    character variables.", err);
    say1("    LENTOREAD = %i", " ", lentoread, err);
    say1("    LEN(ARR(1)) = %i", " ", static_cast<i4>(arr.len()), err);
    return fail(kName, "E-ATTEMPT TO READ TOO MANY CHARACTERS", err);
  }
  read_strings(kName, unit, dimarr, dimnam, arr, start, static_cast<std::size_t>(lentoread), nstr, lead, leadrd, err);
}

void R1C1BD(i4 unit, i4 dimarr, std::string_view dimnam, CharArrayRef arr, i4 start, i4& nstr,
            std::string_view lead, Chars leadrd, Chars err) {
  constexpr std::string_view kName = "R1C1BD";
  check_le(1, start, "E 1 110", err);
  if (!err.is_error()) check_le(start, room(dimarr, arr.count()), "E 1 120", err);
  if (!err.is_error()) check_eq(static_cast<i8>(lead.size()), static_cast<i8>(leadrd.size()), "E 1 130", err);
  if (traced_m(kName, err)) return;
  read_strings(kName, unit, dimarr, dimnam, arr, start, arr.len(), nstr, lead, leadrd, err);
}

void PUTCV(i4 unit, std::string_view header, CharArrayRef arr, i4 dimarr, i4 start, i4 nstr, i4 lenstr,
           std::string_view lname, Chars err) {
  constexpr std::string_view kName = "PUTCV ";
  i4 mmrlch = 0;
  KLBNF1("mmrlch", mmrlch, err);
  if (traced(kName, err)) return;
  Text<70> ndname;
  CKHLN(header, lname, ndname, err);
  if (traced(kName, err)) return;
  check_le(1, lenstr, "E 1 110", err);
  if (!err.is_error()) check_le(lenstr, static_cast<i8>(arr.len()), "E 1 120", err);
  if (traced_m(kName, err)) return;
  const std::array<i4, 2> dims{nstr, lenstr};
  if (!write_heading(kName, unit, header, "1C", ndname, dims, err)) return;
  XMPWCB(unit, dimarr, arr, start, nstr, lenstr, mmrlch, kLead, err);
  if (traced(kName, err)) return;
  echo_array(header, "  (%i character strings, each of length %i", " written. Header '%s')", nstr, lenstr, err);
  traced(kName, err);
}

void GETCVC(i4 unit, std::string_view header, CharArrayRef arr, i4 dimarr, i4 start, i4 nstr, i4 lenstr,
            Chars lname, Chars err) {
  constexpr std::string_view kName = "GETCVC";
  constexpr std::string_view kUnable = "\\n  ** Unable to read character data with header '%s'.";
  check_le(0, nstr, "E 1 110", err);
  if (traced_m(kName, err)) return;
  check_le(1, lenstr, "E 1 120", err);
  if (traced(kName, err)) return;
  if (nstr > 0 && static_cast<std::size_t>(lenstr) > arr.len()) {
    say1(kUnable, header, 0, err);
    say1("  The length of the strings to be read is specified as %i%s", " but", lenstr, err);
    say("   you are attempting to read them into memory as", err);
    say1("    substrings of an array of strings of length %i.", " ", static_cast<i4>(arr.len()), err);
    return fail(kName, "E-LENGTH ERROR IN SUBROUTINE GETCVC", err);
  }
  Description d;
  if (!find_and_describe(kName, unit, header, d, lname, err)) return;
  if (!(d.dtype == "1C")) return fail_data_type(kName, header, "character", d.dtype, err);
  if (!(d.stmeth == "FULL")) return fail(kName, "E-UNEXPECTED STORAGE METHOD", err);
  const i4 f1 = d.dims[0];
  const i4 f2 = d.dims[1];
  check_le(0, f1, "E 3 340", err);
  if (!err.is_error()) check_le(1, f2, "E 3 350", err);
  if (traced_m(kName, err)) return;
  if (f1 != nstr) {
    say1(kUnable, header, 0, err);
    say("\\n  ** Unexpected number of strings.", err);
    say2("  Array on file contains %i strings but", "\\n   number of strings specified is %i.", " ", " ", f1, nstr, err);
    return fail(kName, "E-UNEXPECTED NUMBER OF STRINGS", err);
  }
  if (f2 != lenstr) {
    say1(kUnable, header, 0, err);
    say2("  The strings on the file have length %i but", "\\n   the length of the strings was specified as %i.", " ",
         " ", f2, lenstr, err);
    return fail(kName, "E-UNEXPECTED LENGTH OF STRINGS", err);
  }
  const i4 have = room(dimarr, arr.count());
  const i8 last = i8{start} + f1 - 1;
  if (last > have) {
    say1(kUnable, header, 0, err);
    say1("\\n Insufficient memory has been allocated to read these\\n%s", "  character strings, because", 0, err);
    say1("    (i) there are %i strings on the file but\\n%s", "   (ii) you are attempting to read them into a character",
         f1, err);
    say2("        vector of total size %i,", "\\n        starting in position %i.", " ", " ", have, start, err);
    say("\\n This can only be remedied by increasing the size of the", err);
    say1("  vector in (ii) to at least %i.", " ", sat4(last), err);
    say1("   (You may be able to do this by increasing one or more\\n%s",
         "    parameter values, as declared in the main program.)", 0, err);
    return fail(kName, "E-INSUFFICIENT MEMORY TO READ DATA", err);
  }
  i4 count = 0;
  Text<4> leadrd;
  XMRCBD(unit, dimarr, " DIMARR in call to subroutine GETCVC", arr, start, lenstr, count, kLead, leadrd, err);
  if (traced(kName, err)) return;
  check_eq(count, f1, "E 3 510", err);
  if (traced_m(kName, err)) return;
  echo_array(header, "  (%i character strings, each of length %i", " read. Header '%s')", count, lenstr, err);
  traced(kName, err);
}

void GETCVN(i4 unit, std::string_view header, CharArrayRef arr, i4 dimarr, i4 start, i4& nstr, i4& lenstr,
            Chars lname, Chars err) {
  constexpr std::string_view kName = "GETCVN";
  Text<2> dtype;
  bool found = false;
  FNDARR(unit, header, dtype, nstr, lenstr, lname, found, err);
  if (traced(kName, err)) return;
  if (!found) {
    say1("\\n There is no header '%s' on the file.", header, 0, err);
    return fail(kName, "E-HEADER NOT FOUND", err);
  }
  GETCVC(unit, header, arr, dimarr, start, nstr, lenstr, lname, err);
  traced(kName, err);
}

}  // namespace kel
