// The model's two statement blocks. In every pass the main program calls
// M00001 (sets, allocation of the storages in the preliminary pass, subsets,
// reads and the first six formulas) and then M00002 (the other formulas and
// the writes), with the same parameters.
#pragma once

#include "engine/statements/statement_frame.h"
#include "model/block_args.h"
#include "platform/fixed_text.h"

namespace kel {

void M00001(const ModelBlockArgs& a, Chars ERRMES);
void M00002(const ModelBlockArgs& a, Chars ERRMES);

// Each block's two work words for SSSCRS: 0 at the start of the run, kept
// from call to call and written only by SSSCRS and the routines below it.
struct BlockWorkWords {
  bool WRDONE = false;
  i4 WRIGNO = 0;
};
struct ModelBlockWork {
  BlockWorkWords first;   // M00001's
  BlockWorkWords second;  // M00002's
  void reset() { *this = ModelBlockWork(); }
};
extern ModelBlockWork MODEL_BLOCK_WORK;

// SSSCRS's arguments for one statement (the count 1), taken from the blocks'
// parameters in SSSCRS's order, with the given work words.
SsscrsArgs block_ssscrs_args(const ModelBlockArgs& a, BlockWorkWords& work);

}  // namespace kel
