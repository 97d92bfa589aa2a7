// The readers of the Auxiliary Statement file: its head, and the leading
// records of one statement, after which they step back so that the routine
// that carries the statement out reads the same records again.
#pragma once

#include <array>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The outputs of QGRAXS, in its argument order (3 to 82), as references to
// the caller's variables.
struct QgraxsArgs {
  i4 axsun = 0;                       // 1: unit of the Auxiliary Statement file
  i4 version = 0;                     // 2: version the program was built for (51)
  std::array<i4*, 14> benf1{};        // 3-16: "BENF" record 1
  std::array<i4*, 5> benf2{};         // 17-21: "BENF" record 2
  std::array<i4*, 3> benf3{};         // 22-24: "BENF" record 3
  std::array<i4*, 8> dxen{};          // 25-32: "DXEN"
  std::array<bool*, 15> bpnf1{};      // 33-47: "BPNF" record 1, fields 1-15
  std::array<i4*, 12> bpnf2{};        // 48-59: "BPNF" record 2, fields 1-12
  std::array<i4*, 5> bpnf3{};         // 60-64: "BPNF" record 3
  CharArrayRef info;                  // 65: "BPNF" record 4 (one text of the caller's length)
  CharArrayRef stamp;                 // 66: "BPNF" record 5 (one text of the caller's length)
  i4* bpnf2_13 = nullptr;             // 67
  bool* bpnf1_16 = nullptr;           // 68
  bool* bpnf1_17 = nullptr;           // 69
  i4* copy_bpnf2_9 = nullptr;         // 70
  i4* copy_numwr = nullptr;           // 71
  i4* copy_bpnf2_13 = nullptr;        // 72
  i4* copy_numig = nullptr;           // 73
  i4* copy_numfl = nullptr;           // 74
  i4* numtr = nullptr;                // 75: "BPNF" record 2 field 14
  i4* copy_numtr = nullptr;           // 76
  i4* copy2_bpnf2_13 = nullptr;       // 77
  bool* copy_bpnf1_1 = nullptr;       // 78
  bool* copy_bpnf1_8 = nullptr;       // 79
  bool* copy_bpnf1_16 = nullptr;      // 80
  i4* bpnf2_15 = nullptr;             // 81
  bool* switch_if_no_bpnf2_15 = nullptr;  // 82: cleared when "BPNF" record 2 field 15 is 0
};

// Reads the head: the version in "XSVN" (else "E-Incompatible Auxiliary
// files" and nothing more is read), then "BENF", "DXEN" and "BPNF".
void QGRAXS(const QgraxsArgs& a, Chars err);

// Takes the kind record, for "wm" the mapping record, and the description
// record of one read, write or display, and steps back over them.
void QGR3TI(i4 axsun, Chars kind, i4& csno, Chars actp, bool& upmode, Chars cstp, Chars upletter, Chars err);

// Takes the subset opening record of the extra statement file; steps back
// over it when stepback is true.
void QGRSSI(i4 unit, bool stepback, i4& ssno, Chars small_type, i4& litsn, Chars construction, Chars err);

// Takes the records of one set statement ("qg": the kind record and the set
// record; "dx": the set record) and steps back over them.
void QGRSTI(std::string_view caller, i4 axsun, i4& setno, i4& szcn, i4& iscn, i4& iecn, Chars err);

}  // namespace kel
