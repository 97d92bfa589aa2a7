/*
 * Lists what this run can do, one line per capability: the Equations file, then counts of
 * DISPLAYs, WRITEs, ASSERTIONs and TRANSFERs, then multi-step simulation. With nothing listed it
 * writes a no-actions line and, if stop_idle is set, ends with an error so the run stops.
 */
#include "run/passes/capabilities.h"

#include <string>

#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QBCDPD";

// One line of the list, written to unit without its trailing blanks.
void write_line(i4 unit, std::string_view line, Chars err) {
  KLTOG("u", unit, "%t", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
}

// start + the count's digits + end, built in a 78-character line.
void write_count(i4 unit, std::string_view start, i4 count, std::string_view end, Chars err) {
  // Eleven characters fit any 4-byte count with its sign, and used tells how many of them hold
  // digits.
  Text<11> digits;
  i4 used = 0;
  KLPITC(count, digits, used, err);
  if (err.is_error()) return;
  // With start "     o can produce ", count 3 and end " DISPLAYs", the line is "     o can produce
  // 3 DISPLAYs".
  const Text<78> line(std::string(start) + std::string(digits.view().substr(0, static_cast<std::size_t>(used))) +
                      std::string(end));
  write_line(unit, line.view(), err);
}

}  // namespace

void QBCDPD(i4 unit, i4 neqf, i4 size1, i4 size2, i4 ndisp, i4 nwrite, i4 nassert, i4 ntransfer, bool eqcap,
            bool simulate, bool stop_idle, Chars err) {
  // An Equations file that the program cannot create is an error, checked before anything is
  // written.
  if (neqf > 0 && !eqcap) {
    err = "E-SKPSMD problem";
    KLPGER(0, err);
    PERETM(kName, err);
    return;
  }
  bool listed = false;
  if (neqf > 0) {
    write_line(unit,
               size1 == size2 ? "     o can create the Equations file"
                              : "     o can create the Equations file (for the condensed system)",
               err);
    listed = true;
  }
  struct Count {
    i4 n;
    std::string_view start;
    std::string_view end;
  };
  const Count counts[] = {{ndisp, "     o can produce ", " DISPLAYs"},
                          {nwrite, "     o can carry out ", " WRITEs"},
                          {nassert, "     o can check ", " ASSERTIONs"},
                          {ntransfer, "     o can carry out ", " TRANSFERs"}};
  for (const Count& c : counts) {
    // err is checked at the top of each pass, so a failed earlier write stops the loop before the
    // next count is written.
    if (err.is_error()) return void(PERET(kName));
    if (c.n <= 0) continue;
    write_count(unit, c.start, c.n, c.end, err);
    listed = true;
  }
  if (!err.is_error() && simulate) {
    write_line(unit, "     o can carry out multi-step simulations", err);
    listed = true;
  }
  if (err.is_error()) return void(PERET(kName));
  // If any capability was written, the run goes on without the no-actions line.
  if (listed) return;

  write_line(unit, "     o can carry out no actions (as yet)", err);
  if (err.is_error()) return void(PERET(kName));
  // Without stop_idle the no-actions line is only information, and err stays clear.
  if (!stop_idle) return;
  KLTOG("u", unit, R"(\n \%\% Stopping because are no actions to carry out.)", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
        0.0f, 0.0f, err);
  if (err.is_error()) return void(PERET(kName));
  err = "E-No actions to carry out";
  PERETM(kName, err);
}

}  // namespace kel
