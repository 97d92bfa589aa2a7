/*
 * Writes the element names of sets in place of values: QGWSE writes one set to a Header Array,
 * text or GAMS file, and QGWASE writes every set with known elements to a Header Array file. Both
 * check the set numbers and name ranges against the set tables first, and report a bad request as
 * an internal error before anything is written.
 */
#include "engine/output/set_elements.h"

#include <string>

#include "engine/output/gams_output.h"
#include "engine/output/set_table_checks.h"
#include "header_array/char_arrays.h"
#include "platform/format.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "text_files/string_arrays.h"

namespace kel {

namespace {

constexpr std::string_view kWse = "QGWSE";
constexpr std::string_view kWase = "QGWASE";
constexpr i4 kNameLength = 12;

// Adds routine to the trace when err holds an error; callers return at once on true.
bool failed(std::string_view routine, Chars err) {
  if (!err.is_error()) return false;
  PERET(routine);
  return true;
}

// WRITE(ALLSETS)'s header of set s among sets 1 to n: its own header when no
// other set of them claims the same (case ignored), else the four-digit
// number s, s + numst, s + 2 numst ... first unlike every own header.
bool header_of(i4 s, i4 n, i4 numst, CharArrayRef stelhd, Text<4>& header, Chars err) {
  i4 owner = 0;
  i4 j = s;
  auto numbered = [&]() {
    // Four digits with leading zeros: j = 13 gives "0013".
    const i4 status = rt::write_internal(header.chars(), "(I4.4)", {j});
    if (status == 0) return true;
    KLIWER(status, err);
    PERETM(kWase, err);
    return false;
  };
  if (len_trim(stelhd.get(static_cast<std::size_t>(s))) > 0) {
    header = stelhd.get(static_cast<std::size_t>(s));
    owner = s;
  } else if (!numbered()) {
    return false;
  }
  // Compares the header with every other set's own header. On a clash, j grows by numst and the
  // scan restarts from set 1 with the new header, now compared against all sets, s included. E.g.
  // s = 3, numst = 10, own header "ABCD" also held by set 5: the header becomes "0013"; if set 7
  // holds "0013", it becomes "0023".
  for (i4 k = 1; k <= n; ++k) {
    if (k == owner) continue;
    bool same = false;
    ICCHEQ(header.view(), stelhd.get(static_cast<std::size_t>(k)), same, err);
    if (failed(kWase, err)) return false;
    if (!same) continue;
    j += numst;
    owner = 0;
    if (!numbered()) return false;
    k = 0;
  }
  return true;
}

}  // namespace

void QGWSE(std::string_view flform, i4 unit, i4 setno, i4 mmnst, CharArrayRef stnm, std::span<const i4> ssz,
           CharArrayRef stelst, std::span<const i4> elad, i4 mmel, CharArrayRef stel, std::string_view header,
           std::string_view lname, Chars err) {
  const SetTablesView t{mmnst, stnm, ssz, stelst, elad, mmel, stel};
  if (!t.has_set(setno)) return output_internal_error(kWse, "E-SETNO problem", err);
  if (!t.known(setno)) {
    std::string text = "E-Unexpected STELST ";
    text.append(t.letter(setno));
    return output_internal_error(kWse, text, err);
  }
  if (!t.names_in_bounds(setno)) return output_internal_error(kWse, "E-Unexpected ELAD", err);
  // The checks above ensure the writers get a known set whose names lie within STEL.
  if (text_eq(flform, "h"))
    PUTCV(unit, header, stel, mmel, t.first(setno), t.size(setno), kNameLength, lname, err);
  else if (text_eq(flform, "t"))
    TXWCAR(unit, stel, mmel, t.first(setno), t.size(setno), kNameLength, false, header, lname, err);
  else if (text_eq(flform, "g"))
    QGWSEG(unit, setno, mmnst, stnm, ssz, stelst, elad, mmel, stel, err);
  else
    return output_internal_error(kWse, "E-Unexpected FLFORM", err);
  failed(kWse, err);
}

void QGWASE(std::string_view flform, i4 unit, i4 lastst, i4 mmnst, i4 numst, CharArrayRef stnm,
            std::span<const i4> ssz, CharArrayRef stelst, std::span<const i4> elad, CharArrayRef stlb,
            CharArrayRef stelhd, i4 mmel, CharArrayRef stel, Chars err) {
  const SetTablesView t{mmnst, stnm, ssz, stelst, elad, mmel, stel};
  // Sets 1 to the last must be sets in use of the tables (the search for a
  // free generated header steps by the number in use).
  const i4 n = lastst == 0 ? numst : lastst;
  const std::size_t held = std::min(stlb.count(), stelhd.count());
  // Rejects a negative or too large LASTST, and a last set beyond any table, STLB and STELHD
  // included; with n = 0 no set is checked or written.
  if (lastst < 0 || (lastst > 0 && lastst > numst) || (n > 0 && (!t.has_set(n) || static_cast<std::size_t>(n) > held)))
    return output_internal_error(kWase, "E-SETNO problem", err);
  if (lastst == 0)
    KLTO(R"(\n (Writing all sets with known elements.))", err);
  else
    KLTO1(R"(\n(Writing all sets with known elements up to set '%t'.))", t.name(lastst), 0, err);
  if (failed(kWase, err)) return;
  if (!text_eq(flform, "h")) return output_internal_error(kWase, "E-Unexpected FLFORM", err);
  // All known sets are checked before the first is written, so a bad range leaves none of them on
  // the file.
  for (i4 s = 1; s <= n; ++s)
    if (t.known(s) && !t.names_in_bounds(s)) return output_internal_error(kWase, "E-Unexpected ELAD", err);
  for (i4 s = 1; s <= n; ++s) {
    if (!t.known(s)) continue;
    Text<4> header;
    if (!header_of(s, n, numst, stelhd, header, err)) return;
    Text<70> lname;
    // Long name: "Set ", then the set name in columns 5 to 16, then its label cut to columns 18 to
    // 70.
    lname.sub(1, 4) = "Set ";
    lname.sub(5, 16) = t.name(s);
    lname.sub(18, 70) = stlb.get(static_cast<std::size_t>(s)).substr(0, 53);
    KLTO1("(Set '%t')", t.name(s), 0, err);
    if (failed(kWase, err)) return;
    PUTCV(unit, header.view(), stel, mmel, t.first(s), t.size(s), kNameLength, lname.view(), err);
    if (failed(kWase, err)) return;
  }
}

}  // namespace kel
