/*
 * Rewinds, backspaces, writes end-of-file marks and positions a sequential file at its end,
 * reporting each failure through the error trace. ENDSEQ counts the records in one pass from a
 * rewind, rewinds again and skips that many. This leaves the unit just after the last record, so
 * the next write appends.
 */
#include "services/file_positioning.h"

#include <string>

#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/io_report.h"
#include "services/line_output.h"
#include "services/message_formatter.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// Reads and drops the next record: a whole unformatted record, or a line.
i4 skip_one(i4 lunit, bool unformatted, std::string& line) {
  // Header and unformatted files are skipped record by record; formatted files are skipped line by
  // line.
  return unformatted ? rt::skip_record(lunit) : rt::read_line(lunit, line, 0);
}

void report_read_error(i4 lunit, i4 st, Chars err) {
  KLTO2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ",
        lunit, st, err);
  if (err.is_error()) {
    PERET("ENDSEQ");
    return;
  }
  err = "E-Read error";
  PERETM("ENDSEQ", err);
}

}  // namespace

void KLREW(i4 lunit, Chars err) {
  const i4 st = rt::rewind(lunit);
  // Entered with an error, a failed rewind is silent, so cleanup after a failure adds no further
  // report.
  if (st == 0 || err.is_error()) return;
  report_unit_status("ERROR rewinding file attached to", lunit, st, true);
  err = "E-ERROR REWINDING FILE";
  PERETM("KLREW ", err);
}

void KLBSP(i4 lunit, i4 n, Chars err) {
  // Stops at the first failure; an n of 0 or less does nothing.
  for (i4 i = 1; i <= n; ++i) {
    const i4 st = rt::backspace(lunit);
    if (st == 0) continue;
    KLTO2("\\n  ** ERROR backspacing file attached to unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ",
          lunit, st, err);
    if (err.is_error()) {
      PERET("KLBSP ");
      return;
    }
    KLTUN(lunit);
    KLTIOS(st);
    err = "E-ERROR backspacing file";
    PERETM("KLBSP ", err);
    return;
  }
}

void ENDSEQ(i4 lunit, std::string_view ftype, bool& done, Chars err) {
  done = false;
  bool header = false, formatted = false, unformatted = false;
  ICCHEQ(ftype, "header", header, err);
  ICCHEQ(ftype, "formatted", formatted, err);
  ICCHEQ(ftype, "unformatted", unformatted, err);
  // A type matching none of the three words is an error, raised before any rewind.
  if (!header && !formatted && !unformatted) {
    err = "E-UNEXPECTED FILE TYPE";
    PERETM("ENDSEQ", err);
    return;
  }
  const bool records = !formatted;
  std::string line;
  KLREW(lunit, err);
  if (err.is_error()) {
    PERET("ENDSEQ");
    return;
  }
  i4 count = 0;
  for (;;) {
    const i4 st = skip_one(lunit, records, line);
    // End of file ends the count; any other nonzero status ends ENDSEQ with the read-error report.
    if (st == rt::kEndOfFile) break;
    if (st != 0) {
      report_read_error(lunit, st, err);
      return;
    }
    ++count;
  }
  KLREW(lunit, err);
  if (err.is_error()) {
    PERET("ENDSEQ");
    return;
  }
  // The second pass skips exactly count records; an end of file reached sooner is reported as
  // premature.
  for (i4 i = 1; i <= count; ++i) {
    const i4 st = skip_one(lunit, records, line);
    if (st == 0) continue;
    if (st != rt::kEndOfFile) {
      report_read_error(lunit, st, err);
      return;
    }
    KLTO("\\n Premature end-of-file on second pass", err);
    if (!err.is_error()) KLTO2("  (Unit number is %i, IOSTAT value is %i.)", "\\x", " ", " ", lunit, st, err);
    if (err.is_error()) {
      PERET("ENDSEQ");
      return;
    }
    err = "E-Premature EOF";
    PERETM("ENDSEQ", err);
    return;
  }
  done = true;
}

void KLWNDF(i4 lunit, Chars err) {
  const i4 st = rt::endfile(lunit);
  if (st == 0) return;
  // KLEFER sets its text only when err holds no error yet, and the trace line follows either way.
  KLEFER(lunit, st, err);
  PERETM("KLWNDF", err);
}

}  // namespace kel
