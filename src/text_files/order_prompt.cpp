/*
 * Asks at the terminal whether an array's values will be typed by row or by column, and records
 * the answer as "row" or "col" in DFTOPT.
 */
#include "text_files/order_prompt.h"

#include "services/error_trace.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"

namespace kel {

void TXORTR(i4 ndim, Chars dftopt, Chars err) {
  if (ndim < 2) {
    dftopt = "col";
    return;
  }
  KLTOG("t", 0, R"(\n Are you going to input the data in row order [R] %s)",
        "                       or in column order     [c] ?", R"(\x)", "  (the default)", " ", " ", 0, 0, 0.0f, 0.0f,
        err);
  Text<1> ans;
  if (!err.is_error()) ANSCK(ans, "rc ", err);
  if (err.is_error()) return PERET("TXORTR");
  // ANSCK accepts r, c or blank. Anything but "c" gives "row", so a blank takes the default.
  dftopt = ans[0] == 'c' ? "col" : "row";
}

}  // namespace kel
