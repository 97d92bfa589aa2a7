// The work arrays of one operation (a read, write or display statement, a
// subset complement, the coefficient value files, the copy of one array):
// reals RWORK, integers IWORK and 1024-character texts CWORK, each allocated
// just before the operation and freed just after it. RWORK and IWORK are
// sized to a whole coefficient but most operations touch little or none of
// them: they give their memory back when freed and are taken fresh, as
// zeros from the system, so that only the pages an operation uses cost
// anything. A freed CWORK keeps its memory for the next operation; reset()
// gives it back.
#pragma once

#include <span>
#include <vector>

#include "platform/fixed_text.h"
#include "platform/large_blocks.h"

namespace kel {

struct KlrwkModule {
  i4 DRWORK = 0;  // entries of RWORK
  rt::LargeArray<float> RWORK;
  bool allocated = false;
  void reset();
  std::span<float> rwork() { return RWORK; }
};
extern KlrwkModule KLRWK;

struct KliwkModule {
  i4 DIWORK = 0;  // entries of IWORK
  rt::LargeArray<i4> IWORK;
  bool allocated = false;
  void reset();
  std::span<i4> iwork() { return IWORK; }
};
extern KliwkModule KLIWK;

inline constexpr i4 kCworkLength = 1024;

struct KlcwkModule {
  i4 DCWORK = 0;  // entries of CWORK
  std::vector<char> CWORK;  // DCWORK texts of kCworkLength characters, end to end
  bool allocated = false;
  void reset();
  CharArrayRef cwork() { return CharArrayRef(CWORK.data(), kCworkLength, CWORK.size() / kCworkLength); }
};
extern KlcwkModule KLCWK;

// Allocate the work array with SIZE entries (none when SIZE <= 0). A second
// allocation without freeing in between fails like a refused one.
void KLARW(i4 size, Chars err);
void KLAIW(i4 size, Chars err);
void KLACW(i4 size, Chars err);

// Free the work array; freeing one that is not allocated fails.
void KLDRW(Chars err);
void KLDIW(Chars err);
void KLDCW(Chars err);

}  // namespace kel
