#include "engine/statements/coefficient_store_access.h"

#include "services/error_trace.h"

namespace kel {

namespace {

void unexpected(std::string_view name, Chars err) {
  err = "E-Unexpected CSNO";
  KLPGER(0, err);
  PERETM(name, err);
}

i4 no_size(i4, Chars) { return 0; }
void no_copy_out(i4, std::span<const i4>, i4, i4, std::span<float>, i4, std::span<i4>, Chars err) {
  unexpected("SSCTRI", err);
}
void no_copy_in(i4, std::span<const i4>, i4, i4, std::span<float>, i4, std::span<i4>, Chars err) {
  unexpected("SSRITC", err);
}
void no_updates(i4, std::span<const i4>, i4, i4, std::span<float>, Chars err) { unexpected("SSCTU", err); }

CoefficientStoreAccess model_store() { return {no_size, no_copy_out, no_copy_in, no_updates}; }

CoefficientStoreAccess current = model_store();

}  // namespace

CoefficientStoreAccess& coefficient_store() { return current; }

void reset_coefficient_store() { current = model_store(); }

}  // namespace kel
