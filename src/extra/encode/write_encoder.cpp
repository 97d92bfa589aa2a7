/*
 * Encodes one WRITE or DISPLAY statement. QBCD3T chooses write or display from the kind and runs
 * an Encoder, which holds the arguments, err and the WriteDescription it fills. run keeps a fixed
 * order. First walk reads the items through QBNXT2 and records the object, arguments, quantified
 * indices and destination. Then analyse checks the arity and, for explicit arguments, builds
 * subset chains where an index runs over a set other than the declared one. Last,
 * write_statement_group writes the group and spreadsheet_width may widen the file's record length.
 * A failing step reports and stops the steps after it.
 */
#include "extra/encode/write_encoder.h"

#include <algorithm>
#include <vector>

#include "extra/encode/write_description.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/parse/subset_walk.h"
#include "services/error_trace.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QBCD3T";
constexpr std::string_view kOneElementWalkName = "MSSDE2 decared locally in QBCD3T";
constexpr std::string_view kChainName = "MXSSDN";

// Turns a 1-based table number into a 0-based array slot.
std::size_t at0(i4 i) { return static_cast<std::size_t>(i - 1); }

struct Encoder {
  const Qbcd3tArgs& a;
  Chars err;
  WriteDescription d;

  // Returns false so that callers can return it directly; notice false skips the KLPGER notice.
  bool fault(std::string_view text, bool notice = true) {
    encoder_fault(text, err, notice);
    return false;
  }
  // Turns an err set by a called routine into false after PERET.
  bool ok() {
    if (!err.is_error()) return true;
    PERET(kName);
    return false;
  }

  // The set that the object's k-th argument is declared over in the coefficient table.
  i4 declared(i4 k) const { return a.cs.set_of(d.object, k); }

  // The slot of an active index, 0 when it is not active.
  i4 slot_of(i4 index) const {
    // A linear search over the filled slots. Index numbers stay distinct there because case 3
    // refuses an active index and one_element_sets numbers above the highest.
    for (i4 s = 1; s <= d.active; ++s)
      if (d.index[at0(s)] == index) return s;
    return 0;
  }
  bool activate(i4 index, i4 set) {
    // Refuses a new index once all kMaxActiveIndices slots are filled.
    if (d.active >= kMaxActiveIndices) return fault("E-TPINSK too large");
    ++d.active;
    d.index[at0(d.active)] = index;
    d.index_set[at0(d.active)] = set;
    return true;
  }

  bool file_known(i4 f) const {
    const std::size_t n = std::min({a.flfm.count(), a.fltoo.count(), a.flspsp.count(), a.flrls.size()});
    // A file must be within both the used and declared table sizes and within every column read
    // for it.
    return f >= 1 && f <= std::min(a.numfl, a.mmnfl) && static_cast<std::size_t>(f) <= n;
  }

  // The whole walk of the statement's items.
  bool walk() {
    const std::string_view begin = d.write ? "BWRIT" : "BDISP", end = d.write ? "EWRIT" : "EDISP";
    const int after_object = d.write ? 5 : 8;
    i4 open = 0;
    i4 pos = a.first;
    // States: 0 is the begin operator. 1 is the first item, which chooses a whole object or
    // arguments. 2 is the object. 3 is the quantifiers and then the coefficient. 4 takes one item
    // per open quantifier. 5 is the logical file. 6 and 7 are the header and long name of an "h"
    // file. Any later state expects the end operator. A display skips from the object to the end.
    for (int state = 0;;) {
      EncoderItem it;
      QBNXT2(a.tokens, pos, it, a.cs, a.sets, err);
      if (!ok()) return false;
      const std::string_view type = it.type.view();
      const bool op = text_eq(type, "op");
      switch (state) {
        case 0:
          if (!op || !text_eq(it.opname.view(), begin)) return fault("E-Expected begin operator");
          pos = it.next;
          state = 1;
          break;
        case 1:
          // pos is not advanced here, so the same item is read again in state 2 or 3.
          if (text_eq(type, "ar")) {
            d.letter = 's';
            state = 2;
          } else if (text_eq(type, "rv") || (op && text_eq(it.opname.view(), "ALL"))) {
            d.letter = 'c';
            state = 3;
          } else {
            return fault("E-Expected AR, CS or ALL", false);
          }
          break;
        case 2:
          if (!text_eq(type, "ar")) return fault("E-Expecting an array name", false);
          d.object = it.value;
          if (!d.write && d.object < 0) return fault("E-Unexpected CSNO");
          // A value below -10000 marks a set mapping written by elements. For example, -10007
          // gives mapping 'c' and object -(-10007+10000) = 7.
          if (d.object < -10000) {
            d.mapping = 'c';
            d.object = -(it.value + 10000);
          }
          if (d.object > 0) {
            if (!a.cs.known(d.object)) return fault("E-Unexpected CSNO");
            // For a whole object, every argument is marked as an index numbered 0, and no active
            // index is used.
            d.n = std::min(a.cs.arguments(d.object), kMaxListArguments);
            for (i4 k = 1; k <= d.n; ++k) {
              d.kinds[at0(k)] = 'i';
              d.values[at0(k)] = 0;
            }
          } else if (!a.sets.known(-d.object)) {
            return fault("E-Unexpected CSNO");
          }
          pos = it.next;
          state = after_object;
          break;
        case 3:
          // pos advances first, so an item that is neither ALL nor a coefficient is passed over in
          // this state.
          pos = it.next;
          if (op && text_eq(it.opname.view(), "ALL")) {
            if (slot_of(it.qindex) != 0) return fault("E-Index is already active", false);
            if (!activate(it.qindex, it.qset)) return false;
            ++d.quantifiers;
            ++open;
          } else if (text_eq(type, "rv")) {
            d.object = it.value;
            if (d.object < 1) return fault("E-Expect CSNO > 0");
            if (!a.cs.known(d.object)) return fault("E-Unexpected CSNO");
            d.n = it.nargs;
            d.kinds = it.kinds;
            d.values = it.values;
            d.elsets = it.sets;
            // Each open quantifier needs one more item before the destination. For example, two
            // ALLs take two items in state 4.
            state = d.quantifiers > 0 ? 4 : after_object;
          }
          break;
        case 4:
          pos = it.next;
          if (open == 0) return fault("E-No operators on the stack", false);
          if (--open == 0) state = after_object;
          break;
        case 5:
          if (!text_eq(type, "ln")) return fault("E-Expecting a logical file name");
          pos = it.next;
          d.file = it.value;
          // -1 is the terminal, which has no table entry, so it skips the table test and the form
          // lookup.
          if (d.file != -1 && !file_known(d.file)) return fault("E-Unexpected logical file");
          if (d.file != -1 && text_eq(a.flfm.get(static_cast<std::size_t>(d.file)), "h")) {
            d.form = "h";
            state = 6;
          } else {
            d.header = " ";
            d.lnlen = 1;
            d.lname = " ";
            d.form = d.file == -1 ? std::string_view("t") : a.flfm.get(static_cast<std::size_t>(d.file));
            state = 8;
          }
          break;
        case 6:
          if (!text_eq(type, "hd")) return fault("E-Expecting a header");
          pos = it.next;
          // Only the first 4 characters of the header token are kept.
          d.header = it.chars.view().substr(0, 4);
          state = 7;
          break;
        case 7:
          if (!text_eq(type, "lg")) return fault("E-Expecting long name");
          pos = it.next;
          d.lname = it.chars.view();
          // The long name's length is its trimmed length, which later limits what is written of
          // it.
          d.lnlen = static_cast<i4>(len_trim(d.lname.view()));
          state = 8;
          break;
        default:
          if (!op || !text_eq(it.opname.view(), end)) return fault("E-Expected end operator");
          // A display has no destination, so the destination fields are reset to file 0 and
          // blanks.
          if (!d.write) {
            d.file = 0;
            d.header = " ";
            d.lname = " ";
            d.lnlen = 1;
            d.form = " ";
          }
          return true;
      }
    }
  }

  // Elements of one-element sets below the declared set become indices over them.
  bool one_element_sets() {
    std::vector<i4> work;
    for (i4 k = 1; k <= d.n; ++k) {
      const auto s = at0(k);
      // Only elements whose set differs from the declared one change. Such a set must be a fixed
      // set of one element, its element must be 1, and it must lead to the declared set through
      // subset relations.
      if (d.kinds[s] != 'e' || d.elsets[s] == declared(k)) continue;
      const i4 set = d.elsets[s];
      if (!a.sets.known(set) || a.sets.status(set) != 'f' || a.sets.size(set) != 1 || d.values[s] != 1)
        return fault("E - QBSCEN check failed");
      bool is = false;
      i4 level = 0;
      subset_chain(set, declared(k), a.mmnss, NSSBFI.NSSBFI, a.ssltsn, a.ssbgsn, is, level, kOneElementWalkName, work,
                   err);
      if (!ok()) return false;
      if (!is) return fault("E - QBSCEN check - not a subset");
      i4 highest = 0;
      for (i4 q = 1; q <= d.active; ++q) highest = std::max(highest, d.index[at0(q)]);
      // The new index is one above the highest active index. For example, active indices 1 and 3
      // give 4.
      if (!activate(highest + 1, set)) return false;
      d.kinds[s] = 'i';
      d.values[s] = highest + 1;
    }
    return true;
  }

  bool needs_maps(bool& maps) {
    maps = false;
    for (i4 k = 1; k <= d.n; ++k) {
      const auto s = at0(k);
      if (d.kinds[s] == 'e') continue;
      if (d.kinds[s] != 'i') return fault("E-Unexpected value of INEL(I)");
      // Each index must be active. Checking stops at the first one whose quantified set is not the
      // declared set, and maps is then set.
      const i4 q = slot_of(d.values[s]);
      if (q == 0) return fault("E-Index not active");
      if (d.index_set[at0(q)] != declared(k)) {
        maps = true;
        return true;
      }
    }
    return true;
  }

  // The chains of the arguments end to end. A walk may pass through longer
  // chains that lead elsewhere before it finds one; only the chains found
  // must fit the group.
  bool chains() {
    d.letter = 'S';
    d.total = 0;
    std::vector<i4> work;
    for (i4 k = 1; k <= d.n; ++k) {
      const auto s = at0(k);
      if (d.kinds[s] == 'e') {
        d.argsets[s] = declared(k);
        d.counts[s] = 0;
        continue;
      }
      // The chain runs from the set the index is quantified over up to the argument's declared
      // set.
      const i4 q = slot_of(d.values[s]);
      if (q == 0) return fault("E-Index not active");
      const i4 set = d.index_set[at0(q)];
      bool is = false;
      i4 level = 0;
      subset_chain(set, declared(k), a.mmnss, NSSBFI.NSSBFI, a.ssltsn, a.ssbgsn, is, level, kChainName, work, err);
      if (!ok()) return false;
      if (!is) return fault("E-Expect subset");
      // The chains so far plus this one are tested against kMaxChain before being copied into
      // d.chain.
      INCPAR(d.total + level, kMaxChain, kChainName, err);
      if (!ok()) return false;
      std::copy_n(work.begin(), level, d.chain.begin() + d.total);
      const char type = a.sets.known(set) ? a.sets.type(set) : ' ';
      if (type != 'n' && type != 'i') return fault("E-Unexpected STTP");
      d.argsets[s] = set;
      // The length is signed by set type. A chain of 2 from an "n" set gives 2, and from an "i"
      // set gives -2; an element gives 0.
      d.counts[s] = type == 'n' ? level : -level;
      d.total += level;
    }
    return true;
  }

  bool analyse() {
    if (d.object > 0 && a.cs.arguments(d.object) > kMaxArguments)
      return fault("E-Cannot handle more than 7 arguments");
    if (d.letter == 'c' && d.n >= 1) {
      bool maps = false;
      // one_element_sets runs first because it turns elements into active indices, which
      // needs_maps and chains then look up.
      if (!one_element_sets() || !needs_maps(maps)) return false;
      if (maps && !chains()) return false;
    }
    if (d.object > 0 && a.cs.type(d.object) == 'i' && a.cs.arguments(d.object) > 2)
      return fault("E-Reads/writes/disp of int coeff of at most 2 dim only");
    return true;
  }

  // A write of a coefficient to a spreadsheet text file: the file's records
  // must hold the columns of the second dimension.
  void spreadsheet_width() {
    if (!d.write || d.object < 1 || !file_known(d.file)) return;
    const auto f = static_cast<std::size_t>(d.file);
    if (!text_eq(a.flfm.get(f), "t") || !text_eq(a.fltoo.get(f), "sso")) return;
    i4 width = 1, seen = 0;
    for (i4 k = 1; k <= d.n; ++k) {
      // For a whole object every argument counts; otherwise only indices do. The width is the size
      // of the second counted set larger than one. For example, sizes 1, 5 and 12 give 12.
      if (d.letter != 's' && d.kinds[at0(k)] != 'i') continue;
      const i4 set = declared(k);
      if (!a.sets.known(set) || a.sets.size(set) <= 1) continue;
      if (++seen == 2) {
        width = a.sets.size(set);
        break;
      }
    }
    // The record length only grows; a narrower width leaves it as it was.
    a.flrls[f - 1] = std::max(a.flrls[f - 1], width);
  }

  void run() {
    if (!walk() || !analyse()) return;
    write_statement_group(a, d, err);
    if (err.is_error()) return PERET(kName);
    // Tested after the group is written, so the group is already in the file when this fails.
    if (d.object > 0 && a.cs.not_in_memory(d.object)) {
      fault("E-Expect coeff in memory");
      return;
    }
    spreadsheet_width();
  }
};

}  // namespace

void encoder_fault(std::string_view text, Chars err, bool notice) {
  err = text;
  if (notice) KLPGER(0, err);
  PERETM(kName, err);
}

void QBCD3T(const Qbcd3tArgs& a, Chars err) {
  Encoder e{a, err, {}};
  if (text_eq(a.kind, "wr")) {
    e.d.write = true;
  } else if (!text_eq(a.kind, "ds")) {
    return encoder_fault("E-Unexpected type", err);
  }
  NSSBFI.NSSBFI = a.numss;
  e.run();
}

}  // namespace kel
