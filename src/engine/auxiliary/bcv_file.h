// An existing BCV file (base coefficient values) in place of the model's set
// and subset statements: its counts checked against the model, its set and
// subset tables and subset maps, the sets' size bounds and the element names.
//
// No run of this program takes this road (it needs existing Equations and
// BCV files, and so a model that can simulate); the readers stand ready for
// the road as the main program calls them.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The numbers of sets, subsets and subset-map entries on the BCV file; the
// file must have at least the model's sets and subsets ("E-Incompatible BCV
// file" otherwise, after saying which are short).
void QGNTB1(i4 BCVUN, i4 NUMST, i4 NUMSS, i4& NUMSTF, i4& NUMSSF, i4& NSSMPF, Chars err);

// The arguments of QGRTB1 in its order.
struct Qgrtb1Args {
  i4 BCVUN = 0;
  i4 MMNST = 0;
  i4 NUMSTF = 0;
  std::span<i4> SSZ;
  std::span<i4> ELAD;      // receives the file's size bounds ("SZUB")
  CharArrayRef STELST;
  std::span<i4> STIST;
  CharArrayRef STNM;
  CharArrayRef STTP;
  i4 MMNSS = 0;
  i4 NUMSS = 0;            // equal to the file's subsets
  std::span<i4> SSIOS;
  std::span<i4> SSMPST;    // MMNSS + 1 entries
  std::span<i4> SSLTSN;
  std::span<i4> SSBGSN;
  i4 DSSMP = 0;
  i4 NSSMP = 0;            // equal to the file's subset-map entries
  std::span<i4> SSMP;
  bool echo = false;       // the Header Array echo afterwards
  i4& NEL;                 // out: element names of the sets whose names are on the file
};
// Reads the set and subset tables and the subset maps from the BCV file,
// which must be of version 1.
void QGRTB1(const Qgrtb1Args& a, Chars err);

// Takes the sets' sizes as their bounds (action "e": every set of the file;
// "o": only those beyond the model's own), after checking that the file's
// bounds (in ELAD) hold the sizes; NUMST becomes NUMSTF.
void QGSZUB(std::string_view action, i4 MMNST, i4& NUMST, i4 NUMSTF, std::span<const i4> SSZ, std::span<i4> SZUB,
            std::span<const i4> ELAD, Chars err);

// Reads the element names of the sets from the BCV file into STEL, with
// their positions in ELAD and the sets' element letters in STELST.
void QGRTB2(i4 BCVUN, i4 MMNST, i4 NUMST, std::span<const i4> SSZ, std::span<const i4> SZUB, std::span<i4> ELAD,
            CharArrayRef STELST, i4 MMEL, CharArrayRef STEL, bool echo, Chars err);

}  // namespace kel
