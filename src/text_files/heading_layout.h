// Heading lines laid out across the page: "%n" stands for the n-th of the
// texts the caller passes (the page number and the like), and a group
// between "%L(" and "%L)", "%C(" and "%C)" or "%R(" and "%R)" is placed
// after the text before it, centred on the page or against the right
// margin. Groups nest up to three deep; any other mark is copied as text.
#pragma once

#include <span>

#include "platform/fixed_text.h"

namespace kel {

// Writes lines IFIRST to ILAST of HDLINE (of declared size NHD) to the unit
// (0: the terminal), each laid out within PWIDTH columns and cut at
// PWIDTH - 1 characters. SUBTXT(n)(1:SUBLEN(n)) replaces "%n" for n from 1
// to NSUB.
void WRPARL(i4 unit, i4 nhd, CharArrayRef hdline, i4 ifirst, i4 ilast, CharArrayRef subtxt, i4 nsub,
            std::span<const i4> sublen, i4 pwidth, Chars err);

}  // namespace kel
