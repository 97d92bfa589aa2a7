/*
 * Turns a finished WriteDescription into the records of a "3t" group. write_statement_group writes
 * the "3t" kind record, then the statement's own kind ("wm", "wr" or "ds") with its entry. After
 * that it writes a mapping record for a mapping write and the description record built by
 * description. A write adds its long name, and a 'c' or 'S' statement adds its argument part. Each
 * record is written only while the ones before it succeeded, and a nonzero status goes to
 * ha::fail_write.
 */
#include <algorithm>

#include "engine/auxiliary/statement_records.h"
#include "extra/encode/write_description.h"
#include "header_array/ha_support.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QBCD3T";
constexpr std::string_view kAllSets = "xXaS";

std::size_t at0(i4 i) { return static_cast<std::size_t>(i - 1); }

// The description record of a coefficient, or of one or all sets.
DescriptionRecord description(const Qbcd3tArgs& a, const WriteDescription& d) {
  DescriptionRecord r;
  r.ACTP = std::string_view(&d.letter, 1);
  r.CSNO = d.object;
  r.lfno = d.file;
  r.NWFLNO = d.file;
  r.form = d.form.view();
  r.header = d.header.view();
  r.upheader = d.header.view();
  r.lnlen = d.lnlen;
  r.upmode = false;
  r.pass = "y";
  r.READNO = 0;
  r.uppos = 0;
  if (d.object >= 1) {
    const i4 c = d.object;
    r.N = a.cs.arguments(c);
    for (i4 k = 1; k <= r.N; ++k) r.sets[at0(k)] = a.cs.set_of(c, k);
    const char type = a.cs.type(c);
    r.CSTP = std::string_view(&type, 1);
    r.notmem = a.cs.not_in_memory(c);
    r.CSPOS = a.cs.position(c);
    r.name = a.cs.name(c);
    const bool file = d.file >= 1;
    // A file number below 1 is the terminal or a display, which has no table entry, so order and
    // separator take fixed texts.
    r.order = file ? a.fltoo.get(static_cast<std::size_t>(d.file)) : std::string_view("???");
    r.separator = file ? a.flspsp.get(static_cast<std::size_t>(d.file)) : std::string_view(" ");
    r.upletter = " ";
    r.text = d.write ? a.wrinfo : a.dsinfo;
  } else {
    r.N = 0;
    // A set write whose header equals kAllSets is typed "S"; any other set write is typed "s".
    r.CSTP = text_eq(d.header.view(), kAllSets) ? "S" : "s";
    r.notmem = false;
    r.CSPOS = 0;
    r.name = a.sets.name(-d.object);
    r.order = "???";
    r.separator = " ";
    r.upletter = "n";
    r.text = " ";
  }
  return r;
}

PartRecord arguments(const WriteDescription& d) {
  PartRecord p;
  // At most kMaxArguments arguments are written. An index argument stores 0 where an element
  // stores its number.
  const i4 n = std::min(d.n, kMaxArguments);
  for (i4 k = 1; k <= n; ++k) {
    const auto s = at0(k);
    p.IEINT[s] = d.kinds[s] == 'e' ? d.values[s] : 0;
    p.sets[s] = d.argsets[s];
    p.NSSMAP[s] = d.counts[s];
  }
  // Only 'S' statements carry the chains, taken as the first total entries laid end to end.
  if (d.letter == 'S') p.chain.assign(d.chain.begin(), d.chain.begin() + d.total);
  p.nothing_stored = false;
  return p;
}

}  // namespace

void write_statement_group(const Qbcd3tArgs& a, const WriteDescription& d, Chars err) {
  // A whole-object write of a coefficient with a domain is a mapping write and uses kind "wm".
  const bool mapping_write = d.write && d.letter == 's' && d.object > 0 && a.cs.domain(d.object) > 0;
  const std::string_view kind = mapping_write ? "wm" : d.write ? "wr" : "ds";
  i4 status = write_kind_record(a.exsun, {"3t", 0});
  if (status == 0) status = write_kind_record(a.exsun, {kind, a.entry});
  if (status != 0) return ha::fail_write(kName, a.exsun, status, err);
  // A mapping written by elements is accepted only as such a mapping write.
  if (d.mapping == 'c' && !mapping_write) return encoder_fault("E-WRMAP problem", err);
  if (mapping_write) {
    MappingRecord m;
    m.letter = std::string_view(&d.mapping, 1);
    m.value = d.object;
    m.name = a.cs.name(d.object);
    m.domain = a.cs.domain(d.object);
    m.range = a.cs.codomain(d.object);
    m.extra = d.lnlen;
    status = write_mapping_record(a.exsun, m);
  }
  if (status == 0) status = write_description_record(a.exsun, description(a, d));
  if (status == 0 && d.write) {
    // lnlen is clamped to 0..kLongNameLength so that substr stays within the stored name's length.
    const auto len = static_cast<std::size_t>(std::clamp<i4>(d.lnlen, 0, kLongNameLength));
    status = write_long_name_record(a.exsun, d.lname.view().substr(0, len));
  }
  if (status == 0 && (d.letter == 'c' || d.letter == 'S'))
    status = write_part_record(a.exsun, std::string_view(&d.letter, 1), std::min(d.n, kMaxArguments), arguments(d));
  if (status != 0) ha::fail_write(kName, a.exsun, status, err);
}

}  // namespace kel
