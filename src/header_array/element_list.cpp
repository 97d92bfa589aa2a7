/*
 * Writes and reads the element list of a Header Array file: an "ELST" record with one code per
 * set, then, for each set coded "k", a header "Ennn" followed by that set's names. WRSTEL writes
 * the names from consecutive slices of elnam, with each coded set taking nsp places. RDSTE2 either
 * reads back into the same layout or first computes packed start positions into elpos. Both use
 * set_header and coded_k, so the "Ennn" headers match on write and read.
 */
#include "header_array/element_list.h"

#include "header_array/char_arrays.h"
#include "header_array/ha_support.h"
#include "header_array/header_search.h"

namespace kel {

using namespace ha;

namespace {

// "E" and the set number in three digits with leading zeros; "E***" when it
// needs more.
Text<4> set_header(i4 set) {
  // For example, set 7 gives "E007" and set 123 gives "E123"; a negative set or one above 999
  // keeps "E***".
  Text<4> h("E***");
  if (set >= 0 && set <= 999) {
    h[1] = static_cast<char>('0' + set / 100);
    h[2] = static_cast<char>('0' + set / 10 % 10);
    h[3] = static_cast<char>('0' + set % 10);
  }
  return h;
}

// i counts from 1, as in the set loops, and this position in setcod is compared with "k".
bool coded_k(CharArrayRef setcod, i4 i) { return text_eq(setcod.get(static_cast<std::size_t>(i)), "k"); }

}  // namespace

void WRSTEL(i4 unit, i4 dimset, i4 nsets, std::span<const i4> nel, std::span<const i4> nsp, CharArrayRef setcod,
            i4 dimel, CharArrayRef elnam, i4 mmrlch, Chars err) {
  constexpr std::string_view kName = "WRSTEL";
  // Writes a record holding only the header text. On failure it reports the write and returns
  // false, so the caller stops at once.
  auto header_record = [&](std::string_view h) {
    const i4 status = rt::RecordWriter(unit).put_text(h).finish();
    if (status != 0) fail_write(kName, unit, status, err);
    return status == 0;
  };
  if (!header_record("ELST")) return;
  // The set tables are read only as far as WR1C1B has let nsets go.
  const i4 sets_room = room(room(dimset, nel.size()), nsp.size());
  WR1C1B(unit, sets_room, setcod, 1, nsets, mmrlch, kLead, err);
  if (traced(kName, err)) return;
  i4 pos = 1;
  // nel(i) <= nsp(i) is checked for every set, coded or not. pos advances only past coded sets, so
  // an uncoded set takes no places in elnam. For example, with nsp {3,5} and both sets coded, set
  // 2's names start at place 4.
  for (i4 i = 1; i <= nsets; ++i) {
    const i4 n = nel[static_cast<std::size_t>(i - 1)];
    const i4 places = nsp[static_cast<std::size_t>(i - 1)];
    check_le(n, places, "E 1 110", err);
    if (traced_m(kName, err)) return;
    if (!coded_k(setcod, i)) continue;
    if (!header_record(set_header(i))) return;
    WR1C1B(unit, dimel, elnam, pos, n, mmrlch, kLead, err);
    if (traced(kName, err)) return;
    pos += places;
  }
}

void RDSTE2(i4 unit, i4 dimset, std::string_view dimset_name, i4 nsets, std::span<const i4> nel,
            std::span<const i4> nsp, std::string_view which, std::span<i4> elpos, bool& found, CharArrayRef setcod,
            i4 dimel, std::string_view dimel_name, CharArrayRef elnam, Chars err) {
  constexpr std::string_view kName = "RDSTE2";
  // Any other which is an internal error, reported with KLPGER before the failure text.
  const bool as_written = which == "s";
  const bool by_places = which == "a";
  if (!as_written && !by_places && which != "u") {
    KLPGER(0, err);
    return fail(kName, "E-Unexpected WHICH", err);
  }
  // A missing "ELST" leaves found false with err untouched; found is cleared again after the
  // search and becomes true only once every coded set has been read.
  found = false;
  PS4BFS(unit, "ELST", found, err);
  if (traced(kName, err) || !found) return;
  found = false;
  // The set tables are touched only as far as the codes read have let nsets go.
  i4 sets_room = room(room(dimset, nel.size()), nsp.size());
  if (!as_written) sets_room = room(sets_room, elpos.size());
  i4 count = 0;
  Text<4> work;
  R1C1BD(unit, sets_room, dimset_name, setcod, 1, count, kLead, work, err);
  if (traced(kName, err)) return;
  // The number of codes read must equal nsets, which makes nsets safe to index by below.
  check_eq(count, nsets, "E 1 110", err);
  if (traced_m(kName, err)) return;

  auto at = [](std::span<const i4> v, i4 i) { return v[static_cast<std::size_t>(i - 1)]; };
  // Packed start positions, computed in 64 bits. With codes k,x,k and nel {2,3,4}, "u" gives elpos
  // {1,0,3}. With nsp {5,5,5}, "a" gives {1,0,6}. An uncoded set gets 0.
  if (!as_written) {
    i8 p = 1;
    for (i4 i = 1; i <= nsets; ++i) {
      elpos[static_cast<std::size_t>(i - 1)] = coded_k(setcod, i) ? sat4(p) : 0;
      if (coded_k(setcod, i)) p += by_places ? at(nsp, i) : at(nel, i);
    }
  }
  i8 pos = 1;
  // In the "s" layout, pos advances by nsp(i) only after a coded set has been read. In the other
  // layouts, pos is taken from elpos for every set.
  for (i4 i = 1; i <= nsets; ++i) {
    if (as_written) {
      check_le(at(nel, i), at(nsp, i), "E 1 110", err);
      if (traced_m(kName, err)) return;
    } else {
      pos = elpos[static_cast<std::size_t>(i - 1)];
    }
    if (!coded_k(setcod, i)) continue;
    bool here = false;
    PS4BFS(unit, set_header(i), here, err);
    // A missing set header ends the read with found still false and no error.
    if (traced(kName, err) || !here) return;
    // The last place this set would fill, pos + nel(i) - 1, is checked against the room in elnam
    // before R1C1BD writes there.
    INCPAR(sat4(pos + at(nel, i) - 1), room(dimel, elnam.count()), dimel_name, err);
    if (traced(kName, err)) return;
    R1C1BD(unit, dimel, dimel_name, elnam, sat4(pos), count, kLead, work, err);
    if (traced(kName, err)) return;
    check_eq(count, at(nel, i), "E 1 210", err);
    if (traced_m(kName, err)) return;
    if (as_written) pos += at(nsp, i);
  }
  found = true;
}

}  // namespace kel
