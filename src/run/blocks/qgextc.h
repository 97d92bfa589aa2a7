// The per-coefficient and per-read character tables of the model, loaded
// from the Auxiliary Table file, in their byte order (6128 characters).
#pragma once

#include <array>

#include "platform/fixed_text.h"
#include "run/blocks/qgext.h"

namespace kel {

inline constexpr i4 kMmcsrt = 161;  // room for "CSRT" letters in the block
inline constexpr i4 kCsrtCodes = 1;  // "CSRT" codes the loader takes: a larger "TPCR" is refused

struct QgextcBlock {
  std::array<char, kMmncs * 12> CSNAM;   // 1-552 "CSNM": coefficient names
  std::array<char, kMmncs * 80> CSLB;    // 553-4232 "CSLB": coefficient labels
  std::array<char, kMmcsrt> CSRT;        // 4233-4393 "CSRT"
  std::array<char, kMmncs> CSTP;         // 4394-4439 "CSTP": "r" or "i"
  std::array<char, kMmncs> CSAS;         // 4440-4485 "CSAS"
  std::array<char, 1> letter4486;        // 4486
  std::array<char, kMmncs> CSNU;         // 4487-4532 "CSNU"
  std::array<char, kMmncs> CSCALC;       // 4533-4578: coefficients needed ("y"/"n")
  std::array<char, 1435> chars4579;      // 4579-6013
  std::array<char, kMmnrd> RDIN;         // 6014-6033 "RDIN"
  std::array<char, kMmnrd * 4> RDHD;     // 6034-6113 "RDHD": headers of the reads
  std::array<char, 15> chars6114;        // 6114-6128
  QgextcBlock() { reset(); }
  void reset();

  CharArrayRef csnam() { return CharArrayRef(CSNAM.data(), 12, kMmncs); }
  CharArrayRef cslb() { return CharArrayRef(CSLB.data(), 80, kMmncs); }
  CharArrayRef csrt() { return CharArrayRef(CSRT.data(), 1, kMmcsrt); }
  CharArrayRef cstp() { return CharArrayRef(CSTP.data(), 1, kMmncs); }
  CharArrayRef csas() { return CharArrayRef(CSAS.data(), 1, kMmncs); }
  CharArrayRef csnu() { return CharArrayRef(CSNU.data(), 1, kMmncs); }
  CharArrayRef cscalc() { return CharArrayRef(CSCALC.data(), 1, kMmncs); }
  CharArrayRef rdin() { return CharArrayRef(RDIN.data(), 1, kMmnrd); }
  CharArrayRef rdhd() { return CharArrayRef(RDHD.data(), 4, kMmnrd); }
};
extern QgextcBlock QGEXTC;

}  // namespace kel
