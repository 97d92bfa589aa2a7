/*
 * Writes the fixed head lines one by one to the unit, stopping at the first failed write, which
 * KLWERR reports with the write's status before the routine is traced.
 */
#include "text_files/gams_file_top.h"

#include "platform/records.h"
#include "platform/status.h"
#include "services/error_trace.h"

namespace kel {

void TXTBGF(std::string_view action, i4 unit, Chars err) {
  if (!text_eq(action, "top")) {
    err = "E-Unexpected ACTION";
    KLPGER(0, err);
    PERETM("TXTBGF", err);
    return;
  }
  static constexpr std::string_view kLines[] = {
      "*", "* In what follows, any part of a line beginning with !", "* is treated as a comment.",
      "* [This is the KALIDOR comment style.]", "*", " ", "$offeolcom", "$eolcom !", " "};
  for (std::string_view line : kLines) {
    const i4 status = rt::write_line(unit, line);
    if (status != rt::kOk) {
      KLWERR(unit, status, err);
      PERET("TXTBGF");
      return;
    }
  }
}

}  // namespace kel
