// Input/output status values of the platform layer.
//
// 0 is success and -1 the end of a file; every failure is positive: the
// system's errno value, or one of the codes below for faults the layer
// detects itself. status_text gives the message for a status ("" when none);
// the report of a refused open takes open_status_text (input_files.h), which
// names the data file of a kDataFileName refusal.
#pragma once

#include <cstdint>
#include <string_view>

namespace kel::rt {

using i4 = std::int32_t;

inline constexpr i4 kOk = 0;
inline constexpr i4 kEndOfFile = -1;

inline constexpr i4 kRecordTooShort = 5001;       // a read asked for more than the record holds
inline constexpr i4 kBadFraming = 5002;           // damaged record length markers
inline constexpr i4 kBadNumber = 5003;            // a number field or free-form value is not a number
inline constexpr i4 kInternalRecordTooLong = 5004;  // output longer than an internal record
inline constexpr i4 kFormatError = 5005;          // the format text cannot be interpreted
inline constexpr i4 kNotConnected = 5006;         // no file is connected to the unit
inline constexpr i4 kNoSuchRecord = 5007;         // a direct-access record beyond the file
inline constexpr i4 kWrongAccess = 5008;          // operation not allowed for the unit's access/form/action
inline constexpr i4 kAlreadyConnected = 5009;     // the file is already connected to another unit
inline constexpr i4 kBadUnit = 5010;              // a unit number outside the connection table
inline constexpr i4 kFileExists = 5011;           // status "new" and the file exists
inline constexpr i4 kNoFile = 5012;               // status "old" and the file does not exist
inline constexpr i4 kNoMemory = 5013;             // an allocation failed
inline constexpr i4 kRecordTooLong = 5014;        // a record longer than the unit's record length or 4-byte framing
inline constexpr i4 kInputFile = 5015;            // the file is an input of the run: never written or deleted
inline constexpr i4 kNotRegular = 5016;           // the name is not a regular file: never replaced, written or deleted
inline constexpr i4 kDataFileName = 5017;         // the name is a data file's of the run: never written or deleted
inline constexpr i4 kNotMade = 5018;              // a regular file the run did not make or write: not deleted
inline constexpr i4 kNoInterruptNote = 5019;      // a file the run makes could not be noted for removal on a signal

// Message text for a status; empty for 0, -1 and unknown values.
std::string_view status_text(i4 status);

}  // namespace kel::rt
