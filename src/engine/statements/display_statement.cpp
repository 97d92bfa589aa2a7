// The display branch of QGSCRS: the values of a real or integer coefficient,
// whole, fixed at elements or gathered through subsets, with the statement's
// label and the Display file's settings, to QGDSP. Sets are never displayed.
#include <algorithm>
#include <array>

#include "engine/blocks/dxinc4.h"
#include "engine/output/display_file.h"
#include "engine/statements/part_copies.h"
#include "engine/statements/statement_work.h"
#include "engine/work_arrays.h"
#include "services/error_trace.h"

namespace kel {

namespace {

// The name traced is that of QGSCRS, whose display branch this is.
constexpr std::string_view kName = "QGSCRS";

bool is(std::string_view text, std::string_view letter) { return text_eq(text, letter); }

}  // namespace

void display_statement(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  const std::string_view cstp = s.d.CSTP.view();
  // A set coefficient ("S" or "s") reaching this point is an internal error. Any other type
  // besides "r" and "i" displays nothing and sets no error.
  if (is(cstp, "S")) return frame_internal_error("E-Problem when CSTP=S", err);
  if (is(cstp, "s")) return frame_internal_error("E-Unexpected when CSTP=s", err);
  const bool real = is(cstp, "r");
  if (!real && !is(cstp, "i")) return;
  // With ACTP "S" the statement names elements through subsets, so only part of the values is
  // displayed.
  const bool part = is(s.d.ACTP.view(), "S");
  const auto& c = s.count;
  std::span<float> rvalues;
  std::span<i4> ivalues;
  if (real) {
    rvalues = real_values(a, s, err);
    if (err.is_error()) return;
    // An empty span from real_values or place_of means the values do not fit the memory at the
    // statement's position.
    if (rvalues.empty()) return frame_internal_error("E-CSPOS out of range", err);
  } else {
    ivalues = place_of(DXINC4.icmem(), s.pos, s.extent);
    if (ivalues.empty()) return frame_internal_error("E-CSPOS out of range", err);
  }
  std::span<float> rwork = KLRWK.rwork();
  std::span<i4> iwork = KLIWK.iwork();
  // The part is gathered through the subset maps into the work array as c values. The integer path
  // uses only two dimensions and the first two map counts.
  if (part) {
    if (real)
      QGTRSS("f", KLRWK.DRWORK, "DWA", rwork, c[0], c[1], c[2], c[3], c[4], c[5], c[6], s.extent[0], s.extent[1],
             s.extent[2], s.extent[3], s.extent[4], s.extent[5], s.extent[6], rvalues, s.start[0], s.start[1],
             s.start[2], s.start[3], s.start[4], s.start[5], s.start[6], a.DSSMP, a.SSMP, s.nssmap, kMaxChain,
             s.maplist, a.MMNSS, a.SSIOS, err);
    else
      QGTISS("f", KLIWK.DIWORK, "DIWA", iwork, c[0], c[1], s.extent[0], s.extent[1], ivalues, s.start[0],
             s.start[1], a.DSSMP, a.SSMP, std::span<const i4>(s.nssmap).first(2), kMaxChain, s.maplist, a.MMNSS,
             a.SSIOS, err);
    if (err.is_error()) return PERET(kName);
  }
  // A part gathered into the work array has the part's own extents and starts 1.
  std::array<i4, 7> dim = s.extent, start = s.start;
  // For example, extent 10×5 with start 3,2 and a 2×2 part becomes dim 2×2 with start 1,1 in the
  // work array.
  if (part) {
    dim = c;
    start.fill(1);
  }
  // The statement's whole text is passed as one label string.
  const CharArrayRef label(s.d.text.data(), s.d.text.size(), 1);
  // The work array fills whichever value slot does not hold the values, and USEWK is 0 when the
  // work arrays already hold the gathered part.
  QgdspArgs q{.caller = "qg",
              .UNIT = a.DSPUN,
              .CSTP = cstp,
              .RVALS = real ? (part ? rwork : rvalues) : rwork,
              .IVALS = real ? iwork : (part ? iwork : ivalues),
              .NAME = s.d.name.view(),
              .N = s.n(),
              .DIM = dim,
              .ST = start,
              .CT = c,
              .FULL = s.size,
              .SETS = coefficient_sets(s),
              .PSETS = s.argset,
              .ELPOS = s.elnum,
              .MMNST = a.MMNST,
              .STNM = a.STNM,
              .STELST = a.STELST,
              .ELAD = a.ELAD,
              .MMEL = a.MMEL,
              .STEL = a.STEL,
              .NLAB = 1,
              .LABEL = label,
              .DSPNEW = *a.DSPNEW != 0,
              .DSPOMI = *a.DSPOMI != 0,
              .DSPROW = *a.DSPROW != 0,
              .DSPPAG = *a.DSPPAG,
              .DSPLIN = *a.DSPLIN,
              .DSPWID = *a.DSPWID,
              .DSPLPG = *a.DSPLPG,
              .DSPDEC = *a.DSPDEC,
              .USEWK = part ? 0 : 1,
              .DRWORK = KLRWK.DRWORK,
              .RWNAME = "DWA",
              .RWORK = rwork,
              .DIWORK = KLIWK.DIWORK,
              .IWNAME = "DIWA",
              .IWORK = iwork};
  QGDSP(q, err);
  // Only an error from QGDSP is traced here; the earlier errors returned through
  // frame_internal_error or PERET.
  if (err.is_error()) PERET(kName);
}

}  // namespace kel
