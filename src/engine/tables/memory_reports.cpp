#include "engine/tables/memory_reports.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/format.h"
#include "services/error_trace.h"
#include "services/install_params.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

constexpr std::string_view kNote = "  [This does NOT include memory related to MMNZ,MMNZ1.]";

bool caller_known(std::string_view caller, std::string_view name, Chars err) {
  if (text_eq(caller, "qg") || text_eq(caller, "dx")) return true;
  err = "E-Unexpected CALLER";
  KLPGER(0, err);
  PERETM(name, err);
  return false;
}

// Bytes per real and per integer.
bool element_sizes(i4& chprl, i4& chpi, std::string_view name, Chars err) {
  KLBNF1("chprl", chprl, err);
  if (!err.is_error()) KLBNF1("chpi", chpi, err);
  if (!err.is_error()) return true;
  PERET(name);
  return false;
}

// A byte count as a 4-byte integer: the largest one when it does not fit.
i4 bytes_of(double v) {
  if (!(v < 2147483648.0)) return std::numeric_limits<i4>::max();
  if (v < -2147483648.0) return std::numeric_limits<i4>::min();
  return static_cast<i4>(static_cast<std::int64_t>(v));
}

// The megabytes, right-aligned: one decimal in 10 characters from 9999.99
// on, one in 6 from 10 on, else two in 5 and a blank. A figure that one
// decimal rounds up to 10000.0 takes the wide form too: six characters
// cannot hold it.
void megabyte_text(float mb, Chars text) {
  if (mb >= 9999.95f) {
    rt::write_internal(text, "(F10.1)", {mb});
  } else if (mb >= 10.0f) {
    rt::write_internal(text, "(F6.1)", {mb});
  } else {
    rt::write_internal(text, "(F5.2,1X)", {mb});
  }
}

}  // namespace

void QGMEM1(const Qgmem1Args& a, Chars err) {
  constexpr std::string_view kName = "QGMEM1";
  if (!caller_known(a.caller, kName, err)) return;
  i4 chprl = 0, chpi = 0;
  if (!element_sizes(chprl, chpi, kName, err)) return;
  // Sums of 4-byte reals, each term an integer product made first (in
  // 8-byte reals, which hold it exactly as far as a 4-byte real can show it).
  using I = double;
  const auto& k = a.K;
  auto f = [](I v) { return static_cast<float>(v); };
  const I nx1 = I(a.NX) + 1;
  float nc = 0.0f;
  float nr = f(a.rtotal);
  float ni = f(a.itotal);
  if (a.SC) {
    nc = f(5 * I(k[0]));
    nr = nr + f(nx1 * k[1]) + f(nx1 * k[0]) + f(2 * I(k[0])) + f(8 * I(k[1])) + f(k[2]);
    ni = ni + f(7 * I(k[0])) + f(10 * I(k[1])) + f(3 * I(k[2]));
  }
  if (a.SB || a.SA) nr = nr + f(I(k[2]) + k[0] - k[1] + 1);
  if (a.SA) nr = nr + f(k[3]);
  if (a.SB || a.SA) {
    nr = nr + f(k[4]);
    if (text_eq(a.caller, "qg")) nr = nr + f(k[4]);
    nr = nr + f(4 * nx1 * k[7]) + f(k[5]) + f(11 * I(k[7]));
    ni = ni + f(k[6]) + f(2 * I(k[7]));
    nc = nc + f(4 * I(k[7]));
    nr = nr + f(std::max<I>(k[9], 5 * I(k[1])));
  }
  if (a.SA && (text_eq(a.method, "gragg") || text_eq(a.method, "midpt"))) nr = nr + f(k[8]);
  const float total = nc + nr * f(chprl) + ni * f(chpi);
  const float mb = total / 1048576.0f;
  a.bytes = bytes_of(std::trunc(static_cast<double>(total)));
  Text<10> number;
  megabyte_text(mb, number);
  KLTOG("t", 0, R"(\n Memory required for coefficient and sim-related)", R"(\n  arrays (QGMEM1 part) in this program is)",
        R"(\n   approximately %t MB (megabytes).)", number.view(), " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (!err.is_error() && a.SN) KLTO(kNote, err);
  if (err.is_error()) PERET(kName);
}

void QGMEM2(const Qgmem2Args& a, Chars err) {
  constexpr std::string_view kName = "QGMEM2";
  if (!caller_known(a.caller, kName, err)) return;
  i4 chprl = 0, chpi = 0;
  if (!element_sizes(chprl, chpi, kName, err)) return;
  // In 8-byte reals: counts read from a file cannot overflow the sums, which
  // are exact as far as a 4-byte integer reaches.
  using I = double;
  const auto& g = a.G;
  I nr = 0;
  I ni = I(a.A) + a.NIG + a.NRIG + 8 * I(a.NST) + 4 * I(a.NSS) + 16 * I(a.NCS) + a.NCSTN + a.NWR + 10 * I(a.NRD) +
         2 * I(a.NFL);
  I nc = 3 * I(a.NIG) + 104 * I(a.NST) + 96 * I(a.NCS) + 4 * I(a.NWR) + 72 * I(a.NRD) + 1231 * I(a.NFL);
  if (a.SN) {
    ni += 14 * I(a.B2) + a.B10 + 4 * I(a.B3) + a.B11 + 7 * I(a.E9);
    nc += 114 * I(a.B2) + 102 * I(a.B3) + 31 * I(a.E9);
  }
  if (a.SA) {
    nc += 17 * I(a.E11);
    ni += I(g[0]) + g[1] + 7 * I(a.E11);
  }
  if (text_eq(a.caller, "dx")) {
    ni += I(g[2]) * (I(g[4]) + g[5]) + g[7] + g[9];
    nr += I(g[3]) + I(g[3]) * g[2];
    nc += 2 * I(g[6]);
  }
  a.bytes = bytes_of(static_cast<double>(chprl * nr + chpi * ni + nc));
  KLTO2(R"(\n Memory required for arrays whose size is \n%s)", R"(\n  (the QGMEM2 part) in this program is %i bytes.)",
        "   determined by the QUELT file and condensation", " ", a.bytes, 0, err);
  if (!err.is_error() && a.SN) KLTO(kNote, err);
  if (err.is_error()) PERET(kName);
}

}  // namespace kel
