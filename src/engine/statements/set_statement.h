// SET statements: a set's size and element names, fixed, sized by an integer
// coefficient, intertemporal, read from a Header Array file, or made from
// earlier sets (complement, union, intersection, copy, product, condition).
// A set statement does its work once per run, in the preliminary pass.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// SSST's arguments, in its order.
struct SsstArgs {
  std::string_view caller = "qg";  // "qg" or "dx"
  i4 AXSUN = 0;
  i4* SETNO = nullptr;             // in for "qg"; set from the record for "dx"
  i4 MMNST = 0;
  i4 NUMST = 0;
  std::span<i4> SSZ;
  std::span<i4> SZUB;
  std::span<i4> STIST;
  std::span<i4> ELAD;
  CharArrayRef STNM;
  i4 MMNFL = 0;
  CharArrayRef AFN;                // MMNFL x 9
  CharArrayRef AFS;                // MMNFL x 9
  i4* LFNORD = nullptr;
  i4 RDFSNO = 1;
  i4 RDUN = 0;
  bool FSTPAS = false;
  i4 MMNCS = 0;
  std::span<const i4> CSPOS;
  i4 DSSMP = 0;
  std::span<i4> SSMP;
  i4 MMNSS = 0;
  std::span<i4> SSMPST;
  bool SERTAB = true;              // names read must be QUELT-style names
};

// QGST's arguments: SSST's with MMEL, STEL, DICMEM and ICMEM after STNM.
// QGST grows STEL through QGINCP and reaches it only through the module
// DXINC3; the STEL given here is not used.
struct QgstArgs : SsstArgs {
  i4 MMEL = 0;
  CharArrayRef STEL;
  i4 DICMEM = 0;
  std::span<const i4> ICMEM;
};

// Puts the values of the size and index coefficients at ICMEM(1), (2), (3),
// then QGST with the modules' STEL and ICMEM.
void SSST(const SsstArgs& a, Chars err);
void QGST(const QgstArgs& a, Chars err);

}  // namespace kel
