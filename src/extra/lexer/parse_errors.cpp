/*
 * Reports syntax and semantic faults in extra statements. QBSSE2 and QBSME2 show the statement
 * with the fault position through CMSEP, or through the translator's reporter outside array mode.
 * Only when that report succeeds do they clear the shared statement and run switches in PFLGL and
 * QBSDL and count the error in QBSDI. explain and explain_to pass a ParseMessage's pieces to
 * KLTOG. syntax_fault and semantic_fault call the reporter first and then explain, so the
 * explanation follows the marked statement. internal_fault fills err, writes the notice and adds a
 * trace line.
 */
#include "extra/lexer/parse_errors.h"

#include "extra/lexer/parser_blocks.h"
#include "extra/lexer/placeholders.h"
#include "services/command_error.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

void QBSSE2(i4 /*linnum*/, i4 pos, const StatementSource& src, Chars err) {
  if (src.extras) {
    CMSEP("sy", src.mmcm, src.number, src.cmst, src.cmen, src.mmcmch, pos, src.cmch, err);
  } else {
    QBSSE(err);
  }
  // A failed report leaves the switches and counters as they were and only adds this routine to
  // the trace.
  if (err.is_error()) return PERET("QBSSE2");
  PFLGL.NOERRS = false;
  ++QBSDI.NSYNER;
  QBSDL.STMTOK = false;
  QBSDL.SYNTOK = false;
}

void QBSME2(i4 /*linnum*/, i4 pos, const StatementSource& src, Chars err) {
  // The check comes first, so nothing is shown or counted for a semantic error raised while
  // semantic checks are off.
  if (!PFLGL.SEMCHK) return internal_fault("QBSME2", "E-Cannot be semantic error if SEMCHK is FALSE", err);
  if (src.extras) {
    CMSEP("sm", src.mmcm, src.number, src.cmst, src.cmen, src.mmcmch, pos, src.cmch, err);
  } else {
    QBSME(err);
  }
  if (err.is_error()) return PERET("QBSME2");
  PFLGL.NOERRS = false;
  ++QBSDI.NSEMER;
  // SYNTOK stays set, so a later reader of SYNTOK still sees the statement as free of syntax
  // errors.
  QBSDL.STMTOK = false;
}

void explain(const ParseMessage& m, Chars err) { explain_to(UNITS1.INFUN, m, err); }

void explain_to(i4 unit, const ParseMessage& m, Chars err) {
  KLTOG("b", unit, m.p1, m.p2, m.p3, m.t1, m.t2, m.t3, m.n1, m.n2, 0.0f, 0.0f, err);
}

void syntax_fault(i4 pos, const ParseMessage& m, const StatementSource& src, Chars err) {
  QBSSE2(QBSDI.LINNUM, pos, src, err);
  if (!err.is_error()) explain(m, err);
}

void semantic_fault(i4 pos, const ParseMessage& m, const StatementSource& src, Chars err) {
  QBSME2(QBSDI.LINNUM, pos, src, err);
  if (!err.is_error()) explain(m, err);
}

void internal_notice(std::string_view err) {
  KLPGER(0, err);
  // Unit 0 gets the notice every time; the information file gets a copy only when its unit is
  // nonzero.
  if (UNITS1.INFUN != 0) KLPGER(UNITS1.INFUN, err);
}

void internal_fault(std::string_view name, std::string_view text, Chars err) {
  // err holds the text before the notice and the trace, so both of them and the caller see the
  // same message.
  err = text;
  internal_notice(err);
  PERETM(name, err);
}

}  // namespace kel
