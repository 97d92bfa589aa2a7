#include "run/main/process_state.h"

#include "engine/auxiliary/auxiliary_damage.h"
#include "engine/blocks/dxcomp.h"
#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc4.h"
#include "engine/blocks/dxinc5.h"
#include "engine/blocks/dxinc6.h"
#include "engine/blocks/dxinc7.h"
#include "engine/blocks/dxinc8.h"
#include "engine/blocks/mmrdel.h"
#include "engine/blocks/qgsmvl.h"
#include "engine/blocks/rdlnm.h"
#include "engine/blocks/rdtxor.h"
#include "engine/statements/coefficient_store_access.h"
#include "engine/statements/statement_outlets.h"
#include "engine/work_arrays.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/parse/argument_list.h"
#include "header_array/ha_support.h"
#include "model/block_callees.h"
#include "model/coefficient_store.h"
#include "model/quotients.h"
#include "model/statement_blocks.h"
#include "model/variable_stubs.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/input_files.h"
#include "platform/interrupts.h"
#include "platform/new_file_claims.h"
#include "platform/staged_files.h"
#include "platform/system.h"
#include "run/blocks/cd9077.h"
#include "run/blocks/cinril.h"
#include "run/blocks/cplog1.h"
#include "run/blocks/cplog5.h"
#include "run/blocks/cplog6.h"
#include "run/blocks/cplog7.h"
#include "run/blocks/cvlopn.h"
#include "run/blocks/dolevl.h"
#include "run/blocks/dthis.h"
#include "run/blocks/e2wk.h"
#include "run/blocks/niouf.h"
#include "run/blocks/orsng.h"
#include "run/blocks/qgaal1.h"
#include "run/blocks/qgaal2.h"
#include "run/blocks/qgas1.h"
#include "run/blocks/qgas2.h"
#include "run/blocks/qgchel.h"
#include "run/blocks/qgdebg.h"
#include "run/blocks/qgext.h"
#include "run/blocks/qgextc.h"
#include "run/blocks/qgexti.h"
#include "run/blocks/qgincf.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgpf1.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgrcw1.h"
#include "run/blocks/qgrcw2.h"
#include "run/blocks/qgslc1.h"
#include "run/blocks/qgtpei.h"
#include "run/blocks/qgtpri.h"
#include "run/blocks/qgtpsi.h"
#include "run/blocks/qgun1.h"
#include "run/blocks/rdti.h"
#include "run/blocks/sgnz2.h"
#include "run/blocks/sh0x.h"
#include "run/command_file/command_file_root.h"
#include "run/main/main_state.h"
#include "services/answers.h"
#include "services/basic_options.h"
#include "services/command_file.h"
#include "services/end_of_run.h"
#include "services/file_names.h"
#include "services/line_output.h"
#include "services/log_files.h"
#include "services/named_file_open.h"
#include "services/run_file_clash.h"
#include "services/run_state.h"
#include "services/sequential_open.h"
#include "services/special_files.h"
#include "services/startup_block.h"
#include "services/unit_table.h"
#include "text_files/coefficient_arguments.h"

namespace kel {

// Not in the list, on purpose:
// - what main() sets up once for the process: the broken-pipe signal
//   ignored, the interrupt handler installed, stand-ins for standard
//   descriptors the process was started without;
// - memory kept for reuse: the units' spare block buffers, the stretches
//   that lasting arrays are packed into (the arrays go with their blocks);
// - working buffers that a routine fills before it reads them: line,
//   record and message buffers, help pages, the status OPDIR leaves for
//   OPDPFN, the answer line in hand, the write-error report's re-entry
//   guard;
// - the stop's own lines (stop.cpp), which the process never outlives;
// - the count of internal-error notices, read only as a difference.
void reset_process_state() {
  // The platform. Faults armed by tests and names another process is to
  // take, first, so that none of them fails what follows.
  rt::disarm_faults();
  // The connection table: every unit let go but the standard ones, which
  // start afresh (standard output's failure left for its next flush,
  // Unit::unreported, forgotten).
  rt::reset_units();
  // New files staged under hidden names until the inputs are known.
  rt::reset_staging();
  // Temporary names claimed by making their files (one no open took is
  // deleted).
  rt::drop_claims();
  // The signal handler's notes of the files it removes.
  rt::forget_interrupt_removals();
  // The run's input files, the files it made or wrote, the case rule.
  rt::forget_input_files();
  // The command line, the random generator, the floating-point flags and
  // the parsed format texts.
  rt::set_command_line(0, nullptr);
  rt::reset_random();
  rt::fp_clear();
  rt::forget_cached_formats();

  // Program services. The run state (KLRUN: switches, units, counts), the
  // start-up block (KLBAS1: command line and program path), the unit table,
  // the Command file's statements (KLCM), the named-file opener's last open
  // (KLCVNM) and the sequential opener's last failure (OSEQ).
  KLRUN.reset();
  KLBAS1.reset();
  UNIT_TABLE.reset();
  KLCM.reset();
  KLCVNM.reset();
  OSEQ.reset();
  // Whether the log file named could not be opened (read with KLBAS1's log
  // name and the log-only switch at the end of a log-only run); a failed
  // write not yet passed up, and standard output once failed.
  log_file_not_opened() = false;
  forget_unreported_write_failure();
  // The kind of run file being opened, for its clash line; the kinds of
  // file written through, the staging of new files and the making of work
  // files, for the openers.
  ClashNaming::reset();
  WriteThrough::reset();
  StagedOutput::reset();
  WorkFile::reset();
  // The answers' line counts and Control-Z marks and the last answer's
  // length; the units and names of the basic options' files; the file of
  // the first duplicate headers and the delete-file requests' names;
  // NLFNAM's last length.
  reset_answers();
  reset_option_choices();
  reset_end_of_run();
  reset_name_length();

  // Header Array files: the header last found on each unit.
  ha::forget_headers_found();
  // Text data files: the argument list CLAS has in hand.
  reset_argument_list();

  // The statement engine: the model's tables from the Auxiliary Statement
  // file and the stores built from them (element names, coefficient and
  // update memories, subset maps, complementarities, set-mapping values,
  // check-on-read names, the long names and text orders of the reads), the
  // work arrays; the unit whose statement records are in hand; the
  // coefficient store and statement outlets that tests may replace.
  DXINC3.reset();
  DXINC4.reset();
  DXINC5.reset();
  DXINC6.reset();
  DXINC7.reset();
  DXINC8.reset();
  DXCOMP.reset();
  QGSMVL.reset();
  MMRDEL.reset();
  RDLNM.reset();
  RDTXOR.reset();
  KLRWK.reset();
  KLIWK.reset();
  KLCWK.reset();
  RecordsInHand::reset();
  reset_coefficient_store();
  reset_statement_outlets();

  // The model: its coefficient storages, the variables' results, the
  // statement blocks' work words, the engine routines they call (which tests
  // may replace) and the vector width of the divisions.
  keldrovan_c1.reset();
  keldrovan_v1.reset();
  MODEL_BLOCK_WORK.reset();
  reset_model_block_callees();
  reset_vector_width();

  // The main program: its own state (MAINST), the Command file's root
  // name; the model's integer and character tables from the Auxiliary Table
  // file.
  MAINST.reset();
  CMROOT.reset();
  QGEXT.reset();
  QGEXTC.reset();
  QGEXTI.reset();
  // The main files: their units and flags, the RDT and E2K work files, the
  // CVL/SLC file, the AAL file, the files listed in the Report file.
  QGUN1.reset();
  QGLG1.reset();
  RDTI.reset();
  E2WK.reset();
  CVLOPN.reset();
  QGSLC1.reset();
  QGAAL1.reset();
  QGAAL2.reset();
  NIOUF.reset();
  // The passes: their control words, the preliminary pass and the totals
  // of positions, elements and subset maps it leaves, the initialisation
  // of coefficients, the statement done in the current pass, the levels
  // switch, the smallest workable sizes met.
  QGPF1.reset();
  QGPREI.reset();
  QGTPEI.reset();
  QGTPRI.reset();
  QGTPSI.reset();
  QGINCF.reset();
  DTHIS.reset();
  DOLEVL.reset();
  SGNZ2.reset();
  // The run's options: debug switches, check-on-read levels, assertions,
  // range checks and warnings, code generation, coefficients at their own
  // positions, shocks, singular equations, complementarities.
  QGDEBG.reset();
  QGCHEL.reset();
  QGAS1.reset();
  QGAS2.reset();
  QGRCW1.reset();
  QGRCW2.reset();
  CD9077.reset();
  CINRIL.reset();
  SH0X.reset();
  ORSNG.reset();
  CPLOG1.reset();
  CPLOG5.reset();
  CPLOG6.reset();
  CPLOG7.reset();

  // The extra statements' parsers: their switches, units and counts, the
  // lexer's position and error counts (parser_blocks.h), and the index
  // offsets of the last argument list (QBIEOS).
  reset_parser_blocks();
  QBIEOS.reset();
}

}  // namespace kel
