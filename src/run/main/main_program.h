// The main program of the generated program: start-up and the model's
// tables, preparing the passes, the pass loop, and the end of the run or
// its single error exit. Every run ends in KLSTOP.
//
// Each stretch works on the main program's state and returns the entry of
// the error exit to take, so that the stretches can be run one at a time.
#pragma once

#include "run/main/main_state.h"

namespace kel {

enum class ExitEntry {
  none,      // go on
  ordinary,  // a callee failed and has reported: the trace line alone
  message,   // the main program set ERRMES itself: the trace line with the text
  internal,  // a case no input can cause: the internal-error notice first
};

// The defaults of the main program, set before start-up (group A) and once
// the Command file's use is known (group B).
void set_defaults_a(MainState& s);
void set_defaults_b(MainState& s);

// The first stretch, in two parts. From the first statement: defaults,
// start-up, the options, the Command file and its extra statements counted.
ExitEntry start_up(MainState& s);
// Its step that reads the Command file open on unit (its first store
// allocated): counted, stored in a store of the counted size (KLCM), then
// its debug options; false when that failed (err set, the trace written).
bool read_command_store(i4 unit, Chars err);
// Its step once the debug options are known: the switches of the
// preliminary pass (QGPREI, and the storage counters' own).
void preliminary_pass_switches();
// Then the Auxiliary files, the model's tables sized to their counts, and
// the element scratch file.
ExitEntry model_tables(MainState& s);

// Once the run's inputs are known (the Command file read, or the data files
// opened): each log, Report or SIF file made before under a hidden name
// takes its name, or gives way when the name proves to be an input's; false
// when that stops the run (ERRMES set).
bool settle_new_files(MainState& s);

// The first step of prepare_passes when a Command file is in use: the extra
// statements into the extra statement file; then the subset-map entries in
// use and the update statuses of the files they added.
void translate_extra_statements(MainState& s);

// From the extra statements to the counters of the first pass: the action
// switches, the banner, the main and data files, the end of the temporary log.
ExitEntry prepare_passes(MainState& s);

// The preliminary pass and pass 1.
ExitEntry run_passes(MainState& s);

// The end of a good run up to the stop: CPU time, warnings summary, the main
// files closed and listed, the memory report.
ExitEntry end_of_run(MainState& s);

// The error exit by the given entry: the trace line, the data files and the
// main files closed, then the stop.
[[noreturn]] void error_exit(MainState& s, ExitEntry entry);

// The program: the stretches in order, then the stop.
[[noreturn]] void MAIN__();

}  // namespace kel
