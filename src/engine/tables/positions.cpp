#include "engine/tables/positions.h"

#include <algorithm>

#include "services/error_trace.h"

namespace kel {

namespace {

// An internal error of QGAPR1: the notice, then the trace with the message.
void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM("QGAPR1", err);
}

// Whether every coefficient's argument sets lie inside CSSTN and name a set
// of the table, so that nothing is indexed out of range.
bool arguments_valid(i4 numcs, std::span<const i4> csnind, std::span<const i4> csstrt, i4 dcsstn,
                     std::span<const i4> csstn, i4 numst, Chars err) {
  const auto stn = csstn.first(std::min<std::size_t>(csstn.size(), dcsstn > 0 ? dcsstn : 0));
  for (i4 c = 1; c <= numcs; ++c) {
    const i4 n = csnind[c - 1];
    const i4 start = csstrt[c - 1];
    if (n < 0 || n > 7 || (n > 0 && (start < 1 || static_cast<std::size_t>(start - 1 + n) > stn.size()))) {
      internal_error("E-Unexpected CNIN total", err);
      return false;
    }
    for (i4 j = 1; j <= n; ++j) {
      const i4 s = stn[start + j - 2];
      if (s < 1 || s > numst) {
        internal_error("E-Unexpected set number", err);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

void QGAPR1(std::string_view, bool, bool& assigned, bool tpri_prelim, i4& rtotal, i4& itotal, bool tpsi_prelim,
            i4 nssmp, i4, i4 numss, std::span<i4> ssmpst, i4 mmncs, i4 numcs, std::span<i4> cspos,
            std::span<const i4> csnind, std::span<const i4> csstrt, CharArrayRef cstp, std::span<i4> csszas,
            i4 dcsstn, std::span<const i4> csstn, i4, i4 numst, std::span<const i4> ssz, std::span<i4> szub,
            Chars err) {
  if (tpri_prelim && !arguments_valid(numcs, csnind, csstrt, dcsstn, csstn, numst, err)) return;
  assigned = true;
  if (tpri_prelim) {
    rtotal = 0;
    itotal = 0;
    for (i4 c = 1; c <= numcs; ++c) {
      i4 prod = 1;
      for (i4 j = 1; j <= csnind[c - 1]; ++j) {
        const i4 s = csstn[csstrt[c - 1] + j - 2];
        csszas[(c - 1) + (j - 1) * mmncs] = ssz[s - 1];
        prod = ssz[s - 1] * prod;
      }
      i4& pos = cspos[c - 1];
      if (pos == -1) {
        pos = 0;
      } else if (text_eq(cstp.get(c), "r")) {
        pos = rtotal + 1;
        rtotal += prod;
      } else if (text_eq(cstp.get(c), "i")) {
        pos = itotal + 1;
        itotal += prod;
      } else {
        internal_error("E-Unexpected CSTP", err);
        return;
      }
    }
    for (i4 i = 1; i <= numst; ++i) szub[i - 1] = ssz[i - 1];
  }
  if (tpsi_prelim) ssmpst[numss] = nssmp + 1;
}

void QGBPRE(bool prelim, bool bcv_in_use, bool tpri_prelim, i4& rtotal, i4& itotal, i4, i4 numcs,
            std::span<i4> cspos, bool tpsi_prelim, i4& nssmp, i4, i4 numss, std::span<i4> ssmpst, Chars) {
  if (!prelim || bcv_in_use) return;
  if (tpri_prelim) {
    rtotal = 0;
    itotal = 0;
    for (i4 c = 1; c <= numcs; ++c) cspos[c - 1] = cspos[c - 1] == 0 ? -1 : 0;
  }
  if (tpsi_prelim) {
    nssmp = 0;
    for (i4 k = 1; k <= numss; ++k) ssmpst[k - 1] = 0;
  }
}

void QGMELS(i4, i4 numst, CharArrayRef stelst, Chars) {
  for (i4 i = 1; i <= numst; ++i)
    if (stelst.get(i)[0] != 'u') stelst(i) = "k";
}

}  // namespace kel
