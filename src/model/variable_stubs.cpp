/*
 * Holds the SIMRES results array and the model's variable routines. Each request about one
 * variable fails with "E-Unexpected VCNO", so SSVFTS succeeds only when no variable has kind "c",
 * "b" or "B".
 */
#include "model/variable_stubs.h"

#include <algorithm>

#include "engine/tables/module_allocation.h"
#include "services/error_trace.h"

namespace kel {

KeldrovanV1Module keldrovan_v1;

// Clears the allocated mark so that ALLSMR can allocate SIMRES again.
void KeldrovanV1Module::reset() {
  NSIMRS = 0;
  rt::release(SIMRES);
  allocated = false;
}

namespace {

void no_variable(std::string_view name, Chars err) {
  err = "E-Unexpected VCNO";
  PERETM(name, err);
}

}  // namespace

void ALLSMR(i4 LENGTH, Chars err) {
  auto& m = keldrovan_v1;
  // NSIMRS takes LENGTH even when the allocation is refused.
  m.NSIMRS = LENGTH;
  allocate_arrays("ALLSMR", m.allocated, err, ArrayRequest<float>{m.SIMRES, entries(LENGTH)});
}

i4 SSVSZ(i4 /*VCNO*/, Chars err) {
  no_variable("SSVSZ", err);
  return 0;
}

void SSALVC(i4 /*N*/, std::span<const i4> /*sizes*/, Chars /*err*/) {}

void SSVTS1(i4 /*VCNO*/, i4 /*POS*/, Chars err) { no_variable("SSVTS1", err); }

void SSSTV1(i4 /*VCNO*/, i4 /*POS*/, Chars err) { no_variable("SSSTV1", err); }

void SSVFTS(std::string_view FROMTO, i4 NVAR, CharArrayRef KINDS, Chars err) {
  const bool to = text_eq(FROMTO, "t");
  if (!to && !text_eq(FROMTO, "f")) {
    err = "E-Unexpected FROMTO";
    KLPGER(0, err);
    PERETM("SSVFTS", err);
    return;
  }
  i4 pos = 1;
  // Stops at the end of KINDS even when NVAR is larger.
  const i4 n = std::min<i4>(NVAR, static_cast<i4>(KINDS.count()));
  for (i4 v = 1; v <= n; ++v) {
    const std::string_view kind = KINDS.get(static_cast<std::size_t>(v));
    const bool c = text_eq(kind, "c");
    const bool b = text_eq(kind, "b") || text_eq(kind, "B");
    // Other kinds take no positions.
    if (!c && !b) continue;
    const i4 size = SSVSZ(v, err);
    // SSVSZ always fails, so the walk stops at the first variable of kind "c", "b" or "B". For
    // KINDS "x","y", nothing is called and err is left as it was.
    if (err.is_error()) return PERET("SSVFTS");
    if (to && b) SSVTS1(v, pos, err);
    if (!to && c) SSSTV1(v, pos, err);
    if (err.is_error()) return PERET("SSVFTS");
    pos += size;
  }
}

}  // namespace kel
