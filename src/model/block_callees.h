// The statement routines that the model's statement blocks call for the
// set, subset, read and write statements and for the growth of the subset
// maps. They are held here, connected to the statement engine's own
// routines, so that a test can put recording stand-ins in their place.
#pragma once

#include <span>
#include <string_view>

#include "engine/statements/set_statement.h"
#include "engine/statements/statement_frame.h"
#include "platform/fixed_text.h"

namespace kel {

struct ModelBlockCallees {
  void (*SSST)(const SsstArgs& a, Chars err);
  void (*QGINCP)(i4 need, i4& curval, std::string_view dname, Chars err);
  void (*QGNISS)(std::string_view caller, i4 axsun, i4 ssno, i4 dssmp, std::span<i4> ssmp, i4 mmnst,
                 CharArrayRef stnm, std::span<const i4> ssz, std::span<const i4> szub, std::span<const i4> elad,
                 i4 mmel, CharArrayRef stel, i4 mmnfl, CharArrayRef afn, CharArrayRef afs, i4& lfnord, i4 rdfsno,
                 i4 rdun, bool fstpas, i4 mmnss, std::span<i4> ssmpst, Chars err);
  void (*SSSCRS)(const SsscrsArgs& a, Chars err);
};

// The routines in use: the statement engine's unless a test replaced them.
ModelBlockCallees& model_block_callees();
// Back to the statement engine's routines.
void reset_model_block_callees();

}  // namespace kel
