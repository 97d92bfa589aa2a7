/*
 * Keeps one shared table of block callees, set to the engine's routines; callers may overwrite its
 * entries, and reset restores all four.
 */
#include "model/block_callees.h"

#include "engine/statements/subset_statements.h"
#include "engine/tables/growth.h"

namespace kel {

namespace {

constexpr ModelBlockCallees kEngine{&SSST, &QGINCP, &QGNISS, &SSSCRS};
ModelBlockCallees current = kEngine;

}  // namespace

ModelBlockCallees& model_block_callees() { return current; }

void reset_model_block_callees() { current = kEngine; }

}  // namespace kel
