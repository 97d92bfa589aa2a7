/*
 * Checks the Display file's name against every version name of the logical data files and stops at
 * the first clash. The kind of that version and its logical name go into the message, and the
 * error is left in err.
 */
#include "run/files/data_files.h"
#include "run/files/file_name_clash.h"
#include "services/error_trace.h"

namespace kel {

void QGNTDS(i4 mmnfl, i4 numfl, CharArrayRef afn, CharArrayRef fllnam, CharArrayRef fltyp, bool dspopen,
            std::string_view dspnam, i4 dsplen, Chars err) {
  if (!dspopen) return;
  const std::string_view display = dspnam.substr(0, static_cast<std::size_t>(std::max<i4>(0, dsplen)));
  const i4 case_sw = case_switch(err);
  if (err.is_error()) return void(PERET("QGNTDS"));
  const std::size_t rows = static_cast<std::size_t>(std::max<i4>(0, mmnfl));
  for (std::size_t i = 1; i <= rows; ++i) {
    for (std::size_t slot = 1; slot <= 9; ++slot) {
      // Slots are stored column by column, so with 4 rows, row 2 in slot 3 is cell (3-1)*4+2 = 10.
      // Cells past afn's count are skipped.
      const std::size_t cell = (slot - 1) * rows + i;
      if (cell > afn.count()) continue;
      const std::string_view name = afn.get(cell);
      if (!same_file_name(name, display, case_sw)) continue;
      const i4 row = static_cast<i4>(i);
      // Rows above numfl have no type or logical name, so a blank is used for both.
      const bool logical = row <= numfl;
      const std::string_view type = logical && i <= fltyp.count() ? fltyp.get(i) : std::string_view(" ");
      const std::string_view lname = logical && i <= fllnam.count() ? fllnam.get(i) : std::string_view(" ");
      if (report_display_clash(version_kind(row, static_cast<i4>(slot), numfl, type), logical, lname, display, err))
        PERETM("QGNTDS", err);
      else
        PERET("QGNTDS");
      return;
    }
  }
}

}  // namespace kel
