/*
 * Resets and reports the counts of range-check and assertion warnings kept in the QGRCW1 and QGAS2
 * blocks. QGIRWA sets each count to 0 and each limit to kWarningsShown before the counting starts.
 * QGERWA reads those counts afterwards and prints a summary.
 */
#include "engine/statements/range_warnings.h"

#include <string>

#include "run/blocks/qgas2.h"
#include "run/blocks/qgrcw1.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// The limit stored for every warning kind by QGIRWA.
constexpr i4 kWarningsShown = 5;

}  // namespace

void QGIRWA(Chars) {
  QGRCW1.limit.fill(kWarningsShown);
  QGRCW1.count.fill(0);
  QGAS2.limit = kWarningsShown;
  QGAS2.count = 0;
}

void QGERWA(Chars err) {
  const auto& n = QGRCW1.count;
  // n[0], n[1] and n[2] count the initial, updated and extrapolated checks, matching the kinds
  // listed below.
  const i4 total = n[0] + n[1] + n[2];
  if (total > 0) {
    KLTO2("\\n \\%\\%WARNING. There have been %i range-check warnings.",
          "\\n  [Search for '\\%\\% Test that ' in your log \\n%s",
          "    file to see the first few of each type of these warnings.]", " ", total, 0, err);
    // A failed message returns at once with a trace, and the messages after it are not printed.
    if (err.is_error()) return PERET("QGERWA");
    // The list starts with one blank.
    std::string kinds = " ";
    if (n[0] > 0) kinds += "Initial ";
    if (n[1] > 0) kinds += "Updated ";
    if (n[2] > 0) kinds += "Extrapolated ";
    KLTO1("  These warnings relate to the following types of values:\\n%t", kinds, 0, err);
    if (err.is_error()) return PERET("QGERWA");
  }
  if (QGAS2.count > 0) {
    KLTO2("\\n \\%\\%WARNING. There have been %i warnings that %s.",
          "\\n  [Search for \"\\%\\% Assertion \" or \"\\%\\% This assertion\"\\n%s", "an assertion failed",
          " in your log file to see the first few of these warnings.]", QGAS2.count, 0, err);
    if (err.is_error()) return PERET("QGERWA");
  }
}

}  // namespace kel
