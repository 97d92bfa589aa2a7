// Fault injection for tests: a test arms a fault so that the n-th operation
// of a kind (on a unit, or on any unit) fails with a chosen status. The
// product never arms one; nothing in any input reaches this.
#pragma once

#include <cstdint>
#include <string_view>

namespace kel::rt {

using i4 = std::int32_t;

// InternalWrite: a formatted write into a text in memory (unit -1).
// Buffer: the unit's block buffer, when it first needs one after its open,
// cannot be had (wherever it would come from).
enum class FaultOp { Open, Read, Write, Close, Rewind, Backspace, Endfile, Alloc, InternalWrite, Flush, Buffer };

// The nth (1 = next) operation of kind op on unit (-1: any unit) fails with status.
void arm_fault(FaultOp op, i4 unit, int nth, i4 status);
// The same for the file of that name (as it was opened, or for Open as it
// is being opened), on whatever unit.
void arm_file_fault(FaultOp op, std::string_view name, int nth, i4 status);
// Every operation of kind op on the file of that name fails, until disarmed
// (a folder that takes no new file: every open of a name in it fails).
void arm_lasting_file_fault(FaultOp op, std::string_view name, i4 status);
// A name taken between its choice and its making: the next time the layer
// is about to make a file of that name, another process's file takes the
// name first (a regular file holding content is made there).
void arm_name_taken(std::string_view name, std::string_view content);
void disarm_faults();
// Called by the layer before each operation; true when it must fail now. An
// open passes the name of the file it opens.
bool fault_hit(FaultOp op, i4 unit, i4& status, std::string_view opening = {});
// Called by the layer before it makes a file by name: makes the other
// process's file of arm_name_taken.
void take_name_if_armed(std::string_view name);
// A step a test sets at the moments where a file of the run's and the signal
// handler's note of it must change together (between making it and noting
// it; between forgetting it and deleting it); it raises a signal there. Set
// once, it acts once; disarm_faults clears it.
void arm_interrupt_window(void (*step)(std::string_view name));
// Called by the layer at such a moment, with the file's name.
void at_interrupt_window(std::string_view name);

}  // namespace kel::rt
