/*
 * Writes, to the terminal, the report of a failed operation on a unit: the operation and unit
 * number, an optional KLTUN note, the IOSTAT line, then KLTIOS's text for the status.
 */
#include "services/io_report.h"

#include "platform/format.h"
#include "services/error_trace.h"
#include "services/line_output.h"
#include "services/unit_table.h"

namespace kel {

std::string int_field(i4 v, int width) {
  std::string s(static_cast<std::size_t>(width), ' ');
  rt::edit_int(s.data(), width, -1, v);
  return s;
}

void report_unit_status(std::string_view what, i4 lunit, i4 status, bool unit_note) {
  KLTOWE("t", 0, "x", " ");
  KLTOWE("t", 0, "x", "   ** " + std::string(what) + " unit number " + int_field(lunit, 6) + ".");
  if (unit_note) KLTUN(lunit);
  KLTOWE("t", 0, "x", "      (IOSTAT value is " + int_field(status, 6) + ".)");
  KLTIOS(status);
}

}  // namespace kel
