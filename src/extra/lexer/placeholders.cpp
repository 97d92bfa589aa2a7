/*
 * Each translator-only service goes through refuse, which puts the not-to-be-called report in err
 * and adds the routine's name to the trace. QBCVMS has no error argument, so it ends the run
 * instead.
 */
#include "extra/lexer/placeholders.h"

#include "services/error_trace.h"
#include "services/stop.h"

namespace kel {

namespace {

// KLNCAL fills err first, so the trace line PERET adds follows an error that is already set.
void refuse(std::string_view name, Chars err) {
  KLNCAL(name, err);
  PERET(name);
}

}  // namespace

void QBSGNL(Chars err) { refuse("QBSGNL", err); }
void QBSESC(Chars err) { refuse("QBSESC", err); }
void QBSGSC(Chars err) { refuse("QBSGSC", err); }
void QBSSE(Chars err) { refuse("QBSSE", err); }
void QBSME(Chars err) { refuse("QBSME", err); }
void QBTTK9(Chars err) { refuse("QBTTK9", err); }
void QBCDSC(Chars err) { refuse("QBCDSC", err); }
void QBCDFA(Chars err) { refuse("QBCDFA", err); }
void QBSAOR(Chars err) { refuse("QBSAOR", err); }
void QBSCVI(Chars err) { refuse("QBSCVI", err); }
void QBTMO(Chars err) { refuse("QBTMO", err); }
void QBSEL(Chars err) { refuse("QBSEL", err); }
void QBSGNT(Chars err) { refuse("QBSGNT", err); }
void QBSSNM(Chars err) { refuse("QBSSNM", err); }
void QBINCP(Chars err) { refuse("QBINCP", err); }

i4 QBCVMS(std::string_view /*letter*/, i4 /*number*/) {
  // The run ends through the stop routine, so that its exit status says
  // that it failed.
  Text<70> own;
  // The message goes into a local buffer that is handed to KLSTOP; no value is returned after it.
  KLNCAL("QBCVMS", own);
  KLSTOP(own);
}

}  // namespace kel
