/*
 * Checks that version slot `slot` of logical file `ifile` has a non-blank name in AFN. A file
 * index out of range or a blank name goes through the statement-fault path; a slot outside 1 to 9
 * goes through the internal-error path.
 */
#include "engine/statements/version_name_check.h"

#include "engine/auxiliary/auxiliary_damage.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

void internal(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM("QGCFN", err);
}

// A logical file that the statement's records name wrongly.
void named_wrongly(std::string_view text, Chars err) { fault_in_statement("QGCFN", text, err); }

}  // namespace

void QGCFN(i4 mmnfl, CharArrayRef afn, i4 ifile, i4 slot, Chars err) {
  if (ifile < 1 || ifile > mmnfl) return named_wrongly("E-ARG1 problem", err);
  if (slot < 1 || slot > 9) return internal("E-ARG2 problem", err);
  // AFN is stored first index fastest, so cell (ifile, slot) is the 1-based (slot-1)*mmnfl +
  // ifile; e.g. mmnfl 4, ifile 2, slot 3 gives 10.
  const std::size_t cell = static_cast<std::size_t>(slot - 1) * static_cast<std::size_t>(mmnfl) +
                           static_cast<std::size_t>(ifile);
  if (cell > afn.count()) return named_wrongly("E-ARG1 problem", err);
  if (len_trim(afn.get(cell)) > 0) return;
  KLTO2("\\n [AFN(%i,%i) is blank.]", "\\x", " ", " ", ifile, slot, err);
  if (err.is_error()) return PERET("QGCFN");
  named_wrongly("E-AFN problem", err);
}

}  // namespace kel
