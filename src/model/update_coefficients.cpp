#include "model/update_coefficients.h"

#include "services/error_trace.h"

namespace kel {

void SSCTU(i4 /*MMNST*/, std::span<const i4> /*SSZ*/, i4 /*CSNO*/, i4 /*DUCMEM*/, std::span<float> /*UCMEM*/,
           Chars err) {
  err = "E-Unexpected CSNO";
  PERETM("SSCTU", err);
}

void SSALUC(i4 /*N*/, std::span<const i4> /*sizes*/, Chars /*err*/) {}

}  // namespace kel
