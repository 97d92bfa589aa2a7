#include "services/staged_outputs.h"

#include <string>

#include "platform/files.h"
#include "platform/input_files.h"
#include "platform/staged_files.h"
#include "services/log_files.h"
#include "services/message_formatter.h"
#include "services/run_file_clash.h"
#include "services/run_state.h"

namespace kel {

namespace {

// The staged file on unit gives way to the input known by the name by.
void give_way(i4 unit, std::string_view by, Chars err) {
  Text<70> own;
  Text<1> mode;
  i4 log_unit = 0;
  KLLOG(mode, log_unit, own);
  bool report = false, sif = false;
  i4 report_unit = 0, sif_unit = 0;
  KLRPT(report, report_unit, own);
  KLSIF(sif, sif_unit, own);
  std::string_view kind;
  std::string_view given_up;
  if (mode[0] != 'n' && log_unit == unit) {
    KLSLOG(false, 0, " ", own);
    kind = "log file";
  } else if (report && report_unit == unit) {
    KLSRPT(false, 0);
    kind = "Report file";
    given_up = "(Not writing a report file)";
  } else if (sif && sif_unit == unit) {
    KLSSIF(false, 0, own);
    kind = "SIF file";
    given_up = "(Not storing inputs on a file)";
  }
  rt::close(unit, true);
  Text<70> lines;
  if (!kind.empty()) report_input_clash(kind, by, lines);
  if (!given_up.empty()) KLTO1(R"(\n %t)", given_up, 0, lines);
  if (kind == "log file") log_file_not_opened() = true;
  if (kind == "log file" && !err.is_error()) err = "E-Unable to open log file";
}

}  // namespace

void settle_staged_outputs(Chars err) {
  rt::settle_staged_files([&](i4 unit, std::string_view by) { give_way(unit, by, err); });
}

void claim_staged_name(std::string_view name, Chars err) {
  name = trimmed(name);
  const i4 unit = rt::staged_unit_named(name);
  if (unit < 0) return;
  rt::note_input_file(name);
  Text<70> own;
  bool report = false;
  i4 report_unit = 0;
  KLRPT(report, report_unit, own);
  std::string by;
  if (report && unit == report_unit && rt::staged_name_is_input(unit, by)) give_way(unit, by, err);
}

}  // namespace kel
