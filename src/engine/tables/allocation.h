// Allocation of the statement engine's tables and stores.
//
// Members with an action letter take "p" (allocate), "d" (free, then
// allocate anew with the size now given; contents lost) and, for the
// coefficient memories and UCMEM, "?" (reallocate only when not allocated or
// smaller than asked). The letter is compared as a whole, trailing blanks
// ignored; any other value is the internal error "E-Unexpected ACTION".
// Allocating what is still allocated, or freeing what is not, fails like a
// refused request.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// STEL (module DXINC3); MMEL is at least 1.
void ALLEL(std::string_view action, i4 mmel, Chars err);
// RCMEM and ICMEM (module DXINC4), filled as QGINCF asks (ICMEM with the
// value truncated towards zero).
void ALLRCM(std::string_view action, i4 drcmem, Chars err);
void ALLICM(std::string_view action, i4 dicmem, Chars err);

// The model's tables (module DXINC5). The set table has at least 1 entry and
// every SSZ starts at -1; SSIOS and SSMPST of the subset table start at -9653.
void ALLST(std::string_view action, i4 mmnst, Chars err);
void ALLSS(std::string_view action, i4 mmnss, Chars err);
void ALLIG(i4 mmnig, Chars err);
void ALLRIG(i4 dcsrig, Chars err);
void ALLFL(i4 mmnfl, Chars err);
void ALLWR(i4 mmnwr, Chars err);
void ALLTR(i4 mmntr, Chars err);
// The simulation tables of DXINC5, which this program never allocates.
void ALLSH(i4 n, Chars err);
void ALLMLI(i4 n, Chars err);
void ALLRUX(i4 n, Chars err);
void ALLIUX(i4 n, Chars err);
void ALLMCO2(i4 n, Chars err);
void ALLBNC(i4 n, Chars err);
void ALLMNR(i4 n, Chars err);
void ALLMNC(i4 n, Chars err);
void ALLSRW(i4 n, Chars err);
void ALLLVA(i4 n, Chars err);

// SSMP (module DXINC6).
void ALLSSM(std::string_view action, i4 dssmp, Chars err);
// UCMEM (module DXINC7), never filled.
void ALLUCM(std::string_view action, i4 ducmem, Chars err);
// RCOW (module DXINC8).
void ALLCOW(std::string_view action, i4 drcow, Chars err);
// CPINT, CPREAL, CPCHAR (module DXCOMP).
void QGALCP(std::string_view action, i4 mmncmp, Chars err);
// STMVAL (module QGSMVL): "p" allocates; "d" grows it to a larger size
// keeping the entries in use; a size not larger, or any other letter, does nothing.
void ALLSMV(std::string_view action, i4 mmnsmv, Chars err);
// The Command file's statement store (module KLCM).
void KLALCM(std::string_view action, i4 mmcm, i4 mmcmch, Chars err);

}  // namespace kel
