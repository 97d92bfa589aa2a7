// READ ELEMENTS FROM in a SET statement: the names of the new set are read
// when the set is carried out, at a header of a Header Array file that the
// location clause names.
#include "extra/lexer/parser_blocks.h"
#include "extra/parse/location_clause.h"
#include "extra/parse/set_parser.h"

namespace kel::set_parse {

void SetParser::read_elements() {
  if (state == 12) {
    bool missing = true;
    QBSXW(t.value(), t.cls.view(), QBSDI.LINNUM, t.pos, "ELEMENTS", UNITS1.INFUN, missing, a.src, err);
    if (missing) {
      done = true;
      return;
    }
    substate = 1;
    state = 13;
    return;
  }
  Text<1> mode("r");
  Text<70> longname;
  bool complete = false, stop = false;
  QBSLOC({.mode = mode.chars(), .substate = substate, .text = t.value(), .cls = t.cls.view(), .pos = t.pos,
          .hafile = true, .flno = location_file, .header = location_header.chars(), .longname = longname.chars(),
          .complete = complete, .stop = stop, .readnext = readnext, .mmnfl = a.mmnfl, .numfl = a.numfl,
          .fllnam = a.fllnam, .fltyp = a.fltyp, .flfm = a.flfm, .src = a.src},
         err);
  if (err.is_error()) return;
  if (stop) {
    done = true;
    return;
  }
  if (!complete) return;
  if (PFLGL.SEMCHK) {
    a.elfn = location_file;
    a.elhd.assign(location_header.view());
  }
  state = 20;
}

}  // namespace kel::set_parse
