#include "extra/translate/extra_statement_files.h"

#include "engine/auxiliary/statement_records.h"
#include "extra/lexer/parser_blocks.h"
#include "header_array/ha_support.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_name_dialogue.h"
#include "services/file_positioning.h"
#include "services/file_suffix.h"
#include "services/message_formatter.h"
#include "services/temporary_names.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// Opens the file of code word code with status "new" on unit; false with
// failure as the error text when it does not open.
bool open_named(i4 unit, std::string_view code, std::string_view type, std::string_view failure, bool& opened,
                Chars err) {
  constexpr std::string_view kName = "QGPEBG";
  Text<20> suffix;
  i4 length = 0;
  KLSUF(code, suffix, length, err);
  if (err.is_error()) {
    PERET(kName);
    return false;
  }
  open_scratch_file(
      suffix.view().substr(0, static_cast<std::size_t>(length)),
      [unit, type](std::string_view name, bool& ok, Chars e) { OPFLPN(unit, name, "new", type, ok, e); }, opened,
      err);
  if (err.is_error()) {
    PERET(kName);
    return false;
  }
  if (opened) return true;
  err = failure;
  PERETM(kName, err);
  return false;
}

}  // namespace

void QGPEBG(i4& exsun, bool& exsopen, i4 infun, bool& infopen, Chars err) {
  KLUNIT("new", exsun, err);
  if (err.is_error()) return PERET("QGPEBG");
  if (!open_named(exsun, "exs", "unformatted", "E-Unable to open EXS file", exsopen, err)) return;
  if (!open_named(infun, "inx", "formatted", "E-Unable to open INF file", infopen, err)) return;
  PFLGL.SEMCHK = true;
  PFLGL.NOERRS = true;
}

void QGPEND(i4 exsun, bool exsact, i4 infun, bool& infopen, Chars err) {
  constexpr std::string_view kName = "QGPEND";
  // The information file stays marked open until it is gone, so that a
  // failed close leaves it to the caller's closing on the way out.
  CLSEQ(infun, "delete", err);
  if (err.is_error()) return PERET(kName);
  infopen = false;
  if (PFLGL.NOERRS) {
    if (!exsact) return;
    const i4 status = write_kind_record(exsun, {"dn", 0});
    if (status != 0) return ha::fail_write(kName, exsun, status, err);
    if (!flush_written(exsun, kName, err)) return;
    KLREW(exsun, err);
    if (err.is_error()) PERET(kName);
    return;
  }
  KLTO1("\\n \\%\\% Stopping because errors have been found in\\n%s",
        "  the \"extra\" QUELT-like statements on the Command file.", 0, err);
  if (err.is_error()) return PERET(kName);
  err = "E-Errors found in \"extra\" statements on Command file";
  PERETM(kName, err);
}

}  // namespace kel
