/*
 * Reads a projection mapping's record group from UNIT and, when COMPUTE is set, fills ICMEM with
 * one value per element of the product set p, the number of that element's part in the target set
 * t, which must be factor a or b. The records are read before COMPUTE is tested, so they are taken
 * from UNIT either way. Each problem is traced and returns at once. For the "qg" caller the values
 * then go into the coefficient's storage.
 */
#include "model/projection_mapping.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/auxiliary/statement_records.h"
#include "engine/statements/coefficient_store_access.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGPMP";

void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
}

// The kind record: 4 characters not used, then the kind.
i4 read_kind(i4 unit, Chars kind) {
  rt::RecordReader r(unit);
  if (r.status() != rt::kOk) return r.status();
  // A record that ends before the 4 skipped characters or before the kind gives kRecordTooShort.
  return r.skip(4) && r.get_text(kind) ? rt::kOk : rt::kRecordTooShort;
}

bool read_failed(i4 status, i4 unit, Chars err) {
  if (status == 0) return false;
  report_record_read(status, unit, kName, err);
  return true;
}

}  // namespace

void QGPMP(std::string_view CALLER, i4 UNIT, bool COMPUTE, i4 CSNO, i4 MMNCS, std::span<const i4> CSPOS, i4 MMNST,
           std::span<const i4> SSZ, CharArrayRef STNM, i4 DRCMEM, std::span<float> RCMEM, i4 DICMEM,
           std::span<i4> ICMEM, Chars err) {
  const bool qg = text_eq(CALLER, "qg");
  if (!qg && !text_eq(CALLER, "dx")) return internal_error("E-Unexpected CALLER", err);
  if (qg) {
    Text<2> kind;
    if (read_failed(read_kind(UNIT, kind), UNIT, err)) return;
    if (!text_eq(kind.view(), "pm")) return internal_error("E-Unexpected ACTP: " + kind.str(), err);
    std::array<i4, 2> unused{};
    if (read_failed(read_int_record(UNIT, unused), UNIT, err)) return;
  }
  std::array<i4, 5> numbers{};
  if (read_failed(read_int_record(UNIT, numbers), UNIT, err)) return;
  // c names the coefficient, p the product set, a and b its factors and t the target set, as the
  // checks below use them.
  const auto [c, p, a, b, t] = numbers;
  if (!COMPUTE) return;

  // The record's numbers must name sets and a coefficient of the tables
  // before anything is looked up by them.
  const i4 sets = static_cast<i4>(std::min<std::int64_t>({MMNST, static_cast<std::int64_t>(SSZ.size()),
                                                          static_cast<std::int64_t>(STNM.count())}));
  for (i4 s : {p, a, b, t})
    if (s < 1 || s > sets) return internal_error("E-Set map problem", err);
  const i4 coefs = static_cast<i4>(std::min<std::int64_t>(MMNCS, static_cast<std::int64_t>(CSPOS.size())));
  if (c < 1 || c > coefs) return internal_error("E-Unexpected CSNO2", err);

  KLTO2(R"(Projection mapping from "%t" to "%t")", R"(\x)", STNM.get(static_cast<std::size_t>(p)),
        STNM.get(static_cast<std::size_t>(t)), 0, 0, err);
  if (err.is_error()) return PERET(kName);
  if (qg && c != CSNO) return internal_error("E-Unexpected CSNO2", err);
  if (a == b) return internal_error("E-PRODS problem", err);
  if (t != a && t != b) return internal_error("E-CODPOS problem", err);
  auto size = [&](i4 s) { return std::int64_t{SSZ[static_cast<std::size_t>(s - 1)]}; };
  // The sizes are taken as 64-bit values so that a product such as 50000 by 50000 cannot overflow.
  if (size(p) != size(b) * size(a)) return internal_error("E-Set map problem", err);
  const std::int64_t offset = qg ? 0 : std::int64_t{CSPOS[static_cast<std::size_t>(c - 1)]} - 1;
  const std::int64_t room = std::min<std::int64_t>(DICMEM, static_cast<std::int64_t>(ICMEM.size()));
  // The "dx" caller writes from the coefficient's 1-based CSPOS entry. With offset 10 and size(p)
  // 6, room must be at least 16.
  if (offset < 0 || size(p) + offset > room) return internal_error("E-DICMEM not big enough", err);

  std::size_t k = static_cast<std::size_t>(offset);
  // a varies fastest. With size(a) = 2, size(b) = 3 and t == a the values run 1,2,1,2,1,2. With t
  // == b they run 1,1,2,2,3,3.
  for (std::int64_t j2 = 1; j2 <= size(b); ++j2)
    for (std::int64_t j1 = 1; j1 <= size(a); ++j1) ICMEM[k++] = static_cast<i4>(t == a ? j1 : j2);
  if (!qg) return;
  coefficient_store().from_memory(MMNST, SSZ, c, DRCMEM, RCMEM, DICMEM, ICMEM, err);
  if (err.is_error()) PERET(kName);
}

}  // namespace kel
