// What the Header Array routines share: the services they report through,
// the leading blanks of the records, and checks of sizes that are computed
// in 64 bits so that a damaged file cannot make a product wrap around.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/end_of_run.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_names.h"
#include "services/file_positioning.h"
#include "services/install_params.h"
#include "services/line_output.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/unit_table.h"

namespace kel::ha {

// The four blanks that open every record but the header record.
inline constexpr std::string_view kLead = "    ";

using i8 = std::int64_t;

// A 64-bit size as a 4-byte integer for a message, saturated.
inline i4 sat4(i8 v) {
  if (v > std::numeric_limits<i4>::max()) return std::numeric_limits<i4>::max();
  if (v < std::numeric_limits<i4>::min()) return std::numeric_limits<i4>::min();
  return static_cast<i4>(v);
}

// The consistency checks TSTLEI (a <= b), TSTEQI (a == b) and TSTEQC, made
// only when they fail, on values computed in 64 bits (shown saturated; the
// check's text is set even when the saturated values would pass).
void check_le(i8 a, i8 b, std::string_view code, Chars err);
void check_eq(i8 a, i8 b, std::string_view code, Chars err);
void check_eqc(std::string_view a, std::string_view b, std::string_view code, Chars err);

// After a step: when the error text holds an error, write the trace line
// (with the text, or alone) and tell the caller to return.
inline bool traced_m(std::string_view name, Chars err) {
  if (!err.is_error()) return false;
  PERETM(name, err);
  return true;
}
inline bool traced(std::string_view name, Chars err) {
  if (!err.is_error()) return false;
  PERET(name);
  return true;
}

// Messages to the terminal that are skipped once the error text holds an
// error, so that a run of message lines stops at the first that fails.
void say(std::string_view tmpl, Chars err);
void say1(std::string_view tmpl, std::string_view text, i4 n, Chars err);
void say2(std::string_view piece1, std::string_view piece2, std::string_view text1, std::string_view text2, i4 n1,
          i4 n2, Chars err);

// Ends a routine that found a failure itself: sets the text and writes the
// trace line with it, or only the trace line when a message already failed.
void fail(std::string_view name, std::string_view text, Chars err);

// The same for a failed read, with the record readers' lines: "**STOP since
// end of file reached during" ("E--END OF FILE DURING READ") or "**STOP since
// error during read from unit number" ("E--READ ERROR").
void fail_read(std::string_view name, i4 unit, i4 status, Chars err);

// ICCHEQ: the same declared length and the same letters, case ignored.
bool same_ignoring_case(std::string_view a, std::string_view b, Chars err);
// Whether the Header Array echo is "on" or "local".
bool echo_on(Chars err);

// Writes the header record and the description record of an array ("    ",
// dtype, "FULL", the 70-character long name, the number of dimensions and
// the dimensions). A failed write is reported as the data-record writers
// report theirs (KLWERR, "E-WRITE ERROR") with the trace line of name.
bool write_heading(std::string_view name, i4 unit, std::string_view header, std::string_view dtype,
                   std::string_view lname70, std::span<const i4> dims, Chars err);

// Ends a writer whose record could not be written: KLWERR, then the trace.
void fail_write(std::string_view name, i4 unit, i4 status, Chars err);

// The number of elements a routine may touch: the declared size, but never
// more than the caller's array holds.
inline i4 room(i4 declared, std::size_t have) {
  return have < static_cast<std::size_t>(declared) ? static_cast<i4>(have) : declared;
}

// Whether a column-major dim1 x dim2 array lies within the caller's storage
// (otherwise the caller is at fault: see fail_array_size).
inline bool matrix_fits(i4 dim1, i4 dim2, std::size_t have) {
  return dim1 >= 0 && dim2 >= 0 && i8{dim1} * dim2 <= static_cast<i8>(have);
}
// The header of the array last found on a unit by the header searches
// (blank before the first): the labelling readers, which know only the unit,
// name the array they read through it.
void note_header_found(i4 unit, std::string_view header);
std::string_view header_found(i4 unit);
// For tests: no header found on any unit, as the process starts.
void forget_headers_found();

// An array whose records do not hold what its description record states
// (the file is damaged, or was not written as a Header Array file): the
// header and the file named, "E-UNEXPECTED SIZE OF DATA" and the trace line.
void fail_damaged(std::string_view name, i4 unit, std::string_view header, Chars err);

// The internal-error notice, "E-Unexpected array size" and the trace line.
void fail_array_size(std::string_view name, Chars err);

// Sizes stated in a file are believed only as far as the file can hold them:
// the largest count of items of item_bytes bytes each (at least 1) that the
// file on the unit holds after its position, or count itself when that many
// fit or the file's end is not known. Memory sized from a count read from a
// file is sized from this, so a damaged count costs no more than the file;
// the readers' own checks then refuse the count.
i8 count_the_file_holds(i4 unit, i8 count, i8 item_bytes);

// What a description record says of an array.
struct Description {
  Text<2> dtype;
  Text<4> stmeth;
  i4 ndim = 0;
  std::array<i4, 7> dims{};
};

// The whole-array readers' way to an array: a header of 4 characters
// ("E-UNEXPECTED HEADER LENGTH"), the search (PS4BFS; "There is no header
// '...' on the file." and "E-HEADER NOT FOUND"), then the description record
// (RDR2HA, the long name into lname). False after a failure, traced with name.
bool find_and_describe(std::string_view name, i4 unit, std::string_view header, Description& d, Chars lname,
                       Chars err);

// A reader that expects data of kind want ("character" or "integer") has
// found data type dtype: "Expected ... data, found ... data" and "at header
// '...'", then "E-Unexpected data type and storage method", traced with name.
void fail_data_type(std::string_view name, std::string_view header, std::string_view want, std::string_view dtype,
                    Chars err);

// The echo line of a whole-array reader or writer (KLTO2 with the header and
// a blank), unless the header begins "XX" in either case or the echo is off.
void echo_array(std::string_view header, std::string_view piece1, std::string_view piece2, i4 n1, i4 n2,
                Chars err);

}  // namespace kel::ha
