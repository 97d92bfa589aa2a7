#include "run/options/options_screen.h"

#include <array>
#include <string>

#include "services/basic_options.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// One program-option line: a marked left option, then either a marked right
// option or a fixed right text. Codes and texts are the screen's literals.
struct ScreenLine {
  bool left_marked;         // false: the left part is blank, without a slot
  std::string_view left;    // left code and text (26 characters; 27 on the last line)
  bool right_marked;        // the right part has a marker slot
  std::string_view right;   // right code and text, or the fixed right text
};

constexpr std::string_view kMark = "-->";
constexpr std::string_view kNoMark = "   ";

}  // namespace

void QGDOP(const QgdopArgs& a, Chars err) {
  // Marker slots in screen order: NAX CMF EAA SVX CPU RQF NRP NIR IZ1 KZ2 NEQ
  // NWE NDS SSI NWR M28 NAS SUI NUD NSM NWT CR.
  const std::array<bool, 22> marked = {
      a.nax,          a.use_cmf,           a.eaa.size() > 0 && a.eaa[0] == 'y',
      a.svx,          a.cpu,               a.required_figures != 0,
      !a.reuse_pivots, !a.refinement,      !a.keep_zeros_step1,
      a.kz2,          a.neq,               a.nwe,
      a.nds,          a.ssi,               a.nwr,
      a.m28,          a.nas,               a.sui,
      a.nud,          a.nsm,               a.nwt,
      a.check_changed};
  static constexpr std::array<ScreenLine, 14> kLines = {{
      {true, "   NAX Name ZIZ/T files   ", true, " CMF Take inputs from a Command file"},
      {true, " EAA Echo all activity    ", true, "   SVX Select variables on XAC file (later)"},
      {true, " CPU Report CPU times     ", true, "   RQF Required figures agreement (extrap)"},
      {true, " NRP Don't reuse pivots   ", true, " NIR Don't do solution iterative refinement"},
      {false, "", true, " IZ1 Ignore zero coefficients in step 1"},
      {false, "", true, " KZ2 Keep zero coefficients in steps 2,3 etc"},
      {true, " NEQ Do no equations      ", true, " NWE Don't warn how well equations solved"},
      {true, " NDS Do no displays       ", true, " SSI Several subintervals; extrap after each"},
      {true, " NWR Do no writes         ", true, " M28 Use MA28 routines (rather than MA48)"},
      {true, " NAS Do no assertions     ", true, " SUI Save updated formula(initial) data"},
      {true, " NUD Do no final updates  ", false, "           Extra Options Screen"},
      {true, " NSM Don't do simulation  ", false, "           --------------------"},
      {true, " NWT Use Newton's method  ", false, "   DTO Display, Terminal/Text write Options"},
      {true, " CR  Check-on-read options ", false, ""},
  }};

  const std::string_view sti = a.sti.empty() ? std::string_view(" ") : a.sti.substr(0, 1);
  KLDBOP("QUELT-GENERATED PROGRAM", "top", a.batch, a.brief, sti, a.sif, a.log, err);
  if (err.is_error()) return void(PERET("QGDOP "));

  std::size_t slot = 0;
  std::string line;
  for (const ScreenLine& l : kLines) {
    line.assign("  ");
    if (l.left_marked) {
      line.append(marked[slot++] ? kMark : kNoMark).append(l.left);
    } else {
      line.append(kNoMark).append(26, ' ');
    }
    if (l.right.empty()) {
      // The last line ends after its left text.
    } else if (l.right_marked) {
      line.append(" ").append(marked[slot++] ? kMark : kNoMark).append(l.right);
    } else {
      line.append(" ").append(l.right);
    }
    Text<79> buffer(line);
    KLTO1("%t", buffer.view(), 0, err);
    if (err.is_error()) return void(PERET("QGDOP "));
  }

  KLDBOP(" ", "bot", a.batch, a.brief, sti, a.sif, a.log, err);
  if (err.is_error()) PERET("QGDOP ");
}

}  // namespace kel
