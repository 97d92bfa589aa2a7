// The run's process-wide state: everything the run keeps outside the
// routines' arguments (the shared blocks, the platform's tables, the holders
// of the program services), listed in one place with the one reset that puts
// every item back to the value it has when the process starts.
//
// A run is one process, so the program itself never resets: the tests do,
// before each test (kel::test::reset_all), and so do the fuzz entries before
// each input, so that each begins as a fresh process would.
#pragma once

namespace kel {

// Every item of the list back to its start value, in the list's order (the
// platform first: no armed fault is left to fail the closes of its units).
// Units other than the standard ones are let go, their files kept; what the
// standard units hold is written out first. The terminal's redirection by a
// test stays as it is.
void reset_process_state();

}  // namespace kel
