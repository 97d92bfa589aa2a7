// Entry points of the fuzz targets: each takes one input of any bytes and
// runs it through the system's readers in a fresh run state. The libFuzzer
// targets in fuzz/targets call them; the regression test runs the inputs of
// fuzz/corpus through them. An input may make a reader fail with its
// messages, never crash it, read or write out of bounds, end the process, or
// give the internal-error notice (which is for what no input can cause).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kel::fuzz {

// A Header Array file: its headers listed, and every array found, by each
// whole-array reader and by the array copier.
void header_array(const std::uint8_t* data, std::size_t size);
// A Command file, read as the main program reads it: counted, stored in a
// store of the counted size, then its debug options.
void command_file(const std::uint8_t* data, std::size_t size);
// Answers from the terminal (and from a text file), each read as the
// program reads one, until the input ends or a reader fails.
void answers(const std::uint8_t* data, std::size_t size);
// Free-form values from a text in memory and from a file, at strides; then
// the file read as a text data file, array after array.
void free_form(const std::uint8_t* data, std::size_t size);
// A Command file of extra statements, read as the main program reads it,
// then its extra statements counted and translated against the tables of
// the sample model, loaded from its Auxiliary files. The files go to a
// folder that the process makes once in the current directory, beside
// those Auxiliary files; nothing of an input stays there after it.
void extra_statements(const std::uint8_t* data, std::size_t size);

// Removes what the entries made once for the process (that folder). The
// process's static destructors do it too: a process that ends without them
// (a child) calls it first.
void end_process();

}  // namespace kel::fuzz
