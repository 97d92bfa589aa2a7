// Services that only the model-language translator has (reading its input
// file line by line, skipping its comments, reporting against its lines,
// writing generated code, other token lists). The shared parser routines
// reach them on paths this program never takes: each reports that it should
// not have been called and fails with "E-Routine should not be called".
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

void QBSGNL(Chars err);  // next line of the translator's input
void QBSESC(Chars err);  // skip a strong comment
void QBSGSC(Chars err);  // skip a comment
void QBSSE(Chars err);   // syntax-error report at a line
void QBSME(Chars err);   // semantic-error report at a line
void QBTTK9(Chars err);  // put a token on a list of another name
void QBCDSC(Chars err);  // write a line of generated code
void QBCDFA(Chars err);
void QBSAOR(Chars err);
void QBSCVI(Chars err);
void QBTMO(Chars err);
void QBSEL(Chars err);
void QBSGNT(Chars err);
void QBSSNM(Chars err);
void QBINCP(Chars err);

// Ends the run with "E-Routine should not be called" (exit status 1).
[[noreturn]] i4 QBCVMS(std::string_view letter, i4 number);

}  // namespace kel
