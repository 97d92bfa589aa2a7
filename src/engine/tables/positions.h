// Coefficient positions in the coefficient memories and the per-pass resets
// of positions and subset-map starts.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// End of the preliminary pass: every coefficient that needs one gets its
// start position in RCMEM or ICMEM (reals and integers counted apart), the
// set sizes become the size bounds and SSMPST(NUMSS+1) marks the end of the maps.
// csszas is MMNCS x 7, first index fastest.
void QGAPR1(std::string_view caller, bool prelim, bool& assigned, bool tpri_prelim, i4& rtotal, i4& itotal,
            bool tpsi_prelim, i4 nssmp, i4 mmnss, i4 numss, std::span<i4> ssmpst, i4 mmncs, i4 numcs,
            std::span<i4> cspos, std::span<const i4> csnind, std::span<const i4> csstrt, CharArrayRef cstp,
            std::span<i4> csszas, i4 dcsstn, std::span<const i4> csstn, i4 mmnst, i4 numst, std::span<const i4> ssz,
            std::span<i4> szub, Chars err);

// The first fault of the coefficients' argument lists, or nothing when they
// are sound: each of the numcs coefficients has 0 to 7 arguments lying within
// CSSTN ("E-Unexpected CNIN total"), each one of the numst sets
// ("E-Unexpected set number").
std::string_view argument_sets_fault(i4 numcs, std::span<const i4> csnind, std::span<const i4> csstrt, i4 dcsstn,
                                     std::span<const i4> csstn, i4 numst);

// Head of every pass: in the preliminary pass (without an existing BCV file)
// clears the totals, marks the positions to assign and clears the map starts.
void QGBPRE(bool prelim, bool bcv_in_use, bool tpri_prelim, i4& rtotal, i4& itotal, i4 mmncs, i4 numcs,
            std::span<i4> cspos, bool tpsi_prelim, i4& nssmp, i4 mmnss, i4 numss, std::span<i4> ssmpst, Chars err);

// Once the element names are loaded: every set's element status becomes "k"
// unless it is "u".
void QGMELS(i4 mmnst, i4 numst, CharArrayRef stelst, Chars err);

}  // namespace kel
