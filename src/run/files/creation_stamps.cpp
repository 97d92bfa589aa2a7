/*
 * Checks that the auxiliary files and the program were made together: the stamp read from unit
 * axtun must equal axsstamp, which must equal pgstamp, and the one-letter record read next must be
 * "y". Each mismatch prints a notice and sets err, and a callee's error is passed up with a trace
 * line.
 */
#include "engine/auxiliary/auxiliary_damage.h"
#include "header_array/char_arrays.h"
#include "run/files/auxiliary_files.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGCAXD";

// True when a callee already set err; only the trace line is added, so the callee's message stays.
bool passed_up(Chars err) {
  if (!err.is_error()) return false;
  PERET(kName);
  return true;
}

void fail(std::string_view text, Chars err) {
  err = text;
  PERETM(kName, err);
}

}  // namespace

void QGCAXD(std::string_view /*caller*/, std::string_view axsstamp, Chars axtstamp, i4 axtun,
            std::string_view pgstamp, Chars err) {
  Text<70> lname;
  // Reads the 40 characters of record "DTXT" into axtstamp itself, so the comparison below sees
  // them.
  GETCVC(axtun, "DTXT", CharArrayRef(axtstamp.data(), 40, 1), 1, 1, 1, 40, lname, err);
  if (passed_up(err)) return;

  // Stamps are compared as whole 40-character texts, case included.
  if (!text_eq(axsstamp.substr(0, 40), axtstamp.view().substr(0, 40))) {
    KLTO2(R"(\n \%\% Auxiliary files were created at different times.)",
          R"(\n ZIZ file was created %t while\n VUV was created %t.)", axsstamp, axtstamp.view(), 0, 0, err);
    if (passed_up(err)) return;
    return fail("E-AX date problem", err);
  }
  if (!text_eq(pgstamp.substr(0, 40), axsstamp.substr(0, 40))) {
    KLTOG("t", 0, R"(\n \%\% Program and Auxiliary files were created at )",
          R"(different times.\n Program was created %t )", R"(while\n ZIZ,VUV files were created %t.)", pgstamp,
          axsstamp, " ", 0, 0, 0.0f, 0.0f, err);
    if (passed_up(err)) return;
    return fail("E-PG date problem", err);
  }

  Text<5> echo;
  // Echo is saved and switched off while the letter is read; the "y" path puts the saved setting
  // back.
  KLEHA(echo, err);
  if (passed_up(err)) return;
  KLSEHA("off", err);
  if (passed_up(err)) return;
  Text<1> letter;
  GETCVC(axtun, "90CD", CharArrayRef(letter.data(), 1, 1), 1, 1, 1, 1, lname, err);
  if (passed_up(err)) return;
  if (letter[0] == 'y') {
    KLSEHA(echo.view(), err);
    passed_up(err);
    return;
  }
  if (letter[0] == 'n') {
    KLTO1(R"(\n \%\% This is a Fortran 77 QUELT-generated program\n%s.\n)",
          "    but it has been linked to Fortran 90 KALIDOR libraries", 0, err);
    if (passed_up(err)) return;
    return fail("E-Fortran 77/90 mix-up", err);
  }
  // Any letter other than "y" or "n" is reported as an unexpected record.
  fault_in_records(axtun, kName, "E-Unexpected CH90CD", err);
}

}  // namespace kel
