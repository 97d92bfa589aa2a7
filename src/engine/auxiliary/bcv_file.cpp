#include "engine/auxiliary/bcv_file.h"

#include "services/error_trace.h"

namespace kel {

namespace {

void refuse(std::string_view name, Chars err) {
  KLNCAL(name, err);
  PERET(name);
}

}  // namespace

void QGNTB1(i4, i4, i4, i4& nstbcv, i4& nssbcv, i4& nsmbcv, Chars err) {
  nstbcv = nssbcv = nsmbcv = 0;
  refuse("QGNTB1", err);
}

void QGRTB1(const Qgrtb1Args& a, Chars err) {
  a.nelbcv = 0;
  refuse("QGRTB1", err);
}

void QGSZUB(std::string_view, i4, i4&, i4, std::span<i4>, std::span<i4>, std::span<const i4>, Chars err) {
  refuse("QGSZUB", err);
}

void QGRTB2(i4, bool, Chars err) { refuse("QGRTB2", err); }

}  // namespace kel
