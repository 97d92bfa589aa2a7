/*
 * Writes the lines that explain why a file of the run cannot be opened under a given name. A
 * ClashNaming object sets the kind of file being opened in one shared string and puts back the
 * kind before it when destroyed, so namings can nest. report_run_file_clash reads that kind and,
 * for a file to be written, checks the name against the run's inputs and data files through
 * report_input_clash. It then checks whether another unit holding the name is the log, Report, SIF
 * or Stored-input file.
 */
#include "services/run_file_clash.h"

#include "platform/files.h"
#include "platform/input_files.h"
#include "platform/status.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

// A function-local static, so the shared kind exists, empty, before any ClashNaming is made.
std::string& clash_kind() {
  static std::string kind;
  return kind;
}

// The kind of the run's own file open on unit, as a clash line names it;
// empty for a unit that holds none of them.
std::string_view kind_of_unit(i4 unit) {
  Text<70> own;
  Text<1> mode;
  i4 log_unit = 0;
  KLLOG(mode, log_unit, own);
  if (mode[0] != 'n' && log_unit == unit) return "log";
  bool on = false;
  i4 other = 0;
  KLRPT(on, other, own);
  if (on && other == unit) return "Report";
  KLSIF(on, other, own);
  if (on && other == unit) return "SIF";
  Text<1> sti;
  KLSTI(sti, other, own);
  if (sti[0] != 'n' && other == unit) return "Stored-input";
  return {};
}

}  // namespace

ClashNaming::ClashNaming(std::string_view kind) : outer_(clash_kind()) { clash_kind() = kind; }

ClashNaming::~ClashNaming() { clash_kind() = outer_; }

std::string_view ClashNaming::kind() { return clash_kind(); }

void ClashNaming::reset() { clash_kind().clear(); }

bool report_input_clash(std::string_view kind, std::string_view name, Chars err) {
  name = trimmed(name);
  std::string logical;
  const i4 status = rt::input_file_status(name, logical);
  if (status == rt::kInputFile)
    KLTOG("t", 0, R"(\n \%\% The %t cannot be '%t', an input file of this run.)", R"(\x)", R"(\x)", kind, name, " ",
          0, 0, 0.0f, 0.0f, err);
  else if (status == rt::kDataFileName)
    KLTOG("t", 0, R"(\n \%\% The %t cannot be '%t',\b the name of data file '%t' of this run.)", R"(\x)", R"(\x)",
          kind, name, logical, 0, 0, 0.0f, 0.0f, err);
  return status == rt::kInputFile || status == rt::kDataFileName;
}

bool report_run_file_clash(i4 unit, std::string_view name, bool writes, Chars err) {
  const std::string_view kind = ClashNaming::kind();
  if (kind.empty()) return false;
  name = trimmed(name);
  if (writes && report_input_clash(kind, name, err)) return true;
  const i4 holder = rt::unit_of_file(name);
  // A name held by no unit, or by the unit being opened, is no clash.
  const std::string_view other = holder >= 0 && holder != unit ? kind_of_unit(holder) : std::string_view();
  if (other.empty()) return false;
  KLTOG("t", 0, R"(\n \%\% The %t cannot be '%t',\b the %t file of this run.)", R"(\x)", R"(\x)", kind, name, other,
        0, 0, 0.0f, 0.0f, err);
  return true;
}

}  // namespace kel
