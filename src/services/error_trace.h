// Error trace, internal-error notice and the fixed reporters of standard failures.
//
// A routine that fails sets its error text and calls PERETM with its own
// name; a routine whose callee failed calls PERET and returns. Each writes
// its lines at once, so the trace reads innermost routine first. The fixed
// reporters write their lines and set their fixed text; the caller then
// writes its own trace line. None of these routines stops the run.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// "(ERROR RETURN FROM ROUTINE: " name ")".
void PERET(std::string_view name);
// A blank line, the PERET line and "(" the error text ")".
void PERETM(std::string_view name, std::string_view err);
// The internal-error notice, to the unit (0: the terminal). err is not read.
void KLPGER(i4 unit, std::string_view err);
// How many internal-error notices the process has given: no input may cause
// one, and the fuzz targets check that none was given.
long internal_notices_given();

// Read error on a unit: "E-Read error".
void KLRERR(i4 unit, i4 iostat, Chars err);
// End of file during a read: "E--END OF FILE DURING READ".
void KLEOFE(i4 unit, Chars err);
// Write error on a unit: "E-WRITE ERROR" (also records the write error in the run state).
void KLWERR(i4 unit, i4 iostat, Chars err);
// Internal write error: "E-Internal write error".
void KLIWER(i4 iostat, Chars err);
// Allocation failure: "E-Insufficient memory".
void KLAERR(i4 status, Chars err);
// Deallocation failure: "E-Deallocation error".
void KLDERR(i4 status, Chars err);
// End-of-file mark failure: "E-ENDFILE error" unless err already holds an error.
void KLEFER(i4 unit, i4 iostat, Chars err);
// The run time's own text for an input/output status, when it has one.
void KLTIOS(i4 iostat);
// KLTIOS for the status of a failed open of name: a name refused as a data
// file's is told by that data file's logical name, looked up again now.
void report_open_status(std::string_view name, i4 iostat);
// A size parameter NAME of value CURRENT that must be at least NEEDED: "E-Parameter value problem".
void INCPAR(i4 needed, i4 current, std::string_view name, Chars err);
// INCPAR for a fixed room that input can overfill (a file holding more than
// the room takes): the same lines, text and trace line, but no internal-error
// notice, since the input, not the program, is at fault.
void room_for_input(i4 needed, i4 current, std::string_view name, Chars err);
// A routine called where it must not be: "E-Routine should not be called".
void KLNCAL(std::string_view name, Chars err);

}  // namespace kel
