// The values of a read or write handed to the text-file outlets.
#include "engine/statements/statement_outlets.h"
#include "engine/statements/statement_work.h"
#include "engine/work_arrays.h"
#include "services/error_trace.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGSCRS";

// The outlet's answer: an error text, or a success flag false ("E-Stop
// because of <routine> error").
bool answered(bool ok, std::string_view routine, Chars err) {
  if (err.is_error()) {
    PERET(kName);
    return false;
  }
  if (ok) return true;
  err = std::string_view(routine == "RWR7TX" ? "E-Stop because of RWR7TX error" : "E-Stop because of RWI2TX error");
  PERETM(kName, err);
  return false;
}

}  // namespace

std::array<i4, 7> coefficient_sets(const StatementInHand& s) {
  std::array<i4, 7> sets{};
  for (std::size_t k = 0; k < 7; ++k) sets[k] = static_cast<i4>(k) < s.n() ? s.d.sets[k] : 0;
  return sets;
}

bool real_text_transfer(const QgscrsArgs& a, const StatementInHand& s, std::string_view action, bool vector,
                        std::span<float> values, const std::array<i4, 7>& sets, i4 recl, Chars err) {
  auto outlet = statement_outlets().real_text;
  if (outlet == nullptr) {
    outlet_not_available("RWR7TX", kName, err);
    return false;
  }
  RealTextTransfer t;
  t.action = action;
  t.unit = s.unit;
  t.shape = vector ? "v" : "a";
  t.n = s.n();
  t.values = values;
  t.work = KLRWK.rwork();
  t.counts = s.count;
  t.order = s.d.order.view();
  t.separator = s.d.separator.view();
  t.recl = recl;
  t.txtwid = a.TXTWID;
  t.name = s.d.name.view();
  t.report = a.ECHO1;
  t.sets = sets;
  t.elpos = s.elnum;
  for (std::size_t k = 0; k < 7; ++k) {
    t.extents[k] = vector ? 1 : s.extent[k];
    t.starts[k] = vector ? 1 : s.start[k];
  }
  return answered(outlet(t, err), "RWR7TX", err);
}

bool integer_text_transfer(const QgscrsArgs& a, const StatementInHand& s, std::string_view action, bool part,
                           std::span<i4> values, i4 recl, Chars err) {
  auto outlet = statement_outlets().integer_text;
  if (outlet == nullptr) {
    outlet_not_available("RWI2TX", kName, err);
    return false;
  }
  IntegerTextTransfer t;
  t.action = action;
  t.unit = s.unit;
  t.order = s.d.order.view();
  t.n = s.n();
  t.values = values;
  t.separator = s.d.separator.view();
  t.recl = recl;
  t.txtwid = a.TXTWID;
  t.name = s.d.name.view();
  t.report = a.ECHO1;
  const std::array<i4, 7> own = coefficient_sets(s);
  for (std::size_t k = 0; k < 2; ++k) {
    t.extents[k] = part ? s.count[k] : s.extent[k];
    t.starts[k] = part ? 1 : s.start[k];
    t.counts[k] = s.count[k];
    t.sets[k] = part ? s.argset[k] : own[k];
    t.elpos[k] = s.elnum[k];
  }
  return answered(outlet(t, err), "RWI2TX", err);
}

}  // namespace kel
