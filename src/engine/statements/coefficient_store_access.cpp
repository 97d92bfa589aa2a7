/*
 * Holds the one store in use, built from the model's own routines; callers may replace it through
 * the returned reference and put the model's own back with the reset.
 */
#include "engine/statements/coefficient_store_access.h"

#include "model/coefficient_store.h"
#include "model/update_coefficients.h"

namespace kel {

namespace {

CoefficientStoreAccess model_store() { return {SSCSZ, SSCTRI, SSRITC, SSCTU, storage_in_place}; }

CoefficientStoreAccess current = model_store();

}  // namespace

CoefficientStoreAccess& coefficient_store() { return current; }

void reset_coefficient_store() { current = model_store(); }

}  // namespace kel
