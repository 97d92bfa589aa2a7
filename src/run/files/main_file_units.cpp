// QGONDF's set-up of the main files: a unit for every one of them, taken in
// every run whether or not its file is opened later, and the suffix table.
#include "run/blocks/e2wk.h"
#include "run/blocks/qgun1.h"
#include "run/files/run_control_stages.h"
#include "services/error_trace.h"
#include "services/file_suffix.h"
#include "services/unit_table.h"

namespace kel {

void qgondf_units_and_suffixes(const QgondfArgs& a, QgondfState& s, Chars err) {
  // The units in the order they are taken, with the slot of QGUN1 (0: RDTI,
  // -1: E2WK) that receives each.
  struct Take {
    std::string_view desc;
    int slot;
  };
  static constexpr Take kUnits[] = {
      {"EQSUN ", 1},  {"DSPUN ", 3},  {"BCVUN ", 5},  {"CWKUN ", 10}, {"SWKUN ", 11}, {"PWKUN ", 25},
      {"SLNUN ", 12}, {"DWKUN ", 17}, {"IWKUN ", 23}, {"SLXUN ", 18}, {"EWKUN ", 13}, {"UWUN  ", 16},
      {"ENVUN ", 14}, {"SHUN  ", 15}, {"UXUN1 ", 19}, {"UXUN2 ", 20}, {"UXUN3 ", 21}, {"UXUN4 ", 22},
      {"RDTUN ", 0},  {"E2KUN ", -1}, {"PNSUN ", 28}, {"ENSUN ", 29}, {"SBTUN ", 27}};
  for (const Take& t : kUnits) {
    Text<6> desc(t.desc);
    i4& unit = t.slot > 0 ? QGUN1(t.slot) : t.slot == 0 ? a.rdt_unit : E2WK.E2KUN;
    KLUNI2("new", unit, desc, err);
    if (err.is_error()) return void(PERET("QGONDF"));
    if (t.slot == 1) QGUN1(2) = -1;
    if (t.slot == 3) QGUN1(4) = -1;
  }
  for (std::size_t k = 0; k < MainFileSuffixes::kCount; ++k) {
    KLSUF(MainFileSuffixes::kCodeWords[k], s.suffixes.suffix[k], s.suffixes.length[k], err);
    if (err.is_error()) return void(PERET("QGONDF"));
  }
}

}  // namespace kel
