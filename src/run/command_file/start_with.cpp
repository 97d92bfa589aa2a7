/*
 * Sets the starting sizes MMNZ and MMNZ1 from the Command file's "start with" statements; both are
 * 1 unless a Command file is used and the newer code generation finds them. The two known
 * statements are read and taken first, and any "start with" statement still untaken is then echoed
 * and refused as an error.
 */
#include "run/command_file/start_with.h"

#include <algorithm>
#include <cstdlib>

#include "run/command_file/statement_store.h"
#include "services/command_error.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

void QGSNZ(bool newer, i4& mmnz, i4& mmnz1, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<i4> cmst,
           std::span<const i4> cmen, i4 numcm, Chars err) {
  mmnz = 1;
  mmnz1 = 1;
  bool usecmf = false;
  KLCMDF(usecmf, err);
  if (err.is_error()) {
    PERET("QGSNZ");
    return;
  }
  if (!usecmf) return;
  const StatementStore st{mmcmch, cmch, mmcm, cmst, cmen, numcm};

  // The older code generation reads the statements but does not use them.
  i4 nz1 = mmnz1;
  i4 nz = mmnz;
  bool found1 = false, found = false;
  read_integer(st, "start with MMNZ1 =", 5, found1, nz1, err);
  if (!err.is_error()) read_integer(st, "start with MMNZ =", 5, found, nz, err);
  if (err.is_error()) {
    PERET("QGSNZ");
    return;
  }
  if (newer) {
    mmnz1 = nz1;
    if (found) {
      mmnz = nz;
      // MMNZ1 is raised to MMNZ: MMNZ = 800 with MMNZ1 = 500 leaves both at 800.
      mmnz1 = std::max(mmnz1, mmnz);
    }
    if (found || found1) {
      KLTO2(R"(\n (Starting with MMNZ=%i, MMNZ1=%i.))", R"(\x)", " ", " ", mmnz, mmnz1, err);
      if (err.is_error()) {
        PERET("QGSNZ");
        return;
      }
    }
  }

  // Both known statements are already taken, so any statement found here is some other "start
  // with" statement.
  const i4 n = take_statement(st, "start with", err);
  if (err.is_error()) {
    PERET("QGSNZ");
    return;
  }
  if (n == 0) return;
  // The statement's start is negative once taken, hence the absolute value.
  CMSEP("sm", mmcm, n, cmst, cmen, mmcmch, std::abs(cmst[static_cast<std::size_t>(n - 1)]), cmch, err);
  if (!err.is_error()) KLTO(R"(\n Unexpected statement.)", err);
  if (err.is_error()) {
    PERET("QGSNZ");
    return;
  }
  err = R"(E-Unexpected "start with" statement)";
  PERETM("QGSNZ", err);
}

}  // namespace kel
