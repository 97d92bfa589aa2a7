// Faults in what the Auxiliary files hold.
//
// The Auxiliary Statement file and the Auxiliary Table file stand beside the
// program, where a user can damage or replace them. A fault found in what
// they hold, when they are loaded or when a statement's records are read and
// carried out in a pass, is the user's: the file is named as damaged and the
// run ends with "E-Incompatible Auxiliary files". The extra statement file
// has the same records, but the run writes it itself: a fault in it is the
// program's own and keeps the internal-error notice.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Whether unit is connected to one of the two Auxiliary files.
bool is_auxiliary_unit(i4 unit);

// " %% The Auxiliary file '<name>' is damaged or does not belong to this
// program.", with the name of the file open on unit.
void name_damaged_auxiliary(i4 unit, Chars err);

// That line, "E-Incompatible Auxiliary files" and the trace line of routine.
void report_damaged_auxiliary(i4 unit, std::string_view routine, Chars err);

// A fault found in what was read from unit: on an Auxiliary file its damaged
// file's report; on any other, text with the internal-error notice and the
// trace line of routine.
void fault_in_records(i4 unit, std::string_view routine, std::string_view text, Chars err);

// The unit whose statement records are being carried out, for the routines
// beneath the statement routine that read them, which are not told the unit.
// Marks it while it lives; the mark before it comes back at its end.
class RecordsInHand {
 public:
  explicit RecordsInHand(i4 unit);
  ~RecordsInHand();
  RecordsInHand(const RecordsInHand&) = delete;
  RecordsInHand& operator=(const RecordsInHand&) = delete;
  // For tests: no unit marked, as before the first one.
  static void reset();

 private:
  i4 outer_;
};

// fault_in_records for the records in hand (none: an internal error).
void fault_in_statement(std::string_view routine, std::string_view text, Chars err);

// INCPAR for a room that the records in hand ask for: when it is too small,
// the damaged file's report if they come from an Auxiliary file, else
// INCPAR's report and the trace line of routine.
void room_in_statement(i4 needed, i4 current, std::string_view name, std::string_view routine, Chars err);

}  // namespace kel
