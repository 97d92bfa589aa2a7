// The run's input files, which the run never writes, cuts or deletes.
//
// A file is an input when it is named by note_input_file (by its name and,
// when it exists, by device and inode), when the run opens an existing
// regular file read-only that it has not created or opened for writing
// before (a work file that the run writes and reads back is its own), or
// when it is the file standard input comes from. Names are compared by the
// installation's case rule (set_file_name_case), identities catch every
// other spelling and every link. The connection table (files.cpp) refuses,
// with kInputFile, to open an input for writing and to delete one; the
// input stays as it was. A possible input not yet settled (a data file,
// noted with its logical name) is refused with kDataFileName instead, unless
// it is an input proper too, so that the refusal can say whose name it is;
// once settled, a data file that is read is an input like any other.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace kel::rt {

// Records the file of that name as an input, also when it does not exist
// (yet): for files the run will read but has not opened yet.
void note_input_file(std::string_view name);
// As note_input_file, for a file that may be an input: whether it is
// becomes known later, and settle_possible_inputs then keeps the names whose
// tag keep accepts and forgets the others.
void note_possible_input(std::string_view name, std::string_view tag);
void settle_possible_inputs(const std::function<bool(std::string_view tag)>& keep);
// Whether the file of that name is an input of the run.
bool is_input_file(std::string_view name);
// What the file of that name is to the run, as the connection table would
// refuse it: kOk, kInputFile, or kDataFileName with logical the tag of the
// first data file of that name (empty otherwise).
i4 input_file_status(std::string_view name, std::string& logical);
// The text for the status of a refused open of name: status_text's, but a
// name refused as a data file's (kDataFileName) is looked up again, so that
// the text names that data file by its logical name whatever was looked up
// since the open.
std::string open_status_text(i4 status, std::string_view name);

// The installation's rule for comparing file names: with case_sensitive
// false (the start value), names that differ only in case are one name.
void set_file_name_case(bool case_sensitive);

// For tests: forget every input and every file the run wrote.
void forget_input_files();

namespace detail {

// The connection table's notes: an open for reading only of an existing
// file, an open that created or may write one, a file deleted.
void note_read(dev_t dev, ino_t ino);
void note_written(dev_t dev, ino_t ino);
void note_deleted(dev_t dev, ino_t ino);
// An open that made the file: the run owns it whatever it does with it.
void note_created(dev_t dev, ino_t ino);
// Whether the run made the file or opened it for writing.
bool made_by_run(dev_t dev, ino_t ino);
// Whether a name given for an input or a possible one is one that test
// accepts; name is then the first such name.
bool named_input(const std::function<bool(std::string_view name)>& test, std::string& name);
// The one check before a file is written, created or deleted: whether the
// name (trimmed) or, when exists, the identity is an input's (kInputFile)
// or a data file's (kDataFileName); kOk when neither.
i4 input_status(std::string_view path, bool exists, dev_t dev, ino_t ino);
// Standard input, when it is a file, is an input from the start.
void note_standard_input();

}  // namespace detail
}  // namespace kel::rt
