// Loading the model's tables from the Auxiliary Table file.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The arguments of QGRXT1 in its order; tables are the caller's, sized by
// the capacity given before them.
struct QgrxtArgs {
  i4 unit = 0;                   // 1: unit of the Auxiliary Table file
  std::string_view caller;       // 2: "qg" or "dx"
  CharArrayRef stamp;            // 3: out, "DTXT" (one text of 40 characters)
  bool eqsw = false;             // 4: not used
  bool simsw = false;            // 5: not used
  i4 mmncs = 0, numcs = 0;       // 6, 7
  CharArrayRef csnam;            // 8
  std::span<i4> csnind;          // 9
  i4 dcsstn = 0, ncsstn = 0;     // 10, 11
  std::span<i4> csstn;           // 12
  std::span<bool> csow;          // 13
  CharArrayRef cstp;             // 14
  std::span<i4> cspos;           // 15
  CharArrayRef csnu;             // 16
  std::span<i4> csdi;            // 17
  std::span<i4> csstrt;          // 18: out, start of each coefficient's arguments
  std::span<i4> dwkp;            // 19
  CharArrayRef csas;             // 20
  std::span<i4> csmpdm, csmpcd, csrp;  // 21-23
  i4 dcsrt = 0;                  // 24
  i4* ncsrt = nullptr;           // 25: out, "TPCR"
  CharArrayRef csrt;             // 26
  i4* nucs = nullptr;            // 27: out
  i4 mmnst = 0, numst = 0;       // 28, 29
  CharArrayRef stnm;             // 30
  std::span<i4> szub, elad;      // 31, 32
  CharArrayRef stlb, stelst, sttp, stelhd;           // 33-36
  std::span<i4> stiscn, stiecn, stisin, stiein;      // 37-40
  CharArrayRef stistm;           // 41
  std::span<i4> stelfn;          // 42
  i4 mmnss = 0, numss = 0;       // 43, 44
  std::span<i4> ssltsn, ssbgsn, ssmpst, ssenfn;      // 45-48
  CharArrayRef ssenhd;           // 49
  i4 mmnfl = 0, numfl = 0;       // 50, 51
  std::span<bool> flsm;          // 52
  CharArrayRef fltyp, flstat, flfm, fllnam, flanam, fltoo, flspsp;  // 53-59
  std::span<i4> flrls;           // 60
  CharArrayRef fludst;           // 61
  i4 mmnrd = 0, numrd = 0;       // 62, 63
  std::span<i4> rddr, rdfln;     // 64, 65
  std::span<i4> rdcsno;          // 66: out, the coefficient of each read
  CharArrayRef rdhd;             // 67
  i4 mmntr = 0, numtr = 0;       // 68, 69
  CharArrayRef trhd;             // 70
  std::span<i4> trfln1, trfln2;  // 71, 72
  i4 mmnwr = 0, numwr = 0;       // 73, 74
  std::span<i4> wrfln;           // 75
  CharArrayRef wrhd;             // 76
  std::span<i4> csszas, csupos;  // 77, 78: caller "dx" only
  i4 mmnig = 0, numig = 0;       // 79, 80
  CharArrayRef igtp;             // 81
  std::span<i4> ncsrig, csrig;   // 82, 83
  i4 dcsrig = 0, ncsrig_total = 0;  // 84, 85
  CharArrayRef cslb;             // 86
  std::span<i4> rdag;            // 87: MMNRD x 7
  CharArrayRef rdin;             // 88
};

// Loads the tables (59 arrays, 60 reads; "dx" also "CSDM" and "UCWS") with
// the Header Array echo off, and works out the argument starts, the CSOW
// flags, the FLSM flags and the coefficient of each read.
void QGRXT1(const QgrxtArgs& a, Chars err);

}  // namespace kel
