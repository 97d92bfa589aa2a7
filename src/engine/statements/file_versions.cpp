/*
 * Switches the one unit used for reading or writing to another file. QGCOFL closes the current
 * file, opens the new one by name, records both files' states in AFS, and for writing moves to the
 * end so that output is appended. open_for_reading and open_for_writing call it only when the
 * logical file asked for differs from the current one. Before opening they run QGCFN on the file's
 * name, found at slot × MMNFL. The caller's current file number, and for writing its form, are
 * updated through references, so later calls know what is open.
 */
#include "engine/statements/file_versions.h"

#include "engine/statements/version_name_check.h"
#include "header_array/header_list.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_name_dialogue.h"
#include "services/file_positioning.h"
#include "services/line_output.h"
#include "services/named_file_open.h"
#include "services/special_files.h"

namespace kel {

namespace {

void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM("QGCOFL", err);
}

}  // namespace

void QGCOFL(std::string_view fname, i4 unit, i4& current, std::string_view curform, std::string_view action,
            std::string_view form, i4 newfile, i4 slot, i4 mmnfl, CharArrayRef afs, i4 recl, Chars err) {
  // An empty action or form becomes a blank and fails the checks below.
  const char act = action.empty() ? ' ' : action[0];
  const char frm = form.empty() ? ' ' : form[0];
  if (act != 'r' && act != 'w') return internal_error("E-Unexpected type", err);
  if (frm != 'h' && frm != 't') return internal_error("E-Unexpected form", err);
  // AFS holds mmnfl entries per slot, so file f of slot s is at f + (s − 1) × mmnfl. For example,
  // mmnfl 20, slot 2 and file 3 give entry 23.
  auto status_of = [&](i4 f) { return afs(static_cast<std::size_t>(f) + static_cast<std::size_t>(slot - 1) * mmnfl); };
  // Closing, opening and going to the end of a file may take long: what the
  // run has done so far shows first.
  show_progress();

  // A written Header Array file is closed through CLNWHF and any other file through CLSEQ. The
  // status "k" and current 0 are set before a close error returns, so the file is not taken as
  // still open.
  if (current != 0) {
    if (act == 'w' && !curform.empty() && curform[0] == 'h') CLNWHF(unit, "keep", err);
    else CLSEQ(unit, "keep", err);
    status_of(current) = "k";
    current = 0;
    if (err.is_error()) return PERET("QGCOFL");
  }
  // Reading requires the file to exist ("OLD"); writing opens it with status "WRO".
  const std::string_view status = act == 'r' ? "OLD" : "WRO";
  bool opened = false;
  if (frm == 'h') {
    OPFLPN(unit, fname, status, "HEADER", opened, err);
  } else {
    // A text or GAMS file written may be a character device, written through.
    const WriteThrough through(act == 'w' ? rt::Through::Device : rt::Through::None);
    i4 acrec = 0;
    OPSFPN(unit, fname, status, "formatted", recl, acrec, opened, err);
    // A text file that opens with a record length other than RECL is rejected.
    if (!err.is_error() && opened && acrec != recl) return internal_error("E-ACREC differs from RECL", err);
  }
  // A file that did not open is an error even when no error text was set.
  if (!opened) err = "E-New file not opened";
  if (err.is_error()) return PERET("QGCOFL");
  current = newfile;
  // The new file's status becomes its action letter, "r" or "w".
  status_of(newfile) = std::string_view(&act, 1);
  if (act == 'r') return;
  // A written file is positioned at its end so that new output follows what it already holds.
  bool done = false;
  ENDSEQ(unit, frm == 'h' ? "header" : "formatted", done, err);
  if (!err.is_error() && !done) err = "E-Could not go to end of file";
  if (err.is_error()) PERET("QGCOFL");
}

void open_for_reading(i4 lfno, i4& lfnord, i4 rdfsno, i4 mmnfl, CharArrayRef afn, CharArrayRef afs, i4 rdun,
                      std::string_view form, Chars err) {
  // The file asked for is already the current one, so it is neither closed nor reopened.
  if (lfno == lfnord) return;
  QGCFN(mmnfl, afn, lfno, rdfsno, err);
  if (err.is_error()) return;
  const std::size_t cell =
      static_cast<std::size_t>(rdfsno - 1) * static_cast<std::size_t>(mmnfl) + static_cast<std::size_t>(lfno);
  // No record length is needed for reading, so RECL is 0. The current form is blank because
  // reading never closes through CLNWHF.
  QGCOFL(afn.get(cell), rdun, lfnord, " ", "r", form, lfno, rdfsno, mmnfl, afs, 0, err);
}

void open_for_writing(i4 lfno, i4& lfnowr, Chars lffowr, i4 wrfsno, i4 mmnfl, CharArrayRef afn, CharArrayRef afs,
                      i4 wrun, std::string_view form, i4 recl, Chars err) {
  if (lfno == lfnowr) return;
  QGCFN(mmnfl, afn, lfno, wrfsno, err);
  if (err.is_error()) return;
  const std::size_t cell =
      static_cast<std::size_t>(wrfsno - 1) * static_cast<std::size_t>(mmnfl) + static_cast<std::size_t>(lfno);
  QGCOFL(afn.get(cell), wrun, lfnowr, lffowr, "w", form, lfno, wrfsno, mmnfl, afs, recl, err);
  // The form is recorded only after a successful open, so the next switch closes the file with the
  // matching routine.
  if (!err.is_error()) lffowr.assign(form);
}

}  // namespace kel
