// The values of a read or write handed to the text-file outlets, and the
// outlets' connection to the text-file readers and writers.
#include "engine/statements/statement_outlets.h"
#include "engine/statements/statement_work.h"
#include "engine/work_arrays.h"
#include "services/error_trace.h"
#include "text_files/integer_arrays.h"
#include "text_files/real_arrays.h"

namespace kel {

namespace {

// The name under which every trace line and report in these transfers is made.
constexpr std::string_view kName = "QGSCRS";

// The outlet's answer: an error text, or a success flag false ("E-Stop
// because of <routine> error").
bool answered(bool ok, std::string_view routine, Chars err) {
  // An error text from the outlet takes precedence: only a trace line is added, and no stop
  // message is set.
  if (err.is_error()) {
    PERET(kName);
    return false;
  }
  if (ok) return true;
  // Any routine name other than "RWR7TX" gets the RWI2TX message.
  err = std::string_view(routine == "RWR7TX" ? "E-Stop because of RWR7TX error" : "E-Stop because of RWI2TX error");
  PERETM(kName, err);
  return false;
}

TextSetTables set_tables(const QgscrsArgs& a) { return {a.MMNST, a.STNM, a.STELST, a.ELAD, a.MMEL, a.STEL}; }

}  // namespace

bool real_text_outlet(const RealTextTransfer& t, Chars err) {
  bool done = false;
  // A local copy is passed, so the transfer's own counts stay as they were.
  std::array<i4, 7> counts = t.counts;
  const TextSetTables& s = t.tables;
  // Sizes known, inner dimensions of size 1 dropped, the first usable
  // position of the work array 1, no solutions, sets given, no header.
  RWR7TX({t.action, t.unit, t.shape, true, false, t.n, t.extents, t.values, t.starts,
          static_cast<i4>(std::min<std::size_t>(t.work.size(), 2147483647)), "DWA", t.work, 1, counts, t.order,
          t.separator, false, t.recl, t.txtwid != 0, true, t.name, t.sets, t.elpos, s.nsets, s.setnam, s.setcod,
          s.setpos, s.nnames, s.elnams, t.report, done, false, " ", " "},
         err);
  // done is the outlet's success flag, which answered turns into the stop message when false; the
  // work length passed with "DWA" is capped at 2147483647, the largest i4.
  return done;
}

bool integer_text_outlet(const IntegerTextTransfer& t, Chars err) {
  bool done = false;
  const TextSetTables& s = t.tables;
  // Only two dimensions reach RWI2TX, taken from the first two entries of each array.
  RWI2TX({t.action, t.unit, t.order, t.n, t.values, t.separator, t.recl, t.extents[0], t.extents[1], t.starts[0],
          t.starts[1], t.counts[0], t.counts[1], t.txtwid != 0, true, t.name, t.sets[0], t.sets[1], t.elpos[0],
          t.elpos[1], s.nsets, s.setnam, s.setcod, s.setpos, s.nnames, s.elnams, t.report, done, false, " ", " "},
         err);
  return done;
}

std::array<i4, 7> coefficient_sets(const StatementInHand& s) {
  std::array<i4, 7> sets{};
  // Dimensions past the statement's n get set 0; e.g. n = 2 takes two sets from the statement and
  // adds five zeros.
  for (std::size_t k = 0; k < 7; ++k) sets[k] = static_cast<i4>(k) < s.n() ? s.d.sets[k] : 0;
  return sets;
}

bool real_text_transfer(const QgscrsArgs& a, StatementInHand& s, std::string_view action, bool vector,
                        std::span<float> values, const std::array<i4, 7>& sets, i4 recl, Chars err) {
  auto outlet = statement_outlets().real_text;
  // With no real-text outlet registered, nothing is transferred and the report is made under
  // QGSCRS.
  if (outlet == nullptr) {
    outlet_not_available("RWR7TX", kName, err);
    return false;
  }
  std::array<i4, 7> extents{}, starts{};
  for (std::size_t k = 0; k < 7; ++k) {
    // A vector transfer treats each of the seven dimensions as extent 1 starting at 1; otherwise
    // the statement's own extents and starts are used.
    extents[k] = vector ? 1 : s.extent[k];
    starts[k] = vector ? 1 : s.start[k];
  }
  const RealTextTransfer t{.action = action,
                           .unit = s.unit,
                           .shape = vector ? "v" : "a",
                           .n = s.n(),
                           .extents = extents,
                           .values = values,
                           .starts = starts,
                           .work = KLRWK.rwork(),
                           .counts = s.count,
                           .order = s.d.order.chars(),
                           .separator = s.d.separator.view(),
                           .recl = recl,
                           .txtwid = a.TXTWID,
                           .name = s.d.name.view(),
                           .sets = sets,
                           .elpos = s.elnum,
                           .tables = set_tables(a),
                           .report = a.ECHO1};
  // answered resolves both the outlet's flag and any error text it left.
  return answered(outlet(t, err), "RWR7TX", err);
}

bool integer_text_transfer(const QgscrsArgs& a, StatementInHand& s, std::string_view action, bool part,
                           std::span<i4> values, i4 recl, Chars err) {
  auto outlet = statement_outlets().integer_text;
  if (outlet == nullptr) {
    outlet_not_available("RWI2TX", kName, err);
    return false;
  }
  const std::array<i4, 7> own = coefficient_sets(s);
  std::array<i4, 2> extents{}, starts{}, counts{}, sets{}, elpos{};
  for (std::size_t k = 0; k < 2; ++k) {
    // A part transfer sends only the counted block: extents equal the counts, starts are 1 and the
    // sets are the argument sets; otherwise the full extents, the starts and the coefficient's own
    // sets are used.
    extents[k] = part ? s.count[k] : s.extent[k];
    starts[k] = part ? 1 : s.start[k];
    counts[k] = s.count[k];
    sets[k] = part ? s.argset[k] : own[k];
    elpos[k] = s.elnum[k];
  }
  const IntegerTextTransfer t{.action = action,
                              .unit = s.unit,
                              .order = s.d.order.chars(),
                              .n = s.n(),
                              .values = values,
                              .separator = s.d.separator.view(),
                              .recl = recl,
                              .extents = extents,
                              .starts = starts,
                              .counts = counts,
                              .txtwid = a.TXTWID,
                              .name = s.d.name.view(),
                              .sets = sets,
                              .elpos = elpos,
                              .tables = set_tables(a),
                              .report = a.ECHO1};
  return answered(outlet(t, err), "RWI2TX", err);
}

}  // namespace kel
