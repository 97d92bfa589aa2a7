// Comparing the names of the run's files before one of them is created, and
// the reports of a clash. Two names are the same when they agree by the
// installation's case rule ("case-sensitive file names" 0: case ignored;
// trailing blanks never count) or when they name one existing file (another
// spelling of its path, or a link).
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The installation parameter "case-sensitive file names".
i4 case_switch(Chars err);

// Whether two file names are the same; blank names never are.
bool same_file_name(std::string_view a, std::string_view b, i4 case_sw);

// "%% The same name has been given for files with logical names ..." with
// the logical names of the later and the earlier row; err := "E-File name
// conflict" (the caller adds its trace line). False when a write failed
// (err then holds that failure).
bool report_name_conflict(std::string_view later, std::string_view earlier, Chars err);

// The kind word of a version of a logical file (row above numfl: the extra
// data file) as the Display-file check names it.
std::string_view version_kind(i4 row, i4 slot, i4 numfl, std::string_view fltyp);

// "%% The name of the <kind> file [with logical name '<lname>'] must be
// different from the name '<display>' of the Display file." and err :=
// "E-Display file is same as for another file" (the caller adds its trace).
// False when a write failed (err then holds that failure).
bool report_display_clash(std::string_view kind, bool logical, std::string_view lname, std::string_view display,
                          Chars err);

}  // namespace kel
