// How the statement routines of the model's side (SSSCRS, SSST) reach the
// coefficients' own storage: by coefficient number, through the model's
// coefficient store. The routines are held here so that the store can be
// replaced, by a test's own small store for instance.
#pragma once

#include <span>

#include "platform/fixed_text.h"

namespace kel {

struct CoefficientStoreAccess {
  // Number of values of coefficient CSNO (0 for a number that is none).
  i4 (*size)(i4 csno, Chars err) = nullptr;
  // All values of CSNO, first index fastest, into RCMEM (real) or ICMEM
  // (integer) from position 1 (SSCTRI).
  void (*to_memory)(i4 mmnst, std::span<const i4> ssz, i4 csno, i4 drcmem, std::span<float> rcmem, i4 dicmem,
                    std::span<i4> icmem, Chars err) = nullptr;
  // The reverse: from position 1 of the memory into the storage of CSNO (SSRITC).
  void (*from_memory)(i4 mmnst, std::span<const i4> ssz, i4 csno, i4 drcmem, std::span<const float> rcmem,
                      i4 dicmem, std::span<const i4> icmem, Chars err) = nullptr;
  // The update values of CSNO into UCMEM from position 1 (SSCTU).
  void (*updates)(i4 mmnst, std::span<const i4> ssz, i4 csno, i4 ducmem, std::span<float> ucmem,
                  Chars err) = nullptr;
  // The values of real coefficient CSNO in its storage, first index fastest,
  // for a statement to work on in place of a copy at position 1 of RCMEM;
  // empty when the store does not lend them (no routine: never).
  std::span<float> (*in_place)(i4 mmnst, std::span<const i4> ssz, i4 csno) = nullptr;
};

// The store in use: the model's own (SSCSZ, SSCTRI, SSRITC, SSCTU) unless replaced.
CoefficientStoreAccess& coefficient_store();
// Puts the model's own store back.
void reset_coefficient_store();

}  // namespace kel
