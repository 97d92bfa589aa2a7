#include "run/files/main_file_closing.h"

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "run/blocks/cvlopn.h"
#include "run/blocks/e2wk.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgslc1.h"
#include "run/blocks/qgun1.h"
#include "services/file_closing.h"
#include "services/file_names.h"
#include "services/line_output.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// One QGCMF call. Every failure leaves its error text and the closing goes
// on; once an error is seen only plain lines are written.
class MainFileClosing {
 public:
  MainFileClosing(const QgcmfArgs& a, Chars err) : a_(a), err_(err), error_seen_(err.is_error()) {}
  void run();

 private:
  void seen() {
    if (err_.is_error()) error_seen_ = true;
  }
  // Rewinds and closes the file on unit.
  void close(i4 unit, std::string_view status) {
    CLSEQ(unit, status, err_);
    seen();
  }
  // Closes a direct-access file without rewinding it.
  void close_direct(i4 unit, std::string_view status) {
    CLFILE(unit, status, err_);
    seen();
  }
  // The file of a QGLG1 flag, its flag cleared unless it stays set.
  void close_flagged(int word, i4 unit, std::string_view status, bool stays = false) {
    if (!QGLG1(word)) return;
    close(unit, status);
    if (!stays) QGLG1(word) = false;
  }
  // An Equations or BCV file: kept when the run used the existing one, else deleted with its line.
  void close_new_or_existing(int word, i4 unit, std::string_view deleted_line) {
    if (!QGLG1(word)) return;
    if (a_.USOEBC) {
      close(unit, "keep");
    } else {
      close(unit, "delete");
      KLTOWE("t", 0, "x", deleted_line);
    }
    QGLG1(word) = false;
  }
  void announce_and_keep(i4 unit, std::string_view text) {
    KLIEFN(0, unit, text, err_);
    seen();
    close(unit, "keep");
  }
  void coefficient_value_files();
  void command_file_line();

  const QgcmfArgs& a_;
  Chars err_;
  bool error_seen_;
};

// An SLC file still open was not finished by its writer: it is deleted. A
// CVL file still on the unit it was opened on was left unfinished too: it
// is kept, as a data file on the error exit is, and announced.
void MainFileClosing::coefficient_value_files() {
  if (QGSLC1.open) {
    close(QGSLC1.unit, QGSLC1.complete ? "keep" : "delete");
    QGSLC1.open = false;
  }
  if (CVLOPN.opened && rt::unit_of_file(trimmed(CVLOPN.name.view())) == CVLOPN.unit) {
    announce_and_keep(CVLOPN.unit, "%%Information. Retained (possibly incomplete) file");
  }
  CVLOPN.opened = false;
}

void MainFileClosing::command_file_line() {
  if (!a_.usecmf) return;
  if (!error_seen_) {
    KLTO1(R"(\n (Inputs have been taken from the Command file\b '%t'))", a_.cmfname, 0, err_);
    return;
  }
  const std::string_view name = a_.cmfname.substr(0, std::max<std::size_t>(len_trim(a_.cmfname), 1));
  KLTOWE("t", 0, "x", " ");
  KLTOWE("t", 0, "x", "Inputs have been taken from the Command file");
  KLTOWE("t", 0, "x", name);
}

void MainFileClosing::run() {
  close_flagged(1, QGUN1.AXSUN(), "keep");
  close_flagged(2, QGUN1.AXTUN(), "keep");
  if (QGLG1(4)) {
    close_direct(QGUN1.CWKUN(), "delete");
    QGLG1(4) = false;
  }
  if (a_.rdt_open) {
    close(a_.RDTUN, "delete");
    a_.rdt_open = false;
  }
  if (QGLG1(6)) {
    close_direct(QGUN1.DWKUN(), "delete");
    QGLG1(6) = false;
  }
  close_new_or_existing(7, QGUN1.EQSUN(), "(Incomplete new Equations file has been deleted.)");
  close_new_or_existing(3, QGUN1.BCVUN(), "(Incomplete new BCV file has been deleted.)");
  if (a_.simulation || a_.update) close_flagged(10, QGUN1.SLNUN(), "delete");
  close_flagged(14, QGUN1.SWKUN(), "delete", true);
  close_flagged(25, QGUN1.PWKUN(), "delete", true);
  close_flagged(26, QGUN1(26), "delete", true);
  close_flagged(11, QGUN1.SLXUN(), "delete");
  coefficient_value_files();
  if (QGLG1(5)) {
    announce_and_keep(QGUN1.DSPUN(), "Display file is");
    QGLG1(5) = false;
  }
  close_flagged(9, QGUN1.IWKUN(), "delete");
  close_flagged(8, QGUN1.EWKUN(), "delete");
  if (E2WK.open) {
    close(E2WK.E2KUN, "delete");
    E2WK.open = false;
  }
  command_file_line();
}

}  // namespace

void QGCMF(const QgcmfArgs& a, Chars err) { MainFileClosing(a, err).run(); }

}  // namespace kel
