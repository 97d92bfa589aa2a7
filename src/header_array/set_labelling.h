// The labelling of "RE" arrays: the set information record and the
// element-name lists that follow it, read in two phases or stepped over.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// HMTORD "t": read NELLST only; "b": step over NELLST element-name lists;
// "T": read the set information record; "B": read the element names into
// RDSTEL. The per-argument arrays have DDSET (at least 7) entries.
void RDHSE(i4 unit, std::span<const i4> dims, std::string_view hmtord, bool& aconly, i4& acdim,
           Chars coefnm, i4& nellst, i4& neltrd, CharArrayRef eltrd, bool& elstor, i4 ddset,
           CharArrayRef setnam, std::span<i4> samest, CharArrayRef rdelst, std::span<i4> elad,
           std::span<i4> elstrt, i4& nelrd, std::span<i4> elrdsz, i4 mmrdel,
           std::string_view mmrdnm, CharArrayRef rdstel, i4& tpstel, Chars err);

// Phase "T" (READSE) or "t".
void RDHSET(i4 unit, std::span<const i4> dims, bool readse, bool& aconly, i4& acdim,
            Chars coefnm, i4& nellst, i4& neltrd, CharArrayRef eltrd, bool& elstor, i4 ddset,
            CharArrayRef setnam, std::span<i4> samest, CharArrayRef rdelst, std::span<i4> elad,
            i4& tpstel, Chars err);

// Phase "B" (READSE) or "b", given what RDHSET returned.
void RDHSEB(i4 unit, std::span<const i4> dims, bool readse, i4 acdim, i4 nellst, i4 neltrd,
            CharArrayRef eltrd, bool elstor, i4 ddset, CharArrayRef setnam,
            std::span<i4> samest, CharArrayRef rdelst, std::span<i4> elad,
            std::span<i4> elstrt, i4& nelrd, std::span<i4> elrdsz, i4 mmrdel,
            std::string_view mmrdnm, CharArrayRef rdstel, i4 tpstel, Chars err);

// RDHSET then RDHSEB in one call.
void RDHASE(i4 unit, std::span<const i4> dims, bool readse, bool& aconly, i4& acdim,
            Chars coefnm, bool& elstor, i4 ddset, CharArrayRef setnam, std::span<i4> samest,
            CharArrayRef rdelst, std::span<i4> elad, std::span<i4> elstrt, i4& nelrd,
            std::span<i4> elrdsz, i4 mmrdel, std::string_view mmrdnm, CharArrayRef rdstel,
            i4& tpstel, Chars err);

// A 4-byte logical read from a file becomes 1 when its lowest 8 bits are not
// all zero, else 0.
void KLCLOG(i4& l);

}  // namespace kel
