// Editing of 4-byte integers and reals into fixed-width fields.
//
// Each routine writes exactly w characters to out and allocates nothing.
// The digits shown are the value's exact binary value rounded once to the
// digits shown, a tie away from zero; more than 9 significant digits show the
// first 9 so rounded and then zeros. A "-" is written only before a printed
// digit that is not zero. NaN, Inf and -Inf are right-justified; a field too
// narrow for its value is filled with '*'. scale is the kP factor in force.
#pragma once

#include <cstdint>

namespace kel::rt {

using i4 = std::int32_t;

void edit_int(char* out, int w, int m, i4 v);                          // Iw.m (m < 0: Iw)
void edit_fixed(char* out, int w, int d, int scale, float v);          // Fw.d
void edit_exp(char* out, int w, int d, int e, int scale, float v);     // Ew.d (e = 0: default exponent), Ew.dEe
void edit_general(char* out, int w, int d, int e, int scale, float v);  // Gw.d, Gw.dEe

}  // namespace kel::rt
