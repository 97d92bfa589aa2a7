// Searches and copies over arrays, and random numbers.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Finds a name (case and trailing blanks ignored) in elements first..first+count-1.
void GICFD(std::string_view name, i4 size, CharArrayRef array, i4 first, i4 count, bool& found, i4& pos,
           Chars err);
// Finds an integer in elements first..first+count-1; position 0 when absent.
void IARFD(i4 value, i4 size, std::span<const i4> array, i4 first, i4 count, bool& found, i4& pos, Chars err);
// Total of elements 1..count.
void INTTOT(i4 size, i4 count, std::span<const i4> array, i4& total, Chars err);
// Copies a region of a real array of up to seven dimensions (first index fastest).
void KLEQAR(i4 n1, i4 n2, i4 n3, i4 n4, i4 n5, i4 n6, i4 n7, std::span<const float> source,
            std::span<float> target, i4 s1, i4 s2, i4 s3, i4 s4, i4 s5, i4 s6, i4 s7, i4 l1, i4 l2, i4 l3,
            i4 l4, i4 l5, i4 l6, i4 l7, Chars err);
// Copies a whole real array of up to seven dimensions.
void KLEQR7(i4 n1, i4 n2, i4 n3, i4 n4, i4 n5, i4 n6, i4 n7, std::span<const float> source,
            std::span<float> target, Chars err);
// Reseeds the random generator when reseed is true; the first argument is not used.
void KLSRND(i4 unused, bool reseed, Chars err);
// A random real between low and high.
float KLRAND(float low, float high);

}  // namespace kel
