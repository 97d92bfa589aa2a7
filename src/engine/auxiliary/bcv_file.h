// An existing BCV file in place of the model's set and subset statements:
// its sizes, its set and subset tables and its element names.
//
// This program cannot simulate, so no run uses an existing BCV file (QGPF1
// word 17 stays off): each of these is an internal error when called.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Sets, subsets and subset-map entries on the BCV file.
void QGNTB1(i4 bcvun, i4 numst, i4 numss, i4& nstbcv, i4& nssbcv, i4& nsmbcv, Chars err);

// The set and subset tables and the subset maps from the BCV file.
struct Qgrtb1Args {
  i4 bcvun = 0;
  bool echo1 = false;
  i4& nelbcv;               // out: element names of the sets the file names
};
void QGRTB1(const Qgrtb1Args& a, Chars err);

// Sizes of the sets from the BCV file into their upper bounds ("e"), or
// only those after NUMST ("o"); NUMST becomes NSTBCV.
void QGSZUB(std::string_view action, i4 mmnst, i4& numst, i4 nstbcv, std::span<i4> ssz, std::span<i4> szub,
            std::span<const i4> third, Chars err);

// The element names of the sets from the BCV file into STEL.
void QGRTB2(i4 bcvun, bool echo1, Chars err);

}  // namespace kel
