// Units: the connection table from unit numbers to open files.
//
// Units 5 and 6 are standard input and output and unit 0 standard error;
// they are connected from the start. Any other unit 1..999 can be connected
// by open(). Opening a unit that is connected closes it first; opening a file
// already connected to another unit (same device and inode) fails with
// kAlreadyConnected. An input file of the run (input_files.h) is never
// opened for writing nor deleted: such an open, close or removal fails with
// kInputFile (kDataFileName when the name is a data file's). A name that is
// not a regular file (a device, a FIFO, a directory, a socket) is never
// deleted, and is opened for writing only where the open says it may write
// through that kind of file; otherwise the open fails with kNotRegular.
// A name that names a staged file (staged_files.h) names it in every
// comparison below, as it would had the file been made at its name.
// Every operation returns a status (see status.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kel::rt {

using i4 = std::int32_t;

inline constexpr i4 kStdErr = 0;
inline constexpr i4 kStdIn = 5;
inline constexpr i4 kStdOut = 6;
inline constexpr i4 kMaxUnit = 999;

enum class OpenStatus { Old, New, Unknown, Replace };
enum class Access { Sequential, Direct, Stream };
enum class Form { Formatted, Unformatted };
enum class Action { ReadWrite, Read };
// The files that are not regular files which a writing open may write
// through as they are, as a shell redirection would: none, a character
// device, or a character device or a FIFO.
enum class Through { None, Device, DeviceOrFifo };

struct OpenOptions {
  OpenStatus status = OpenStatus::Unknown;  // Old: must exist; New: must not exist; Unknown: open or create; Replace: truncate or create
  Access access = Access::Sequential;
  Form form = Form::Formatted;
  i4 recl = 0;                 // record length: bytes (direct unformatted) or characters (formatted); 0 for none
  Action action = Action::ReadWrite;
  Through through = Through::None;
  // A new file made under a hidden name while new files are staged
  // (staged_files.h), when its name holds a regular file, a link or nothing.
  bool staged = false;
  // A file the run makes for its own work (a work or scratch file, never an
  // output the user named): an open with status New that makes it notes it
  // for removal should a signal end the run (interrupts.h), made and noted
  // with the signals blocked. A file that cannot be noted is not kept: the
  // open fails with kNoInterruptNote. (A claimed name's file is noted when
  // it is claimed.)
  bool work = false;
};

// What a name is, the name itself looked at (a symbolic link is not followed).
enum class FileKind { None, Regular, Link, Device, Fifo, Other };
FileKind file_kind(std::string_view name);
// What a writing open of the name reaches: the name's own kind, or for a
// symbolic link the kind of what it names (None when that is nothing).
FileKind reached_kind(std::string_view name);
// Whether a writing open that allows through may write through a file of kind.
bool writes_through(FileKind kind, Through through);

// Connects a file to a unit. The file is positioned at its start. A file
// written through (a device or FIFO that options.through allows, opened
// with status Old or Unknown) is opened for writing only; it holds no
// records to read back: a read meets its end, a rewind only writes out what
// the unit holds. A writing open of a name the run claimed
// (new_file_claims.h), with status New too, takes the claimed file as the
// claim made it, whatever the name holds now.
i4 open(i4 unit, std::string_view name, const OpenOptions& options);
// Disconnects the unit, deleting the file when remove is true and its name
// is still the regular file the unit holds (same device and inode), looked
// at and unlinked before the descriptor is closed. Anything else at the name
// (a device or FIFO, a file or a symbolic link that took the name meanwhile)
// is closed and kept. The signal handler's note of the file (interrupts.h)
// is forgotten first, whatever the name holds.
// Closing a unit that is not connected is not an error. Standard units are
// flushed, not closed.
i4 close(i4 unit, bool remove = false);
// Closes the unit keeping the file, for a caller whose last writes, from
// offset end on, must be in the file whole or not at all: when whole is
// false (a write of them failed), or what the unit holds cannot be written
// out, or the close fails, the file is cut back to its first end bytes. A
// file read or written in order cannot be cut: it is closed as it is. The
// status of the close.
i4 close_whole_or_cut(i4 unit, std::int64_t end, bool whole);
i4 rewind(i4 unit);
// Steps back over one record (unformatted: by its trailing length; formatted: one line).
i4 backspace(i4 unit);
// Makes the current position the end of the file.
i4 endfile(i4 unit);
// Writes out what the unit holds. The status also tells a failure met where
// the unit was written out unasked (write_out; standard output before a read
// of standard input, after a line to standard error, line by line to a
// terminal), once; rewind and close tell it too.
i4 flush(i4 unit);
// Writes out what the unit holds, unasked, so that a reader of the file (or
// the terminal) sees the lines written so far while the run goes on; a unit
// that holds nothing is left alone. A failure is kept for the unit's next
// flush, rewind or close. It counts as no flush of its own: a fault armed on
// flushes does not hit it.
void write_out(i4 unit);
// write_out when a second has passed since the unit was last written out,
// by a coarse clock that is read without a system call.
void write_out_when_due(i4 unit);
// Settles the staged files (staged_files.h: each takes its name, or is
// dropped when its name is an input's), then flushes and closes every
// connected unit (keeping the files); used when the process ends.
void close_all();

// Forgets the note of the file on the unit for removal should a signal end
// the run (interrupts.h): a temporary file kept as an output from now on.
void keep_on_interrupt(i4 unit);
// Notes the file on the unit again, while its name is still that file: a
// temporary file no longer kept. False when it is not noted.
bool remove_on_interrupt(i4 unit);

bool is_connected(i4 unit);
// Name with which the file on the unit was opened; false when not connected.
bool unit_name(i4 unit, std::string& name);
// Whether a file of that name exists (any kind of file but a directory).
bool file_exists(std::string_view name);
// Unit connected to the named file (compared by device and inode), or -1.
i4 unit_of_file(std::string_view name);
// Whether two names denote the same existing file (device and inode).
bool same_file(std::string_view a, std::string_view b);
// Deletes a file by name (a symbolic link itself, not its target); status of
// the removal, kNotRegular for a name that is not a regular file or a link,
// kNotMade for a regular file that the run did not make or write. A name
// that names a staged file (staged_files.h) drops that file instead; what
// the name holds stays. A file deleted leaves the signal handler's notes
// first.
i4 remove_file(std::string_view name);
// Size in bytes of the file on a unit (-1 when unknown).
std::int64_t unit_file_size(i4 unit);
// Whether the unit is connected to a file that can be positioned and its
// next record is the file's first.
bool at_first_record(i4 unit);

// For tests: take the terminal's input from a file and send its output to a
// file (empty names restore standard input and output).
void redirect_terminal(std::string_view input_path, std::string_view output_path);

// For tests: disconnects every unit but the standard ones (a staged file
// dropped, nothing deleted) and connects the standard units afresh, to the
// terminal or its redirection, after writing out what they hold.
void reset_units();

}  // namespace kel::rt
