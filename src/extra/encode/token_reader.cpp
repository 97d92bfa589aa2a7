/*
 * Reads one statement-level item from a token list through QBNXPT, together with the tokens that
 * belong to it. A coefficient token "rv" brings in as many argument tokens as the coefficient
 * table gives it. Each argument is an index "in" or an element "el" followed by its set "st", and
 * each element is tested against the set table. A quantifier "op" "ALL" brings in its index and
 * its set. On success item.next points past the last token taken, so the caller continues from
 * there.
 */
#include "extra/encode/token_reader.h"

#include "extra/lexer/token_list.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QBNXT2";

// A token list the parsers cannot have produced.
void fault(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
}

// One token's fields.
struct Single {
  i4 next = 0;
  Text<2> type;
  i4 value = 0;
  Text<6> opname;
  i4 offset = 0;
  Text<80> chars;
  i4 clen = 0;
};

// Fills s from the record at pos. On failure it calls PERET and returns false, so callers simply
// return.
bool read(const TokenSpan& t, i4 pos, Single& s, Chars err) {
  QBNXPT(t.unit, t.mmrec, t.list, pos, t.last, s.next, s.type.chars(), s.value, s.opname.chars(), s.offset,
         s.chars.chars(), s.clen, err);
  if (!err.is_error()) return true;
  PERET(kName);
  return false;
}

}  // namespace

void QBNXT2(const TokenSpan& t, i4 pos, EncoderItem& item, const CoefficientTable& cs, const SetColumns& st,
            Chars err) {
  // The item is reset first, so fields that its kind does not use, such as nargs or qindex, stay
  // zero.
  item = EncoderItem();
  Single s;
  if (!read(t, pos, s, err)) return;
  item.next = s.next;
  item.type = s.type.view();
  item.value = s.value;
  item.opname = s.opname.view();
  item.chars = s.chars.view();
  item.clen = s.clen;

  if (text_eq(s.type.view(), "rv")) {
    const i4 n = cs.arguments(s.value);
    // A count above kMaxListArguments is refused before any argument is read, as the item's arrays
    // have that many slots.
    if (n > kMaxListArguments) return fault("E-Unexpected number of arguments", err);
    item.nargs = n;
    for (i4 k = 1; k <= n; ++k) {
      const auto slot = static_cast<std::size_t>(k - 1);
      Single arg;
      // Each argument read starts at the previous token's next, and item.next moves along with it.
      if (!read(t, item.next, arg, err)) return;
      item.next = arg.next;
      item.values[slot] = arg.value;
      item.sets[slot] = 0;
      if (text_eq(arg.type.view(), "in")) {
        item.kinds[slot] = 'i';
        continue;
      }
      if (!text_eq(arg.type.view(), "el")) return fault("E-Unexpected TKTP1", err);
      item.kinds[slot] = 'e';
      Single set;
      if (!read(t, item.next, set, err)) return;
      item.next = set.next;
      if (!text_eq(set.type.view(), "st")) return fault("E-Expect set following element", err);
      const i4 elset = set.value;
      item.sets[slot] = elset;
      // The element's set must be in the table, have status 'f' and hold the element number. For a
      // set of size 3, element 3 passes and element 4 fails.
      if (!st.known(elset)) {
        KLTO2("\\n ELSTN(%i)=%i is out of range.", "\\x", " ", " ", k, elset, err);
        // The message is formatted first; if formatting fails, its error stays in err instead of
        // the fault text.
        if (!err.is_error()) fault("E-ELSTN out of range", err);
        return;
      }
      if (st.status(elset) != 'f') {
        KLTO1("\\n Set '%t' does not have fixed elements.", st.name(elset), 0, err);
        if (!err.is_error()) fault("E-STELST not fixed", err);
        return;
      }
      if (arg.value < 1 || arg.value > st.size(elset)) {
        KLTO2("\\n Element number %i is out of range for set '%t'.", "\\x", st.name(elset), " ", arg.value, 0, err);
        if (!err.is_error()) fault("E-IEINT(INDREC) out of range", err);
        return;
      }
    }
    return;
  }

  // For ALL, the index and set tokens are read ahead, and item.next moves past the set only once
  // both have matched.
  if (text_eq(s.type.view(), "op") && text_eq(s.opname.view(), "ALL")) {
    Single index, set;
    if (!read(t, item.next, index, err)) return;
    if (!text_eq(index.type.view(), "in")) return fault("E-Index expected", err);
    if (!read(t, index.next, set, err)) return;
    if (!text_eq(set.type.view(), "st")) return fault("E-Set expected", err);
    item.qindex = index.value;
    item.qset = set.value;
    item.next = set.next;
  }
}

}  // namespace kel
