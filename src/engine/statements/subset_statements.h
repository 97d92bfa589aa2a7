// SUBSET statements: where each element of a small set stands in its big
// set (the subset map in SSMP from SSMPST(SSNO)), by element names or by
// numbers read from a Header Array file; the offset of an intertemporal
// subset (SSIOS); the map of a complement set from a chain of other maps.
// Each does its work once per run, in the preliminary pass.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// An ordinary subset ("e" by names, "n" by numbers, "f" nothing to do).
void QGNISS(std::string_view caller, i4 axsun, i4 ssno, i4 dssmp, std::span<i4> ssmp, i4 mmnst, CharArrayRef stnm,
            std::span<const i4> ssz, std::span<const i4> szub, std::span<const i4> elad, i4 mmel, CharArrayRef stel,
            i4 mmnfl, CharArrayRef afn, CharArrayRef afs, i4& lfnord, i4 rdfsno, i4 rdun, bool fstpas, i4 mmnss,
            std::span<i4> ssmpst, Chars err);

// The map by element names into MAP (DIMMAP entries).
void QGSSEL(i4 small, i4 big, i4 dimmap, std::span<i4> map, i4 mmel, CharArrayRef stel, i4 mmnst,
            CharArrayRef stnm, std::span<const i4> ssz, std::span<const i4> elad, Chars err);

// The map by numbers read at HEADER of logical file LFNO.
void QGSSEN(i4 lfno, i4& lfnord, i4 rdfsno, i4 mmnfl, CharArrayRef afn, CharArrayRef afs, i4 rdun,
            std::string_view header, i4 nsmall, i4 nbig, i4 dimmap, std::span<i4> map, Chars err);

// An intertemporal subset: its offset SSIOS(SSNO).
void QGISS(std::string_view caller, i4 axsun, i4 ssno, i4 mmnss, std::span<i4> ssios, i4 mmnst,
           std::span<const i4> ssz, std::span<const i4> stist, std::span<const i4> elad, i4 mmel,
           CharArrayRef stel, bool fstpas, Chars err);

// The map of complement set NCOMP in its big set; DSSMAP and SSMAP are not used.
void QGSSC(std::string_view caller, i4 axsun, bool fstpas, i4 mmnss, i4 ssno, std::span<const i4> ssmpst,
           i4 ncomp, i4 dssmap, std::span<const i4> ssmap, i4 mmnst, std::span<const i4> ssz, i4 dssmp,
           std::string_view dsname, std::span<i4> ssmp, Chars err);

}  // namespace kel
