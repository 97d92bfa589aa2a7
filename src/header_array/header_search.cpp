#include "header_array/header_search.h"

#include <array>

#include "header_array/description_record.h"
#include "header_array/ha_support.h"
#include "platform/files.h"
#include "platform/records.h"

namespace kel {

using namespace ha;

namespace {

enum class Search { Found, Missing, Failed };

// The wrap-once search: reads the first work.size() characters of every
// record from the current position; at the first end of the file rewinds and
// goes on from the start; at the second gives up (the file at its end). A
// search that starts at the first record has seen every record at the first
// end and gives up there, in the same state.
// A read failure is reported through KLRERR and traced with name.
template <class Match>
Search wrap_search(std::string_view name, i4 unit, Chars work, Match match, Chars err,
                   std::string_view header_for_note = {}) {
  int ends = rt::at_first_record(unit) ? 2 : 1;
  for (;;) {
    rt::RecordReader rec(unit, work.size());  // the rest of the record is passed over unread
    i4 status = rec.status();
    if (status == 0 && !rec.get_text(work)) status = rt::kRecordTooShort;
    if (status == 0) {
      const bool hit = match(work.view());
      if (err.is_error()) {
        PERET(name);
        return Search::Failed;
      }
      if (hit) {
        note_header_found(unit, work.view());
        return Search::Found;
      }
      continue;
    }
    if (status == rt::kEndOfFile) {
      if (ends == 2) return Search::Missing;
      ends = 2;
      KLREW(unit, err);
      if (traced(name, err)) return Search::Failed;
      continue;
    }
    if (!header_for_note.empty()) {
      // "Header is: " and the header, the whole line at most 80 characters.
      Text<80> line("Header is: ");
      line.sub(12, 80) = header_for_note.substr(0, 69);
      KLTOWE("t", 0, "x", line);
    }
    KLRERR(unit, status, err);
    PERETM(name, err);
    return Search::Failed;
  }
}

// POSFIL and PSFILS: exact comparison of as many characters as the header has.
Search exact_search(std::string_view name, i4 unit, std::string_view header, Chars work, Chars err) {
  check_eq(static_cast<i8>(work.size()), static_cast<i8>(header.size()), "E 1 110", err);
  if (traced_m(name, err)) return Search::Failed;
  return wrap_search(name, unit, work, [&](std::string_view got) { return got == header; }, err, header);
}

}  // namespace

void PS4BFS(i4 unit, std::string_view header, bool& found, Chars err) {
  constexpr std::string_view kName = "PS4BFS";
  found = false;
  if (header.size() != 4) return fail(kName, "E-HEADER HAS WRONG LENGTH", err);
  if (header == "    ") return fail(kName, "E-INVALID HEADER: ALL BLANKS", err);
  Text<4> work;
  const Search s = wrap_search(kName, unit, work, [&](std::string_view got) {
    return same_ignoring_case(got, header, err);
  }, err);
  if (s == Search::Found) {
    found = true;
  } else if (s == Search::Missing) {
    KLREW(unit, err);
    traced(kName, err);
  }
}

void POSFIL(i4 unit, std::string_view header, Chars work, Chars err) {
  constexpr std::string_view kName = "POSFIL";
  if (exact_search(kName, unit, header, work, err) != Search::Missing) return;
  say2(" ?? while searching unit number %i,", "\\n  unable to find header '%s'.", header, " ", unit, 0, err);
  if (!err.is_error()) KLTUN(unit);
  fail(kName, "E--TYPE: 5", err);
}

void PSFILS(i4 unit, std::string_view header, Chars work, bool& found, Chars err) {
  found = exact_search("PSFILS", unit, header, work, err) == Search::Found;
}

void PSFIL2(i4 unit, std::string_view header, Chars work, bool ignore_case, bool report, bool& found,
            Chars header_found, Chars err) {
  constexpr std::string_view kName = "PSFIL2";
  found = false;
  header_found.fill(' ');
  if (header.size() != work.size()) {
    KLPGER(0, err);
    return fail(kName, "E-LENCH problem", err);
  }
  if (header.size() > 256) {
    KLPGER(0, err);
    return fail(kName, "E-LENCH too large", err);
  }
  // Without regard to case: both sides upper-cased, blank-padded to 256.
  Text<256> wanted(header);
  for (std::size_t i = 0; i < 256; ++i) wanted[i] = to_upper(wanted[i]);
  const Search s = wrap_search(kName, unit, work, [&](std::string_view got) {
    if (!ignore_case) return got == header;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (to_upper(got[i]) != wanted[i]) return false;
    return true;
  }, err);
  if (s == Search::Found) {
    found = true;
    header_found = work;
    return;
  }
  if (s == Search::Failed || !report) return;
  say2("\\n \\%\\% while searching unit number %i,", " unable to find header \"%s\".\\n", header, " ", unit, 0, err);
  if (traced(kName, err)) return;
  std::string text = "E-header \"";
  text.append(header).append("\" not found");
  err = std::string_view(text);
  PERETM(kName, err);
}

void HAHMD1(i4 unit, std::string_view header, i4& nitems, Chars err) {
  constexpr std::string_view kName = "HAHMD1";
  Description d;
  Text<70> lname;
  if (!find_and_describe(kName, unit, header, d, lname, err)) return;
  i8 items = d.dims[0];
  i8 item_bytes = d.dims[1];  // a string
  if (!(d.dtype == "1C")) {
    items = 1;
    item_bytes = 4;
    for (i4 i = 0; i < d.ndim; ++i) {
      items *= d.dims[static_cast<std::size_t>(i)];
      if (items != sat4(items)) return fail_damaged(kName, unit, header, err);
    }
  }
  // Callers size memory from the number: more items than the rest of the
  // file holds is damage.
  if (items > 0 && count_the_file_holds(unit, items, item_bytes) < items)
    return fail_damaged(kName, unit, header, err);
  nitems = static_cast<i4>(items);
  KLBSP(unit, 2, err);
  traced(kName, err);
}

void FNDARR(i4 unit, std::string_view header, Chars dtype, i4& dim1, i4& dim2, Chars lname, bool& found,
            Chars err) {
  constexpr std::string_view kName = "FNDARR";
  found = false;
  if (header.size() != 4) return fail(kName, "E-UNEXPECTED HEADER LENGTH", err);
  if (header == "    ") return fail(kName, "E-HEADER CANNOT BE ALL BLANKS", err);
  PS4BFS(unit, header, found, err);
  if (traced(kName, err) || !found) return;
  Text<4> stmeth;
  i4 ndim = 0;
  std::array<i4, 7> dims{};
  RDR2HA(unit, dtype, stmeth, 7, ndim, dims, lname, err);
  if (traced(kName, err)) return;
  const std::string_view type = dtype.view();
  if (type != "2I" && type != "2R" && type != "1C") return fail(kName, "E-UNEXPECTED DATA TYPE", err);
  dim1 = dims[0];
  dim2 = dims[1];
  KLBSP(unit, 2, err);
  traced(kName, err);
}

void RMODEL(i4 unit, Chars text1, i4& value, Chars text2, Chars work, Chars err) {
  constexpr std::string_view kName = "RMODEL";
  check_eq(static_cast<i8>(work.size()), 4, "E 1 110", err);
  if (traced_m(kName, err)) return;
  POSFIL(unit, "MODL", work, err);
  if (traced(kName, err)) return;
  rt::RecordReader rec(unit);
  i4 status = rec.status();
  if (status == 0 && !(rec.get_text(work) && rec.get_text(text1) && rec.get_int(value) && rec.get_text(text2)))
    status = rt::kRecordTooShort;
  if (status != 0) fail_read(kName, unit, status, err);
}

}  // namespace kel
