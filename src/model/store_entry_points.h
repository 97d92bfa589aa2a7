// Further ways into the coefficient store for library code: a coefficient
// copied out from a given position of a memory, and the values of a
// set-mapping coefficient appended to the set-mapping values store.
#pragma once

#include <span>

#include "platform/fixed_text.h"

namespace kel {

// SSCTRI into RCMEM from RSTART and ICMEM from ISTART on: each memory is
// handed over from its start with the length left there, so a coefficient
// that does not fit is refused. A start outside 1 to the memory's length is
// refused ("E-Parameter value problem").
void QGCTRI(i4 MMNST, std::span<const i4> SSZ, i4 CSNO, i4 DRCMEM, std::span<float> RCMEM, i4 RSTART, i4 DICMEM,
            std::span<i4> ICMEM, i4 ISTART, Chars err);

// SSCTU into UCMEM from START on, with the length left there.
void QGUTV(i4 MMNST, std::span<const i4> SSZ, i4 CSNO, i4 DUCMEM, std::span<float> UCMEM, i4 START, Chars err);

// Appends the values of integer coefficient CSNO over set SETNO to the
// set-mapping values store (module QGSMVL), at least one place for it, and
// records where they start in STARTS(CSNO).
void SSRSMV(i4 CSNO, i4 SETNO, i4 MMNST, std::span<const i4> SSZ, i4 NSTART, std::span<i4> STARTS, Chars err);

}  // namespace kel
