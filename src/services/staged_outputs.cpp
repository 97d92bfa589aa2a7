/*
 * Settles the log, Report and SIF files that were made under a hidden name once the run's inputs
 * are known. rt::settle_staged_files calls back give_way for a file whose name proved to be an
 * input's, and keep_hidden for one that could not take its name. kind_on finds which of the three
 * files a unit holds by comparing the units that KLLOG, KLRPT and KLSIF return. claim_staged_name
 * brings the same giving way forward to the moment just before a name is opened for reading.
 */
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

// Which of the run's staged files a unit holds.
enum class StagedKind { None, Log, Report, Sif };

StagedKind kind_on(i4 unit) {
  Text<70> own;
  Text<1> mode;
  i4 log_unit = 0;
  KLLOG(mode, log_unit, own);
  bool report = false, sif = false;
  i4 report_unit = 0, sif_unit = 0;
  KLRPT(report, report_unit, own);
  KLSIF(sif, sif_unit, own);
  // The log counts only when the first character of its mode is not 'n'. It is tested first, so it
  // wins when several files share the unit.
  if (mode[0] != 'n' && log_unit == unit) return StagedKind::Log;
  if (report && report_unit == unit) return StagedKind::Report;
  if (sif && sif_unit == unit) return StagedKind::Sif;
  return StagedKind::None;
}

std::string_view kind_words(StagedKind kind) {
  switch (kind) {
    case StagedKind::Log:
      return "log file";
    case StagedKind::Report:
      return "Report file";
    case StagedKind::Sif:
      return "SIF file";
    default:
      return {};
  }
}

// The staged file on unit gives way to the input known by the name by.
void give_way(i4 unit, std::string_view by, Chars err) {
  const StagedKind kind = kind_on(unit);
  Text<70> own;
  std::string_view given_up;
  if (kind == StagedKind::Log) {
    KLSLOG(false, 0, " ", own);
  } else if (kind == StagedKind::Report) {
    KLSRPT(false, 0);
    given_up = "(Not writing a report file)";
  } else if (kind == StagedKind::Sif) {
    KLSSIF(false, 0, own);
    given_up = "(Not storing inputs on a file)";
  }
  // Every kind of unit is closed with delete, so the hidden file is dropped and the name keeps its
  // own file.
  rt::close(unit, true);
  // The clash lines are written into their own buffer, so a failure to write them never reaches
  // err.
  Text<70> lines;
  if (kind != StagedKind::None) report_input_clash(kind_words(kind), by, lines);
  if (!given_up.empty()) KLTO1(R"(\n %t)", given_up, 0, lines);
  if (kind == StagedKind::Log) log_file_not_opened() = true;
  // err is set only for the log, and only when it holds no earlier error, which is then kept.
  if (kind == StagedKind::Log && !err.is_error()) err = "E-Unable to open log file";
}

// The staged file on unit could not take its name: it stays under the
// hidden name its unit now bears, and the run stops as after a failed open.
void keep_hidden(i4 unit, std::string_view name, Chars err) {
  std::string hidden;
  // The hidden name is read back from the unit itself.
  rt::unit_name(unit, hidden);
  std::string_view kind = kind_words(kind_on(unit));
  // Used when the unit holds none of the three files.
  if (kind.empty()) kind = "file";
  Text<70> lines;
  KLTOG("t", 0, R"(\n \%\% The %t could not take its name '%t';\b its content is kept in '%t'.)", R"(\x)", R"(\x)",
        kind, name, hidden, 0, 0, 0.0f, 0.0f, lines);
  if (!err.is_error()) err = "E-File not opened";
}

}  // namespace

bool settle_staged_outputs(Chars err) {
  // named starts true and turns false on the first file that could not take its name; give_way
  // never changes it.
  bool named = true;
  rt::settle_staged_files([&](i4 unit, std::string_view by) { give_way(unit, by, err); },
                          [&](i4 unit, std::string_view name) {
                            named = false;
                            keep_hidden(unit, name, err);
                          });
  return named;
}

void claim_staged_name(std::string_view name, Chars err) {
  name = trimmed(name);
  const i4 unit = rt::staged_unit_named(name);
  // A negative unit means no staged file bears the name; nothing is noted then.
  if (unit < 0) return;
  rt::note_input_file(name);
  const StagedKind kind = kind_on(unit);
  std::string by;
  // A staged log never gives way here. A Report or SIF file gives way only when
  // staged_name_is_input confirms the clash and fills by.
  if ((kind == StagedKind::Report || kind == StagedKind::Sif) && rt::staged_name_is_input(unit, by))
    give_way(unit, by, err);
}

}  // namespace kel
