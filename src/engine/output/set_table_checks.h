// Checks of the set tables that the GAMS and set-element writers index: a set
// number and the element names of a set, which come from files and are
// tested before anything is written.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The set tables as those writers take them (MMNST entries each; STEL of
// MMEL names).
struct SetTablesView {
  i4 MMNST = 0;
  CharArrayRef STNM;
  std::span<const i4> SSZ;
  CharArrayRef STELST;
  std::span<const i4> ELAD;
  i4 MMEL = 0;
  CharArrayRef STEL;

  // A number of the tables: 1 to MMNST, within every table given.
  bool has_set(i4 set) const;
  // Names ELAD(set) .. ELAD(set)+SSZ(set)-1 within 1 to MMEL (and STEL);
  // a set of no names passes. The set must be one of the tables.
  bool names_in_bounds(i4 set) const;
  // Entries of a set of the tables (1-based).
  std::string_view name(i4 set) const { return STNM.get(static_cast<std::size_t>(set)); }
  i4 size(i4 set) const { return SSZ[static_cast<std::size_t>(set - 1)]; }
  bool known(i4 set) const { return STELST.get(static_cast<std::size_t>(set)) == "k"; }
  std::string_view letter(i4 set) const { return STELST.get(static_cast<std::size_t>(set)); }
  i4 first(i4 set) const { return ELAD[static_cast<std::size_t>(set - 1)]; }
  // Element k (1-based) of a set whose names are in bounds.
  std::string_view element(i4 set, i4 k) const { return STEL.get(static_cast<std::size_t>(first(set) + k - 1)); }
};

// A fault of routine in what it is asked to write: the statement's records'
// (a damaged Auxiliary file), else the notice, then the trace with the text.
void output_internal_error(std::string_view routine, std::string_view text, Chars err);

}  // namespace kel
