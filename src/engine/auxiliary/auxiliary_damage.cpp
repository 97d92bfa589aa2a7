/*
 * Decides whose fault a bad record is. When the unit is one of the two Auxiliary files and its
 * flag in QGLG1 is set, the file is named as damaged and the run ends with the incompatible-files
 * error; otherwise the text goes through KLPGER with the trace line. RecordsInHand marks the unit
 * in a module-wide variable and restores the outer mark when it ends, so nested marks unwind in
 * order and the routines beneath know the unit without being told it.
 */
#include "engine/auxiliary/auxiliary_damage.h"

#include <string>

#include "platform/files.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgun1.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

i4 records_unit = 0;  // the unit of the records in hand, 0 none

}  // namespace

bool is_auxiliary_unit(i4 unit) {
  if (unit <= 0) return false;
  // A unit of 0 or below is never Auxiliary, so a fault with no records in hand takes the
  // internal-error road.
  return (QGLG1(1) && unit == QGUN1.AXSUN()) || (QGLG1(2) && unit == QGUN1.AXTUN());
}

void name_damaged_auxiliary(i4 unit, Chars err) {
  std::string name;
  rt::unit_name(unit, name);
  KLTO1(R"( \%\% The Auxiliary file '%t' is damaged or does not belong to this program.)", name, 0, err);
}

void report_damaged_auxiliary(i4 unit, std::string_view routine, Chars err) {
  name_damaged_auxiliary(unit, err);
  // If naming the file failed, only the trace line is added, and the naming error stays in err.
  if (err.is_error()) return PERET(routine);
  err = "E-Incompatible Auxiliary files";
  PERETM(routine, err);
}

void fault_in_records(i4 unit, std::string_view routine, std::string_view text, Chars err) {
  if (is_auxiliary_unit(unit)) return report_damaged_auxiliary(unit, routine, err);
  err = text;
  KLPGER(0, err);
  PERETM(routine, err);
}

RecordsInHand::RecordsInHand(i4 unit) : outer_(records_unit) { records_unit = unit; }

RecordsInHand::~RecordsInHand() { records_unit = outer_; }

void RecordsInHand::reset() { records_unit = 0; }

void fault_in_statement(std::string_view routine, std::string_view text, Chars err) {
  fault_in_records(records_unit, routine, text, err);
}

void room_in_statement(i4 needed, i4 current, std::string_view name, std::string_view routine, Chars err) {
  if (needed <= current) return;
  if (is_auxiliary_unit(records_unit)) return report_damaged_auxiliary(records_unit, routine, err);
  INCPAR(needed, current, name, err);
  if (err.is_error()) PERET(routine);
}

}  // namespace kel
