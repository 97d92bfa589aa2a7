/*
 * WRTMDT and RDTMDT write and read a 40-character stamp under a caller's header. For "unformatted"
 * they go through PUTCV, or PSFILS then GETCVC, as a 40-by-1 character array. For "formatted" they
 * use a header line followed by the stamp line. Any other file type is an internal error, and
 * every error is traced under the name of the public routine.
 */
#include "services/time_date_stamp.h"

#include <string>

#include "header_array/char_arrays.h"
#include "header_array/header_search.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/file_positioning.h"

namespace kel {

namespace {

constexpr std::size_t kStampLen = 40;
// Lines of a text file are compared with the header within this width.
constexpr std::size_t kTextLineWidth = 80;

// name chooses which routine the trace entry names, since both public routines share this helper.
bool internal_error(std::string_view name, std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
  return false;
}

// Finds the header line of a text file and reads the stamp line after it.
void read_text_stamp(i4 unit, std::string_view header, bool& found, Chars stamp, Chars err) {
  // The text file is rewound so that the header search starts at its first line whatever was read
  // before.
  KLREW(unit, err);
  if (err.is_error()) {
    PERET("RDTMDT");
    return;
  }
  // Headers of 80 or more characters are refused, because lines are compared only within their
  // first 80 characters.
  if (header.size() >= kTextLineWidth) {
    internal_error("RDTMDT", "E-TEMPLN too short", err);
    return;
  }
  found = false;
  std::string line;
  for (;;) {
    const i4 status = rt::read_line(unit, line);
    if (status == rt::kEndOfFile) return;
    if (status != rt::kOk) {
      KLRERR(unit, status, err);
      PERETM("RDTMDT", err);
      return;
    }
    if (text_eq(std::string_view(line).substr(0, kTextLineWidth), header)) break;
  }
  // found is set before the stamp line is read, so a header on the last line gives an end-of-file
  // error with found true.
  found = true;
  const i4 status = rt::read_line(unit, line);
  if (status == rt::kOk) {
    stamp = std::string_view(line);
    return;
  }
  if (status == rt::kEndOfFile)
    KLEOFE(unit, err);
  else
    KLRERR(unit, status, err);
  PERETM("RDTMDT", err);
}

}  // namespace

void WRTMDT(i4 unit, std::string_view filetype, std::string_view stamp, std::string_view header,
            std::string_view longname, Chars err) {
  if (stamp.size() != kStampLen) {
    internal_error("WRTMDT", "E-Unexpected TMDATE length", err);
    return;
  }
  if (text_eq(filetype, "unformatted")) {
    // PUTCV is given a 40-by-1 character array over a local copy of the stamp.
    Text<kStampLen> copy(stamp);
    PUTCV(unit, header, CharArrayRef(copy.data(), kStampLen, 1), 1, 1, 1, kStampLen, longname, err);
    if (err.is_error()) PERET("WRTMDT");
  } else if (text_eq(filetype, "formatted")) {
    i4 status = rt::write_line(unit, header);
    if (status == rt::kOk) status = rt::write_line(unit, stamp);
    if (status != rt::kOk) {
      KLWERR(unit, status, err);
      PERETM("WRTMDT", err);
    }
  } else {
    internal_error("WRTMDT", "E-Unexpected FILTYP", err);
  }
}

void RDTMDT(i4 unit, std::string_view filetype, std::string_view header, bool& found, Chars stamp, Chars longname,
            Chars err) {
  if (stamp.size() != kStampLen) {
    internal_error("RDTMDT", "E-Unexpected TMDATE length", err);
    return;
  }
  stamp = "??";
  longname = "?";
  if (text_eq(filetype, "unformatted")) {
    Text<4> work;
    PSFILS(unit, header, work, found, err);
    // GETCVC runs only when PSFILS found the header and reported no error.
    if (!err.is_error() && found)
      GETCVC(unit, header, CharArrayRef(stamp.data(), kStampLen, 1), 1, 1, 1, kStampLen, longname, err);
    if (err.is_error()) PERET("RDTMDT");
  } else if (text_eq(filetype, "formatted")) {
    read_text_stamp(unit, header, found, stamp, err);
  } else {
    internal_error("RDTMDT", "E-Unexpected FILTYP", err);
  }
}

}  // namespace kel
