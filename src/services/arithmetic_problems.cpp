/*
 * KLAPRB reads the platform's pending floating-point problems as a bit mask and names them in one
 * comma-joined text. KLAPRW asks for them with clearing, prints them with when and where they
 * arose, and then fails with their names.
 */
#include "services/arithmetic_problems.h"

#include <string>

#include "platform/system.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// Bits of the mask from rt::fp_exceptions that are reported; any other bit is ignored.
constexpr i4 kInvalid = 1;
constexpr i4 kDivideByZero = 4;
constexpr i4 kOverflow = 8;

}  // namespace

void KLAPRB(i4 clear, bool& pending, Chars text, Chars /*err*/) {
  pending = false;
  const i4 mask = rt::fp_exceptions(clear == 1);
  text = "";
  if ((mask & (kOverflow | kDivideByZero | kInvalid)) == 0) return;
  pending = true;
  // The text starts with one blank, so a size above 1 means a phrase is already there: overflow
  // and invalid give " arithmetic overflow, invalid operation".
  std::string s(" ");
  const auto add = [&s](std::string_view phrase) {
    if (s.size() > 1) s += ", ";
    s += phrase;
  };
  if (mask & kOverflow) add("arithmetic overflow");
  if (mask & kDivideByZero) add("division by zero");
  if (mask & kInvalid) add("invalid operation");
  text.assign(s);
}

void KLAPRW(std::string_view when, std::string_view where, Chars err) {
  bool pending = false;
  Text<78> text;
  KLAPRB(1, pending, text, err);
  if (err.is_error()) {
    PERET("KLAPRW");
    return;
  }
  if (!pending) return;
  KLTO2("\\n \\%\\% Have encountered the following arithmetic problem(s)", "\\n  %t\\n", text, " ", 0, 0, err);
  if (!err.is_error()) KLTO1(" This problem occurred \\n %t", when, 0, err);
  // The place is printed only when it has non-blank text.
  if (!err.is_error() && len_trim(where) > 0) KLTO1(" %t", where, 0, err);
  if (!err.is_error()) KLTO("\\n See section 15.3 of KLD-3 for details of arithmetic problems", err);
  if (err.is_error()) {
    PERET("KLAPRW");
    return;
  }
  err = "E-Arithmetic problem -" + text.str();
  PERETM("KLAPRW", err);
}

}  // namespace kel
