/*
 * Writes a set mapping to a text data file. WRMPTX checks the write form and the two set numbers,
 * and that the values fit in IMEM. For names it first checks that every value lies in the target
 * set, so an error comes before anything is written. Then it writes the "how much data" line and
 * the long name, and one line per domain element: the value, or the target element's name,
 * followed by a "!" comment naming both elements. digits and send trace their failures under
 * WRMPTX.
 */
#include "text_files/set_mappings.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "text_files/labelled_lines.h"

namespace kel {

namespace {

// The routine name every helper traces under.
constexpr std::string_view kName = "WRMPTX";

void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
}

// Digits of a number that must not be negative.
bool digits(i4 value, std::string& out, Chars err) {
  // Replaces out rather than appending to it, so each line written later starts from the value's
  // digits.
  Text<12> text;
  i4 len = 0;
  KLPITC(value, text, len, err);
  if (err.is_error()) {
    PERET(kName);
    return false;
  }
  out.assign(text.view().substr(0, static_cast<std::size_t>(len)));
  return true;
}

bool send(i4 unit, std::string_view tmpl, std::string_view text, Chars err) {
  // Writes to unit with text filled into tmpl.
  KLTOG("u", unit, tmpl, R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (err.is_error()) PERET(kName);
  return !err.is_error();
}

}  // namespace

void mapping_value_out_of_range(std::string_view caller, std::string_view mapnm, std::string_view element, i4 v,
                                i4 size, Chars err) {
  // The report goes to the terminal before err is set and traced under caller.
  KLTOG("t", 0, R"(\n \%\% Value %i of mapping '%t' at element '%t')", " is not between 1 and %i.", R"(\x)", mapnm,
        element, "", v, size, 0.0f, 0.0f, err);
  if (err.is_error()) return PERET(caller);
  err = "E-Value out of range";
  PERETM(caller, err);
}

void WRMPTX(std::string_view wrtp, i4 unit, std::string_view mapnm, i4 nmem, std::span<const i4> imem, i4 pos,
            i4 dom, i4 tgt, i4 nsets, std::span<const i4> setsz, CharArrayRef setnam, std::span<const i4> setpos,
            i4 nnames, CharArrayRef elnams, Chars err) {
  // An empty WRTP gives a blank, which is rejected.
  const char form = wrtp.empty() ? ' ' : wrtp[0];
  if (form != 'i' && form != 'c') return internal_error("E-Unexpected WRTP", err);
  // A set number must be within 1 to nsets and index all three set arrays.
  auto valid = [&](i4 s) {
    return s >= 1 && s <= nsets && static_cast<std::size_t>(s) <= setsz.size() &&
           static_cast<std::size_t>(s) <= setnam.count() && static_cast<std::size_t>(s) <= setpos.size();
  };
  if (!valid(dom) || !valid(tgt)) return internal_error("E-Unexpected set number", err);
  // SETPOS is 1-based, so a position of 0 or less gives a negative offset, meaning the set has no
  // names.
  const i4 dom_offset = setpos[static_cast<std::size_t>(dom - 1)] - 1;
  const i4 tgt_offset = setpos[static_cast<std::size_t>(tgt - 1)] - 1;
  const bool dom_names = dom_offset >= 0, tgt_names = tgt_offset >= 0;
  if (form == 'c' && !tgt_names) return internal_error("E-Unexpected CODESK for WRTP c", err);
  const std::string_view dom_set = trimmed(setnam.get(static_cast<std::size_t>(dom)));
  const std::string_view tgt_set = trimmed(setnam.get(static_cast<std::size_t>(tgt)));
  const i4 n = setsz[static_cast<std::size_t>(dom - 1)];
  const i4 size = setsz[static_cast<std::size_t>(tgt - 1)];
  std::string ndigits, sdigits;
  if (!digits(n, ndigits, err) || !digits(size, sdigits, err)) return;
  const std::int64_t held = std::min<std::int64_t>(nmem, static_cast<std::int64_t>(imem.size()));
  // The values IMEM(pos + 1) to IMEM(pos + n) must be held; pos 10 and n 5 need at least 15
  // entries.
  if (pos < 0 || std::int64_t{pos} + n > held) return internal_error("E-Unexpected NMEM", err);
  // Names are looked up by a set's offset plus an element number.
  const ElementNames names{nsets, CharArrayRef(), setpos, nnames, elnams};
  auto value = [&](i4 k) { return imem[static_cast<std::size_t>(pos + k - 1)]; };

  // Names are written from every value: all must name a target element.
  if (form == 'c') {
    // The element is named in the report when the domain has names, otherwise given by its number.
    for (i4 k = 1; k <= n; ++k) {
      const i4 v = value(k);
      if (v >= 1 && v <= size) continue;
      std::string element = std::to_string(k);
      if (dom_names) {
        std::string_view name;
        if (!names.name(dom_offset + k, name, kName, err)) return;
        element = trimmed(name);
      }
      return mapping_value_out_of_range(kName, mapnm, element, v, size, err);
    }
  }

  std::string lname = "Mapping ";
  // The mapping name is cut to 62 characters and the whole long name to 70.
  lname.append(trimmed(mapnm).substr(0, 62));
  lname += " from " + std::string(dom_set) + "(" + ndigits + ") to " + std::string(tgt_set) + "(" + sdigits + ")";
  lname.resize(std::min<std::size_t>(lname.size(), 70));
  const std::string head = " " + ndigits + (form == 'i' ? " integer longname" : " strings length 12 longname");
  if (!send(unit, "%t", head, err) || !send(unit, R"( "%t" ;)", lname, err)) return;

  std::string line;
  line.reserve(128);
  auto number = [&](i4 v) {
    char buf[12];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    line.append(buf, static_cast<std::size_t>(r.ptr - buf));
  };
  for (i4 k = 1; k <= n; ++k) {
    const i4 v = value(k);
    const bool in_range = v >= 1 && v <= size;
    std::string_view dom_name, tgt_name;
    if (dom_names && !names.name(dom_offset + k, dom_name, kName, err)) return;
    // A target name is looked up only for a value in range.
    if (tgt_names && in_range && !names.name(tgt_offset + v, tgt_name, kName, err)) return;
    if (form == 'i') {
      if (!digits(v, line, err)) return;
      // The value occupies the first 10 columns, and the comment starts after it.
      line.resize(10, ' ');
    } else {
      // Every value was checked to be in range, so each line gets a name, padded to 15 columns.
      line.assign(tgt_name);
      line.resize(15, ' ');
    }
    // An integer out of range is still written, with a warning in place of the usual comment.
    if (form == 'i' && !in_range) {
      line.append("! %% Value not in the required range 1 to ").append(sdigits);
    } else {
      if (dom_names) {
        line.append("! ").append(dom_name);
      } else {
        line.append("! Element number ");
        number(k);
        line.append(" of set ").append(dom_set);
      }
      if (tgt_names) {
        line.append(" maps to ").append(tgt_name);
      } else {
        line.append(" maps to element number ");
        number(v);
        line.append(" of set ").append(tgt_set);
      }
    }
    if (!send(unit, "%t", line, err)) return;
  }
}

}  // namespace kel
