/*
 * Reads a BCV file's set and subset tables into the caller's arrays in steps. QGNTB1 takes the
 * file's counts and refuses a file with fewer sets or subsets than the model. QGRTB1 expects
 * NUMSTF and NUMSS equal to the file's own counts. It checks that the file is of version 1, reads
 * the set tables, the subset tables, the subset maps and the sets' element letters, and counts the
 * element names on the file. QGSZUB copies set sizes into the size bounds, and QGRTB2 reads the
 * element names. QGRTB1 and QGRTB2 switch the Header Array echo off while reading and set it to
 * the caller's flag at the end; any failure leaves its message in err with a trace entry under the
 * routine's name.
 */
#include "engine/auxiliary/bcv_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "header_array/array_skip.h"
#include "header_array/char_arrays.h"
#include "header_array/element_list.h"
#include "header_array/header_search.h"
#include "header_array/matrix_read.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpei.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

// Returns true only when err already holds an error, after adding name to the trace; callers
// return on true, so the first failure ends the routine.
bool traced(std::string_view name, Chars err) {
  if (!err.is_error()) return false;
  PERET(name);
  return true;
}

// Sets the message, reports it through KLPGER and traces it under name; used for argument states
// that the callers' checks should rule out.
void internal_error(std::string_view name, std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
}

// The room of a table as far as its declared size and the array reach.
i4 room(i4 declared, std::size_t size) {
  // For example, declared 50 with a 30-entry span gives 30, and a negative declared size gives 0,
  // so a reader is never given a bound past the span.
  return static_cast<i4>(std::clamp<std::int64_t>(declared, 0, static_cast<std::int64_t>(size)));
}

// The integer array at header, nrows x 1, into table from its first entry.
bool read_column(i4 unit, std::string_view header, std::span<i4> table, i4 declared, i4 nrows, Chars err) {
  Text<70> lname;
  // Rows and columns start at 1; the array's long name is read into lname and then dropped.
  GETIMC(unit, header, table, room(declared, table.size()), 1, nrows, 1, lname, err);
  return !traced("QGRTB1", err);
}

// The character array at header, nstr strings of len, into table.
bool read_strings(i4 unit, std::string_view header, CharArrayRef table, i4 declared, i4 nstr, i4 len, Chars err) {
  Text<70> lname;
  GETCVC(unit, header, table, room(declared, table.count()), 1, nstr, len, lname, err);
  return !traced("QGRTB1", err);
}

}  // namespace

void QGNTB1(i4 BCVUN, i4 NUMST, i4 NUMSS, i4& NUMSTF, i4& NUMSSF, i4& NSSMPF, Chars err) {
  constexpr std::string_view kName = "QGNTB1";
  // Each count is read only if the one before it succeeded.
  HAHMD1(BCVUN, "SSZ ", NUMSTF, err);
  if (!err.is_error()) HAHMD1(BCVUN, "SSMP", NSSMPF, err);
  if (!err.is_error()) HAHMD1(BCVUN, "SSIO", NUMSSF, err);
  if (traced(kName, err)) return;
  // Only a file short on sets or on subsets is refused; a file with more of either passes.
  const bool fewer_sets = NUMSTF < NUMST;
  const bool fewer_subsets = NUMSSF < NUMSS;
  if (!fewer_sets && !fewer_subsets) return;
  // The message goes out in pieces, each written only if the one before succeeded; a failing write
  // leaves its own error instead of the incompatibility one.
  KLTO1(R"(\n The BCV file you are reading is not compatible %s.)", "the model Auxiliary files", 0, err);
  if (!err.is_error() && fewer_sets)
    KLTO2(" The BCV file has %i sets but the model has %i.", R"(\x)", " ", " ", NUMSTF, NUMST, err);
  if (!err.is_error() && fewer_subsets)
    KLTO2(" The BCV file has %i subsets but the model has %i.", R"(\x)", " ", " ", NUMSSF, NUMSS, err);
  if (!err.is_error()) KLTO1(R"(\n Rerun this, creating the Equations and BCV %s.\n)", "files from scratch", 0, err);
  if (traced(kName, err)) return;
  err = "E-Incompatible BCV file";
  PERETM(kName, err);
}

void QGRTB1(const Qgrtb1Args& a, Chars err) {
  constexpr std::string_view kName = "QGRTB1";
  const i4 unit = a.BCVUN;
  KLSEHA("off", err);
  if (traced(kName, err)) return;

  // Version 1 only; a file without "VRNO" is of version 0.
  Text<4> work;
  bool found = false;
  // Without "VRNO" the version stays 0, so the file is refused below.
  PSFILS(unit, "VRNO", work, found, err);
  if (traced(kName, err)) return;
  std::array<i4, 1> version{0};
  if (found && !read_column(unit, "VRNO", version, 1, 1, err)) return;
  if (version[0] != 1) {
    KLTO1(R"(\n \%\% This BCV file cannot be used. It must have been\n%s)", "  written by an older release of KALIDOR.",
          0, err);
    if (!err.is_error()) KLTO(R"( Rerun this program and create new Equations/BCV files.\n)", err);
    if (traced(kName, err)) return;
    err = "E-Not current BCV file";
    PERETM(kName, err);
    return;
  }

  i4 nsets = 0, nsubsets = 0;
  HAHMD1(unit, "SSZ ", nsets, err);
  if (!err.is_error()) HAHMD1(unit, "SSIO", nsubsets, err);
  if (traced(kName, err)) return;
  // A mismatch here is treated as an internal error, not a user one, since the caller passes the
  // counts the file already gave.
  if (nsets != a.NUMSTF || nsubsets != a.NUMSS) return internal_error(kName, "E-NMSTF/NUMSSF problem", err);

  // Set tables are read only when there is at least one set; the subset tables and maps are read
  // in any case, with their counts as the row numbers.
  if (a.NUMSTF >= 1) {
    if (!read_column(unit, "SZUB", a.ELAD, a.MMNST, a.NUMSTF, err)) return;
    if (!read_column(unit, "SSZ ", a.SSZ, a.MMNST, a.NUMSTF, err)) return;
    if (!read_column(unit, "SIST", a.STIST, a.MMNST, a.NUMSTF, err)) return;
    if (!read_strings(unit, "STNM", a.STNM, a.MMNST, a.NUMSTF, 12, err)) return;
    if (!read_strings(unit, "STTP", a.STTP, a.MMNST, a.NUMSTF, 1, err)) return;
  }
  if (!read_column(unit, "SSMP", a.SSMP, a.DSSMP, a.NSSMP, err)) return;
  if (!read_column(unit, "SSIO", a.SSIOS, a.MMNSS, a.NUMSS, err)) return;
  // This array has one entry more than there are subsets, bounded by MMNSS + 1.
  if (!read_column(unit, "SSMS", a.SSMPST, a.MMNSS + 1, a.NUMSS + 1, err)) return;
  if (!read_column(unit, "SSLS", a.SSLTSN, a.MMNSS, a.NUMSS, err)) return;
  if (!read_column(unit, "SSBS", a.SSBGSN, a.MMNSS, a.NUMSS, err)) return;

  // The sets' element letters, from the element list's own header.
  i4 nletters = 0;
  // The letter count is checked twice: from the header before reading and as R1C1BD returns it
  // afterwards.
  RHMD1H(unit, "ELST", nletters, err);
  if (traced(kName, err)) return;
  if (nletters != a.NUMSTF) return internal_error(kName, "E-N1/NUMSTF problem", err);
  PS4BFS(unit, "ELST", found, err);
  if (traced(kName, err)) return;
  if (!found) return internal_error(kName, "E-STELST info not available", err);
  Text<4> lead;
  R1C1BD(unit, room(a.MMNST, a.STELST.count()), "?MMNST", a.STELST, 1, nletters, "    ", lead, err);
  if (traced(kName, err)) return;
  if (nletters != a.NUMSTF) return internal_error(kName, "E-N1/NUMSTF problem", err);

  // The element names on the file: the sizes of the sets whose names are there.
  std::int64_t total = 0;
  // Only sets with letter "k" count; for example, sizes 3, 5, 2 with letters k, x, k give NEL 5.
  // The sum is kept in 64 bits and clamped to INT32_MAX.
  for (i4 s = 1; s <= a.NUMSTF; ++s)
    if (text_eq(a.STELST.get(static_cast<std::size_t>(s)), "k")) total += a.SSZ[static_cast<std::size_t>(s - 1)];
  a.NEL = static_cast<i4>(std::clamp<std::int64_t>(total, 0, INT32_MAX));
  // The echo is set from the flag, not from its state before the call.
  KLSEHA(a.echo ? "on" : "off", err);
  traced(kName, err);
}

void QGSZUB(std::string_view action, i4 MMNST, i4& NUMST, i4 NUMSTF, std::span<const i4> SSZ, std::span<i4> SZUB,
            std::span<const i4> ELAD, Chars err) {
  constexpr std::string_view kName = "QGSZUB";
  if (NUMSTF < NUMST) return internal_error(kName, "E-NUMST,NUMSTF problem", err);
  // The tables must hold the file's sets.
  INCPAR(NUMSTF, room(room(room(MMNST, SSZ.size()), SZUB.size()), ELAD.size()), "MMNST", err);
  if (traced(kName, err)) return;
  // Every file set's bound must hold at least its size.
  for (i4 s = 1; s <= NUMSTF; ++s)
    if (ELAD[static_cast<std::size_t>(s - 1)] < SSZ[static_cast<std::size_t>(s - 1)])
      return internal_error(kName, "E-SZUBF/SSZ problem", err);
  i4 first = 0;
  // For example, with NUMST 4 and NUMSTF 6, "o" copies the sizes of sets 5 and 6 only. Any other
  // action fails before anything is changed.
  if (text_eq(action, "e")) {
    first = 1;
  } else if (text_eq(action, "o")) {
    first = NUMST + 1;
  } else {
    return internal_error(kName, "E-Unexpected ACTION " + std::string(action), err);
  }
  for (i4 s = std::max(first, 1); s <= NUMSTF; ++s) SZUB[static_cast<std::size_t>(s - 1)] = SSZ[static_cast<std::size_t>(s - 1)];
  // NUMST takes the file's count even when no set was copied.
  NUMST = NUMSTF;
}

void QGRTB2(i4 BCVUN, i4 MMNST, i4 NUMST, std::span<const i4> SSZ, std::span<const i4> SZUB, std::span<i4> ELAD,
            CharArrayRef STELST, i4 MMEL, CharArrayRef STEL, bool echo, Chars err) {
  constexpr std::string_view kName = "QGRTB2";
  KLSEHA("off", err);
  if (traced(kName, err)) return;
  // Places counted as the preliminary pass arranges them, else by the bounds.
  const std::string_view which = QGPREI.wanted && QGTPEI.prelim ? "a" : "u";
  const i4 sets = room(room(room(room(MMNST, SSZ.size()), SZUB.size()), ELAD.size()), STELST.count());
  bool found = false;
  RDSTE2(BCVUN, sets, "MMNST", NUMST, SSZ, SZUB, which, ELAD, found, STELST, room(MMEL, STEL.count()), "MMEL", STEL,
         err);
  if (traced(kName, err)) return;
  // A header that was not found is reported as a user-facing error, not an internal one.
  if (!found) {
    err = "E-RDSTEL:Elements not on BCV file";
    PERETM(kName, err);
    return;
  }
  KLSEHA(echo ? "on" : "off", err);
  traced(kName, err);
}

}  // namespace kel
