// The log, Report and SIF files made under a hidden name while the run's
// inputs are not known (platform/staged_files.h): their settling, and their
// giving way to a file the run reads under their name.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Each staged file takes its name, unless the name proves to be an input's
// or a data file's: the file then gives way. It is dropped and the clash
// named (report_input_clash); a Report or SIF file is given up with
// "(Not writing a report file)" or "(Not storing inputs on a file)" and the
// run goes on; a log file is given up and err becomes "E-Unable to open log
// file" (the caller writes the trace). A file that cannot take its name
// stays under its hidden name, kept should a signal end the run, and is
// written on there (a Report gets its status lines there); a line names the
// kind of file, the name and the hidden name, and err becomes "E-File not
// opened", so that the run stops as after a failed open: false then.
// Called once the inputs are known, and by the stop, which keeps its own
// error text unless a file could not take its name.
bool settle_staged_outputs(Chars err);

// Before a file of that name is opened to be read: when the name names a
// staged file, the name is an input from now on; when that file is the
// Report or the SIF file, it gives way at once, so that the name's file is
// read.
void claim_staged_name(std::string_view name, Chars err);

}  // namespace kel
