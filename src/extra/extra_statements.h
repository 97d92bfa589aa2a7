// Extra statements of the Command file (model statements given after the
// keywords xfile, xset, xsubset, xwrite, xdisplay and xtransfer): counting
// them before the model's tables are sized, translating them into the extra
// statement file, and carrying out one action of that file in a pass.
//
// This program carries no translator: a Command file with extra statements is
// refused, so the extra statement file is never written and never read.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Counts the stored statements by their first word. The seven counts become
// 0 and, with a Command file in use, each keyword adds to its own count; an
// "xset" statement also adds the subsets its expression implies (1 for a
// word holding "-", 2 for a word beginning "union" or "intersect", found
// before its ";"). NEXIG is the sum of the six. Debug switch 81 prints them.
void QGCEXS(bool usecmf, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<const i4> cmbeg,
            std::span<const i4> cmend, i4 numcm, i4& nexfl, i4& nexst, i4& nexss, i4& nexwr, i4& nexds, i4& nexig,
            i4& nextr, i4 limit, std::span<const bool> debug, Chars err);

// What the translation reads and sets of the main program.
struct QgpeacArgs {
  i4& exsun;                    // 1 unit of the extra statement file (QGUN1 word 26)
  bool& exsopen;                // 2 the extra statement file is open (QGLG1 word 26)
  bool& extrst;                 // 3 a statement group was written to the file
  bool xsallow = false;         // 4 the model allows extra statements
  i4 mmcm = 0;                  // 74-79: the Command file in memory
  std::span<const i4> cmbeg{};
  std::span<const i4> cmend{};
  i4 numcm = 0;
  i4 mmcmch = 0;
  std::span<const char> cmch{};
  i4 el2un = 0;                 // 90 unit of the element scratch file
};

// Translates the extra statements into the extra statement file. A Command
// file without extra statements leaves extrst false; the first extra
// statement is refused with "E-Extra statements not allowed".
void QGPEAC(const QgpeacArgs& a, Chars err);

// What one extra action needs of the run.
struct QgdeacArgs {
  i4 exsun = 0;                 // 1 unit of the extra statement file
  std::string_view actp{};        // 2 the kind of the action just read
  Chars kind_done{};              // the kind of the action carried out
  i4& number_done;              // the number of the action carried out
};

// Carries out one extra action whose kind record the caller has read. The
// extra statement file is never written in this program, so reaching here is
// an internal error.
void QGDEAC(const QgdeacArgs& a, Chars err);

}  // namespace kel
