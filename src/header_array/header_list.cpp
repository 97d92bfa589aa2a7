/*
 * Lists the headers on a Header Array file, warns about headers that differ only in case, and
 * sorts headers by an alphabet key. It also closes a new file after checking it for such
 * duplicates. list_headers reads back every record whose first four characters are not blank.
 * LISTHD runs the listing, then DUPHD, then STHDAN. CLNWHF flushes the unit and gets the headers,
 * either from the record heads the unit kept or by reading the file in a counting pass and a
 * listing pass. It passes them to DUPHD, and the duplicate policy then decides how the file is
 * closed.
 */
#include "header_array/header_list.h"

#include <span>
#include <string_view>
#include <vector>

#include "header_array/ha_support.h"
#include "platform/memory.h"
#include "platform/records.h"
#include "services/file_closing.h"

namespace kel {

using namespace ha;

namespace {

// Equal with the case of letters ignored, as ICCHEQ compares two headers.
bool same_header(std::string_view a, std::string_view b) {
  // Texts of different lengths never match; otherwise the two are compared letter by letter after
  // to_upper.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_upper(a[i]) != to_upper(b[i])) return false;
  return true;
}

enum class Lister { Quiet, Checking };

// Counts or lists the headers: every record whose first 4 characters are not
// blank. LSTHD2 and LISTHD differ only in how they report a wrong entry
// length and a read error.
void list_headers(std::string_view name, Lister kind, i4 unit, bool count_only, i4 capacity,
                  std::string_view capacity_name, CharArrayRef heads, i4& nheads, Chars err) {
  if (heads.len() != 4) {
    if (kind == Lister::Quiet) KLPGER(0, err);
    return fail(name, "E-UNEXPECTED HEADER LENGTH", err);
  }
  // The unit is rewound before the scan and again after it, so a successful call leaves it at the
  // start of the file.
  nheads = 0;
  KLREW(unit, err);
  if (traced(name, err)) return;
  const i4 have = room(capacity, heads.count());
  Text<4> first;
  for (;;) {
    rt::RecordReader rec(unit, first.size());  // the rest of the record is passed over unread
    i4 status = rec.status();
    if (status == 0 && !rec.get_text(first)) status = rt::kRecordTooShort;
    // End of file is the normal end of the scan, not an error.
    if (status == rt::kEndOfFile) break;
    if (status != 0) {
      // The quiet lister reports through KLRERR. The checking lister writes its own lines and sets
      // "E--READ ERROR" unless one of those lines already failed.
      if (kind == Lister::Quiet) {
        KLRERR(unit, status, err);
      } else {
        say2("\\n  ** ERROR during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ", unit, status,
             err);
        if (!err.is_error()) err = "E--READ ERROR";
      }
      PERETM(name, err);
      return;
    }
    // A record that begins with four blanks is not taken as a header.
    if (first == "    ") continue;
    ++nheads;
    // A counting pass stores nothing, so capacity does not limit nheads.
    if (count_only) continue;
    INCPAR(nheads, have, capacity_name, err);
    if (traced(name, err)) return;
    heads(static_cast<std::size_t>(nheads)) = first.view();
  }
  KLREW(unit, err);
  traced(name, err);
}

// The ordering value of one character in the alphabet
// " 0123456789AaBb...Zz" (its position), 64 outside it.
i4 order_value(char c) {
  // For example, ' ' gives 1, '0' gives 2, 'A' gives 12, 'a' gives 13 and 'B' gives 14. Each
  // upper-case letter therefore sorts just before its lower case, and 'a' sorts before 'B'.
  if (c == ' ') return 1;
  if (c >= '0' && c <= '9') return 2 + (c - '0');
  if (c >= 'A' && c <= 'Z') return 12 + 2 * (c - 'A');
  if (c >= 'a' && c <= 'z') return 13 + 2 * (c - 'a');
  return 64;
}

// Whether header a goes before header b of the same key: no character code
// of a is greater than b's.
bool codes_not_greater(std::string_view a, std::string_view b) {
  // Compares the byte codes position by position; for example, "AB" against "ab" gives true.
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
    if (static_cast<unsigned char>(a[k]) > static_cast<unsigned char>(b[k])) return false;
  return true;
}

}  // namespace

void LSTHD2(i4 unit, bool count_only, i4 capacity, std::string_view capacity_name, CharArrayRef heads,
            i4& nheads, Chars err) {
  list_headers("LSTHD2", Lister::Quiet, unit, count_only, capacity, capacity_name, heads, nheads, err);
}

void LISTHD(i4 unit, i4 capacity, std::string_view capacity_name, CharArrayRef heads, i4& nheads, Chars err) {
  constexpr std::string_view kName = "LISTHD";
  list_headers(kName, Lister::Checking, unit, false, capacity, capacity_name, heads, nheads, err);
  if (err.is_error()) return;
  bool no_duplicates = true;
  DUPHD(capacity, nheads, heads, no_duplicates, err);
  if (traced(kName, err)) return;
  if (!no_duplicates) {
    Text<1> policy;
    Text<1> occurred("y");
    // KLDPHS is consulted only when DUPHD found duplicates; the headers are sorted afterwards in
    // either case.
    KLDPHS("o", policy, occurred, unit, err);
    if (traced(kName, err)) return;
  }
  STHDAN(capacity, heads, nheads, err);
  traced(kName, err);
}

// Each header that matches no earlier header starts a group, which lists it and every later header
// equal to it ignoring case. The warning heading is written once, then counted with KLWRN and set
// as the text "W-Duplicate headers". For example, A,B,a,A gives one group of positions 1, 3 and 4,
// and position 3 is skipped because it matches position 1.
void DUPHD(i4 capacity, i4 nheads, CharArrayRef heads, bool& no_duplicates, Chars err) {
  constexpr std::string_view kName = "DUPHD ";
  no_duplicates = true;
  const i4 n = std::min(nheads, room(capacity, heads.count()));
  // With fewer than two headers, no pair can be compared.
  if (n < 2) return;
  auto head = [&](i4 i) { return heads.get(static_cast<std::size_t>(i)); };
  bool opened = false;
  for (i4 i = 1; i <= n - 1; ++i) {
    bool reported = false;
    for (i4 j = 1; j < i && !reported; ++j) reported = same_header(head(i), head(j));
    if (reported) continue;
    bool group = false;
    for (i4 k = i + 1; k <= n; ++k) {
      if (!same_header(head(i), head(k))) continue;
      if (!opened) {
        say2("\\n \\%\\%WARNING.   This Header Array file contains two or more",
             "\\n  different arrays with headers which are identical (apart", " ", " ", 0, 0, err);
        say2("   from possible differences between upper and lower case", "\\n    letters).", " ", " ", 0, 0, err);
        say2("\\n NOTE that a Header Array file should not contain two such",
             "\\n  headers because results of reading data from such a file", " ", " ", 0, 0, err);
        say2("   are unpredictable.", "\\n\\n Details of such duplicate headers are displayed below.", " ", " ", 0, 0,
             err);
        // The heading lines are traced before the warning is counted, so a failed message leaves
        // the warning uncounted.
        if (traced(kName, err)) return;
        i4 one = 1;
        KLWRN("in", one);
        err = "W-Duplicate headers";
        no_duplicates = false;
        opened = true;
      }
      if (!group) {
        say1("\\n\\n **** Below are details %s", "of two (or more) identical headers. ***", 0, err);
        say("\\n   POSITION ON FILE        HEADER\\n", err);
        say1("       %i                  %s", head(i), i, err);
        group = true;
      }
      say1("       %i                  %s", head(k), k, err);
      if (traced(kName, err)) return;
    }
  }
  // The closing line is written only if the heading was opened.
  if (opened) say("**** END OF WARNING about duplicate headers.  ********\\n", err);
  traced(kName, err);
}

// A base-65 value with the last character as the least significant digit. For "A1  " this is
// 12*274625 + 3*4225 + 1*65 + 1 = 3308241. For four characters the largest value, 64*278916 =
// 17850624, fits in i4.
i4 ANVAL(std::string_view text, Chars /*err*/) {
  // Unsigned arithmetic: a text longer than 4 characters may wrap around.
  std::uint32_t key = 0;
  std::uint32_t multiplier = 1;
  for (std::size_t k = text.size(); k > 0; --k) {
    key += static_cast<std::uint32_t>(order_value(text[k - 1])) * multiplier;
    multiplier *= 65u;
  }
  return static_cast<i4>(key);
}

// Insertion sort. Each header is placed before the first earlier entry that has a greater key, or
// an equal key and no greater byte code at any position. Entries from that place up to i-1 move up
// one slot. A header whose place is 0 stays where it is.
void STHDAN(i4 capacity, CharArrayRef heads, i4 nheads, Chars err) {
  constexpr std::string_view kName = "STHDAN";
  if (heads.len() != 4) return fail(kName, "E-UNEXPECTED HEADER LENGTH", err);
  const i4 n = std::min(nheads, room(capacity, heads.count()));
  Text<4> moving;
  for (i4 i = 2; i <= n; ++i) {
    moving = heads.get(static_cast<std::size_t>(i));
    const i4 key = ANVAL(moving, err);
    i4 place = 0;
    for (i4 j = 1; j < i && place == 0; ++j) {
      const std::string_view other = heads.get(static_cast<std::size_t>(j));
      const i4 other_key = ANVAL(other, err);
      if (key < other_key || (key == other_key && codes_not_greater(moving, other))) place = j;
    }
    if (place == 0) continue;
    for (i4 k = i; k > place; --k) heads(static_cast<std::size_t>(k)) = heads.get(static_cast<std::size_t>(k - 1));
    heads(static_cast<std::size_t>(place)) = moving.view();
  }
}

void CLNWHF(i4 unit, std::string_view status, Chars err) {
  constexpr std::string_view kName = "CLNWHF";
  // A close status of "delete" in any case deletes the file at once, with no header listing or
  // duplicate check.
  if (same_ignoring_case(status, "delete", err)) {
    // The close status is taken in lower case only: "DELETE" deletes too.
    CLSEQ(unit, "delete", err);
    traced(kName, err);
    return;
  }
  if (traced(kName, err)) return;
  if (!flush_written(unit, kName, err)) return;

  // The header list lives for this call only: counted first, then listed.
  // The headers the unit kept while it wrote the file serve as well as the
  // file read back.
  std::span<const rt::RecordHead> written;
  // When the unit kept the heads of the records it wrote, they give the list without reading the
  // file back; otherwise LSTHD2 reads it.
  const bool kept = rt::known_record_heads(unit, written);
  auto list = [&](bool count_only, i4 capacity, CharArrayRef heads, i4& nheads) {
    if (!kept) return LSTHD2(unit, count_only, capacity, "MMHEAD", heads, nheads, err);
    nheads = static_cast<i4>(written.size());
    if (count_only) return;
    for (std::size_t i = 0; i < written.size(); ++i) heads(i + 1) = std::string_view(written[i].text, rt::kRecordHead);
  };
  std::vector<char> store;
  // store holds capacity entries of 4 characters, filled with blanks. A failed allocation is
  // reported through KLAERR and the trace line.
  auto make_list = [&](i4 capacity) {
    const i4 status_alloc = rt::try_resize(store, static_cast<std::size_t>(capacity) * 4, ' ');
    if (status_alloc == 0) return true;
    KLAERR(status_alloc, err);
    PERETM(kName, err);
    return false;
  };
  i4 nheads = 0;
  // The first pass counts with one slot. The store is then released and sized for max(nheads, 1)
  // entries, so a file with no headers still gets one slot.
  if (!make_list(1)) return;
  list(true, 1, CharArrayRef(store.data(), 4, 1), nheads);
  if (traced(kName, err)) return;
  rt::release(store);
  const i4 capacity = std::max(nheads, 1);
  if (!make_list(capacity)) return;
  const CharArrayRef heads(store.data(), 4, static_cast<std::size_t>(capacity));
  list(false, capacity, heads, nheads);
  if (traced(kName, err)) return;
  bool no_duplicates = true;
  DUPHD(capacity, nheads, heads, no_duplicates, err);
  if (traced(kName, err)) return;

  // The close and the file naming report into local, so that the warning DUPHD may have put into
  // err survives unless they fail.
  Text<96> local;
  if (no_duplicates) {
    CLSEQ(unit, status, local);
  } else {
    KLIEFN(0, unit, "Headers above are on file", local);
    if (traced(kName, local)) {
      err = local.view();
      return;
    }
    Text<1> policy;
    Text<1> occurred("y");
    Text<70> policy_err;
    KLDPHS("o", policy, occurred, unit, policy_err);
    // When this is the result, the file is kept only for policy "k" and deleted otherwise; err
    // carries the policy's error in either case.
    if (policy_err == "E-Duplicate headers") {
      err = policy_err.view();
      const bool keep = policy == "k";
      KLTOWE("t", 0, "x",
             keep ? "This new Header Array file kept despite the above errors."
                  : "This new Header Array file deleted because of the above errors.");
      CLSEQ(unit, keep ? "keep" : "delete", local);
      PERET(kName);
      return;
    }
    if (policy_err.is_error()) {
      err = policy_err.view();
      PERET(kName);
      return;
    }
    // Duplicates that the policy lets pass are closed with the caller's status.
    CLSEQ(unit, status, local);
  }
  if (local.is_error()) {
    err = local.view();
    PERET(kName);
  }
}

}  // namespace kel
