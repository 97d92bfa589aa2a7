// Finding and parsing the stored statements of the Command file by their
// leading words. A statement handed out by CMGNCK is marked taken (its CMST
// entry made negative) and no later search finds it.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Statement n from statement position p (1 = its first character) to its
// ";", into text (blanked first, cut at its length).
void CMRFPC(i4 n, i4 p, Chars text, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<const i4> cmst,
            std::span<const i4> cmen, Chars err);

// Number of the first untaken statement beginning with the leading words
// (0 when none); that statement is marked taken.
void CMGNCK(std::string_view leading, i4& stno, i4 mmcmch, std::span<const char> cmch, i4 mmcm,
            std::span<i4> cmst, std::span<const i4> cmen, i4 numcm, Chars err);

// Word number k+1 of statement n counted from statement position p;
// next = the statement position right after that word.
void CMGNWC(Chars word, i4 n, i4 p, i4& next, i4 k, i4 mmcmch, std::span<const char> cmch, i4 mmcm,
            std::span<const i4> cmst, std::span<const i4> cmen, Chars err);

// Checks that word k+1 from position p of statement n is the expected word;
// otherwise reports a semantic error in the statement.
void CMEXWD(std::string_view expected, i4 p, i4& next, i4 k, i4 mmcm, i4 n, std::span<const i4> cmst,
            std::span<const i4> cmen, i4 mmcmch, std::span<const char> cmch, Chars err);

// The answer (word w) of the one statement with the leading words, as a word
// (exval "c"), an integer ("i") or a real ("r"). Absent: found false, text
// blank, integer -1, real -1.0. A second such statement is refused.
void CMPSC(std::string_view leading, std::string_view exval, i4 w, bool& found, Chars cans, i4& ians, float& rans,
           i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<i4> cmst, std::span<const i4> cmen, i4 numcm,
           Chars err);

// The allowed letter that the answer word begins with (case ignored, given
// back in the caller's case); absent: letter unchanged.
void CMPSOC(std::string_view leading, i4 w, std::string_view allowed, bool& found, Chars letter, i4 mmcmch,
            std::span<const char> cmch, i4 mmcm, std::span<i4> cmst, std::span<const i4> cmen, i4 numcm, Chars err);

// A yes-or-no statement "<leading> = yes|no ;": sets flag and echoes the
// text for yes or no; absent: flag unchanged.
void CMPYN(std::string_view leading, bool& flag, std::string_view yes_text, std::string_view no_text, i4 mmcmch,
           std::span<const char> cmch, i4 mmcm, std::span<i4> cmst, std::span<const i4> cmen, i4 numcm, Chars err);

}  // namespace kel
