#include "header_array/real_array_common.h"

#include "platform/format.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel::real_array {

void fail_internal(std::string_view name, std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
}

void fail(std::string_view name, std::string_view text, Chars err) {
  err = text;
  PERETM(name, err);
}

void fail_read(std::string_view name, i4 unit, i4 status, Chars err) {
  if (status == rt::kEndOfFile) {
    KLEOFE(unit, err);
  } else {
    KLTO2("\n  **STOP since error during read from unit number %i.", "\n     (IOSTAT value is %i.)", " ", " ", unit,
          status, err);
    if (err.is_error()) {
      PERET(name);
      return;
    }
    err = "E--READ ERROR";
  }
  PERETM(name, err);
}

std::string seven_numbers(const I7& v) {
  std::string s(49, ' ');
  for (int d = 0; d < 7; ++d) rt::edit_int(s.data() + 7 * d, 7, -1, v[d]);
  return s;
}

}  // namespace kel::real_array
