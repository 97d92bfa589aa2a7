#include "services/checks.h"

#include <string>

#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

// A check code that does not begin with "E" is a misuse of the check: warn,
// count the warning and fail without testing. False when the warning itself
// could not be written (err then holds the formatter's error).
bool misused_code(std::string_view name, std::string_view code, Chars err) {
  KLTO2(" \\%\\%WARNING in subroutine '%t'", "\\n  ERRVAL is \\b'%t'.", name, code, 0, 0, err);
  if (err.is_error()) {
    PERET(name);
    return false;
  }
  i4 one = 1;
  KLWRN("in", one);
  if (err.size() > 0) err[0] = 'E';
  return true;
}

bool code_ok(std::string_view code) { return !code.empty() && code[0] == 'E'; }

// Writes the trace line and the two values of a failed check, then turns the
// code into the error text.
void report_failure(std::string_view name, std::string_view piece1, std::string_view piece2,
                    std::string_view text1, std::string_view text2, i4 a, i4 b, std::string_view code,
                    Chars err) {
  PERET(name);
  KLTO2(piece1, piece2, text1, text2, a, b, err);
  if (err.is_error()) {
    PERET(name);
    return;
  }
  DCDEV(code, err);
}

}  // namespace

void TSTEQI(i4 a, i4 b, std::string_view code, Chars err) {
  if (!code_ok(code)) {
    misused_code("TSTEQI", code, err);
    return;
  }
  if (a == b) return;
  report_failure("TSTEQI", " Two unequal integers should have been equal.", "\\n  Their values are %i and %i.\\n",
                 " ", " ", a, b, code, err);
}

void TSTLEI(i4 a, i4 b, std::string_view code, Chars err) {
  if (!code_ok(code)) {
    misused_code("TSTLEI", code, err);
    return;
  }
  if (a <= b) return;
  report_failure("TSTLEI", "\\n One integer with value %i", "\\b  should not have been greater than %i.\\n", " ",
                 " ", a, b, code, err);
}

void TSTEQC(std::string_view a, std::string_view b, std::string_view code, Chars err) {
  if (a.size() != b.size()) {
    KLTO2(" \\%\\%WARNING in subroutine '%t'", "\\n  Unequal lengths %i and %i.", "TSTEQC", " ",
          static_cast<i4>(a.size()), static_cast<i4>(b.size()), err);
    if (err.is_error()) {
      PERET("TSTEQC");
      return;
    }
    i4 one = 1;
    KLWRN("in", one);
    err = "W-Warning in TSTEQC";
  }
  if (!code_ok(code)) {
    misused_code("TSTEQC", code, err);
    return;
  }
  if (text_eq(a, b)) return;
  report_failure("TSTEQC", " Unequal character variables should have been equal.",
                 "\\n  Their values are \\b'%t' and \\b'%t'.\\n", a, b, 0, 0, code, err);
}

void DCDEV(std::string_view code, Chars text) {
  const std::size_t n = code.size();
  if (n <= 1) {
    text = code;
    return;
  }
  std::string t(1, code[0]);
  if (n <= 3) {
    t.append("- TYPE:").append(code.substr(1));
  } else {
    t.append("--TYPE:").append(code.substr(1, 2)).append("  POSITION:").append(code.substr(3));
  }
  text.assign(t);
}

}  // namespace kel
