/*
 * Writes and reads the Creation Information: a program name, a release text and a time stamp of 70
 * characters each, for four file types. WRCREF writes them as Header Array arrays, as text or
 * unformatted records led by "CREI", or as a message on a print file. RCREPW rewinds the file and
 * reads the same form back, rewinding again when none is found, then optionally echoes it. A form
 * read without its stamp gives a Found count of 2, and the stamp is then echoed blank.
 */
#include "services/creation_info.h"

#include <string>

#include "header_array/char_arrays.h"
#include "header_array/header_search.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/checks.h"
#include "services/date_time.h"
#include "services/error_trace.h"
#include "services/file_positioning.h"
#include "services/file_type_words.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

constexpr i4 kCiLen = 70;
constexpr std::string_view kCiLongName = "CREATION INFORMATION";
constexpr std::string_view kCrei = "CREI";

// The file type word of the caller; None, with the error text set and the
// trace of name written, when it is none of the four words.
FileType known_file_type(std::string_view filetype, std::string_view name, Chars err) {
  const FileType kind = file_type_of(filetype, err);
  if (err.is_error()) {
    PERET(name);
    return FileType::None;
  }
  if (kind == FileType::None) {
    err = "E-UNEXPECTED FILE TYPE";
    PERETM(name, err);
  }
  return kind;
}

// The three texts: program name, release, creation stamp.
struct CreationTexts {
  // One array of three texts reached as texts(1) to texts(3); the whole array is handed to PUTCV
  // and GETCVC.
  CharArray texts{kCiLen, 3};
  Chars name() { return texts(1); }
  Chars release() { return texts(2); }
  Chars stamp() { return texts(3); }
};

bool write_text_form(i4 unit, CreationTexts& ci, Chars err) {
  // The text form holds only "CREI", the name and the release, with no stamp line. Each write runs
  // only after the previous one succeeded, and the first failing status goes to KLWERR.
  i4 status = rt::write_line(unit, kCrei);
  if (status == rt::kOk) status = rt::write_line(unit, ci.name());
  if (status == rt::kOk) status = rt::write_line(unit, ci.release());
  if (status == rt::kOk) return true;
  KLWERR(unit, status, err);
  return false;
}

bool write_unformatted_form(i4 unit, CreationTexts& ci, Chars err) {
  // Two records: the first holds only "CREI", the second four blanks then name, release and stamp,
  // the order read_unformatted_form reads them in.
  i4 status = rt::RecordWriter(unit).put_text(kCrei).finish();
  if (status == rt::kOk) {
    rt::RecordWriter w(unit);
    w.put_text("    ").put_text(ci.name()).put_text(ci.release()).put_text(ci.stamp());
    status = w.finish();
  }
  if (status == rt::kOk) return true;
  KLWERR(unit, status, err);
  return false;
}

// A callee's failure goes up with the reader's trace line.
bool passed_up(Chars err) {
  // True tells the caller to stop; the trace line is added here so each caller need not.
  if (err.is_error()) PERET("RCREPW");
  return err.is_error();
}

// The report of texts that cannot be read.
void report_read_error(std::string_view filetype, i4 status, Chars err) {
  KLTO(R"(\n **ERROR reading Creation Information from this file.)", err);
  if (!err.is_error()) KLTO1("    (FILE TYPE IS '%t'.)", filetype, 0, err);
  if (!err.is_error()) KLTO1(" (IOSTAT value is %i.)", " ", status, err);
  if (err.is_error()) {
    PERET("RCREPW");
    return;
  }
  err = "E--ERROR READING CREATION INFORMATION";
  PERETM("RCREPW", err);
}

// Outcome of looking for the Creation Information: none, or found with 2
// texts (no stamp) or 3.
struct Found {
  bool any = false;
  int count = 0;
};

bool read_header_form(i4 unit, CreationTexts& ci, Found& found, Chars err) {
  Text<2> dtype;
  i4 s1 = 0;
  i4 s2 = 0;
  Text<kCiLen> lname;
  bool there = false;
  // The name and release are held in array XXCR, the stamp in XXCD. Without XXCR the file is
  // rewound and nothing is found. Without XXCD the two texts are kept and the stamp stays unread.
  FNDARR(unit, "XXCR", dtype, s1, s2, lname, there, err);
  if (passed_up(err)) return false;
  if (!there) {
    KLREW(unit, err);
    return !passed_up(err);
  }
  GETCVC(unit, "XXCR", ci.texts.ref(), 3, 1, 2, kCiLen, lname, err);
  if (passed_up(err)) return false;
  found = {true, 2};
  FNDARR(unit, "XXCD", dtype, s1, s2, lname, there, err);
  if (passed_up(err)) return false;
  if (!there) return true;
  GETCVC(unit, "XXCD", ci.texts.ref(), 3, 3, 1, kCiLen, lname, err);
  if (passed_up(err)) return false;
  found.count = 3;
  return true;
}

bool check_leading_blanks(std::string_view four, Chars err) {
  TSTEQC(four, "    ", "E 3 210", err);
  if (!err.is_error()) return true;
  PERETM("RCREPW", err);
  return false;
}

bool read_unformatted_form(i4 unit, std::string_view filetype, CreationTexts& ci, Found& found, Chars err) {
  {
    rt::RecordReader first(unit);
    Text<4> word;
    // Any failure on the first record, a short or foreign record included, counts as no Creation
    // Information rather than an error.
    if (first.status() != rt::kOk || !first.get_text(word) || !(word == kCrei)) {
      KLREW(unit, err);  // no Creation Information: the next reader starts at the first record
      return !passed_up(err);
    }
  }
  rt::RecordReader rec(unit);
  Text<4> four;
  i4 status = rec.status();
  // Name and release must both be present; the stamp may be missing.
  if (status == rt::kOk && rec.get_text(four) && rec.get_text(ci.name()) && rec.get_text(ci.release())) {
    found = {true, 2};
    if (rec.get_text(ci.stamp())) found.count = 3;  // the older form ends before the stamp
    // The four leading characters must be blanks, checked only after the texts were read.
    return check_leading_blanks(four, err);
  }
  // A record that reads with status ok but ends before name or release is reported as too short.
  if (status == rt::kOk) status = rt::kRecordTooShort;
  report_read_error(filetype, status, err);
  return false;
}

bool read_text_form(i4 unit, std::string_view filetype, CreationTexts& ci, Found& found, Chars err) {
  std::string line;
  // Only the first four characters of the line are compared, so "CREI" followed by more text still
  // counts.
  if (rt::read_line(unit, line) != rt::kOk || !text_eq(std::string_view(line).substr(0, 4), kCrei)) {
    KLREW(unit, err);
    return !passed_up(err);
  }
  // The text form has no stamp line, so it always ends with count 2.
  for (Chars text : {ci.name(), ci.release()}) {
    const i4 status = rt::read_line(unit, line);
    if (status != rt::kOk) {
      report_read_error(filetype, status, err);
      return false;
    }
    text = std::string_view(line);
  }
  found = {true, 2};
  return true;
}

void echo_creation(i4 echo_unit, const Found& found, CreationTexts& ci, Chars err) {
  if (!found.any) {
    KLTOG("u", echo_unit, R"(\n !  (There is no CREATION information on this file.)\n)", R"(\x)", R"(\x)", " ", " ",
          " ", 0, 0, 0.0f, 0.0f, err);
  } else {
    // A missing stamp is blanked so the echo shows no leftover characters.
    if (found.count == 2) ci.stamp().fill(' ');
    KLTOG("u", echo_unit, R"(\n !  This file was created %t by the program\n !    %t)",
          R"(\n !  which accesses some of the routines in the )", R"(KALIDOR software release\n !    %t\n)", ci.stamp(),
          ci.name(), ci.release(), 0, 0, 0.0f, 0.0f, err);
  }
  if (err.is_error()) PERET("RCREPW");
}

}  // namespace

void RELINF(Chars release, Chars /*err*/) {
  release = kReleaseText;
  // Every call sets this run-state word as well as giving the text, WRCREF's included.
  KLRUN.runi(14) = kReleaseNumber;  // the release number word of the run state
}

void ECHPRV(std::string_view progname, Chars err) {
  Text<kCiLen> name(progname);
  Text<kCiLen> release;
  RELINF(release, err);
  KLTO1(R"(\n%t)", name, 0, err);
  if (!err.is_error())
    KLTO1("  This program accesses some of the routines in the %s", "KALIDOR software release", 0, err);
  if (!err.is_error()) KLTO1(R"(%t\n)", release, 0, err);
  if (err.is_error()) PERET("ECHPRV");
}

void WRCREF(i4 unit, std::string_view progname, std::string_view filetype, Chars err) {
  const FileType kind = known_file_type(filetype, "WRCREF", err);
  if (kind == FileType::None) return;
  CreationTexts ci;
  ci.name() = progname;
  // A failure while filling any of the texts stops the write before anything reaches the file.
  RELINF(ci.release(), err);
  KLTDC(ci.stamp(), err);
  if (err.is_error()) {
    PERET("WRCREF");
    return;
  }
  Text<kCiLen> lname(kCiLongName);
  switch (kind) {
    case FileType::Header:
      PUTCV(unit, "XXCR", ci.texts.ref(), 3, 1, 2, kCiLen, lname, err);
      // The stamp goes in its own array, written only when XXCR was written without error.
      if (!err.is_error()) PUTCV(unit, "XXCD", ci.texts.ref(), 3, 3, 1, kCiLen, lname, err);
      if (err.is_error()) PERET("WRCREF");
      return;
    case FileType::Formatted:
      if (!write_text_form(unit, ci, err)) PERETM("WRCREF", err);
      return;
    case FileType::Unformatted:
      if (!write_unformatted_form(unit, ci, err)) PERETM("WRCREF", err);
      return;
    case FileType::Print:
      KLTOG("f", unit, R"(\n ! This file was created %t by the program)",
            R"(\n !  %t\n ! which accesses some of the routines in)", R"( the KALIDOR software release\n !  %t\n)",
            ci.stamp(), ci.name(), ci.release(), 0, 0, 0.0f, 0.0f, err);
      if (err.is_error()) PERET("WRCREF");
      return;
    case FileType::None:
      return;
  }
}

void RCREPW(i4 unit, std::string_view filetype, bool echo, i4 echo_unit, Chars err) {
  const FileType kind = known_file_type(filetype, "RCREPW", err);
  if (kind == FileType::None) return;
  // Reading from a print file is refused, with KLPGER's notice.
  if (kind == FileType::Print) {
    err = "E-Print file creation read error";
    KLPGER(0, err);
    PERETM("RCREPW", err);
    return;
  }
  // Rewound first so every reader starts at the first record.
  KLREW(unit, err);
  if (err.is_error()) {
    PERET("RCREPW");
    return;
  }
  CreationTexts ci;
  Found found;
  bool ok = true;
  switch (kind) {
    case FileType::Header:
      if (!echo) return;  // only the rewind: a Header Array file's texts are read for the echo alone
      ok = read_header_form(unit, ci, found, err);
      break;
    case FileType::Unformatted:
      ok = read_unformatted_form(unit, filetype, ci, found, err);
      break;
    case FileType::Formatted:
      ok = read_text_form(unit, filetype, ci, found, err);
      break;
    default:
      break;
  }
  // A failed reader has already set err and its trace, so nothing is echoed.
  if (!ok) return;
  if (echo) echo_creation(echo_unit, found, ci, err);
}

}  // namespace kel
