/*
 * Writes the "tr" group of one transfer: a kind record, then the transfer's header and its two
 * logical files.
 */
#include "extra/encode/transfer_encoder.h"

#include <algorithm>

#include "engine/auxiliary/statement_records.h"
#include "header_array/ha_support.h"
#include "services/checks.h"
#include "services/error_trace.h"

namespace kel {

void QBCDTR(const QbcdtrArgs& a, Chars err) {
  constexpr std::string_view kName = "QBCDTR";
  // The smallest of mmntr and the three column lengths, so an accepted trno indexes every column;
  // spans take trno minus one, trhd the number itself.
  const i4 room = std::min({a.mmntr, static_cast<i4>(a.trfln1.size()), static_cast<i4>(a.trfln2.size()),
                            static_cast<i4>(a.trhd.count())});
  TSTLEI(1, a.trno, "E 7 770", err);
  if (!err.is_error()) TSTLEI(a.trno, room, "E 7 780", err);
  if (err.is_error()) return PERETM(kName, err);
  const auto i = static_cast<std::size_t>(a.trno);
  i4 status = write_kind_record(a.exsun, {"tr", 0});
  // The transfer record is written only after the kind record succeeded, so one failure reaches
  // fail_write once.
  if (status == 0) status = write_transfer_record(a.exsun, {a.trhd.get(i), a.trfln1[i - 1], a.trfln2[i - 1]});
  if (status != 0) ha::fail_write(kName, a.exsun, status, err);
}

}  // namespace kel
