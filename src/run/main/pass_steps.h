// Two steps of every pass: the model's statement blocks, and the extra
// statements read back from the extra statement file.
#pragma once

#include "model/block_args.h"
#include "run/main/main_program.h"

namespace kel {

// The parameters of the model's statement blocks, bound to the main
// program's variables.
ModelBlockArgs model_block_args(MainState& s);

// M00001 and M00002 with the main program's arguments.
void run_model_blocks(MainState& s);

// The extra statement file read from its start to its "dn" record, each
// action carried out by its kind; nothing when no extra statement was
// translated (EXTRST off).
ExitEntry extra_actions(MainState& s);

}  // namespace kel
