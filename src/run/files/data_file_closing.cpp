#include "run/files/data_file_closing.h"

#include <algorithm>
#include <array>
#include <string>

#include "header_array/header_list.h"
#include "platform/files.h"
#include "run/step_trace.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_names.h"
#include "services/run_state.h"
#include "services/sequential_open.h"
#include "services/special_files.h"

namespace kel {

namespace {

constexpr std::string_view kRetained = "%%Information. Retained (possibly incomplete) file";

// The element of version slot of logical file i in a table of MMNFL x 9
// (first index fastest) that has cells elements; 0 outside the table.
std::size_t version_cell(i4 mmnfl, i4 i, i4 slot, std::size_t cells) {
  if (i < 1 || i > mmnfl || slot < 1 || slot > 9) return 0;
  const std::size_t cell = static_cast<std::size_t>(slot - 1) * static_cast<std::size_t>(mmnfl) +
                           static_cast<std::size_t>(i);
  return cell <= cells ? cell : 0;
}

// The status letter of that version; an empty text outside the table.
Chars version_status(CharArrayRef afs, i4 mmnfl, i4 i, i4 slot) {
  const std::size_t cell = version_cell(mmnfl, i, slot, afs.count());
  if (cell == 0 || afs.len() < 1) return Chars();
  return afs(cell).sub(1, 1);
}

bool status_is(Chars status, char letter) { return status.size() == 1 && status[0] == letter; }

// An internal error that the routine reports and carries on after.
void internal_error(std::string_view name, std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
}

// A close that failed may still have let the file go (a failed close lets
// it go, and the duplicate-header check deletes a new file it refuses): the
// unit then holds no file of the table, so that the error exit neither
// announces nor closes it again. True when it holds none.
bool forgotten_when_let_go(i4 unit, i4& lfno) {
  if (rt::is_connected(unit)) return false;
  lfno = 0;
  return true;
}

}  // namespace

void QGCDF(const QgcdfArgs& a, Chars err) {
  StepTrace t("QGCDF", err);
  if (!text_eq(a.phase, "c")) {
    internal_error("QGCDF", "E-Unexpected PHASE", err);
    return;
  }
  if (a.LFNORD != 0) {
    CLSEQ(a.RDUN, "keep", err);
    if (!t.ok()) return void(forgotten_when_let_go(a.RDUN, a.LFNORD));
    const Chars status = version_status(a.AFS, a.MMNFL, a.LFNORD, a.RDFSNO);
    if (status.size() == 0) return internal_error("QGCDF", "E-Inconsistent LFNORD", err);
    status[0] = 'k';
    a.LFNORD = 0;
  }
  if (a.LFNOWR != 0) {
    if (text_eq(a.LFFOWR, "h"))
      CLNWHF(a.WRUN, "keep", err);
    else
      CLSEQ(a.WRUN, "keep", err);
    if (!t.ok()) {
      if (forgotten_when_let_go(a.WRUN, a.LFNOWR)) a.LFFOWR.assign(" ");
      return;
    }
    const Chars status = version_status(a.AFS, a.MMNFL, a.LFNOWR, a.WRFSNO);
    if (status.size() == 0) return internal_error("QGCDF", "E-Inconsistent LFNOWR", err);
    status[0] = 'k';
    a.LFNOWR = 0;
    a.LFFOWR.assign(" ");
  }
}

namespace {

// One QGCDFE call: every service's failure is reported by the service and
// forgotten, so that the next file is still handled.
class ErrorExitClosing {
 public:
  ErrorExitClosing(const QgcdfeArgs& a, Chars err) : a_(a), err_(err) {}

  void run() {
    const std::string incoming = err_.str();
    if (!err_.is_error()) internal_error("QGCDFE", "E-Expect fatal error", err_);
    forget();
    KLSEFO(false);
    nfiles_ = std::max<i4>(0, std::min(a_.MMNFL, a_.NUMFL + 1));
    if (a_.several)
      delete_solution_versions();
    else
      keep_written_files();
    err_ = incoming;
  }

 private:
  void forget() { err_ = " "; }
  Chars status(i4 i, i4 slot) const { return version_status(a_.AFS, a_.MMNFL, i, slot); }

  // The open file's version must be at the letter its unit stands for.
  bool consistent(i4 lfno, i4 slot, char letter, std::string_view inconsistency) {
    if (status_is(status(lfno, slot), letter)) return true;
    internal_error("QGCDFE", inconsistency, err_);
    forget();
    return false;
  }

  void announce_and_keep(i4 unit) {
    KLIEFN(0, unit, kRetained, err_);
    forget();
    CLSEQ(unit, "keep", err_);
    forget();
  }

  // The file read is closed; the file written and every file the naming step
  // created are kept, each announced.
  void keep_written_files() {
    if (a_.LFNORD > 0 && consistent(a_.LFNORD, a_.RDFSNO, 'r', "E-Inconsistent LFNORD")) {
      CLSEQ(a_.RDUN, "keep", err_);
      forget();
    }
    if (a_.LFNOWR > 0 && consistent(a_.LFNOWR, a_.WRFSNO, 'w', "E-Inconsistent LFNOWR")) announce_and_keep(a_.WRUN);
    for (i4 i = 1; i <= nfiles_; ++i)
      for (i4 slot = 1; slot <= 9; ++slot)
        if (status_is(status(i, slot), 'd')) reopen_and_keep(i, slot);
  }

  void reopen_and_keep(i4 i, i4 slot) {
    const std::size_t cell = version_cell(a_.MMNFL, i, slot, a_.AFN.count());
    if (cell == 0 || a_.RDUN <= 0) return;
    const auto fi = static_cast<std::size_t>(i);
    const bool text = fi <= a_.FLFM.count() && text_eq(a_.FLFM.get(fi), "t");
    const bool header = fi > a_.FLFM.count() || text_eq(a_.FLFM.get(fi), "h");
    i4 acrec = 0;
    bool opened = false;
    // A text or GAMS file that the naming step wrote through a device, as it
    // was made.
    const WriteThrough through(header ? rt::Through::None : rt::Through::Device);
    OPSEQ(a_.RDUN, a_.AFN.get(cell), "wro", text ? "formatted" : "unformatted", 0, acrec, opened, err_);
    forget();
    if (opened) announce_and_keep(a_.RDUN);
  }

  // Several solutions: the units of the versions of the solutions still open
  // are closed and their files deleted.
  void delete_solution_versions() {
    static constexpr std::array<i4, 6> kSlots = {2, 5, 6, 7, 8, 9};
    for (i4 i = 1; i <= nfiles_; ++i)
      for (const i4 slot : kSlots) {
        const Chars s = status(i, slot);
        if (!status_is(s, 'r') && !status_is(s, 'w')) continue;
        const i4 unit = slot == 5 ? a_.UXUN1 : slot == 6 ? a_.UXUN2 : slot == 7 ? a_.UXUN3 : a_.UXUN4;
        CLSEQ(unit, "delete", err_);
        forget();
      }
  }

  const QgcdfeArgs& a_;
  Chars err_;
  i4 nfiles_ = 0;
};

}  // namespace

void QGCDFE(const QgcdfeArgs& a, Chars err) { ErrorExitClosing(a, err).run(); }

}  // namespace kel
