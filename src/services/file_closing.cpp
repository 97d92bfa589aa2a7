/*
 * Flushes, rewinds and closes units, keeping or deleting the file. CLSEQ runs flush_written, KLREW
 * and CLFILE in that order, and when the run is stopping or err already holds an error it goes
 * through every step whatever fails. CLFILE treats an unknown status as keep when entered with an
 * error, and otherwise as an internal error.
 */
#include "services/file_closing.h"

#include "platform/files.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/file_positioning.h"
#include "services/io_report.h"
#include "services/line_output.h"
#include "services/run_state.h"

namespace kel {

bool flush_written(i4 lunit, std::string_view caller, Chars err) {
  const i4 st = rt::flush(lunit);
  // A unit that is not connected has nothing to write, so it counts as success, as does any status
  // once err already holds an error.
  if (st == 0 || st == rt::kNotConnected || err.is_error()) return true;
  KLWERR(lunit, st, err);
  PERETM(caller, err);
  return false;
}

void CLSEQ(i4 lunit, std::string_view status, Chars err) {
  bool stopping = false;
  KLISTP(stopping);
  // On the way out of a failure, or while stopping, close whatever happens.
  const bool go_on = stopping || err.is_error();
  if (!go_on && !flush_written(lunit, "CLSEQ ", err)) return;
  KLREW(lunit, err);
  if (err.is_error() && !go_on) {
    PERET("CLSEQ ");
    return;
  }
  CLFILE(lunit, status, err);
  if (err.is_error() && !go_on) PERET("CLSEQ ");
}

void CLFILE(i4 lunit, std::string_view status, Chars err) {
  const bool entry_error = err.is_error();
  bool remove = false;
  if (text_eq(status, "keep")) {
    remove = false;
  } else if (text_eq(status, "delete")) {
    remove = true;
  } else if (!entry_error) {
    KLPGER(0, err);
    KLTOWE("t", 0, "x", " Status must be lowercase 'keep' or 'delete'");
    err = "E-Unexpected status";
    PERETM("CLFILE", err);
    return;
  } else {
    KLTOWE("t", 0, "x", " (In subroutine CLFILE,");
    KLTOWE("t", 0, "x", "  status set to 'keep' for file in fatal error situation.)");
  }
  // A file being deleted is not flushed, since its contents are thrown away.
  if (!remove && !flush_written(lunit, "CLFILE", err)) return;
  const i4 st = rt::close(lunit, remove);
  if (st == 0 || entry_error) return;
  report_unit_status("ERROR closing file attached to", lunit, st, false);
  err = "E-Error closing unit";
  PERETM("CLFILE", err);
}

}  // namespace kel
