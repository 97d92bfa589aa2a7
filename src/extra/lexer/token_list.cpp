/*
 * Encodes tokens into 4-character records of an in-memory list and decodes them again. QBTTK0 does
 * all the writing; QBTTK, QBTTK1 and QBTIO are wrappers that fix the token type or choose the
 * route. On the reading side, QBNXPT looks at a token's first-record code, gets the type from the
 * read tables, and hands the value to QBNXTI (integers) or QBNXTC (characters). Writing and
 * reading share the code tables, so the tables must stay in step. Any nonzero unit is refused.
 */
#include "extra/lexer/token_list.h"

#include <algorithm>
#include <array>

#include "extra/lexer/placeholders.h"
#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

namespace {

// Two-letter types paired by position with one-letter codes: type k is characters 2k and 2k+1, and
// its code is character k. For example, "in" is pair 5, which gives 'I'.
constexpr std::string_view kIntegerTypes = "rvarvvlnstineljnosi*j*exdfmpnp";
constexpr std::string_view kIntegerCodes = "CAVFSIEJoijedmn";
constexpr std::string_view kCharacterTypes = "oprcfnhdlg$p";
constexpr std::string_view kCharacterCodes = "ORfHLp";
// Codes at a token's first record, with the types they read back as.
constexpr std::string_view kReadIntegerCodes = "IJijESVACFedmn";
constexpr std::string_view kReadIntegerTypes = "inini*i*elstvvarrvlnexdfmpmp";
constexpr std::string_view kReadCharacterCodes = "OXRfHLp";
constexpr std::string_view kReadCharacterTypes = "opoprcfnhdlg$p";
// The longest character value QBTTK0 accepts.
constexpr std::size_t kMaxValue = 128;
// The first three characters of these names are all different, so the three kept in an "X" record
// pick exactly one name.
constexpr std::array<std::string_view, 20> kLongOperators = {
    "RSUM", "VSUM", "ESUM",  "EALL",  "BREAD", "EREAD", "BWRIT", "EWRIT", "BDISP", "EDISP",
    "BFARG", "EFARG", "BCOND", "ECOND", "RPROD", "EPROD", "MAXS", "EMAXS", "MINS", "EMINS"};

// The code of a two-letter type in a table of pairs, 0 when absent.
char code_of(std::string_view types, std::string_view codes, std::string_view type) {
  // Only the first two characters of type are compared, and a shorter type matches nothing. The
  // loop assumes types holds two characters for every code.
  if (type.size() < 2) return 0;
  for (std::size_t k = 0; k < codes.size(); ++k)
    if (types[2 * k] == type[0] && types[2 * k + 1] == type[1]) return codes[k];
  return 0;
}

// A fault no caller's input can cause: the notice to the terminal and the trace.
void list_fault(std::string_view name, std::string_view text, Chars err) {
  // Unlike internal_fault, the notice goes only to unit 0, not to the information file.
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
}

// The smaller of the declared size and the records actually present, so neither bound is passed.
i4 capacity(i4 mmrec, CharArrayRef list) { return std::min(mmrec, static_cast<i4>(list.count())); }

// The list on a file is not part of this program.
bool refuse_file(i4 unit, std::string_view name, Chars err) {
  // Unit 0 is the list in memory: nothing is refused and the caller goes on. Any other unit is
  // reported and returns true.
  if (unit == 0) return false;
  KLNCAL(name, err);
  PERET(name);
  return true;
}

}  // namespace

void QBTTK0(i4 unit, i4 mmrec, std::string_view name, CharArrayRef list, i4 start, std::string_view tktpe,
            i4 tkint, std::string_view tkcha2, i4& nrec, bool countonly, Chars err) {
  constexpr std::string_view kName = "QBTTK0";
  nrec = 0;
  if (refuse_file(unit, kName, err)) return;
  const i4 cap = capacity(mmrec, list);
  // start may be one past the last record, so a count-only call still works on a full list.
  if (start < 1 || start > cap + 1) return list_fault(kName, "E-Impossible starting position", err);

  char code = code_of(kIntegerTypes, kIntegerCodes, tktpe);
  const bool integer = code != 0;
  if (!integer) code = code_of(kCharacterTypes, kCharacterCodes, tktpe);
  if (code == 0) return list_fault(kName, "E-Unexpected TKTP", err);

  Text<12> digits;
  std::string_view value;
  if (integer) {
    i4 n = 0;
    // The integer becomes decimal text of n characters; that text is what gets stored.
    KLAITC(tkint, digits, n, err);
    if (err.is_error()) return PERET(kName);
    value = digits.view().substr(0, static_cast<std::size_t>(n));
  } else if (text_eq(tktpe, "$p")) {
    value = " ";
  } else {
    if (tkcha2.size() > kMaxValue) return list_fault(kName, "E-TKCHA2 too short", err);
    value = tkcha2;
  }
  const bool op = text_eq(tktpe, "op");
  const i4 len = static_cast<i4>(value.size());
  // One record per three characters, rounded up, with at least one. For example, 5 characters give
  // 4 / 3 + 1 = 2 records, and 7 give 3. An operator always takes one record.
  const i4 records = op ? 1 : (len - 1) / 3 + 1;
  if (countonly) {
    nrec = records;
    return;
  }
  // INCPAR is handed the last record the token would take, the capacity and the list's name before
  // anything is written; count-only calls never get here.
  INCPAR(start + records - 1, cap, name, err);
  if (err.is_error()) return PERET(kName);

  // Blanks the record, puts the lead code in its first character, and puts up to three characters
  // in characters 2 to 4.
  auto put = [&](i4 k, char lead, std::string_view chars) {
    Chars rec = list(static_cast<std::size_t>(start + k));
    rec = " ";
    rec[0] = lead;
    rec.sub(2, 4) = chars;
  };
  if (integer) {
    if (len <= 3) {
      put(0, code, value);
      nrec = 1;
      return;
    }
    // Four to six digits: 12345 becomes "I12*" followed by "345" in a second record that has no
    // code.
    put(0, code, value.substr(0, 2));
    list(static_cast<std::size_t>(start))[3] = '*';
    nrec = 1;
    if (len > 6) return list_fault(kName, "E-TKINT too large", err);
    Chars rec = list(static_cast<std::size_t>(start + 1));
    rec = value.substr(2);
    nrec = 2;
    return;
  }
  if (op) {
    // Only the part before the first blank is measured. "BREAD" is longer than three characters,
    // so it is stored as "XBRE"; "ALL" is stored as "OALL".
    const std::size_t blank = value.find(' ');
    const bool longer = blank == std::string_view::npos ? value.size() > 3 : blank > 3;
    put(0, longer ? 'X' : code, value.substr(0, std::min<std::size_t>(3, value.size())));
    nrec = 1;
    return;
  }
  // The first record carries the code and each later one "*". For example, type "fn" with "SALES"
  // gives "fSAL" and "*ES".
  for (i4 k = 0; k < records; ++k) {
    const std::size_t from = static_cast<std::size_t>(3 * k);
    put(k, k == 0 ? code : '*', from < value.size() ? value.substr(from, 3) : std::string_view());
  }
  nrec = records;
}

void QBTTK(i4 unit, i4 mmrec, std::string_view name, CharArrayRef list, i4 start, std::string_view tktpe, i4 tkint,
           std::string_view tkcha2, i4& nrec, Chars err) {
  // Goes to QBTTK0 for a file unit or a list named "MMREC"; any other in-memory list goes to
  // QBTTK9, which refuses.
  if (unit != 0 || text_eq(name, "MMREC")) {
    QBTTK0(unit, mmrec, name, list, start, tktpe, tkint, tkcha2, nrec, false, err);
  } else {
    QBTTK9(err);
  }
  if (err.is_error()) PERET("QBTTK");
}

void QBTTK1(i4 unit, i4 mmrec, std::string_view name, CharArrayRef list, i4 start, std::string_view tktpe, i4 tkint,
            std::string_view tkcha2, i4& nrec, Chars err) {
  QBTTK0(unit, mmrec, name, list, start, tktpe, tkint, tkcha2, nrec, false, err);
  if (err.is_error()) PERET("QBTTK1");
}

void QBTIO(i4 unit, i4 mmrec, std::string_view name, CharArrayRef list, i4 start, bool starred, i4 id, i4 offset,
           i4& nrec, Chars err) {
  nrec = 0;
  // Offset 0 needs one "in" (or "i*") token. Otherwise a "jn" (or "j*") token is followed by an
  // "os" token. For example, id 3 with offset -1 gives "J3" then "o-1", so nrec is 2.
  if (offset == 0) {
    QBTTK1(unit, mmrec, name, list, start, starred ? "i*" : "in", id, " ", nrec, err);
    if (err.is_error()) PERET("QBTIO");
    return;
  }
  i4 first = 0, second = 0;
  QBTTK1(unit, mmrec, name, list, start, starred ? "j*" : "jn", id, " ", first, err);
  // The offset token starts right after the records the index took, and nrec counts both tokens.
  if (!err.is_error()) QBTTK1(unit, mmrec, name, list, start + first, "os", offset, " ", second, err);
  nrec = first + second;
  if (err.is_error()) PERET("QBTIO");
}

void QBNXTI(i4 unit, i4 mmrec, CharArrayRef list, i4 pos, i4 maxpos, std::string_view first, i4& tkint, i4& nrec,
            Chars err) {
  constexpr std::string_view kName = "QBNXTI";
  if (refuse_file(unit, kName, err)) return;
  const i4 last = std::min(maxpos, capacity(mmrec, list));
  if (pos < 1 || pos > last || first.size() < 4) return list_fault(kName, "E-MAXPOS too small", err);
  std::array<char, 6> field{};
  std::size_t n = 0;
  auto take = [&](std::string_view chars) {
    for (char c : chars)
      if (c != ' ') field[n++] = c;
  };
  // A '*' in the fourth character marks a two-record integer. Its digits are characters 2 and 3 of
  // the first record plus the whole next record, with blanks skipped, so "I12*" and "345" read as
  // 12345.
  if (first[3] == '*') {
    // The continuation record must lie within the list's last position too.
    if (pos + 1 > last) return list_fault(kName, "E-MAXPOS too small", err);
    take(first.substr(1, 2));
    take(list.get(static_cast<std::size_t>(pos + 1)));
    nrec = 2;
  } else {
    take(first.substr(1, 3));
    nrec = 1;
  }
  bool isnum = false;
  i4 value = 0;
  KLCTAI(std::string_view(field.data(), n), isnum, value, err);
  if (err.is_error()) return PERET(kName);
  // Text that does not convert to a number is an internal fault, not a user error.
  if (!isnum) return list_fault(kName, "E-Unexpected next token", err);
  tkint = value;
}

void QBNXTC(i4 unit, i4 mmrec, CharArrayRef list, i4 pos, i4 maxpos, std::string_view first, Chars value,
            i4& vlen, i4& nrec, Chars err) {
  constexpr std::string_view kName = "QBNXTC";
  if (refuse_file(unit, kName, err)) return;
  const i4 last = std::min(maxpos, capacity(mmrec, list));
  if (pos < 1 || pos > last || first.size() < 4) return list_fault(kName, "E-MAXPOS too small", err);
  value = " ";
  vlen = 0;
  nrec = 0;
  auto append = [&](std::string_view chars) {
    // Refuses when three more characters would not fit in value; nothing is appended then.
    if (static_cast<std::size_t>(vlen) + 3 > value.size()) return false;
    value.sub(static_cast<std::size_t>(vlen) + 1, static_cast<std::size_t>(vlen) + 3) = chars;
    vlen += 3;
    ++nrec;
    return true;
  };
  // vlen grows by three for every record, trailing blanks included, so "SALES" comes back with
  // vlen 6.
  if (!append(first.substr(1, 3))) return list_fault(kName, "E-CHAR not long enough", err);
  // Continuation records are taken while they start with '*' and lie within the last position.
  while (pos + nrec <= last) {
    const std::string_view rec = list.get(static_cast<std::size_t>(pos + nrec));
    if (rec[0] != '*') break;
    if (static_cast<std::size_t>(vlen) >= value.size()) return list_fault(kName, "E-No room for continuation", err);
    if (!append(rec.substr(1, 3))) return list_fault(kName, "E-CHAR not long enough", err);
  }
}

void QBNXPT(i4 unit, i4 mmrec, CharArrayRef list, i4 pos, i4 maxpos, i4& next, Chars tktpe, i4& tkint,
            Chars opname, i4& offset, Chars value, i4& vlen, Chars err) {
  constexpr std::string_view kName = "QBNXPT";
  if (refuse_file(unit, kName, err)) return;
  const i4 last = std::min(maxpos, capacity(mmrec, list));
  if (pos < 1 || pos > last) return list_fault(kName, "E-MAXPOS too small", err);
  const std::string_view first = list.get(static_cast<std::size_t>(pos));
  const char code = first[0];
  i4 nrec = 0;
  offset = 0;
  if (const std::size_t k = kReadIntegerCodes.find(code); k != std::string_view::npos) {
    tktpe = kReadIntegerTypes.substr(2 * k, 2);
    QBNXTI(unit, mmrec, list, pos, maxpos, first, tkint, nrec, err);
    if (err.is_error()) return PERET(kName);
    vlen = 1;
    value = " ";
    opname = " ";
    // These codes are always followed by an 'o' record that carries the offset; it is read into
    // offset and its records added to nrec.
    if (code == 'J' || code == 'j' || code == 'n') {
      const i4 at = pos + nrec;
      // The offset record must lie within the list's last position.
      if (at > last) return list_fault(kName, "E-MAXPOS too small", err);
      const std::string_view rec = list.get(static_cast<std::size_t>(at));
      if (rec[0] != 'o') return list_fault(kName, "E-Expected offset", err);
      i4 more = 0;
      QBNXTI(unit, mmrec, list, at, maxpos, rec, offset, more, err);
      if (err.is_error()) return PERET(kName);
      nrec += more;
    }
  } else if (const std::size_t c = kReadCharacterCodes.find(code); c != std::string_view::npos) {
    tktpe = kReadCharacterTypes.substr(2 * c, 2);
    tkint = 0;
    QBNXTC(unit, mmrec, list, pos, maxpos, first, value, vlen, nrec, err);
    if (err.is_error()) return PERET(kName);
    opname = " ";
    // An 'O' token's name is its value cut to vlen, for example "ALL" with vlen 3.
    if (code == 'O') opname = value.view().substr(0, static_cast<std::size_t>(vlen));
    // An 'X' token is matched by its first three characters, so "BRE" gives back "BREAD".
    if (code == 'X') {
      const auto* found = std::find_if(kLongOperators.begin(), kLongOperators.end(), [&](std::string_view op) {
        return text_eq(op.substr(0, 3), value.view().substr(0, 3));
      });
      if (found == kLongOperators.end()) return list_fault(kName, "E-Unexpected operator", err);
      opname = *found;
    }
  } else {
    return list_fault(kName, "E-Unexpected next token", err);
  }
  // The position after the token's last record, where the caller reads the next token.
  next = pos + nrec;
}

}  // namespace kel
