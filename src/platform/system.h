// Operating-system services: program path, current directory, command line,
// temporary directory, clock, floating-point flags, random numbers, and the
// end of the process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kel::rt {

using i4 = std::int32_t;

// Full path of the running program (from /proc/self/exe); false when it
// cannot be found or is longer than 512 characters.
bool program_path(std::string& path);
// Current directory; false when it cannot be found or is longer than 512 characters.
bool current_directory(std::string& dir);

// The command line: main() records argc/argv once; command_line() gives the
// arguments (without the program name) joined by one blank, an argument with
// a blank in it in double quotes.
void set_command_line(int argc, const char* const* argv);
std::string command_line();

// Ignores the broken-pipe signal for the process (main() at its start): a
// write to a pipe whose reader has gone then fails with its status, as a
// write to a full disk does, and the run reports it and ends as it would.
void ignore_broken_pipe();

// Directory for temporary copies: TEMP, then TMPDIR, then "/tmp"; no trailing "/".
std::string temp_directory();
// The value of TEMP alone ("" when unset).
std::string temp_variable();

struct DateTime {
  i4 year, month, day, hour, minute, second, millisecond;
};
DateTime local_date_time();
// Hundredths of a second since local midnight.
i4 hundredths_since_midnight();

// Pending floating-point problems as a mask: 1 invalid, 2 denormal operand,
// 4 division by zero, 8 overflow, 16 underflow. clear resets them.
i4 fp_exceptions(bool clear);
void fp_clear();
// Keeps the floating-point flags pending at its construction and puts them
// back as they were at its end, so that the arithmetic in between leaves no
// flag of its own behind.
class FpFlagsKept {
 public:
  FpFlagsKept();
  ~FpFlagsKept();
  FpFlagsKept(const FpFlagsKept&) = delete;
  FpFlagsKept& operator=(const FpFlagsKept&) = delete;

 private:
  alignas(8) unsigned char saved_[32];
};

// Uniform random numbers in [0, 1) from the layer's own generator.
float random_uniform();
void random_seed(std::uint32_t seed);
// Reseeds from the clock.
void random_seed_from_clock();
// For tests: the generator as the process starts, unseeded.
void reset_random();

// Flushes and closes every unit, then ends the process with the status.
[[noreturn]] void exit_process(i4 status);
// The run time's own handling of a write whose status nobody asked for: its
// message on standard error, then the end of the process with status 1.
[[noreturn]] void end_after_failed_write(i4 unit, i4 status);

}  // namespace kel::rt
