/*
 * Moves the element names of the listed sets through a direct-access scratch file. QGRFE gets a
 * unit and opens the file on it, positions the Auxiliary Statement file after section "BFE", and
 * writes each listed set's names to records ELAD(i) onward. QGTEM later allocates STEL, reads
 * those records back into the same positions and deletes the file. In counting mode QGRFE also
 * gives the listed sets consecutive ELAD positions and totals the names in QGTPEI.NELUSE, which
 * QGTEM uses to size STEL. QGRFE must run before QGTEM, and both must use the same el2un.
 */
#include "engine/auxiliary/element_scratch_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/auxiliary/statement_records.h"
#include "engine/blocks/dxinc3.h"
#include "engine/tables/allocation.h"
#include "header_array/header_search.h"
#include "platform/status.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpei.h"
#include "services/direct_access.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/temporary_names.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// A set counts as listed when its STELST entry reads "f". i is the set number as the loops count
// it, from 1.
bool listed(CharArrayRef stelst, i4 i) { return text_eq(stelst.get(static_cast<std::size_t>(i)), "f"); }

// Counting mode: the listed sets get their positions here.
bool counting() { return QGPREI.wanted && QGTPEI.prelim; }

}  // namespace

void QGRFE(i4 axsun, i4 mmnst, i4 numst, CharArrayRef stelst, std::span<i4> elad, std::span<const i4> szub,
           i4& el2un, Chars err) {
  constexpr std::string_view kName = "QGRFE";
  auto failed = [&] { PERET(kName); };
  KLUNIT("new", el2un, err);
  if (err.is_error()) return failed();
  bool opened = false;
  // The lambda opens each candidate name as an unformatted direct-access file with records
  // kElementNameLength long, so one record holds one name. If no name opens, opened stays false
  // and the error below is raised.
  open_scratch_file(
      ".el2",
      [el2un](std::string_view name, bool& ok, Chars e) {
        OPDPFN(el2un, name, "new", "unformatted", kElementNameLength, 0, 0, ok, e);
      },
      opened, err);
  if (err.is_error()) return failed();
  if (!opened) {
    err = "E-EL2UN not open";
    PERETM(kName, err);
    return;
  }
  Text<3> work;
  POSFIL(axsun, "BFE", work, err);
  if (err.is_error()) return failed();

  const bool count = counting();
  if (count) QGTPEI.NELUSE = 0;
  // The loop bound is the shortest of the count, the capacity and the three arrays, so a numst
  // larger than any array cannot index past it.
  const i4 sets = std::min({numst, mmnst, static_cast<i4>(elad.size()), static_cast<i4>(szub.size()),
                            static_cast<i4>(stelst.count())});
  Text<kElementNameLength> element;
  for (i4 i = 1; i <= sets; ++i) {
    i4& at = elad[static_cast<std::size_t>(i - 1)];
    if (!listed(stelst, i)) {
      if (count) at = 0;
      continue;
    }
    const i4 size = szub[static_cast<std::size_t>(i - 1)];
    if (count) {
      // Example: sets 1 and 3 are listed with sizes 4 and 2, and set 2 is not. ELAD becomes 1, 0,
      // 5 and NELUSE ends at 6. A negative size adds nothing.
      at = QGTPEI.NELUSE + 1;
      // A damaged size is refused below when its names are not on the file;
      // the count stays within the 4-byte integers until then.
      QGTPEI.NELUSE = static_cast<i4>(
          std::min<std::int64_t>(std::int64_t{QGTPEI.NELUSE} + std::max(0, size), std::numeric_limits<i4>::max()));
    }
    // Names are read in file order and name j goes to record at+j-1, so set i fills records
    // ELAD(i) to ELAD(i)+size-1. Outside counting mode, at is the ELAD the caller supplied.
    for (i4 j = 1; j <= size; ++j) {
      const i4 st = read_text_record(axsun, element);
      if (st != rt::kOk) return report_record_read(st, axsun, kName, err);
      QBPTRC(el2un, at + j - 1, element.view(), err);
      if (err.is_error()) return failed();
    }
  }
}

void QGTEM(i4 mmnst, i4 numst, CharArrayRef stelst, std::span<const i4> elad, std::span<const i4> szub,
           i4 /*mmlist*/, CharArrayRef /*list*/, i4 el2un, Chars err) {
  constexpr std::string_view kName = "QGTEM";
  auto failed = [&] { PERET(kName); };
  // STEL gets at least one slot, even when no names are in use.
  ALLEL("p", std::max(1, QGTPEI.NELUSE), err);
  if (err.is_error()) return failed();
  const CharArrayRef stel = DXINC3.stel();
  if (counting()) {
    // Counting mode made the positions consecutive from 1, so records 1 to NELUSE are read in one
    // run.
    for (i4 k = 1; k <= QGTPEI.NELUSE; ++k) {
      QBGTRC(el2un, k, stel(static_cast<std::size_t>(k)), err);
      if (err.is_error()) return failed();
    }
  } else {
    const i4 sets = std::min({numst, mmnst, static_cast<i4>(elad.size()), static_cast<i4>(szub.size()),
                              static_cast<i4>(stelst.count())});
    for (i4 i = 1; i <= sets; ++i) {
      if (!listed(stelst, i)) continue;
      const i4 first = elad[static_cast<std::size_t>(i - 1)];
      const i4 size = szub[static_cast<std::size_t>(i - 1)];
      // Sets with a size of zero or below are skipped before any range check, so their ELAD is
      // never examined.
      if (size <= 0) continue;
      // A listed set needs its place inside STEL, from position 1.
      if (first < 1) INCPAR(1, first, "ELAD", err);
      else INCPAR(first + size - 1, DXINC3.MMEL, "MMEL", err);
      if (err.is_error()) return failed();
      for (i4 k = first; k <= first + size - 1; ++k) {
        QBGTRC(el2un, k, stel(static_cast<std::size_t>(k)), err);
        if (err.is_error()) return failed();
      }
    }
  }
  // The file is deleted only after every record has been loaded; an earlier error returns with the
  // file still open.
  CLFILE(el2un, "delete", err);
  if (err.is_error()) return failed();
}

}  // namespace kel
