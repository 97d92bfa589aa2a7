/*
 * Maps a status value to its message: the layer's own codes to fixed texts, other positive values
 * to the system's description of that errno value, and everything else to an empty view. Each text
 * returned is static, so a caller may keep the view.
 */
#include "platform/status.h"

#include <cstring>

namespace kel::rt {

std::string_view status_text(i4 status) {
  switch (status) {
    case kRecordTooShort:
      return "Record too short for the items read";
    case kBadFraming:
      return "Damaged record length markers in unformatted file";
    case kBadNumber:
      return "Bad number in input";
    case kInternalRecordTooLong:
      return "Output longer than the internal record";
    case kFormatError:
      return "Error in format text";
    case kNotConnected:
      return "Unit not connected";
    case kNoSuchRecord:
      return "Direct-access record does not exist";
    case kWrongAccess:
      return "Operation not allowed for the file's access, form or action";
    case kAlreadyConnected:
      return "File already connected to another unit";
    case kBadUnit:
      return "Unit number out of range";
    case kFileExists:
      return "File already exists";
    case kNoFile:
      return "File does not exist";
    case kNoMemory:
      return "Not enough memory";
    case kRecordTooLong:
      return "Record longer than the record length";
    case kInputFile:
      return "File is an input of this run";
    case kNotRegular:
      return "Not a regular file";
    case kDataFileName:
      return "File has the name of a data file of this run";
    case kNotMade:
      return "Not a file this run made";
    case kNoInterruptNote:
      return "No room to note the file for removal should the run be interrupted";
    default:
      break;
  }
  // Success, end of file and any other value not above zero have no text. Only positive values the
  // switch does not name reach the system lookup, which gives an empty view for a number it does
  // not know.
  if (status <= 0) return {};
  // The system's own text of an errno value; unknown values have none.
  const char* text = strerrordesc_np(status);
  return text == nullptr ? std::string_view() : std::string_view(text);
}

}  // namespace kel::rt
