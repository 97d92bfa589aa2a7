// The fresh run state in which every fuzz input is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel::fuzz {

// Forgets every unit and file of the input before and sets the run state as
// start-up leaves it, the terminal's output going to terminal.out (or the file
// that KEL_FUZZ_TERMINAL names) and its input taken from terminal_input (none
// when empty). Files go to the current directory.
void begin_input(std::string_view terminal_input = {});
// The same with the terminal left as it is.
void begin_run_state();
// Watches one input: when the internal-error notice was given while it
// lived, ends the process as a finding (no input may cause the notice).
class NoNotice {
 public:
  NoNotice();
  ~NoNotice();
  NoNotice(const NoNotice&) = delete;
  NoNotice& operator=(const NoNotice&) = delete;

 private:
  long given_;
};

// Reads the Command file open on unit as the main program reads it (its
// first store allocated, then read_command_store): counted, stored in a
// store of the counted size (KLCM), then its debug options.
void read_command_file(std::int32_t unit, Chars err);
// Writes the bytes as the file name.
void write_input(const std::string& name, const std::uint8_t* data, std::size_t size);
// Writes the bytes as the file name and opens it on unit, old, for reading
// (formatted or unformatted); false when it cannot be opened.
bool open_input(std::int32_t unit, const std::string& name, const std::uint8_t* data, std::size_t size,
                bool unformatted = false);

}  // namespace kel::fuzz
