// The model's variables and the one-dimensional results array SIMRES. The
// model has no variables: their sizes and moves are refused, their walk
// hands out positions to none of them.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/fixed_text.h"

namespace kel {

// Module keldrovan_v1: the length last asked of ALLSMR and SIMRES.
struct KeldrovanV1Module {
  i4 NSIMRS = 0;
  std::vector<float> SIMRES;  // indexed from 1 in the routines' terms
  bool allocated = false;
  void reset();
};
extern KeldrovanV1Module keldrovan_v1;

// Allocates SIMRES with LENGTH values (none when LENGTH <= 0), not filled.
// A second allocation is refused ("E-Insufficient memory") and SIMRES kept.
void ALLSMR(i4 LENGTH, Chars err);

// Size of variable VCNO: 0, and "E-Unexpected VCNO" for every number.
i4 SSVSZ(i4 VCNO, Chars err);
// Would allocate the variables to the N sizes given; does nothing.
void SSALVC(i4 N, std::span<const i4> sizes, Chars err);
// Would move variable VCNO to SIMRES from position POS (SSVTS1), or from
// SIMRES back (SSSTV1); "E-Unexpected VCNO" for every number.
void SSVTS1(i4 VCNO, i4 POS, Chars err);
void SSSTV1(i4 VCNO, i4 POS, Chars err);

// Walks variables 1 to NVAR: each of kind "c", "b" or "B" owns the next run
// of positions, as many as its size. FROMTO "t" moves the "b" and "B" ones
// to their positions (SSVTS1), "f" the "c" ones back (SSSTV1).
void SSVFTS(std::string_view FROMTO, i4 NVAR, CharArrayRef KINDS, Chars err);

}  // namespace kel
