// New files made under a hidden name until the run's inputs are known.
//
// While new files are staged (from the start of the main program until the
// run's inputs are known), a new file opened with OpenOptions::staged whose
// name holds a regular file, a symbolic link to one or to nothing, or
// nothing is made exclusively under a hidden name in the folder of its name
// (".kl-<pid>-<n>-<name>") and noted for removal should a signal end the run
// (interrupts.h): what the name holds stays where it is. A name that no file
// can have, or whose hidden name would not fit where it does (a path or a
// last part over the system's limits), is not staged: the open goes on as an
// open of the name itself. A file that cannot be noted is not made. The
// unit keeps the name it was opened with: unit_name gives it, and the
// connection table's name comparisons (unit_of_file, same_file,
// file_exists, file_kind, an open's check for a file already connected)
// take a name that names it (itself, another spelling, a symbolic link to
// it) as naming the staged file, as they would had the file been made at
// its name. When the inputs are known each staged
// file takes its name in one step (a rename), unless the name proves to be
// an input's or a data file's: the file is then dropped (unlinked). A staged
// file closed before it takes its name is dropped too. A file that cannot
// take its name stays under its hidden name, no longer noted for removal.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace kel::rt {

// Starts or ends the staging of new files (ending it settles nothing).
void stage_new_files(bool on);
// Whether a staged open of a new file of that name would be staged now:
// new files are staged, the name is an entry of an existing folder, holds a
// regular file, a symbolic link to one or to nothing, or nothing, and its
// hidden name fits where it does.
bool stages(std::string_view name);

// The unit whose staged file the name names, or -1.
i4 staged_unit_named(std::string_view name);

// Whether the name of the staged file on unit is an input's or a data
// file's (input_files.h), by the name itself or by a name given for an
// input that names the staged file; by is then the name to tell it by (the
// file's own name when that is refused, else the input's).
bool staged_name_is_input(i4 unit, std::string& by);

// Whether what the name holds may be replaced by a new file that takes the
// name: kOk, or the status with which taking it away would fail (an input,
// a file connected to a unit, a file or folder that may not be written, a
// link to what is not a regular file).
i4 replace_status(std::string_view name);

// Ends the staging. Each staged file, in the order they were made, takes
// its name, unless staged_name_is_input: give_way(unit, by), when given,
// then lets go of it, and the file is dropped. A file that cannot take its
// name (the name came to hold what a new file does not replace, a folder, a
// device, a FIFO, a socket or a link to one, or the rename fails) stays
// under its hidden name, which its unit bears from then on, kept should a
// signal end the run; not_named(unit, name), when given, is told the name it
// could not take.
void settle_staged_files(const std::function<void(i4 unit, std::string_view by)>& give_way,
                         const std::function<void(i4 unit, std::string_view name)>& not_named = {});

// For tests, once every unit is disconnected: no staging, no staged file
// noted, hidden names numbered from 1 again.
void reset_staging();

namespace detail {

struct Unit;

// Where a staged file is made: its hidden name and its folder's identity.
struct StagedName {
  std::string hidden;
  dev_t folder_dev = 0;
  ino_t folder_ino = 0;
};
// Makes the hidden file for a staged open of path, exclusively, and notes
// it for the signal handler: kOk with its descriptor in fd, or the status of
// the failure (kNoInterruptNote when it cannot be noted) with nothing made.
i4 make_staged(const std::string& path, StagedName& made, int& fd);
// The unit now holds a staged file (made by make_staged): noted for the
// settling.
void note_staged(i4 unit);
// Drops the staged file of u (unlinked while it is still the unit's file).
void drop_staged(Unit& u);

}  // namespace detail
}  // namespace kel::rt
