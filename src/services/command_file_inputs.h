// The data files that a Command file names, known as possible inputs of the
// run before any file is created: a log file or a scratch file made before
// the data files are opened must not replace one of them.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Reads the Command file open on unit from its start, quietly, and notes the
// name of every "file <logical> = <name> ;" statement (quotes removed,
// "<cmf>" replaced) and the actual name of every "xfile" statement as a
// possible input tagged with the logical name in upper case; the unit is
// rewound afterwards. A line or statement that the
// Command-file reader would refuse is passed over: that reader reports it.
void note_command_file_inputs(i4 unit);

// The Command file named on the command line, opened read-only on a unit of
// its own for note_command_file_inputs; nothing when it cannot be opened.
void note_command_file_inputs(std::string_view cmf_name, Chars err);

// The Command file's name less ".cmf" (any case), false when the name does
// not end so or is no longer than the suffix.
bool command_file_stem(std::string_view cmf_name, std::string_view& stem);

}  // namespace kel
