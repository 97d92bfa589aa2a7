// The run's input files, which the run never writes, cuts or deletes.
//
// A regular file is an input when the run opens it read-only and has not
// created it or opened it for writing before (a work file that the run
// writes and reads back is its own), when it is named by note_input_file, or
// when it is the file standard input comes from. Files are known by device
// and inode, so that another spelling of the name or a link reaches the same
// entry. The connection table (files.cpp) refuses, with kInputFile, to open
// an input for writing and to delete one; the input stays as it was.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace kel::rt {

// Records the existing file of that name as an input (nothing when there is
// none): for files the run will read but has not opened yet.
void note_input_file(std::string_view name);
// Whether the file of that name is an input of the run.
bool is_input_file(std::string_view name);

// For tests: forget every input and every file the run wrote.
void forget_input_files();

namespace detail {

// The connection table's notes: an open for reading only of an existing
// file, an open that created or may write one, a file deleted.
void note_read(dev_t dev, ino_t ino);
void note_written(dev_t dev, ino_t ino);
void note_deleted(dev_t dev, ino_t ino);
bool is_input(dev_t dev, ino_t ino);
// Standard input, when it is a file, is an input from the start.
void note_standard_input();

}  // namespace detail
}  // namespace kel::rt
