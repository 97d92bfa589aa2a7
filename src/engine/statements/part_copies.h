// Copies between a part of a coefficient, held as a compact array of the
// part's own sizes, and the coefficient's full array, mapping each index of
// the part through its argument's start and chain of subset maps (positive
// chain length: offsets into SSMP) or intertemporal offsets (negative chain
// length: subset numbers whose SSIOS is added).
//
// Direction "t" copies the compact array into the full array, "f" the full
// array into the compact array. Every mapped index is tested before anything
// is copied: a description that would leave either array is refused as the
// internal error "E-BS,N,BD problem" and leaves both arrays unchanged.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Seven arguments of real arrays: counts N1..N7, declared dimensions
// BD1..BD7 of FULL, starts BS1..BS7, chain lengths NSSMAP (7 entries) and
// the chain list (MXMPSK entries).
void QGTRSS(std::string_view dir, i4 dsvect, std::string_view dsname, std::span<float> svect,
            i4 n1, i4 n2, i4 n3, i4 n4, i4 n5, i4 n6, i4 n7,
            i4 bd1, i4 bd2, i4 bd3, i4 bd4, i4 bd5, i4 bd6, i4 bd7, std::span<float> full,
            i4 bs1, i4 bs2, i4 bs3, i4 bs4, i4 bs5, i4 bs6, i4 bs7,
            i4 dssmp, std::span<const i4> ssmp, std::span<const i4> nssmap, i4 mxmpsk, std::span<const i4> chain,
            i4 mmnss, std::span<const i4> ssios, Chars err);

// The same for integer arrays of two arguments (NSSMAP of 2 entries).
void QGTISS(std::string_view dir, i4 dsvect, std::string_view dsname, std::span<i4> svect, i4 n1, i4 n2,
            i4 bd1, i4 bd2, std::span<i4> full, i4 bs1, i4 bs2, i4 dssmp, std::span<const i4> ssmp,
            std::span<const i4> nssmap, i4 mxmpsk, std::span<const i4> chain, i4 mmnss,
            std::span<const i4> ssios, Chars err);

// Number of records a coefficient needs when split into blocks of the
// installation parameter "mmrdr" less 20 values: 2 when it fits in one block.
i4 QGCSMR(i4 csno, i4 numcs, std::span<const i4> csnind, std::span<const i4> csstrt, i4 dcsstn,
          std::span<const i4> csstn, i4 numst, std::span<const i4> ssz, Chars err);

}  // namespace kel
