// TRANSFER statements: arrays copied unchanged, header by header, from an old
// Header Array file to a new one or to the old file's updated version: one
// named header, every header the model does not read (" % r"), or every
// header the model does not write to the new file (" % w"). A transfer acts
// once per run, in the first pass; in every other pass its record is read
// and nothing else is done.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// QGTRHD's arguments, in its order.
struct QgtrhdArgs {
  std::string_view caller = "qg";  // 1  "qg": read the group's kind record here
  i4 AXSUN = 0;                    // 2  unit of the statement file
  bool DOWR = false;               // 3  transfers to new files wanted
  bool DOUD = false;               // 4  transfers to updated versions wanted
  bool FSTPAS = false;             // 5  the first pass
  bool ECHO1 = false;              // 6  announce the transfer
  i4 RDUN = 0;                     // 7
  i4 WRUN = 0;                     // 8
  i4& LFNORD;                      // 9  logical file open on RDUN
  i4& LFNOWR;                      // 10 logical file open on WRUN
  Chars LFFOWR;                    // 11 form of the file open on WRUN
  i4 MMNFL = 0;                    // 12
  i4 NUMFL = 0;                    // 13 (not used)
  CharArrayRef AFN;                // 14 MMNFL x 9
  CharArrayRef AFS;                // 15 MMNFL x 9
  CharArrayRef FLLNAM;             // 16 logical names (20)
  CharArrayRef FLFM;               // 17
  CharArrayRef FLTYP;              // 18 "old" or "new"
  CharArrayRef FLUDST;             // 19 (not used)
  std::span<i4> FLNTRU;            // 20 arrays transferred to each updated version
  i4 RDFSNO = 1;                   // 21
  i4 WRFSNO = 1;                   // 22
  i4 MMNRD = 0;                    // 23-26 the read table
  i4 NUMRD = 0;
  CharArrayRef RDHD;
  std::span<const i4> RDFLN;
  i4 MMNWR = 0;                    // 27-30 the write table
  i4 NUMWR = 0;
  CharArrayRef WRHD;
  std::span<const i4> WRFLN;
  i4 MMNTR = 0;                    // 31-35 the transfer table
  i4 NUMTR = 0;
  CharArrayRef TRHD;
  std::span<const i4> TRFLN1;      // (not used)
  std::span<const i4> TRFLN2;
  i4 MMNST = 0;                    // 36-39 the set table
  i4 NUMST = 0;
  CharArrayRef STELHD;
  std::span<const i4> STELFN;
  i4 MMNSS = 0;                    // 40-43 the subset table
  i4 NUMSS = 0;
  CharArrayRef SSENHD;
  std::span<const i4> SSENFN;
};

// Carries out the transfer statement whose group stands next on AXSUN (its
// kind record already read unless the caller is "qg").
void QGTRHD(const QgtrhdArgs& a, Chars err);

}  // namespace kel
