// Run-control switches and run-state integers.
//
// KLRCON is a string of 128 one-letter switches (positions 1..128) held in
// the shared block KLRUN; KLRUNI, beside it, holds 50 integers (words 1..50).
// Both are zero at load. Start-up fills every position with "?" and every
// word with -1 (start()) and then sets the defaults through the setters.
// Outside this family only the line writer, the start-up and the end-of-run
// routines (duplicate headers, delete-file requests) touch the block directly.
#pragma once

#include <array>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

struct KlrunBlock {
  std::array<char, 128> KLRCON{};  // positions 1..128
  std::array<i4, 50> KLRUNI{};     // words 1..50

  char& rcon(int pos) { return KLRCON[static_cast<std::size_t>(pos - 1)]; }
  i4& runi(int word) { return KLRUNI[static_cast<std::size_t>(word - 1)]; }

  // Load state: every position and word zero.
  void reset();
  // Start-up state: every position "?", every word -1.
  void start();
};
extern KlrunBlock KLRUN;

// Recovery mode (position 1).
void KLSREC(bool on);
void KLREC(bool& on, Chars err);
// Program kind (position 2).
void KLSAPN(std::string_view kind);
void KLAPN(Chars kind);
// Start-up letter (position 3) and prompt length (position 5).
void KLSSCC(bool on);
void KLSFPR(bool full);
// A Command file is in use (position 7).
void KLSCMF(bool on);
void KLCMDF(bool& on, Chars err);
// Output to the log file only from the command line (position 8).
void KLSSIL(bool on);
void KLSIL(bool& on, Chars err);
// Stored-input kind "u", "a" or "n" (position 9) and its unit (word 1).
void KLSSTI(std::string_view kind, i4 unit, Chars err);
void KLSTI(Chars kind, i4& unit, Chars err);
// Test old unformatted files for the other record form (position 10).
void KLSTLF(bool on);
void KLTLF(bool& on, Chars err);
// Answers stored on a SIF file (position 11) and its unit (word 2).
void KLSSIF(bool on, i4 unit, Chars err);
void KLSIF(bool& on, i4& unit, Chars err);
// Conversion of files in the other record form (position 12).
void KLSCLF(bool convert, bool report);
void KLCLF(bool& convert, bool& report, Chars err);
// Header Array echo "on", "off", "local" (position 13).
void KLSEHA(std::string_view word, Chars err);
void KLEHA(Chars word, Chars err);
// Echo each file opened (position 15).
void KLSEFO(bool on);
void KLEFO(bool& on, Chars err);
// Echo the Creation Information of old files (position 17).
void KLSECI(bool on);
void KLECI(bool& on, Chars err);
// Log mode "n", "l", "b" (position 19) and the log unit (word 3).
void KLSLOG(bool on, i4 unit, std::string_view mode, Chars err);
void KLLOG(Chars mode, i4& unit, Chars err);
// The stop routine is running (position 21).
void KLSSTP(bool on);
void KLISTP(bool& on);
// Report file (position 23) and its unit (word 5).
void KLSRPT(bool on, i4 unit);
void KLRPT(bool& on, i4& unit, Chars err);
// A write error has occurred (position 25).
void KLSWER(bool on);
// Whether a write error has been recorded (KLSWER).
bool write_error_recorded();
// Build compiler code (positions 27-28).
void KLSCMP();
void KLCCMP(Chars name);
// Program name, upper case, 8 characters (positions 31-38).
void KLSPRN(std::string_view name, Chars err);
void KLPRN(Chars name);
// Program version integer (word 15); 1 when never set.
void KLSPVI(i4 v);
void KLPVI(i4& v);
// Warnings counter (word 4): "st" sets it to n, "in" adds n, "hm" gives it in n.
void KLWRN(std::string_view action, i4& n);

}  // namespace kel
